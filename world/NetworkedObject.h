// The objects that network orders are addressed to: the root object, every group and
// the network army manager, linked in one list headed by the root. Each holds an inbox
// of the messages it received, ordered by the step they run at, and runs them at that
// step, the same step on every machine.
#pragma once
#include <cstdint>
#include <functional>

struct S_NETMESSAGE;

enum { NETWORK_ADDRESS_SIZE = 8 };
enum { NETWORKED_ROOT = 0, NETWORKED_GROUP = 1, NETWORKED_ARMY_MANAGER = 2, NB_NETWORKED_TYPES = 3 };
// The root's message kinds, then a group's.
enum { NET_PLAYER_LEFT = 0, NET_GAME_OVER = 1, NET_GROUP_ORDER = 2, NET_GROUP_MERGE = 3, NET_BLOOD_LUST = 4 };
// A player-left message runs this many steps later than an order sent at the same moment.
enum { PLAYER_LEFT_EXTRA_TURNS = 80 };

class cNetworkedObject {
 public:
  // Linked directly after the root (newest first), or alone while there is no root.
  explicit cNetworkedObject(uint16_t typeId = NETWORKED_ROOT);
  // Unlinks the object and frees the messages still in its inbox.
  virtual ~cNetworkedObject();
  cNetworkedObject(const cNetworkedObject&) = delete;
  cNetworkedObject& operator=(const cNetworkedObject&) = delete;

  // Writes the object's 8-byte address: the type id, two unset bytes, and for a
  // group its world id.
  virtual void GetNetworkId(uint8_t address[NETWORK_ADDRESS_SIZE]) const;
  // Runs the messages due at the current motion step; false when one of them was
  // handed over after its turn. An object without messages of its own frees them.
  virtual bool ProcessMessages();

  // Puts a received or locally delivered message (owned from now on) in the inbox,
  // ordered by turn, sender and sequence; false when its turn is before `turn`.
  bool PostMessage(S_NETMESSAGE* message, int turn);
  // The next message due at `turn` (turn -1 is due at once), or null; false when the
  // message taken was late.
  bool PopMessage(int turn, S_NETMESSAGE** message);
  void ClearInbox();
  // This object's inbox and those of every object after it in the list.
  void ClearAllInboxes();
  bool HasMessages() const { return lpInbox != nullptr; }
  const S_NETMESSAGE* GetInbox() const { return lpInbox; }
  uint16_t GetMessagesTaken() const { return iMessagesTaken; }

  uint16_t GetTypeId() const { return iTypeId; }
  cNetworkedObject* GetNextNetworked() const { return lpNextNetworked; }

 protected:
  // Pops every message due at `turn`, hands each to `handle` and frees it; false when
  // one of them was late.
  bool RunDueMessages(int turn, const std::function<void(const S_NETMESSAGE&)>& handle);

  uint16_t iTypeId;

 private:
  friend void ClosePackNetworkedObjects();

  S_NETMESSAGE* lpInbox = nullptr;
  cNetworkedObject* lpNextNetworked = nullptr;
  cNetworkedObject* lpPrevNetworked = nullptr;
  uint16_t iMessagesTaken = 0;
};

// The root object: a player left, a player ended the game; then the due messages of
// every other object.
class cNetworkedRoot : public cNetworkedObject {
 public:
  cNetworkedRoot() : cNetworkedObject(NETWORKED_ROOT) {}
  bool ProcessMessages() override;
};

// The root object, head of the list of networked objects.
extern cNetworkedObject* lpNetworkedRoot;
cNetworkedObject* GetNetworkedRoot();

// Type id -> the object an address of that type names.
using NetworkedObjectGetter = cNetworkedObject* (*)(const uint8_t address[NETWORK_ADDRESS_SIZE]);
extern NetworkedObjectGetter NetworkedObjectTypeTable[NB_NETWORKED_TYPES];
// The group of the world id in the address, or null (id outside 0..8192, an empty
// entry, an object that is no group).
cNetworkedObject* GetNetworkedGroup(const uint8_t address[NETWORK_ADDRESS_SIZE]);
// The object an 8-byte address names, or null.
cNetworkedObject* FindNetworkedObject(const uint8_t address[NETWORK_ADDRESS_SIZE]);
void RegisterNetworkedObjectTypes();
// Deletes what an old root left, then makes the root and the network army manager.
void InitPackNetworkedObjects();
// Deletes the network army manager and the root. Groups belong to the world: they
// leave the list with their inboxes emptied and stay until the world deletes them.
void ClosePackNetworkedObjects();
// Tells every player (and the local inbox), 80 steps later than an order, that a
// player has left.
void SendPlayerLeft(int player);

// The player whose game-over message ran last, -1 for none.
extern int32_t iGameOverPlayer;
// Steps simulated since the last resynchronisation request: the in-game step counts
// them, a game-over message writes them out.
extern int32_t nbManage;

// Whether `player`'s machine makes the decisions of camp `camp`: only then do its
// messages order that camp's groups and armies.
bool IsCampManagedBy(int32_t camp, int32_t player);

// Makes a message of `kind` for `object` with the payload, moves its turn `extraTurns`
// later, sends it to every player and delivers it to the local inbox. A test may hand
// what is sent to `NetworkedMessageTap` instead, which then alone receives it.
void SendNetworkedMessage(int kind, const cNetworkedObject* object, const uint8_t* payload, int length,
                          int extraTurns = 0);
using NetworkedMessageTapFunction =
    std::function<void(int kind, const cNetworkedObject* object, const uint8_t* payload, int length, int extraTurns)>;
extern NetworkedMessageTapFunction NetworkedMessageTap;
