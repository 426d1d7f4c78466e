// The network game as the mission's world sees it, and the world as the network sees
// it.
//
// The network library stands above the mission's: the world reaches the network
// manager, the chat and the resynchronisation only through IMissionNetwork, which the
// network library implements (net/MissionNetwork.h) and the program installs with its
// other services. The network manager keeps the world it serves as an
// INetworkStateWorld, which the world implements, to read a network state back into it.
// Neither side includes the other's headers for it.
#pragma once
#include <cstdint>
#include <memory>

#include "core/Service.h"

struct S_SAVED_PARTS;

// The world a network state is written from and read back into.
class INetworkStateWorld {
 public:
  virtual ~INetworkStateWorld() = default;
  // What of the world's own the network state holds, as the saved game does.
  virtual S_SAVED_PARTS SavedParts() const = 0;
  // Empties the world for a network state to be read back into it.
  virtual void RemakeForNetworkState() = 0;
};

// The chat as the world holds it: the network library's chat, which its global names
// while the world holds it; dropping it takes the chat down.
class IMissionChat {
 public:
  virtual ~IMissionChat() = default;
};

class IMissionNetwork {
 public:
  virtual ~IMissionNetwork() = default;

  // True while a network game runs.
  virtual bool IsGameStarted() const = 0;
  // The players the network manager counts (1 in a one-player game once it started).
  virtual int32_t PlayerCount() const = 0;

  // A mission's loading keeps the players in step until one of them fails to answer.
  virtual void StartSynchronisedLoading() = 0;
  // The network manager's module: made for every mission that has none yet (a network
  // game's was made in the menus), its threads stopped outside a network game, and
  // serving `world` until its close.
  virtual void StartManager(INetworkStateWorld& world) = 0;
  virtual void CloseManager() = 0;
  // The per-game values; in a network game the players numbered alike on every
  // machine and the level's name sent by the host.
  virtual void NumberPlayers() = 0;
  // A network game's own start, once every module of the world stands.
  virtual void StartLevel() = 0;
  // The chat made for the world to hold (one made without a world goes first).
  virtual std::unique_ptr<IMissionChat> StartChat() = 0;
  // Takes down a chat made without a world.
  virtual void CloseChat() = 0;

  // A step's messages: those received and those this machine sent itself.
  virtual void TakeMessages() = 0;
  // A late message: asks every machine for a resynchronisation, once until it ran.
  // False when one was already asked for.
  virtual bool RequestResynchronisation() = 0;
  // Every tenth step, the wait for the lagging players.
  virtual void WaitPlayers() = 0;
  // The level set-up's update, in a network game's step.
  virtual void UpdateLevelSetup(int ms) = 0;
  // The milliseconds this machine waited for the others since last asked, which the
  // steps do not catch up.
  virtual int32_t TakeWaitedMs() = 0;
};

extern cServiceSlot<IMissionNetwork> MissionNetwork;
