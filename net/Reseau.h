// The network session manager (least form until network play is built).
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Win.h"
#include "render/LoadingBar.h"

// One session found by the last enumeration.
struct S_SESSION_ENTRY {
  std::string szName;
  BYTE guidInstance[16] = {};
  int32_t dwMaxPlayers = 0;
  int32_t dwCurrentPlayers = 0;
};

class Reseau {
 public:
  // A network session is in use (lobby or game): the rest of the program tests this
  // byte to know that a game is networked.
  BYTE bNetworkSession = 0;
  // The local player is the host.
  BYTE bHost = 0;
  // The session's game has started: set while a network game runs.
  BYTE bGameStarted = 0;
  // The local player's index and the number of players of the network game.
  int32_t iLocalPlayer = 0;
  int32_t iNbPlayers = 1;

  // The first connection check of a network game; with `restartClock` the game clock
  // restarts. False when it failed.
  BOOL CheckConnection(BYTE restartClock);
  // Processes the messages received since the last call.
  void ProcessIncoming();
  // Stops the receiving and lobby threads: a game that is not networked needs none.
  void StopThreads();

  // The sessions found (at most 16) and the players of the session in use. Least
  // body until network play is built: the enumeration records its call and finds
  // nothing new.
  bool EnumSessions();
  int32_t NbSessions = 0;
  S_SESSION_ENTRY Sessions[16];
  int32_t NbPlayers = 0;
};

extern Reseau* lpReseau;

// True while a network game runs.
inline bool IsNetworkGame() { return lpReseau && lpReseau->bGameStarted; }
inline bool IsSoloGame() { return !IsNetworkGame(); }

// 1 while the loading steps of a network game must keep the players in step.
extern BYTE bChargementSynchronise;

// The first barrier of a network game: true when every player arrived in time.
bool straightsynch1();

// The network steps of the mission start: the per-game variables are reset, the
// players numbered alike on every machine, the level name sent by the host. The two
// exchanges are false when a player did not answer in time.
void Reseau_InitVars();
bool DistributionNumero();
bool ExchangeLevelName();

void InitPackReseau();
void ClosePackReseau();

// What the loading bar asks of the network layer: the synchronised-loading flag, the
// session, the first barrier and the received messages.
class cLoadingNetwork : public ILoadingNetwork {
 public:
  BYTE* ChargementSynchronise() override;
  bool EnSession() override;
  bool Barriere() override;
  void TraiteMessages() override;
};
