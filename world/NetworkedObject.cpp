/*
 * Keeps the objects that can receive network messages in a doubly linked list behind one root,
 * each with an inbox it owns, sorted by turn, sender and sequence. On a motion step the root runs
 * its own due messages first, then those of the objects behind it, and stops going further once a
 * late message turns up. An address of type and id is resolved to an object through a table of
 * getters, filled by a separate registration call. Sending builds a message for an object and
 * broadcasts it, unless a tap is installed. The root has to be created before the others, since an
 * object made without one stays unlinked.
 */
#include "world/NetworkedObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "net/Chat.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "world/ArmyNetwork.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

cNetworkedObject* lpNetworkedRoot = nullptr;
NetworkedObjectGetter NetworkedObjectTypeTable[NB_NETWORKED_TYPES] = {};
int32_t iGameOverPlayer = -1;
int32_t nbManage = 0;
NetworkedMessageTapFunction NetworkedMessageTap;

cNetworkedObject* GetNetworkedRoot() { return lpNetworkedRoot; }

cNetworkedObject::cNetworkedObject(uint16_t typeId) : iTypeId(typeId) {
  // The root itself is not linked here; with no root yet, the object stands alone.
  if (!lpNetworkedRoot || typeId == NETWORKED_ROOT) return;
  // Goes in right behind the root, so the newest object is the first one the root walks to.
  lpPrevNetworked = lpNetworkedRoot;
  lpNextNetworked = lpNetworkedRoot->lpNextNetworked;
  if (lpNextNetworked) lpNextNetworked->lpPrevNetworked = this;
  lpNetworkedRoot->lpNextNetworked = this;
}

cNetworkedObject::~cNetworkedObject() {
  ClearInbox();
  if (lpPrevNetworked) lpPrevNetworked->lpNextNetworked = lpNextNetworked;
  if (lpNextNetworked) lpNextNetworked->lpPrevNetworked = lpPrevNetworked;
  // A root that goes first leaves the others standing alone.
  if (lpNetworkedRoot == this) {
    // The links are cut on both sides, or the destructor of a later object would write into
    // neighbours already gone.
    for (cNetworkedObject* o = lpNextNetworked; o;) {
      cNetworkedObject* next = o->lpNextNetworked;
      o->lpPrevNetworked = o->lpNextNetworked = nullptr;
      o = next;
    }
    lpNetworkedRoot = nullptr;
  }
}

void cNetworkedObject::GetNetworkId(uint8_t address[NETWORK_ADDRESS_SIZE]) const {
  std::memset(address, 0, NETWORK_ADDRESS_SIZE);
  // Low byte first, as FindNetworkedObject reads it: type 0x0102 gives bytes 02, 01. The other
  // bytes stay zero.
  address[0] = static_cast<uint8_t>(iTypeId & 0xFF);
  address[1] = static_cast<uint8_t>(iTypeId >> 8);
}

bool cNetworkedObject::ProcessMessages() {
  // The handler does nothing: due messages are taken off and deleted, and only their lateness is
  // reported.
  return RunDueMessages(Time.MotionStep, [](const S_NETMESSAGE&) {});
}

namespace {

// The inbox order: turn, then sender, then sequence.
bool Precedes(const S_NETMESSAGE& a, const S_NETMESSAGE& b) {
  if (a.iTurn != b.iTurn) return a.iTurn < b.iTurn;
  if (a.iFrom != b.iFrom) return a.iFrom < b.iFrom;
  return a.iSequence < b.iSequence;
}

}  // namespace

// The inbox takes ownership of the message. False means that its turn has already passed; it is
// queued all the same.
bool cNetworkedObject::PostMessage(S_NETMESSAGE* message, int turn) {
  if (!message) return true;
  // In front of the first message that is not smaller, so an equal one goes first.
  S_NETMESSAGE** link = &lpInbox;
  while (*link && Precedes(**link, *message)) link = &(*link)->lpNext;
  message->lpNext = *link;
  *link = message;
  return message->iTurn == -1 || message->iTurn >= turn;
}

// Hands over the first message if its turn is now, past or -1, and the caller then owns it. False
// marks a late one; a null message with true means that nothing is due. At turn 10, an inbox of
// turns -1, 9, 10, 12 gives true, false, true, then null while 12 stays.
bool cNetworkedObject::PopMessage(int turn, S_NETMESSAGE** message) {
  *message = nullptr;
  S_NETMESSAGE* first = lpInbox;
  if (!first) return true;
  const bool due = first->iTurn == -1 || first->iTurn == turn;
  if (!due && first->iTurn > turn) return true;
  lpInbox = first->lpNext;
  first->lpNext = nullptr;
  ++iMessagesTaken;
  *message = first;
  return due;
}

void cNetworkedObject::ClearInbox() {
  while (S_NETMESSAGE* message = lpInbox) {
    lpInbox = message->lpNext;
    delete message;
  }
}

void cNetworkedObject::ClearAllInboxes() {
  for (cNetworkedObject* o = this; o; o = o->lpNextNetworked) o->ClearInbox();
}

// Late messages are handled too, and one of them makes the result false. The head is read anew
// after each handler, so a due message that a handler posts to this inbox runs in the same call.
bool cNetworkedObject::RunDueMessages(int turn, const std::function<void(const S_NETMESSAGE&)>& handle) {
  bool onTime = true;
  for (;;) {
    S_NETMESSAGE* message = nullptr;
    const bool inTime = PopMessage(turn, &message);
    if (!message) break;
    onTime = onTime && inTime;
    handle(*message);
    delete message;
  }
  return onTime;
}

// ---------------------------------------------------------------------------------
// The root object.

namespace {

// The player after the host who holds a player: the one that takes the host's place.
int HostSuccessor(const Reseau& reseau) {
  const int count = reseau.NbPlayers > 0 ? std::min<int>(reseau.NbPlayers, Reseau::MAX_PLAYERS) : 0;
  for (int step = 1; step < count; ++step) {
    const int next = (reseau.iHostIndex + step) % count;
    if (reseau.Players[next].dwId) return next;
  }
  return -1;
}

bool HoldsPlayer(const Reseau& reseau, int32_t index) {
  return index >= 0 && index < Reseau::MAX_PLAYERS && reseau.Players[index].dwId != 0;
}

// A player leaves on the word of that player, of the host, or, about the host, of the
// player who takes its place: no one else may eject anyone.
void RunPlayerLeft(const S_NETMESSAGE& message) {
  // The data must be exactly the address followed by a four-byte player index.
  if (!lpReseau || message.Data.size() != NETWORK_ADDRESS_SIZE + 4) return;
  ByteReader in(message.Data.data() + NETWORK_ADDRESS_SIZE, 4, "player-left message");
  const int32_t player = in.I32();
  Reseau& reseau = *lpReseau;
  if (!HoldsPlayer(reseau, player)) return;
  const int32_t from = message.iFrom;
  const bool allowed =
      from == player || from == reseau.iHostIndex || (player == reseau.iHostIndex && from == HostSuccessor(reseau));
  if (allowed) reseau.RemovePlayer(player);
}

void RunGameOver(const S_NETMESSAGE& message) {
  if (message.Data.size() != NETWORK_ADDRESS_SIZE) return;
  // 32 bytes are enough: 9 for the label, at most 11 for a 32-bit number and its sign, 1 for the
  // end.
  char line[32];
  const int length = std::snprintf(line, sizeof line, "nbManage:%d", nbManage);
  // A file that cannot be written costs nothing but the file.
  WriteFileSafely(".\\Txt\\TREZO.txt", line, static_cast<size_t>(length));
  if (lpChat) lpChat->EndInput();
  bEndOfGame = 1;
  // The sender is recorded, and the next page depends on whether that is this machine's player,
  // then on whether this machine hosts.
  iGameOverPlayer = message.iFrom;
  if (lpReseau && message.iFrom == lpReseau->iLocalIndex)
    iNextPage = ActorMultiMenuPage;
  else if (lpReseau && lpReseau->bHost)
    iNextPage = PassifMasterMultiMenuPage;
  else
    iNextPage = PassifGuestMultiMenuPage;
}

}  // namespace

bool cNetworkedRoot::ProcessMessages() {
  // The root's messages run before any object's, and each counts for its sender, even when its
  // subtype is unknown.
  bool onTime = RunDueMessages(Time.MotionStep, [](const S_NETMESSAGE& message) {
    switch (message.sSubType) {
      case NET_PLAYER_LEFT: RunPlayerLeft(message); break;
      case NET_GAME_OVER: RunGameOver(message); break;
      default: break;
    }
    if (lpReseau && message.iFrom >= 0 && message.iFrom < Reseau::MAX_PLAYERS)
      ++lpReseau->NbMessagesProcessed[message.iFrom];
  });
  // Once a late message was met, the remaining objects wait for the next step.
  for (cNetworkedObject* o = GetNextNetworked(); o && onTime;) {
    cNetworkedObject* next = o->GetNextNetworked();
    if (o->HasMessages()) onTime = o->ProcessMessages();
    o = next;
  }
  return onTime;
}

// ---------------------------------------------------------------------------------
// Addresses and the module.

namespace {

cNetworkedObject* GetRootFromAddress(const uint8_t*) { return GetNetworkedRoot(); }
cNetworkedObject* GetArmyManagerFromAddress(const uint8_t*) { return GetNetworkArmyManager(); }

}  // namespace

cNetworkedObject* GetNetworkedGroup(const uint8_t address[NETWORK_ADDRESS_SIZE]) {
  // Bytes 4 to 7 hold the world id. Read as signed, an id of 0x80000000 or more turns negative and
  // is refused.
  const int32_t id = static_cast<int32_t>(ByteReader::Load32(address + 4));
  if (id < 0 || id >= NB_WORLD_IDS) return nullptr;
  const ObjetMonde* object = ObjetMondeTable[id];
  // A world object that is not a group gives null too.
  return object ? object->lpGroup : nullptr;
}

cNetworkedObject* FindNetworkedObject(const uint8_t address[NETWORK_ADDRESS_SIZE]) {
  if (!address) return nullptr;
  const int type = address[0] | address[1] << 8;
  // The type comes from two unsigned bytes, so only the upper bound needs checking; a type with no
  // getter gives null.
  if (type >= NB_NETWORKED_TYPES || !NetworkedObjectTypeTable[type]) return nullptr;
  return NetworkedObjectTypeTable[type](address);
}

void RegisterNetworkedObjectTypes() {
  NetworkedObjectTypeTable[NETWORKED_ROOT] = GetRootFromAddress;
  NetworkedObjectTypeTable[NETWORKED_GROUP] = GetNetworkedGroup;
  NetworkedObjectTypeTable[NETWORKED_ARMY_MANAGER] = GetArmyManagerFromAddress;
}

void InitPackNetworkedObjects() {
  // Closing first lets a second call replace the old root and manager instead of leaking them.
  ClosePackNetworkedObjects();
  lpNetworkedRoot = new cNetworkedRoot;
  // No pointer is kept: the constructor links the manager behind the root just made, and closing
  // deletes it through that list.
  new cNetworkArmyManager;
}

void ClosePackNetworkedObjects() {
  cNetworkedObject* root = lpNetworkedRoot;
  if (!root) {
    // A root deleted on its own left the manager standing alone.
    delete GetNetworkArmyManager();
    return;
  }
  for (cNetworkedObject* o = root->lpNextNetworked; o;) {
    cNetworkedObject* next = o->lpNextNetworked;
    // Detached before deletion, so that its destructor touches no neighbour.
    o->lpPrevNetworked = o->lpNextNetworked = nullptr;
    // The world deletes its groups; the game their messages were for is over.
    if (o->GetTypeId() == NETWORKED_GROUP)
      o->ClearInbox();
    else
      delete o;
    o = next;
  }
  // The objects behind are deleted or detached by now; the root's destructor must not walk to
  // them.
  root->lpNextNetworked = nullptr;
  delete root;
  lpNetworkedRoot = nullptr;
}

// ---------------------------------------------------------------------------------
// Sending.

bool IsCampManagedBy(int32_t camp, int32_t player) {
  const C_CAMP* c = lpTheCamps ? lpTheCamps->GetCamp(camp) : nullptr;
  return c && c->iManagingPlayer == player;
}

void SendNetworkedMessage(int kind, const cNetworkedObject* object, const uint8_t* payload, int length,
                          int extraTurns) {
  // The tap replaces sending altogether, even with no network session.
  if (NetworkedMessageTap) {
    NetworkedMessageTap(kind, object, payload, length, extraTurns);
    return;
  }
  if (!lpReseau || !object) return;
  S_NETMESSAGE* message = lpReseau->NewMessage(kind, object, payload, length);
  if (!message) return;
  // Postpones the turn the message was given: turn 120 with 5 extra runs at 125.
  message->iTurn += extraTurns;
  lpReseau->Broadcast(message, 1);
  delete message;
}

void SendPlayerLeft(int player) {
  if (!lpReseau || !lpNetworkedRoot || !HoldsPlayer(*lpReseau, player)) return;
  ByteWriter payload;
  // The four bytes RunPlayerLeft reads after the address.
  payload.I32(player);
  SendNetworkedMessage(NET_PLAYER_LEFT, lpNetworkedRoot, payload.Data().data(), static_cast<int>(payload.Data().size()),
                       PLAYER_LEFT_EXTRA_TURNS);
}
