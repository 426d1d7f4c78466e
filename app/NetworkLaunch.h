// A network game started without the menus, for headless runs: the program hosts a
// network level for a number of players, or joins a host's address, then makes the
// calls the lobby's launch makes and starts the mission. Chosen by the environment:
//
//   SARVEK_NET_HOST=<level>:<players>   host the network level for that many players
//   SARVEK_NET_JOIN=<address>[:<port>]  join the game hosted there
//   SARVEK_NET_NAME=<name>              the player's name (default "Host" or "Guest")
//   SARVEK_NET_PORT=<port>              the port the host listens on
//   SARVEK_NET_FAULTS=loss=<p>,duplicate=<p>,reorder=<p>,seed=<n>
//                                       faults the transport injects (tests)
//   SARVEK_NET_WAIT_SCALE=<n>           the set-up's waits last 1/n of their time
//   SARVEK_NET_MODULES=<bits>[:<ms>]    the level's optional modules as the lobby's
//                                       options turn them on (1 reinforcement
//                                       branches, 2 prey, 4 predators, 8 male timer)
//                                       and the male timer's delay; every machine of
//                                       the game is given the same
//   SARVEK_NET_UNITS=<n>                the lobby's starting-units option: the
//                                       level's start units of the keys "begin<n>"
//                                       (default 0), the same on every machine
//   SARVEK_NET_HASH=1                   a trace line per step with the hash of the
//                                       network state (hosting or joining sets it)
#pragma once
#include <cstdint>
#include <string>

// What the environment asks: empty level and address when no network game.
struct S_NETWORK_LAUNCH {
  std::string szLevel;    // host: the level's folder name
  int iPlayers = 0;       // host: the players the game waits for
  std::string szAddress;  // guest: where the host is
  std::string szName;
  int iWaitScale = 1;
  int iPort = 0;  // 0: the transport's own
  double fLoss = 0, fDuplicate = 0, fReorder = 0;
  uint32_t dwFaultSeed = 1;
  int iModules = 0;    // the set-up's module bits
  int iMaleDelay = 0;  // ms
  int iStartingUnits = 0;
};

// Reads the environment; false with the reason in `error` when the settings are wrong.
bool ReadNetworkLaunch(S_NETWORK_LAUNCH& launch, std::string& error);

// When the environment asks for a network game: the session, the players, the set-up
// and the mission state pushed; true then. False when none is asked. A launch that
// fails throws its reason. A close request while the players gather ends the launch
// with nothing pushed (true): the main loop closes the program.
bool StartHeadlessNetworkGame();

// The trace line of a network game's end in such a run, naming the page the menus
// open on: "End of the network game : VictoryMultiPage".
void TraceNetworkGameEnd();
