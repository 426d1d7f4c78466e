// The network steps of a mission start: the per-game variables, the numbering of the
// players (the host's table order becomes every machine's) and the level name sent by
// the host; and the handlers of their messages (types 12, 13 and 14).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "net/LevelSetup.h"
#include "net/Lockstep.h"
#include "net/PlayerNames.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/ByteStream.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "world/Niveaux.h"

int32_t iSetupWaitLimitMs = 30000;

namespace {

// The folder every network level lies in.
const char* const NETWORK_LEVELS_FOLDER = ".\\NIVEAUX\\MP\\";
// A network level's name travels in 16 bytes with its NUL.
constexpr size_t LEVEL_NAME_CAPACITY = 16;

// The names of the players that left the table while this machine waited in the
// start's exchanges (the host drops the members that did not answer it before it
// ends the start): the table forgets a departed player's name.
std::vector<std::string> DepartedDuringStart;

// The host ended the start on this machine (a drop of this machine's own index).
bool DroppedByTheHost(const Reseau& r) {
  const int own = r.iLocalIndexCopy;
  return bEndOfGame && own >= 0 && own < Resynchro::MAX_PLAYERS && TheResynchro.PlayerState[own] == 2;
}

// Services the network until `done` holds (true) or the wait's limit has passed. A
// close request ends the wait too; the main loop closes once it has given up. So does
// the host's end of the start.
// A guest waits twice the host's limit: while the host still waits for a silent
// member, the guest's own wait must not run out first and blame the host; the host's
// verdict (the silent members dropped, then the start ended) comes well before.
template <class Done>
bool SetupWait(Reseau& r, Done done) {
  const DWORD limit = static_cast<DWORD>(iSetupWaitLimitMs) * (r.bHost ? 1u : 2u);
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > limit || IsCloseRequestPending() || DroppedByTheHost(r)) return false;
    std::string names[Reseau::MAX_PLAYERS];
    for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
      if (r.Players[i].dwId && !r.Players[i].bServerPlayer) names[i] = ShownPlayerName(r, i);
    r.ProcessIncoming();
    TheResynchro.DispatchLocal();
    for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
      if (!names[i].empty() && !r.Players[i].dwId && i != r.iLocalIndexCopy) DepartedDuringStart.push_back(names[i]);
    if (!done()) RunNetworkWaitPass(false);
  }
  return true;
}

bool FromHost(const Reseau& r, const S_NETMESSAGE& m) {
  return m.iFrom >= 0 && m.iFrom < r.NbPlayers && m.iFrom < Reseau::MAX_PLAYERS && r.Players[m.iFrom].dwId &&
         r.Players[m.iFrom].bServerPlayer;
}

// The list names every player of the table once and nothing else.
bool ListsTheTable(const Reseau& r, const std::vector<DPID>& ids) {
  if (static_cast<int>(ids.size()) != r.NbPlayers) return false;
  for (int i = 0; i < r.NbPlayers; ++i) {
    if (!r.Players[i].dwId) return false;
    if (std::count(ids.begin(), ids.end(), r.Players[i].dwId) != 1) return false;
  }
  return true;
}

// The guest's table in the host's order: each record moved whole, and the queued
// messages of every moved player renumbered in one pass (so that two players that
// exchange places keep their own messages).
void ReorderTable(Reseau& r, const std::vector<DPID>& ids) {
  EnterCriticalSection(&r.csReceived);
  EnterCriticalSection(&r.csLocal);
  const int n = r.NbPlayers;
  S_NETPLAYER old[Reseau::MAX_PLAYERS];
  int newIndex[Reseau::MAX_PLAYERS];
  for (int i = 0; i < n; ++i) old[i] = r.Players[i];
  for (int i = 0; i < n; ++i) {
    int from = 0;
    while (old[from].dwId != ids[static_cast<size_t>(i)]) ++from;
    r.Players[i] = old[from];
    r.Players[i].iMark = i;
    newIndex[from] = i;
  }
  for (S_NETMESSAGE* head : {r.lpReceivedHead, r.lpLocalHead})
    for (S_NETMESSAGE* m = head; m; m = m->lpNext)
      if (m->iFrom >= 0 && m->iFrom < n) m->iFrom = newIndex[m->iFrom];
  r.iHostIndex = 0;
  for (int i = 0; i < n; ++i)
    if (r.Players[i].bServerPlayer) r.iHostIndex = static_cast<int16_t>(i);
  for (int i = 0; i < n; ++i)
    if (r.Players[i].dwId == r.dwLocalPlayerId) r.iLocalIndex = static_cast<int16_t>(i);
  LeaveCriticalSection(&r.csLocal);
  LeaveCriticalSection(&r.csReceived);
}

void HandleIdList(Reseau& r, const S_NETMESSAGE& m) {
  if (r.bHost || r.bIdListReceived || !FromHost(r, m)) return;
  if (m.iParam < 1 || m.iParam > Reseau::MAX_PLAYERS || m.iLength != 4 * m.iParam ||
      m.Data.size() != static_cast<size_t>(m.iLength))
    return;
  ByteReader in(m.Data.data(), m.Data.size(), "player-id list");
  std::vector<DPID> ids(static_cast<size_t>(m.iParam));
  for (DPID& id : ids) id = in.U32();
  if (!ListsTheTable(r, ids)) {
    WriteLog("DistributionNumero : the host's list does not name the players of the table\n");
    return;
  }
  r.lpIdList = std::move(ids);
  r.bIdListReceived = 1;
}

void HandleIdListAck(Reseau& r, const S_NETMESSAGE& m) {
  if (!r.bHost || m.iLength != 0 || m.iFrom < 0 || m.iFrom >= r.NbPlayers || m.iFrom >= Reseau::MAX_PLAYERS ||
      m.iFrom == r.iLocalIndex || !r.Players[m.iFrom].dwId)
    return;
  const uint32_t bit = 1u << m.iFrom;
  if (r.IdListAckedBy & bit) return;
  r.IdListAckedBy |= bit;
  ++r.NbIdListAcks;
}

void HandleLevelName(Reseau& r, const S_NETMESSAGE& m) {
  if (r.bHost || r.bLevelNameReceived || !FromHost(r, m)) return;
  const size_t length = std::min<size_t>(std::max<int32_t>(m.iLength, 0), m.Data.size());
  if (length == 0 || length > LEVEL_NAME_CAPACITY || m.Data[length - 1] != 0) return;
  const char* name = reinterpret_cast<const char*>(m.Data.data());
  if (std::strlen(name) + 1 != length || !IsLevelFolderName(name, length, NETWORK_LEVELS_FOLDER)) {
    WriteLog("ExchangeLevelName : the host's level name is not a network level of this machine\n");
    return;
  }
  r.lpLevelName = name;
  r.bLevelNameReceived = 1;
}

// The players a failed exchange waited for, named for the player and the trace.
void NameSilentMembers(Reseau& r, const char* exchange, uint32_t answered) {
  std::string names;
  for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i) {
    if (!r.Players[i].dwId || (answered >> i & 1u)) continue;
    if (!names.empty()) names += ", ";
    names += r.Players[i].szName.empty() ? "?" : ShownPlayerName(r, i);
  }
  r.szStartFailure =
      "The network game could not start: " + (names.empty() ? std::string("a player") : names) + " did not answer.";
  WriteLog((std::string(exchange) + " : time-out, " + names + " did not answer\n").c_str());
}

// Every player answered but the host.
uint32_t AllButTheHost(const Reseau& r) {
  uint32_t answered = 0;
  for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
    if (!r.Players[i].bServerPlayer) answered |= 1u << i;
  return answered;
}

// A guest told why the start ended: the host it waited for ended it, or said nothing.
void NameTheHost(Reseau& r, const char* exchange) {
  if (!DroppedByTheHost(r)) {
    NameSilentMembers(r, exchange, AllButTheHost(r));
    return;
  }
  // The host drops the members that did not answer it before it ends the start: they
  // are the cause, not the host.
  std::string silent;
  for (const std::string& name : DepartedDuringStart) {
    if (!silent.empty()) silent += ", ";
    silent += name;
  }
  if (!silent.empty()) {
    r.szStartFailure = "The network game could not start: " + silent + " did not answer the host.";
    WriteLog((std::string(exchange) + " : the host ended the start, " + silent + " did not answer it\n").c_str());
    return;
  }
  std::string host = "the host";
  for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
    if (r.Players[i].dwId && r.Players[i].bServerPlayer && !r.Players[i].szName.empty()) host = ShownPlayerName(r, i);
  r.szStartFailure = "The network game could not start: " + host + " ended it.";
  WriteLog((std::string(exchange) + " : the host ended the start\n").c_str());
}

// The host ends the start on every other machine: each is told that it is dropped,
// which ends its own waits at once instead of at their time-out. A member that
// answered hears first which members did not (`answered` holds a bit per player),
// so that it names them rather than the host.
void EndTheStartForEveryone(Reseau& r, uint32_t answered) {
  auto drop = [&r](int to, int index) {
    S_NETMESSAGE message;
    message.sType = NETMSG_DROP_PLAYER;
    message.iParam = index;
    message.iTurn = Time.MotionStep;
    r.SendTo(to, &message);
  };
  for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i) {
    if (i == r.iLocalIndex || !r.Players[i].dwId) continue;
    if (answered >> i & 1u)
      for (int j = 0; j < r.NbPlayers && j < Reseau::MAX_PLAYERS; ++j)
        if (j != r.iLocalIndex && j != i && r.Players[j].dwId && !(answered >> j & 1u)) drop(i, j);
    drop(i, i);
  }
}

}  // namespace

bool HandleLevelSetupMessage(const S_NETMESSAGE& message) {
  if (message.sType < 12 || message.sType > 14) return false;
  if (!lpReseau) return true;
  switch (message.sType) {
    case 12: HandleIdList(*lpReseau, message); break;
    case 13: HandleIdListAck(*lpReseau, message); break;
    case 14: HandleLevelName(*lpReseau, message); break;
  }
  return true;
}

// What the exchanges received is kept until they use it: the host's list or name may
// come while a guest is still in the menus. Each exchange clears its own once done.
void Reseau_InitVars() {
  if (!lpReseau) return;
  // A new game has no departures yet.
  lpReseau->ClearDepartures();
  lpReseau->szStartFailure.clear();
  DepartedDuringStart.clear();
  // Nor does it know of players that left or were awaited at a checkpoint of the last
  // one, nor of its last checkpoint, to which every report of the new one would seem
  // to come late.
  for (int i = 0; i < Resynchro::MAX_PLAYERS; ++i) {
    TheResynchro.PlayerState[i] = 1;
    TheResynchro.PlayerCountdown[i] = Resynchro::COUNTDOWN;
  }
  TheResynchro.iCheckpointStep = 0;
  if (lpReseau->bNetworkSession && !lpReseau->bHost) szMissionName[0] = 0;
}

bool DistributionNumero() {
  if (!lpReseau || !lpReseau->bNetworkSession) return true;
  Reseau& r = *lpReseau;
  bool done;
  if (r.bHost) {
    for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
      if (r.Players[i].bServerPlayer) r.iHostIndex = static_cast<int16_t>(i);
    r.iLocalIndex = r.iHostIndex;
    r.NbIdListAcks += 1;
    r.IdListAckedBy |= 1u << r.iLocalIndex;
    S_NETMESSAGE list;
    list.sType = 12;
    list.iParam = r.NbPlayers;
    list.iFrom = r.iLocalIndex;
    ByteWriter ids;
    for (int i = 0; i < r.NbPlayers; ++i) ids.U32(r.Players[i].dwId);
    list.Data = ids.Take();
    list.iLength = static_cast<int32_t>(list.Data.size());
    for (int i = 0; i < r.NbPlayers; ++i)
      if (i != r.iLocalIndex && r.Players[i].dwId) r.SendTo(i, &list);
    done = SetupWait(r, [&r] { return r.NbIdListAcks >= r.NbPlayers; });
  } else {
    done = SetupWait(r, [&r] { return r.bIdListReceived != 0; });
    // A player that left since the list came makes the list unlike the table.
    if (done && !ListsTheTable(r, r.lpIdList)) done = false;
    if (done) {
      ReorderTable(r, r.lpIdList);
      r.lpIdList.clear();
      S_NETMESSAGE ack;
      ack.sType = 13;
      ack.iFrom = r.iLocalIndex;
      r.SendToHost(&ack);
    }
  }
  if (!done && r.bHost) {
    NameSilentMembers(r, "DistributionNumero", r.IdListAckedBy);
    EndTheStartForEveryone(r, r.IdListAckedBy);
  } else if (!done) {
    NameTheHost(r, "DistributionNumero");
  }
  r.bIdListReceived = 0;
  r.lpIdList.clear();
  r.NbIdListAcks = 0;
  r.IdListAckedBy = 0;
  r.iLocalIndexCopy = r.iLocalIndex;
  r.iLocalPlayer = r.iLocalIndex;
  r.iNbPlayers = r.NbPlayers;
  return done;
}

bool ExchangeLevelName() {
  if (!lpReseau || !lpReseau->bNetworkSession) return true;
  Reseau& r = *lpReseau;
  if (r.bHost) {
    S_NETMESSAGE name;
    name.sType = 14;
    name.iFrom = r.iLocalIndex;
    const size_t length = strnlen(szMissionName, sizeof szMissionName - 1);
    name.Data.assign(szMissionName, szMissionName + length);
    name.Data.push_back(0);
    name.iLength = static_cast<int32_t>(name.Data.size());
    for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
      if (i != r.iLocalIndex && r.Players[i].dwId) r.SendTo(i, &name);
    return true;
  }
  const bool done = SetupWait(r, [&r] { return r.bLevelNameReceived != 0; });
  if (done)
    std::memcpy(szMissionName, r.lpLevelName.c_str(), r.lpLevelName.size() + 1);
  else
    NameTheHost(r, "ExchangeLevelName");
  r.bLevelNameReceived = 0;
  r.lpLevelName.clear();
  return done;
}
