// The objects that network orders are addressed to: the root object, every group and
// the network army manager, linked in one list headed by the root. The inboxes of
// received messages are still a least body: ProcessMessages only notes its call.
#pragma once
#include <cstdint>

struct S_NETMESSAGE;

enum { NETWORK_ADDRESS_SIZE = 8 };
enum { NETWORKED_ROOT = 0, NETWORKED_GROUP = 1, NETWORKED_ARMY_MANAGER = 2 };

class cNetworkedObject {
 public:
  // Linked directly after the root (newest first), or alone while there is no root.
  explicit cNetworkedObject(uint16_t typeId = NETWORKED_ROOT);
  virtual ~cNetworkedObject();
  cNetworkedObject(const cNetworkedObject&) = delete;
  cNetworkedObject& operator=(const cNetworkedObject&) = delete;

  // Writes the object's 8-byte address: the type id, two unset bytes, and for a
  // group its world id.
  virtual void GetNetworkId(uint8_t address[NETWORK_ADDRESS_SIZE]) const;
  // Runs the messages due at the current motion step; false when one of them was
  // handed over after its turn.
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

  uint16_t GetTypeId() const { return iTypeId; }
  cNetworkedObject* GetNextNetworked() const { return lpNextNetworked; }

 protected:
  uint16_t iTypeId;

 private:
  cNetworkedObject* lpNextNetworked = nullptr;
  cNetworkedObject* lpPrevNetworked = nullptr;
};

// The root object, head of the list of networked objects.
extern cNetworkedObject* lpNetworkedRoot;
cNetworkedObject* GetNetworkedRoot();
// The object an 8-byte address names, or null.
cNetworkedObject* FindNetworkedObject(const uint8_t address[NETWORK_ADDRESS_SIZE]);
void RegisterNetworkedObjectTypes();
void InitPackNetworkedObjects();
void ClosePackNetworkedObjects();
// Tells every player (and the local inbox), 80 steps later than an order, that a
// player has left.
void SendPlayerLeft(int player);
