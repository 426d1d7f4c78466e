/*
 * Starts a network game without the menus, as host or as guest, from the SARVEK_NET_ environment
 * variables. StartHeadlessNetworkGame reads them into one launch record, sets the transport and
 * the waits, gathers the players in a session and hands the resulting table to StartMultiGame. The
 * order matters: the settings come before the connection, and the player table must be fresh when
 * the ids are taken from it. A failure leaves as a runtime_error, while a close request during the
 * gathering has its own exception and ends quietly. The state hash flag set at the start later
 * decides whether the game's end is written to the log.
 */
#include "app/NetworkLaunch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuPreferences.h"
#include "mission/MissionWorld.h"
#include "net/LevelSetup.h"
#include "net/Lockstep.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/netplay/DirectPlay.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "save/SaveLoad.h"
#include "world/Niveaux.h"

namespace {

const char* const NETWORK_LEVELS = ".\\NIVEAUX\\MP\\";
// How long the host waits for its players, and a guest for a host and its start.
constexpr DWORD GATHERING_MS = 60000;

// A variable set to nothing reads the same as one that is not set: both give an empty string,
// which the callers take as not asked for.
std::string LaunchVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error("SARVEK_NET : " + text); }

// Cuts the text to N - 1 characters so that the closing zero fits: with N = 16, a text of 20
// characters leaves 15 and the zero at index 15.
template <size_t N>
void CopyText(char (&destination)[N], const std::string& text) {
  const size_t length = text.size() < N ? text.size() : N - 1;
  std::memcpy(destination, text.data(), length);
  destination[length] = 0;
}

// A close request came while the players gathered: no game starts, and the main loop
// closes the program.
struct S_GATHERING_CLOSED {};

// Services the session until `done` holds; false after `limit` ms.
template <class Done>
bool Gather(DWORD limit, Done done) {
  // The unsigned difference of ticks stays right when the counter wraps: from 4294967290 to 10 it
  // gives 16.
  const DWORD start = GetTickCount();
  // The condition is tested before the time, so one that already holds succeeds whatever the
  // limit. Time spent inside `done` counts against the limit too.
  while (!done()) {
    DispatchMessagesButClose();
    // Window messages must go on being served here, as the main loop does not run during the
    // gathering. The exception crosses HostSession or JoinSession up to StartHeadlessNetworkGame,
    // which catches it.
    if (IsCloseRequestPending()) throw S_GATHERING_CLOSED{};
    if (GetTickCount() - start > limit) return false;
    Sleep(10);
  }
  return true;
}

void HostSession(Reseau& r, const S_NETWORK_LAUNCH& launch, DWORD limit) {
  if (!IsLevelFolderName(launch.szLevel.c_str(), 16, NETWORK_LEVELS))
    Fail("\"" + launch.szLevel + "\" is no network level of this data folder");
  // Set before ReadMaxCamps, whose call carries no level name.
  CopyText(szMissionName, launch.szLevel);
  const int camps = r.ReadMaxCamps();
  if (camps < launch.iPlayers)
    Fail("the level " + launch.szLevel + " holds " + std::to_string(camps) + " camps, not " +
         std::to_string(launch.iPlayers));
  // JoinSession puts the host's address in this same field; a host opens its connection with none
  // left there.
  r.szIpAddress[0] = 0;
  if (!r.InitConnection(1)) {
    // The listing that opens the connection gives up when the program closes.
    if (IsCloseRequestPending()) throw S_GATHERING_CLOSED{};
    Fail("no TCP/IP connection");
  }
  CopyText(r.szSessionName, launch.szLevel);
  if (!r.CreateSession(launch.iPlayers)) Fail("the session cannot be created");
  r.bNetworkSession = 1;
  // The comma expression refreshes the player table first, so that each test of the count sees the
  // players who have come since the last one.
  if (!Gather(limit, [&r, &launch] { return r.RefreshPlayers(), r.NbPlayers >= launch.iPlayers; }))
    Fail(std::to_string(r.NbPlayers) + " of " + std::to_string(launch.iPlayers) + " players came");
}

void JoinSession(Reseau& r, const S_NETWORK_LAUNCH& launch, DWORD limit) {
  CopyText(r.szIpAddress, launch.szAddress);
  // A guest started with its host may knock before the host listens: it knocks
  // again until the gathering time is up.
  if (!Gather(limit, [&r] { return r.InitConnection(1); })) Fail("no host answers at " + launch.szAddress);
  // Sessions already listed are enough; otherwise a new listing is made and its count is tested
  // again, since a listing may succeed and still find nothing.
  if (!Gather(limit, [&r] { return r.NbSessions > 0 || (r.EnumSessions() && r.NbSessions > 0); }))
    Fail("no game at " + launch.szAddress);
  // The first session listed is joined, whatever its level or name.
  if (!r.JoinSession(0)) Fail("the game at " + launch.szAddress + " cannot be joined");
  r.bNetworkSession = 1;
  // The host's refresh signal starts the game here too. The player table is kept
  // fresh as the lobby page keeps it: a message from a player the table does not
  // hold yet is not taken.
  if (!Gather(limit, [&r] {
        // The start flag is read last, after the messages and the local dispatch of the same pass,
        // so a start they bring ends the wait without another turn.
        r.RefreshPlayers();
        r.ProcessIncoming();
        TheResynchro.DispatchLocal();
        return r.bGameStarted != 0;
      }))
    Fail("the host at " + launch.szAddress + " did not start the game");
  // The caller builds the launch's ids from this table, so it is read once more after the start
  // signal.
  r.RefreshPlayers();
}

}  // namespace

// Stops at the first faulty variable with false and a text in `error`; `launch` may then be partly
// filled. True with both the level and the address empty means that no network game was asked for.
bool ReadNetworkLaunch(S_NETWORK_LAUNCH& launch, std::string& error) {
  launch = S_NETWORK_LAUNCH{};
  const std::string host = LaunchVariable("SARVEK_NET_HOST"), join = LaunchVariable("SARVEK_NET_JOIN");
  if (!host.empty() && !join.empty()) {
    error = "SARVEK_NET_HOST and SARVEK_NET_JOIN both given";
    return false;
  }
  if (!host.empty()) {
    // The last colon separates the count, so "A:B:3" is the level "A:B" for 3 players. Without a
    // colon the count stays empty and is refused below.
    const size_t colon = host.rfind(':');
    const std::string count = colon == std::string::npos ? "" : host.substr(colon + 1);
    char* end = nullptr;
    const long players = std::strtol(count.c_str(), &end, 10);
    // The empty count needs its own test: strtol leaves `end` on the closing zero there, as it
    // does after a good number. Trailing characters, as in "4x", leave `end` before them.
    if (count.empty() || *end || players < 1 || players > 8) {
      error = "SARVEK_NET_HOST=\"" + host + "\": <level>:<players> with 1 to 8 players";
      return false;
    }
    launch.szLevel = host.substr(0, colon);
    launch.iPlayers = static_cast<int>(players);
    if (launch.szLevel.empty() || launch.szLevel.size() > 15) {
      error = "SARVEK_NET_HOST=\"" + host + "\": a level name of 1 to 15 characters";
      return false;
    }
  }
  if (join.size() > 255) {
    error = "SARVEK_NET_JOIN: an address of 255 characters at most";
    return false;
  }
  launch.szAddress = join;
  launch.szName = LaunchVariable("SARVEK_NET_NAME");
  if (launch.szName.empty()) launch.szName = host.empty() ? "Guest" : "Host";
  const std::string port = LaunchVariable("SARVEK_NET_PORT");
  if (!port.empty()) {
    char* end = nullptr;
    const long n = std::strtol(port.c_str(), &end, 10);
    if (*end || n < 1 || n > 65535) {
      error = "SARVEK_NET_PORT=\"" + port + "\": 1 to 65535";
      return false;
    }
    launch.iPort = static_cast<int>(n);
  }
  // "loss=0.2,duplicate=0.1,reorder=0.3,seed=7": each a probability 0..1, the seed a number.
  const std::string faults = LaunchVariable("SARVEK_NET_FAULTS");
  // For "loss=0.2,seed=7" the first comma is at 8 and the next item starts at 9; the last item
  // ends at the size, 15, and `at` becomes 16, which ends the loop. A key given twice keeps its
  // last value.
  for (size_t at = 0; at < faults.size();) {
    size_t comma = faults.find(',', at);
    if (comma == std::string::npos) comma = faults.size();
    const std::string item = faults.substr(at, comma - at);
    at = comma + 1;
    const size_t equal = item.find('=');
    const std::string key = item.substr(0, equal), value = equal == std::string::npos ? "" : item.substr(equal + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The comparisons also refuse "nan", which strtod accepts. The seed goes through the same
    // double, so its upper bound keeps the cast within 32 bits and a fraction is dropped.
    const bool probability = !value.empty() && !*end && number >= 0 && number <= 1;
    if (key == "loss" && probability)
      launch.fLoss = number;
    else if (key == "duplicate" && probability)
      launch.fDuplicate = number;
    else if (key == "reorder" && probability)
      launch.fReorder = number;
    else if (key == "seed" && !value.empty() && !*end && number >= 0 && number <= 4294967295.0)
      launch.dwFaultSeed = static_cast<uint32_t>(number);
    else {
      error = "SARVEK_NET_FAULTS: \"" + item + "\" is not loss, duplicate or reorder=<0..1> or seed=<n>";
      return false;
    }
  }
  const std::string scale = LaunchVariable("SARVEK_NET_WAIT_SCALE");
  if (!scale.empty()) {
    char* end = nullptr;
    const long n = std::strtol(scale.c_str(), &end, 10);
    // The lower bound also keeps the divisions by this scale in StartHeadlessNetworkGame away from
    // zero.
    if (*end || n < 1 || n > 1000) {
      error = "SARVEK_NET_WAIT_SCALE=\"" + scale + "\": 1 to 1000";
      return false;
    }
    launch.iWaitScale = static_cast<int>(n);
  }
  const std::string modules = LaunchVariable("SARVEK_NET_MODULES");
  if (!modules.empty()) {
    const size_t colon = modules.find(':');
    const std::string bits = modules.substr(0, colon);
    // The delay is optional: "5" gives modules 5 and delay 0, "5:2000" gives 5 and 2000, but "5:"
    // is refused for its empty delay.
    const std::string delay = colon == std::string::npos ? "0" : modules.substr(colon + 1);
    char *bitsEnd = nullptr, *delayEnd = nullptr;
    const long b = std::strtol(bits.c_str(), &bitsEnd, 10), d = std::strtol(delay.c_str(), &delayEnd, 10);
    if (bits.empty() || delay.empty() || *bitsEnd || *delayEnd || b < 0 || b > 15 || d < 0 || d > 2147483647L) {
      error = "SARVEK_NET_MODULES=\"" + modules + "\": <bits 0 to 15>[:<male delay in ms>]";
      return false;
    }
    launch.iModules = static_cast<int>(b);
    launch.iMaleDelay = static_cast<int>(d);
  }
  const std::string units = LaunchVariable("SARVEK_NET_UNITS");
  if (!units.empty()) {
    char* end = nullptr;
    const long n = std::strtol(units.c_str(), &end, 10);
    if (*end || n < 0 || n > 99) {
      error = "SARVEK_NET_UNITS=\"" + units + "\": 0 to 99";
      return false;
    }
    launch.iStartingUnits = static_cast<int>(n);
  }
  return true;
}

// False means only that no network game was asked for, and no setting has been touched by then.
// True covers a started game and a program closed while the players gathered; a failure throws.
bool StartHeadlessNetworkGame() {
  S_NETWORK_LAUNCH launch;
  std::string error;
  if (!ReadNetworkLaunch(launch, error)) Fail(error);
  if (launch.szLevel.empty() && launch.szAddress.empty()) return false;
  // NewMissionWorld copies this flag into the world it makes, so it is set before the game starts.
  bNetworkStateHash = true;
  // A larger scale shortens the waits: at 10 the setup limit is 3000 ms, at 1000 it is 30 ms.
  iSetupWaitLimitMs = 30000 / launch.iWaitScale;
  SetNetworkWaitScale(launch.iWaitScale);
  // The gathering is not one of the game's waits: machines that start slowly (a
  // loaded machine, a sanitized build) still meet, whatever the wait scale.
  const DWORD limit = GATHERING_MS;
  NetplaySettings& transport = Netplay_Settings();
  if (launch.iPort) transport.port = static_cast<WORD>(launch.iPort);
  transport.faults.loss = launch.fLoss;
  transport.faults.duplicate = launch.fDuplicate;
  transport.faults.reorder = launch.fReorder;
  transport.faults.seed = launch.dwFaultSeed;
  // The floor of 10 ms keeps a large scale from reducing a listing pass to nothing.
  transport.enumPassMs = std::max<DWORD>(transport.enumPassMs / static_cast<DWORD>(launch.iWaitScale), 10);
  if (!lpReseau) InitPackReseau();
  Reseau& r = *lpReseau;
  SetLevelsFolderMP();
  CopyText(r.szPlayerName, launch.szName);
  try {
    // ReadNetworkLaunch refuses host and join together, so a level name alone is enough to choose
    // the host's side.
    if (!launch.szLevel.empty())
      HostSession(r, launch, limit);
    else
      JoinSession(r, launch, limit);
  } catch (const S_GATHERING_CLOSED&) {
    WriteLog("SARVEK_NET : closed while the players gathered\n");
    return true;
  }

  // The lobby's launch for the players of the table: every camp its own team, the
  // modules and the set of start units asked for.
  S_MULTIGAME_SETUP setup;
  setup.iFlags = launch.iModules;
  setup.iQueenKillMs = launch.iMaleDelay;
  setup.iStartingUnits = launch.iStartingUnits;
  setup.iNbPlayers = r.NbPlayers;
  for (int s = 0; s < MULTIGAME_NB_SLOTS; ++s) setup.Teams[s] = s;
  // Slots past the players present keep the id 0. The second bound in the loop protects the array
  // should the table hold more players than there are slots.
  int ids[MULTIGAME_NB_SLOTS] = {};
  for (int i = 0; i < r.NbPlayers && i < MULTIGAME_NB_SLOTS; ++i) ids[i] = static_cast<int>(r.Players[i].dwId);
  if (!StartMultiGame(setup, ids)) Fail("the game cannot be started");
  return true;
}

// MainJeu_Frame calls this before it opens the menu, while iNextPage still tells which page ended
// the game.
void TraceNetworkGameEnd() {
  // A resynchronisation goes through the menus too, and the game goes on after it,
  // whether or not the menus have a page for it.
  if (!bNetworkStateHash || TheResynchro.bRequested || (ResynchroPage >= 0 && iNextPage == ResynchroPage)) return;
  // A page number below zero never matches, so an iNextPage of -1 is not given the name of a page
  // the menus lack. A page outside this table is logged by its number, as "page 12".
  const struct {
    const char* name;
    int page;
  } pages[] = {{"VictoryMultiPage", VictoryMultiPage},
               {"DefeatMultiPage", DefeatMultiPage},
               {"ActorMultiMenuPage", ActorMultiMenuPage},
               {"PassifMasterMultiMenuPage", PassifMasterMultiMenuPage},
               {"PassifGuestMultiMenuPage", PassifGuestMultiMenuPage},
               {"DisconnectedPage", DisconnectedPage}};
  std::string name = "page " + std::to_string(iNextPage);
  for (const auto& page : pages)
    if (page.page >= 0 && page.page == iNextPage) {
      name = page.name;
      break;
    }
  WriteLog(("End of the network game : " + name + "\n").c_str());
}
