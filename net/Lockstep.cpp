#include "net/Lockstep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/NetworkScreen.h"
#include "net/PlayerNames.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/ByteStream.h"
#include "platform/win/MessagePump.h"
#include "platform/win/Path.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

cServiceSlot<INetworkMenus> NetworkMenus("NetworkMenus");

namespace {

// The network's trace lines go to a sink that writes nothing.
void TraceReseau(const char*) {}

// The objects' own lookup and inboxes.
class cObjectInboxes : public INetworkInboxes {
 public:
  cNetworkedObject* Find(const uint8_t* address) override { return FindNetworkedObject(address); }
  void Post(cNetworkedObject* object, S_NETMESSAGE* message, int step) override { object->PostMessage(message, step); }
};
cObjectInboxes ObjectInboxes;
INetworkInboxes* lpInboxes = &ObjectInboxes;

// A pass gives the processor up for a millisecond: a wait neither spins nor, on a
// stepped clock, stands still.
void WindowWaitPass(bool mouseMovesOnly) {
  if (mouseMovesOnly) {
    PumpMouseMoves();
  } else {
    DispatchMessagesButClose();
  }
  Sleep(1);
}
NetworkWaitPass lpWaitPass = WindowWaitPass;
int iWaitScale = 1;

// Type 27 every half second, countdowns every second, the waiting screen after 2 s.
constexpr DWORD kReportMs = 500, kCountdownMs = 1000, kScreenAfterMs = 2000;

int32_t LoadInt(const std::vector<uint8_t>& data, size_t at) {
  return static_cast<int32_t>(ByteReader::Load32(data.data() + at));
}

void StoreInts(std::vector<uint8_t>& data, const int32_t* values, int count) {
  for (int i = 0; i < count; ++i)
    for (int b = 0; b < 4; ++b) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * b)));
}

S_NETMESSAGE CheckpointReport(int32_t step, const int32_t* states) {
  S_NETMESSAGE message;
  message.sType = NETMSG_CHECKPOINT;
  message.iParam = step;
  if (states) StoreInts(message.Data, states, 16);
  message.iLength = static_cast<int32_t>(message.Data.size());
  return message;
}

// The dropped player's groups are given up at one step on every machine: as late as
// a departure's own object message would be, so that the drop reaches every machine
// before.
S_NETMESSAGE DropPlayerMessage(const Reseau& reseau, int index) {
  S_NETMESSAGE message;
  message.sType = NETMSG_DROP_PLAYER;
  message.iParam = index;
  message.iTurn = Time.MotionStep + reseau.iTurnDelay + PLAYER_LEFT_EXTRA_TURNS;
  return message;
}

S_NETMESSAGE BarrierSignal(int type) {
  S_NETMESSAGE message;
  message.sType = static_cast<int16_t>(type);
  return message;
}

// The player who sent it acts as host: the host of the game, or during the set-up
// the session's server player.
bool FromHost(const Reseau& reseau, int from) {
  if (!reseau.HoldsPlayer(from)) return false;
  return from == reseau.iHostIndex || reseau.Players[from].bServerPlayer;
}

// A player this machine hears nothing from: no player there, gone, or awaited.
bool SilentOrGone(const Reseau& reseau, int index) {
  return !reseau.HoldsPlayer(index) || TheResynchro.PlayerState[index] != 1;
}

// The players with an id strictly between the host and `index`, in index order and
// round past the last.
int PlayersBetweenHostAnd(const Reseau& reseau, int index) {
  int count = 0;
  for (int i = (reseau.iHostIndex + 1) % Reseau::MAX_PLAYERS; i != index; i = (i + 1) % Reseau::MAX_PLAYERS)
    if (reseau.HoldsPlayer(i) && TheResynchro.PlayerState[i] != 2) ++count;
  return count;
}

// Type 30 about the host from another player: only when every player between the host
// and that sender is silent here too (the first player after a silent host drops it;
// the next one does when that one is silent as well).
bool SuccessorMayDropHost(const Reseau& reseau, int from) {
  for (int i = (reseau.iHostIndex + 1) % Reseau::MAX_PLAYERS; i != from; i = (i + 1) % Reseau::MAX_PLAYERS)
    if (!SilentOrGone(reseau, i)) return false;
  return true;
}

// Whether a message may act: some types come only from the host, a departure names
// its own sender, a drop names a player.
bool SenderMayAct(const Reseau& reseau, const S_NETMESSAGE& message) {
  const int from = message.iFrom;
  switch (message.sType) {
    case NETMSG_REFRESH:
    case NETMSG_GO1:
    case NETMSG_GO2:
    case NETMSG_ID_LIST:
    case NETMSG_LEVEL_NAME:
    case NETMSG_GAME_SETTINGS:
    case NETMSG_RESTART_STEP:
    case NETMSG_STATE_HEADER:
    case NETMSG_STATE_PIECE:
    case NETMSG_ZONE_STATE: return FromHost(reseau, from);
    case NETMSG_CHECKPOINT: return message.Data.empty() ? reseau.HoldsPlayer(from) : FromHost(reseau, from);
    case NETMSG_DROP_PLAYER:
      if (!reseau.HoldsPlayer(message.iParam)) return false;
      if (FromHost(reseau, from)) return true;
      return message.iParam == reseau.iHostIndex && reseau.HoldsPlayer(from) && SuccessorMayDropHost(reseau, from);
    case NETMSG_PLAYER_LEFT:
      return reseau.HoldsPlayer(from) && reseau.FindPlayer(static_cast<DPID>(message.iParam)) == from;
    case NETMSG_SESSION_LOST: return true;
    default: return reseau.HoldsPlayer(from);
  }
}

}  // namespace

void SetNetworkInboxes(INetworkInboxes* inboxes) { lpInboxes = inboxes ? inboxes : &ObjectInboxes; }
INetworkInboxes& NetworkInboxes() { return *lpInboxes; }
void SetNetworkWaitPass(NetworkWaitPass pass) { lpWaitPass = pass ? pass : WindowWaitPass; }
void RunNetworkWaitPass(bool mouseMovesOnly) { lpWaitPass(mouseMovesOnly); }
void SetNetworkWaitScale(int divisor) { iWaitScale = std::max(divisor, 1); }
DWORD ScaledWaitMs(DWORD ms) { return std::max<DWORD>(ms / static_cast<DWORD>(iWaitScale), 1); }

// ---------------------------------------------------------------------------------
// Delivery of received messages.

S_NETMESSAGE* Reseau::TakeReceivedHead() {
  EnterCriticalSection(&csReceived);
  S_NETMESSAGE* head = lpReceivedHead;
  if (head) {
    lpReceivedHead = head->lpNext;
    if (!lpReceivedHead) lpReceivedTail = nullptr;
    head->lpNext = nullptr;
  }
  LeaveCriticalSection(&csReceived);
  return head;
}

void Reseau::TakeAck(int from, const S_NETMESSAGE& ack) {
  S_NETPLAYER& player = Players[from];
  for (S_PENDING** place = &player.lpPendingHead; *place; place = &(*place)->lpNext) {
    S_PENDING* record = *place;
    if (record->lpMessage->iSequence != ack.iSequence) continue;
    if (lpDirectPlay)
      for (DWORD id : record->MessageIds) lpDirectPlay->CancelMessage(id, 0);
    *place = record->lpNext;
    delete record->lpMessage;
    delete record;
    return;
  }
}

void Reseau::TakeMessage(int from, S_NETMESSAGE* message, DWORD now) {
  S_NETPLAYER& player = Players[from];
  const int32_t sequence = message->iSequence;
  // A sequence far beyond what the sender has delivered would hold the history open
  // for good: it is neither kept nor acknowledged.
  if (static_cast<int64_t>(sequence) > static_cast<int64_t>(player.iPurgedSequence) + NETWORK_SEQUENCE_WINDOW) {
    delete message;
    return;
  }
  S_HISTORY** place = &player.lpHistoryHead;
  while (*place && (*place)->iSequence < sequence) place = &(*place)->lpNext;
  if (*place && (*place)->iSequence == sequence) {
    S_HISTORY* record = *place;
    if (record->dwLastAck != now) {
      ++record->iTimesReceived;
      SendAck(from, record);
      record->dwLastAck = now;
    }
    delete message;
    return;
  }
  if (sequence <= player.iPurgedSequence) {
    S_HISTORY old;
    old.iTimesReceived = old.iFirstStep = old.iSendCount = -1;
    old.iSequence = sequence;
    old.bInTime = 1;
    old.dwLastAck = now;
    SendAck(from, &old);
    delete message;
    return;
  }
  auto* record = new S_HISTORY;
  record->iTimesReceived = 1;
  record->iFirstStep = Time.MotionStep;
  record->iSendCount = message->iSendCount;
  record->iSequence = sequence;
  record->bInTime = message->sType == NETMSG_OBJECT ? message->iTurn >= Time.MotionStep : 1;
  record->dwLastAck = now;
  record->lpNext = *place;
  *place = record;
  ++player.iHistoryCount;
  SendAck(from, record);

  if (message->sType != NETMSG_OBJECT) {
    AppendLocal(message);
    return;
  }
  // An order for a turn before the game began is refused; one for an object this
  // machine does not have waits for it until its turn.
  if (message->iTurn < 0) {
    delete message;
    return;
  }
  AwaitingObject.emplace_back(message);
  PostAwaitingOrders();
}

void Reseau::PostAwaitingOrders() {
  std::vector<std::unique_ptr<S_NETMESSAGE>> waiting;
  for (std::unique_ptr<S_NETMESSAGE>& message : AwaitingObject) {
    if (cNetworkedObject* object = NetworkInboxes().Find(message->Data.data()))
      NetworkInboxes().Post(object, message.release(), Time.MotionStep);
    // Due now or past with no object: the object is gone on every machine.
    else if (message->iTurn > Time.MotionStep)
      waiting.push_back(std::move(message));
  }
  AwaitingObject = std::move(waiting);
}

void Reseau::Retransmit() {
  const DWORD now = GetTickCount();
  for (int i = 0; i < NbPlayers; ++i) {
    S_NETPLAYER& player = Players[i];
    if (!player.dwId || player.dwId == dwLocalPlayerId) continue;
    DWORD waiting = 0;
    if (!WaitingFor(i, &waiting) || waiting >= 16) continue;
    for (S_PENDING* record = player.lpPendingHead; record; record = record->lpNext) {
      if (now - record->dwLastSent <= static_cast<DWORD>(player.iRetransmitDelay)) continue;
      record->dwLastSent = now;
      ++record->lpMessage->iSendCount;
      if (WaitingFor(i, &waiting) && waiting < 16) SendBytes(i, record);
    }
  }
}

void Reseau::TrimHistories() {
  for (int i = 0; i < NbPlayers; ++i) {
    S_NETPLAYER& player = Players[i];
    if (player.iHistoryCount <= NetParMaxTabPlayerSize) continue;
    while (player.iHistoryCount > NetParMinTabPlayerSize && player.lpHistoryHead &&
           player.lpHistoryHead->iSequence == player.iPurgedSequence + 1) {
      S_HISTORY* first = player.lpHistoryHead;
      player.lpHistoryHead = first->lpNext;
      delete first;
      ++player.iPurgedSequence;
      --player.iHistoryCount;
    }
    player.lpHistoryCursor = nullptr;
  }
}

void Reseau::ProcessIncoming() {
  const DWORD now = GetTickCount();
  PostAwaitingOrders();
  while (S_NETMESSAGE* message = TakeReceivedHead()) {
    const int from = message->iFrom;
    // The sender may have left since the message arrived.
    if (!HoldsPlayer(from)) {
      delete message;
    } else if (message->sType == NETMSG_ACK) {
      TakeAck(from, *message);
      delete message;
    } else {
      TakeMessage(from, message, now);
    }
  }
  Retransmit();
  TrimHistories();
}

// ---------------------------------------------------------------------------------
// Delays and barriers.

void Reseau::SetDelaysForGame() {
  TraceReseau("reseau : Delays for game");
  for (S_NETPLAYER& player : Players) player.iRetransmitDelay = iConnectionType == 0 ? 100 : 200;
  iTurnDelay = iConnectionType == 0 ? 20 : 40;
}

void Reseau::ResetDelaysForGame() {
  for (S_NETPLAYER& player : Players) player.iRetransmitDelay = iConnectionType == 0 ? 100 : 200;
  iTurnDelay = iConnectionType == 0 ? 20 : 40;
}

int Reseau::EmptyRecords() const {
  int empty = 0;
  for (int i = 0; i < NbPlayers && i < MAX_PLAYERS; ++i) empty += Players[i].dwId == 0;
  return empty;
}

static int32_t& BarrierCounter(Reseau& reseau, int barrier) {
  return barrier == Reseau::BARRIER_1   ? reseau.NbArrived1
         : barrier == Reseau::BARRIER_2 ? reseau.NbArrived2
                                        : reseau.NbRoundArrived;
}

void Reseau::CountArrival(int barrier, int player) {
  if (barrier < 0 || barrier >= NB_BARRIERS || player < 0 || player >= MAX_PLAYERS) return;
  const uint16_t bit = static_cast<uint16_t>(1u << player);
  if (!(ArrivedMask[barrier] & bit)) {
    ArrivedMask[barrier] |= bit;
    ++BarrierCounter(*this, barrier);
  } else {
    EarlyMask[barrier] |= bit;
  }
}

void Reseau::EndBarrier(int barrier) {
  int32_t& counter = BarrierCounter(*this, barrier);
  int early = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i) early += (EarlyMask[barrier] >> i) & 1;
  // A machine that did not count (a guest), or a barrier that ran out of time, does
  // not start the next one in debt: it may be the host by then.
  counter = std::max(counter - NbPlayers, 0) + EmptyRecords() + early;
  ArrivedMask[barrier] = EarlyMask[barrier];
  EarlyMask[barrier] = 0;
}

namespace {

// No other player is left to meet: a barrier succeeds at once.
bool MeetsNobody(const Reseau& reseau) {
  for (int i = 0; i < reseau.NbPlayers; ++i)
    if (i != reseau.iLocalIndex && reseau.HoldsPlayer(i)) return false;
  return true;
}

// The host's side of a barrier of go and arrival messages, or the guest's.
// A barrier fails at a close request (Ctrl+C, the window's close) too: the main loop
// closes once the wait has given up, for closing frees what the wait still uses.
bool HostOrGuestBarrier(int barrier, int goType, int arrivalType, BYTE Reseau::*go, int32_t Reseau::*arrived) {
  Reseau& reseau = *lpReseau;
  const DWORD start = GetTickCount();
  bool ok = false;
  if (MeetsNobody(reseau)) {
    reseau.CountArrival(barrier, reseau.iLocalIndex);
    ok = true;
  } else if (reseau.bHost) {
    reseau.CountArrival(barrier, reseau.iLocalIndex);
    for (;;) {
      reseau.ProcessIncoming();
      TheResynchro.DispatchLocal();
      RunNetworkWaitPass(true);
      if (reseau.*arrived >= reseau.NbPlayers) {
        const S_NETMESSAGE message = BarrierSignal(goType);
        reseau.SendToAll(&message, 0);
        ok = true;
        break;
      }
      if (GetTickCount() - start > ScaledWaitMs(NETWORK_WAIT_LIMIT_MS) || IsCloseRequestPending()) break;
    }
  } else {
    const S_NETMESSAGE message = BarrierSignal(arrivalType);
    reseau.SendToHost(&message);
    for (;;) {
      reseau.ProcessIncoming();
      TheResynchro.DispatchLocal();
      RunNetworkWaitPass(true);
      if (reseau.*go) {
        ok = true;
        break;
      }
      if (GetTickCount() - start > ScaledWaitMs(NETWORK_WAIT_LIMIT_MS) || IsCloseRequestPending()) break;
    }
  }
  reseau.*go = 0;
  reseau.EndBarrier(barrier);
  return ok;
}

}  // namespace

bool straightsynch1() {
  if (!lpReseau) return false;
  TraceReseau("reseau : begin straightsynch1");
  const bool ok =
      HostOrGuestBarrier(Reseau::BARRIER_1, NETMSG_GO1, NETMSG_ARRIVED1, &Reseau::bGo1, &Reseau::NbArrived1);
  TraceReseau(ok ? "reseau : end straightsynch1 Ok" : "reseau : end straightsynch1 ERROR");
  return ok;
}

bool straightsynch2() {
  if (!lpReseau) return false;
  TraceReseau("reseau : begin straightsynch2");
  const bool ok =
      HostOrGuestBarrier(Reseau::BARRIER_2, NETMSG_GO2, NETMSG_ARRIVED2, &Reseau::bGo2, &Reseau::NbArrived2);
  TraceReseau(ok ? "reseau : end straightsynch2 Ok" : "reseau : end straightsynch2 ERROR");
  return ok;
}

bool RoundSynch() {
  if (!lpReseau) return false;
  Reseau& reseau = *lpReseau;
  TraceReseau("reseau : begin RoundSynch");
  const DWORD start = GetTickCount();
  const S_NETMESSAGE message = BarrierSignal(NETMSG_ROUND_ARRIVED);
  reseau.SendToAll(&message, 0);
  reseau.CountArrival(Reseau::BARRIER_ROUND, reseau.iLocalIndex);
  bool ok = MeetsNobody(reseau);
  while (!ok) {
    reseau.ProcessIncoming();
    TheResynchro.DispatchLocal();
    RunNetworkWaitPass(true);
    if (reseau.NbRoundArrived >= reseau.NbPlayers) {
      ok = true;
      break;
    }
    if (GetTickCount() - start > ScaledWaitMs(NETWORK_WAIT_LIMIT_MS) || IsCloseRequestPending()) break;
  }
  reseau.EndBarrier(Reseau::BARRIER_ROUND);
  return ok;
}

BOOL Reseau::CheckConnection(BYTE restartClock) {
  if (!RoundSynch()) return FALSE;
  if (restartClock) Time.Restart();
  return straightsynch2();
}

// ---------------------------------------------------------------------------------
// The dispatcher of the local queue.

namespace {

void HandlePlayerLeft(Reseau& reseau, const S_NETMESSAGE& message) {
  const int index = reseau.FindPlayer(static_cast<DPID>(message.iParam));
  if (index < 0) return;
  INetworkMenus& menus = *NetworkMenus;
  if (menus.MenusActive()) {
    if (GetStateDepth() > 1) {
      reseau.RemovePlayer(index);
      if (reseau.bHost && index == iGameOverPlayer) reseau.SendMenuSignal();
    } else {
      TheResynchro.SetPlayerLeft(index);
    }
    return;
  }
  SendPlayerLeft(index);
}

void HandleGameSettings(Reseau& reseau, const S_NETMESSAGE& message) {
  if (!reseau.bInLobby) return;
  const char* name = reinterpret_cast<const char*>(message.Data.data() + NETMSG_SETTINGS_FIXED);
  // The level name becomes a folder: only one plain folder name is taken.
  if (SafePathComponent(name) != name) return;
  int tables[4][9] = {};
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < (t == 3 ? 9 : 8); ++i) tables[t][i] = LoadInt(message.Data, 32 * t + 4 * i);
  NetworkMenus->RefreshLobby(tables[0], tables[1], tables[2], tables[3]);
  std::snprintf(szMissionName, sizeof szMissionName, "%s", name);
}

void HandleCheckpoint(Reseau& reseau, Resynchro& resynchro, const S_NETMESSAGE& message) {
  const int own = reseau.iLocalIndexCopy;
  if (!reseau.bHost && message.iFrom == reseau.iHostIndex) resynchro.bHostHeard = 1;
  if (static_cast<uint32_t>(message.iParam) >= static_cast<uint32_t>(resynchro.iCheckpointStep)) {
    if (reseau.bHost) {
      if (message.Data.empty())
        resynchro.PlayerState[message.iFrom] = 1;
      else if (own >= 0 && own < 16)
        resynchro.PlayerState[own] = 1;
    } else if (!message.Data.empty()) {
      int32_t states[16];
      for (int i = 0; i < 16; ++i) {
        states[i] = LoadInt(message.Data, 4 * static_cast<size_t>(i));
        if (states[i] < 0 || states[i] > 2) return;
      }
      std::copy(std::begin(states), std::end(states), resynchro.PlayerState);
    }
    return;
  }
  // A guest reporting an older checkpoint than the host's last is behind: the host
  // lets it go at once.
  if (reseau.bHost && message.Data.empty() && resynchro.PlayerState[message.iFrom] == 0) {
    if (own >= 0 && own < 16) resynchro.PlayerState[own] = 1;
    int32_t allReported[16];
    std::fill(std::begin(allReported), std::end(allReported), 1);
    const S_NETMESSAGE answer = CheckpointReport(resynchro.iCheckpointStep + 10, allReported);
    reseau.SendTo(message.iFrom, &answer);
  }
}

void HandleDropPlayer(Reseau& reseau, Resynchro& resynchro, const S_NETMESSAGE& message) {
  const int index = message.iParam;
  if (index == reseau.iLocalIndexCopy) {
    for (int32_t& state : resynchro.PlayerState) state = 2;
    bEndOfGame = 1;
    iNextPage = DisconnectedPage;
    return;
  }
  // Heard after the step it names, the drop changes this machine's world later than
  // the others': a resynchronisation brings the machines together again.
  const bool late = index >= 0 && index < Reseau::MAX_PLAYERS && !reseau.bCampGivenUp[index] &&
                    reseau.GiveUpStep[index] < 0 && message.iTurn < Time.MotionStep;
  reseau.DropPlayer(index, message.iTurn);
  resynchro.SetPlayerLeft(index);
  if (late && reseau.bGameStarted && !resynchro.bRequested && !resynchro.bRunning) {
    resynchro.bRequested = 1;
    RequestResynchro();
    resynchro.ResetWaitStates();
  }
}

}  // namespace

void Resynchro::DispatchLocal() {
  if (!lpReseau) return;
  Reseau& reseau = *lpReseau;
  for (;;) {
    // The head leaves the queue before it is handled: a departure it causes purges
    // the queue of that player's messages.
    EnterCriticalSection(&reseau.csLocal);
    S_NETMESSAGE* message = reseau.lpLocalHead;
    if (message) {
      reseau.lpLocalHead = message->lpNext;
      if (!reseau.lpLocalHead) reseau.lpLocalTail = nullptr;
      message->lpNext = nullptr;
    }
    LeaveCriticalSection(&reseau.csLocal);
    if (!message) break;
    if (SenderMayAct(reseau, *message)) {
      switch (message->sType) {
        case NETMSG_PLAYER_LEFT: HandlePlayerLeft(reseau, *message); break;
        case NETMSG_REFRESH:
          if (reseau.bInLobby) {
            reseau.RefreshPlayers();
            reseau.MarkGameStarted(1);
            NetworkMenus->RaiseLaunchFlag();
          }
          break;
        case NETMSG_GO1: reseau.bGo1 = 1; break;
        case NETMSG_ARRIVED1: reseau.CountArrival(Reseau::BARRIER_1, message->iFrom); break;
        case NETMSG_GO2: reseau.bGo2 = 1; break;
        case NETMSG_ROUND_ARRIVED: reseau.CountArrival(Reseau::BARRIER_ROUND, message->iFrom); break;
        case NETMSG_ARRIVED2: reseau.CountArrival(Reseau::BARRIER_2, message->iFrom); break;
        case NETMSG_MENU_SIGNAL:
          if (NetworkMenus->MenusExist()) NetworkMenus->RaiseResumeFlag();
          break;
        case NETMSG_GAME_SETTINGS: HandleGameSettings(reseau, *message); break;
        case NETMSG_CHECKPOINT: HandleCheckpoint(reseau, *this, *message); break;
        case NETMSG_DROP_PLAYER: HandleDropPlayer(reseau, *this, *message); break;
        case NETMSG_ID_LIST:
        case NETMSG_LIST_RECEIVED:
        case NETMSG_LEVEL_NAME: HandleLevelSetupMessage(*message); break;
        case NETMSG_TEXT: HandleTextMessage(*message); break;
        case NETMSG_RESYNCHRO_REQUEST: HandleResynchroRequest(*message); break;
        case NETMSG_RESTART_STEP: HandleRestartStep(*message); break;
        case NETMSG_STATE_HEADER: HandleGameStateHeader(*message); break;
        case NETMSG_STATE_PIECE: HandleGameStatePiece(*message); break;
        case NETMSG_ZONE_STATE: HandleZoneState(*message); break;
        default: break;  // the session-lost marker, and what no handler takes
      }
    }
    delete message;
  }
  // The first pass of a step, before its world update, gives up the groups of the
  // players dropped for this step.
  reseau.GiveUpDueCamps();
}

// ---------------------------------------------------------------------------------
// The checkpoint wait.

void Resynchro::ResetWaitStates() {
  for (int i = 0; i < 16; ++i) {
    if (PlayerState[i] == 2) continue;
    PlayerState[i] = 1;
    PlayerCountdown[i] = CHECKPOINT_COUNTDOWN;
  }
}

void Resynchro::SetPlayerLeft(int index) {
  if (index >= 0 && index < 16) PlayerState[index] = 2;
}

void Resynchro::CaptureScreen(BYTE grey) { NetworkScreen->CaptureWaitingScreen(grey != 0); }

std::vector<S_WAITING_PLAYER> WaitingScreenPlayers() {
  std::vector<S_WAITING_PLAYER> players;
  if (!lpReseau) return players;
  for (int i = 0; i < lpReseau->NbPlayers && i < Reseau::MAX_PLAYERS; ++i) {
    if (!lpReseau->HoldsPlayer(i) || TheResynchro.PlayerState[i] == 2) continue;
    players.push_back({i, ShownPlayerName(*lpReseau, i), TheResynchro.PlayerState[i], TheResynchro.PlayerCountdown[i]});
  }
  return players;
}

void Resynchro::WaitPlayers() {
  if (!lpReseau) return;
  Reseau& reseau = *lpReseau;
  const int own = reseau.iLocalIndexCopy;
  const bool ownValid = own >= 0 && own < 16;
  const DWORD start = GetTickCount();
  DWORD previous = start, sinceReport = 0, sinceCountdown = 0, elapsed = 0;
  const DWORD reportMs = ScaledWaitMs(kReportMs), countdownMs = ScaledWaitMs(kCountdownMs),
              screenAfterMs = ScaledWaitMs(kScreenAfterMs);
  // The first pass that found a player awaited: the time waited from then on is not
  // caught up by the step driver afterwards.
  bool waited = false;
  DWORD waitStart = 0;
  iWaitedMs = 0;
  bHostHeard = 0;
  for (;;) {
    // A player no longer in the table has left, whatever an older report of the host
    // says of it: one sent before the host dropped that player may arrive after the
    // drop, and nobody would ever report for it again.
    for (int i = 0; i < reseau.NbPlayers && i < 16; ++i)
      if (!reseau.HoldsPlayer(i)) PlayerState[i] = 2;

    // 1. Ready when no player is awaited; a guest that only lacks its own report
    // goes on. The host waits for every awaited player, even when no guest has
    // reported yet: a host that went on then would never wait in a game of two (its
    // own report is the only one it has at each checkpoint), so it would run ahead of
    // its guest without bound, take the guest's orders after their turns (a
    // resynchronisation each time) and never count a silent guest down to its drop.
    bool ready = true;
    int othersReported = 0, others = 0;
    for (int i = 0; i < reseau.NbPlayers && i < 16; ++i) {
      if (PlayerState[i] == 0) {
        ready = false;
        if (!waited) {
          waited = true;
          waitStart = GetTickCount();
        }
      }
      if (i != own) {
        ++others;
        othersReported += PlayerState[i] != 0;
      }
    }
    if (!reseau.bHost && ownValid && PlayerState[own] == 0 && othersReported == others) ready = true;

    // 2. The network.
    reseau.ProcessIncoming();
    DispatchLocal();
    // A requested resynchronisation ends the wait too: the machine that asked for it
    // has stopped before this checkpoint and will report none; every machine meets at
    // the resynchronisation's barrier instead.
    if (ready || bRequested) break;
    // A dropped machine stops waiting.
    if (bEndOfGame && ownValid && PlayerState[own] == 2) break;
    RunNetworkWaitPass(false);
    // The program closes: the main loop does it once the wait has given up.
    if (IsCloseRequestPending()) break;

    // The host may have changed during the wait.
    const int host = reseau.iHostIndex;
    const bool hostValid = host >= 0 && host < 16;

    // 3. The clocks of the wait.
    const DWORD now = GetTickCount();
    const DWORD step = now - previous;
    previous = now;
    sinceReport += step;
    sinceCountdown += step;
    elapsed += step;

    // 4. The reports.
    while (sinceReport >= reportMs) {
      sinceReport -= reportMs;
      if (reseau.bHost) {
        if (ownValid) PlayerState[own] = 1;
        const S_NETMESSAGE report = CheckpointReport(iCheckpointStep, PlayerState);
        reseau.SendToAll(&report, 1);
      } else {
        if (hostValid && ownValid && PlayerState[host] == 0) PlayerState[own] = 1;
        const S_NETMESSAGE report = CheckpointReport(iCheckpointStep, nullptr);
        reseau.SendToHost(&report);
      }
    }

    // 5. The countdowns.
    while (sinceCountdown >= countdownMs) {
      sinceCountdown -= countdownMs;
      // A guest counts its host down in every second of the wait in which no report of
      // the host came, whatever state the host's last report gave itself: a host that
      // reported while it waited for another player, and then went too, reports
      // nothing more, and would otherwise be waited for for good.
      const bool hostHeard = bHostHeard != 0;
      bHostHeard = 0;
      if (reseau.bHost) {
        for (int i = 0; i < reseau.NbPlayers && i < 16; ++i) {
          if (PlayerState[i] != 0) continue;
          // At or below 0, not only at 0: a guest that became host has counted its
          // awaited players down already, perhaps past 0, and would otherwise wait
          // for them for good. The drop's local copy makes the player left at once.
          if (--PlayerCountdown[i] <= 0) {
            const S_NETMESSAGE drop = DropPlayerMessage(reseau, i);
            reseau.SendToAll(&drop, 1);
          }
        }
        continue;
      }
      if (hostValid && !hostHeard) {
        // The first player after a silent host drops it; each player after that
        // one leaves the ones before it their own whole countdown.
        const int32_t left = --PlayerCountdown[host];
        // At or past its turn, not only at it: a player between may have left since
        // this countdown passed the turn it then gave.
        if (ownValid && left <= -CHECKPOINT_COUNTDOWN * PlayersBetweenHostAnd(reseau, own)) {
          const S_NETMESSAGE drop = DropPlayerMessage(reseau, host);
          reseau.SendToAll(&drop, 1);
        }
      }
      // While the host is not awaited, the others awaited are counted down: should
      // this machine become host, it drops them in turn.
      if (!hostValid || PlayerState[host] != 0)
        for (int i = 0; i < reseau.NbPlayers && i < 16; ++i)
          if (i != host && PlayerState[i] == 0) --PlayerCountdown[i];
    }

    // 6. The waiting screen.
    if (elapsed > screenAfterMs) {
      if (!bScreenCaptured) {
        CaptureScreen(1);
        bScreenCaptured = 1;
      }
      NetworkScreen->ShowWaitingScreen(reseau.bHost != 0, WaitingScreenPlayers());
    }
  }

  // 7. The end of the wait.
  bScreenCaptured = 0;
  iWaitedMs = waited ? static_cast<int32_t>(GetTickCount() - waitStart) : 0;
  iCheckpointStep = Time.MotionStep;
  if (reseau.bHost) {
    if (ownValid) PlayerState[own] = 1;
    const S_NETMESSAGE report = CheckpointReport(iCheckpointStep, PlayerState);
    reseau.SendToAll(&report, 1);
    if (ownValid) PlayerState[own] = 0;
  } else {
    const S_NETMESSAGE report = CheckpointReport(iCheckpointStep, nullptr);
    reseau.SendToHost(&report);
  }
  for (int i = 0; i < reseau.NbPlayers && i < 16; ++i)
    if (PlayerState[i] != 2) PlayerState[i] = 0;
}
