// Lockstep turns of a network game: the delivery of received messages (duplicates,
// acknowledgements, resends), the dispatcher of the local queue, the barriers at which
// every machine meets, the checkpoint wait of every tenth step with its waiting screen,
// and the end of a game by one player.
//
// Everything here runs on the main thread; the receive thread only fills queue A.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Service.h"
#include "net/NetMessage.h"
#include "net/NetworkScreen.h"
#include "platform/win/Win.h"

class cNetworkedObject;

// What the network layer asks of the menus, which sit above it.
class INetworkMenus {
 public:
  virtual ~INetworkMenus() = default;
  // The menu object exists.
  virtual bool MenusExist() = 0;
  // The menus take the input.
  virtual bool MenusActive() = 0;
  // The next menu frame launches the network game the host started.
  virtual void RaiseLaunchFlag() = 0;
  // The next menu frame goes back to the game.
  virtual void RaiseResumeFlag() = 0;
  // The lobby shows the host's slots, teams and options.
  virtual void RefreshLobby(const int slotStates[8], const int slotIds[8], const int teamKeys[8],
                            const int options[9]) = 0;
};
extern cServiceSlot<INetworkMenus> NetworkMenus;

// Where object messages go: the inbox of the networked object their address names.
// The program uses the objects' own lookup and inboxes; a test may put a stand-in here.
class INetworkInboxes {
 public:
  virtual ~INetworkInboxes() = default;
  virtual cNetworkedObject* Find(const uint8_t* address) = 0;
  // The object takes the message, whatever its turn.
  virtual void Post(cNetworkedObject* object, S_NETMESSAGE* message, int step) = 0;
};
// Null puts back the objects' own.
void SetNetworkInboxes(INetworkInboxes* inboxes);
INetworkInboxes& NetworkInboxes();

// What a network wait does on each pass besides servicing the network: the window
// takes its messages (a barrier takes mouse moves only). A test puts its own pass
// here to step its clock; null puts back the window's.
using NetworkWaitPass = void (*)(bool mouseMovesOnly);
void SetNetworkWaitPass(NetworkWaitPass pass);
void RunNetworkWaitPass(bool mouseMovesOnly);

// Every network wait gives up after this long.
enum { NETWORK_WAIT_LIMIT_MS = 30000 };
// The waits of a game, its checkpoint reports and countdowns last 1/divisor of their
// time: a headless run on loopback shortens them (1, the game's own, by default).
void SetNetworkWaitScale(int divisor);
DWORD ScaledWaitMs(DWORD ms);
// A message far beyond what a sender has delivered is not taken.
enum { NETWORK_SEQUENCE_WINDOW = 1024 };
// Seconds of checkpoint waits before a silent player is dropped.
enum { CHECKPOINT_COUNTDOWN = 40 };

// The barriers: true when every player arrived in time.
bool straightsynch2();
bool RoundSynch();

// The players the waiting screen shows, in the table's order: every record that holds
// a player who has not left, with its name, state and countdown.
std::vector<S_WAITING_PLAYER> WaitingScreenPlayers();
