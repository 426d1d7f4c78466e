// Sending: per-destination sequences, the pending records kept until acknowledged,
// the transport's send queue kept below 16 messages per player, the local queue and
// the local delivery of object messages.
#include <algorithm>
#include <cstring>

#include "core/Chronos.h"
#include "net/Lockstep.h"
#include "net/Reseau.h"
#include "platform/win/Time.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

namespace {

// The transport's send queue holds at most this many messages for a player before
// sendings wait for a later pass.
constexpr DWORD kSendQueueLimit = 16;
constexpr DWORD kSendFlags = DPSEND_ASYNC | DPSEND_NOSENDCOMPLETEMSG;  // 0x600

S_NETMESSAGE Signal(int type) {
  S_NETMESSAGE message;
  message.sType = static_cast<int16_t>(type);
  return message;
}

}  // namespace

// The count is cleared before anything can fail, so a zero alone does not mean an empty queue;
// callers must look at the returned value first.
bool Reseau::WaitingFor(int player, DWORD* count) {
  *count = 0;
  if (!lpDirectPlay) return false;
  return SUCCEEDED(
      lpDirectPlay->GetMessageQueue(dwLocalPlayerId, Players[player].dwId, DPMESSAGEQUEUE_SEND, count, nullptr));
}

// The message is serialised anew on each call, so the bytes carry whatever the record holds at
// that moment. Both callers' checks on the player and the interface must already have passed,
// since lpDirectPlay is used here untested.
bool Reseau::SendBytes(int player, S_PENDING* record) {
  const std::vector<uint8_t> bytes = WriteNetMessage(*record->lpMessage);
  DWORD id = 0;
  const HRESULT result = lpDirectPlay->SendEx(dwLocalPlayerId, Players[player].dwId, kSendFlags, bytes.data(),
                                              static_cast<DWORD>(bytes.size()), 0, 0, nullptr, &id);
  // An asynchronous sending normally answers DPERR_PENDING, which is itself a failure code;
  // without the first test, a queued message would count as refused.
  if (result != DPERR_PENDING && FAILED(result)) return false;
  // One record can gather several ids, one per accepted sending, and PurgeMessagesOfType cancels
  // them all.
  record->MessageIds.push_back(id);
  return true;
}

// The caller keeps its message; a copy is numbered and stored. False does not always mean that
// nothing was kept: once the pending record is linked, a failed queue query or sending leaves it
// in the list.
bool Reseau::SendTo(int player, const S_NETMESSAGE* message) {
  if (!message || player < 0 || player >= MAX_PLAYERS) return false;
  S_NETPLAYER& record = Players[player];
  // A record without a player takes nothing: its sequences start again with the next.
  if (!record.dwId) return false;
  S_NETMESSAGE* copy = message->Copy();
  copy->iLength = static_cast<int32_t>(copy->Data.size());
  // Sequences run separately for each destination: with the counter at 4, this copy becomes 5 and
  // the next 6.
  copy->iSequence = ++record.iSendSequence;
  copy->iSendCount = 1;
  // A message to this machine crosses no transport, so it gets a sequence but no pending record.
  if (record.dwId == dwLocalPlayerId) {
    AppendLocal(copy);
    return true;
  }
  const DWORD now = GetTickCount();
  auto* pending = new S_PENDING;
  pending->lpMessage = copy;
  // Set even when the full queue holds the first sending back.
  pending->dwLastSent = now;
  pending->dwCreated = now;
  // Walking the links rather than the records makes an empty list, the head and the tail one case.
  // The list stays in rising sequence order: 6 put into 3, 5, 8 lands before 8.
  S_PENDING** place = &record.lpPendingHead;
  while (*place && (*place)->lpMessage->iSequence < copy->iSequence) place = &(*place)->lpNext;
  pending->lpNext = *place;
  *place = pending;

  DWORD waiting = 0;
  if (!WaitingFor(player, &waiting)) return false;
  // A full send queue leaves the first sending to the retransmission pass.
  if (waiting >= kSendQueueLimit) return true;
  return SendBytes(player, pending);
}

// The returned value is the size of the table, not the number of messages sent; failures of single
// sendings are not reported.
int Reseau::SendToAll(const S_NETMESSAGE* message, BYTE alsoLocal) {
  for (int i = 0; i < NbPlayers; ++i)
    if (Players[i].dwId && Players[i].dwId != dwLocalPlayerId) SendTo(i, message);
  if (alsoLocal == 1) PostLocal(message);
  return NbPlayers;
}

bool Reseau::SendToHost(const S_NETMESSAGE* message) { return SendTo(iHostIndex, message); }

// Unlike SendTo, this gives the copy no new sequence. It stamps the local index as sender, because
// handlers may check where a message came from.
void Reseau::PostLocal(const S_NETMESSAGE* message) {
  S_NETMESSAGE* copy = message->Copy();
  copy->iFrom = iLocalIndex;
  AppendLocal(copy);
}

// Broadcast and SendTo work on copies, so the message returned here still belongs to the caller
// after sending.
S_NETMESSAGE* Reseau::NewMessage(int subType, const cNetworkedObject* object, const void* payload, int length) {
  if (length < 0 || !payload) length = 0;
  auto* message = new S_NETMESSAGE;
  message->sType = NETMSG_OBJECT;
  message->sSubType = static_cast<int16_t>(subType);
  message->iFrom = iLocalIndex;
  // The turn lies ahead of the current step by the delay: step 100 with a delay of 4 gives 104.
  message->iTurn = Time.MotionStep + iTurnDelay;
  // The zero fill matters when there is no object: the address part then stays all zeros and the
  // payload keeps its offset.
  message->Data.assign(NETWORK_ADDRESS_SIZE + static_cast<size_t>(length), 0);
  if (object) object->GetNetworkId(message->Data.data());
  if (length) std::memcpy(message->Data.data() + NETWORK_ADDRESS_SIZE, payload, static_cast<size_t>(length));
  message->iLength = static_cast<int32_t>(message->Data.size());
  return message;
}

// Differs from SendToAll in the local copy, which goes straight to the object's inbox instead of
// through the local queue.
int Reseau::Broadcast(const S_NETMESSAGE* message, BYTE alsoLocal) {
  for (int i = 0; i < NbPlayers; ++i)
    if (Players[i].dwId && Players[i].dwId != dwLocalPlayerId) SendTo(i, message);
  if (alsoLocal == 1) DeliverLocal(message);
  return NbPlayers;
}

void Reseau::DeliverLocal(const S_NETMESSAGE* message) {
  if (!message || message->Data.size() < NETWORK_ADDRESS_SIZE) return;
  if (iLocalIndex >= 0 && iLocalIndex < MAX_PLAYERS) {
    // The number is used up before the object is looked up, so an address that finds nothing still
    // advances the sequence.
    ++Players[iLocalIndex].iSendSequence;
  }
  cNetworkedObject* object = NetworkInboxes().Find(message->Data.data());
  if (!object) return;
  S_NETMESSAGE* copy = message->Copy();
  copy->iLength = static_cast<int32_t>(copy->Data.size());
  if (iLocalIndex >= 0 && iLocalIndex < MAX_PLAYERS) copy->iSequence = Players[iLocalIndex].iSendSequence;
  NetworkInboxes().Post(object, copy, Time.MotionStep);
}

// An acknowledgement is itself neither numbered nor kept as pending: it carries the sequence of
// the message it answers, and when the queue is full it is not sent and the caller gets false.
bool Reseau::SendAck(int player, const S_HISTORY* record) {
  if (!record || player < 0 || player >= MAX_PLAYERS || !Players[player].dwId || !lpDirectPlay) return false;
  S_NETMESSAGE ack;
  ack.sType = NETMSG_ACK;
  ack.sSubType = record->bInTime ? 0 : 1;
  ack.iFrom = iLocalIndex;
  ack.iSequence = record->iSequence;
  ack.Data.resize(NETMSG_ACK_DATA);
  // Written low byte first, 12 bytes in all: a count of 258 becomes 2, 1, 0, 0.
  const int32_t fields[3] = {record->iTimesReceived, record->iFirstStep, record->iSendCount};
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 4; ++b) ack.Data[4 * k + b] = static_cast<uint8_t>(static_cast<uint32_t>(fields[k]) >> (8 * b));
  ack.iLength = NETMSG_ACK_DATA;
  DWORD waiting = 0;
  if (!WaitingFor(player, &waiting) || waiting >= kSendQueueLimit) return false;
  const std::vector<uint8_t> bytes = WriteNetMessage(ack);
  DWORD id = 0;
  const HRESULT result = lpDirectPlay->SendEx(dwLocalPlayerId, Players[player].dwId, kSendFlags, bytes.data(),
                                              static_cast<DWORD>(bytes.size()), 0, 0, nullptr, &id);
  return result == DPERR_PENDING || SUCCEEDED(result);
}

int Reseau::SendRefreshSignal() {
  const S_NETMESSAGE message = Signal(NETMSG_REFRESH);
  return SendToAll(&message, 0);
}

void Reseau::SendGameSettings(const int slotStates[8], const int slotIds[8], const int teamKeys[8],
                              const int options[9]) {
  S_NETMESSAGE message = Signal(NETMSG_GAME_SETTINGS);
  // A null array is written as zeros, so the fields after it keep their offsets.
  auto put = [&message](const int* values, int count) {
    for (int i = 0; i < count; ++i)
      for (int b = 0; b < 4; ++b)
        message.Data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(values ? values[i] : 0) >> (8 * b)));
  };
  put(slotStates, 8);
  put(slotIds, 8);
  put(teamKeys, 8);
  put(options, 9);
  // The numbers before the name take 33 times 4, or 132 bytes. The name is cut at the limit and
  // its NUL added afterwards, so the text always ends.
  const size_t length = strnlen(szMissionName, NETMSG_SETTINGS_NAME_MAX);
  message.Data.insert(message.Data.end(), szMissionName, szMissionName + length);
  message.Data.push_back(0);
  message.iLength = static_cast<int32_t>(message.Data.size());
  SendToAll(&message, 0);
}

int Reseau::SendMenuSignal() {
  const S_NETMESSAGE message = Signal(NETMSG_MENU_SIGNAL);
  return SendToAll(&message, 1);
}

void Reseau::PurgeMessagesOfType(int type) {
  // Unlinks and deletes the matching messages of one queue, keeping the order of the rest. The
  // caller must hold that queue's lock.
  auto purge = [type](S_NETMESSAGE*& head, S_NETMESSAGE*& tail) {
    S_NETMESSAGE* previous = nullptr;
    for (S_NETMESSAGE* message = head; message;) {
      // Read before the delete, which would take the link with it.
      S_NETMESSAGE* next = message->lpNext;
      if (message->sType == type) {
        (previous ? previous->lpNext : head) = next;
        delete message;
      } else {
        previous = message;
      }
      message = next;
    }
    // The last message kept becomes the tail, or null when the queue was emptied; otherwise the
    // tail could point at a deleted message.
    tail = previous;
  };
  // The two locks are taken one after the other, never together, so no lock order arises here.
  EnterCriticalSection(&csReceived);
  purge(lpReceivedHead, lpReceivedTail);
  LeaveCriticalSection(&csReceived);
  EnterCriticalSection(&csLocal);
  purge(lpLocalHead, lpLocalTail);
  LeaveCriticalSection(&csLocal);
  if (type == NETMSG_OBJECT) AwaitingObject.clear();
  // A message the player has not acknowledged keeps its sequence number: the
  // player's history moves on only over an unbroken run of numbers, so in its place
  // goes an empty message of type 0, which the player acknowledges and drops.
  for (S_NETPLAYER& player : Players)
    for (S_PENDING* record = player.lpPendingHead; record; record = record->lpNext) {
      S_NETMESSAGE& message = *record->lpMessage;
      if (message.sType != type) continue;
      if (lpDirectPlay)
        for (DWORD id : record->MessageIds) lpDirectPlay->CancelMessage(id, 0);
      // The cancelled ids are forgotten, leaving the list to the ids of later sendings.
      record->MessageIds.clear();
      // The sequence stays untouched: if 8 is purged among 7, 8 and 9, it remains as an empty 8. A
      // later SendBytes on this record writes the emptied form.
      message.sType = NETMSG_SESSION_LOST;
      message.sSubType = 0;
      message.iParam = 0;
      message.iTurn = 0;
      message.Data.clear();
      message.iLength = 0;
    }
}
