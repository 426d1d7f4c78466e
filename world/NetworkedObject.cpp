#include "world/NetworkedObject.h"

#include <cstring>

#include "core/StubCalls.h"
#include "net/NetMessage.h"

cNetworkedObject* lpNetworkedRoot = nullptr;

cNetworkedObject* GetNetworkedRoot() { return lpNetworkedRoot; }

cNetworkedObject::cNetworkedObject(uint16_t typeId) : iTypeId(typeId) {
  if (!lpNetworkedRoot || typeId == NETWORKED_ROOT) return;
  lpPrevNetworked = lpNetworkedRoot;
  lpNextNetworked = lpNetworkedRoot->lpNextNetworked;
  if (lpNextNetworked) lpNextNetworked->lpPrevNetworked = this;
  lpNetworkedRoot->lpNextNetworked = this;
}

cNetworkedObject::~cNetworkedObject() {
  if (lpPrevNetworked) lpPrevNetworked->lpNextNetworked = lpNextNetworked;
  if (lpNextNetworked) lpNextNetworked->lpPrevNetworked = lpPrevNetworked;
  // A root that goes first leaves the others standing alone.
  if (lpNetworkedRoot == this) {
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
  address[0] = static_cast<uint8_t>(iTypeId & 0xFF);
  address[1] = static_cast<uint8_t>(iTypeId >> 8);
}

bool cNetworkedObject::ProcessMessages() {
  NoteStubCall("cNetworkedObject::ProcessMessages");
  return true;
}

// Until the inboxes are built, a message handed over is dropped at once.
bool cNetworkedObject::PostMessage(S_NETMESSAGE* message, int turn) {
  NoteStubCall("cNetworkedObject::PostMessage", turn);
  delete message;
  return true;
}

bool cNetworkedObject::PopMessage(int, S_NETMESSAGE** message) {
  *message = nullptr;
  return true;
}

void cNetworkedObject::ClearInbox() {}

void cNetworkedObject::ClearAllInboxes() {}

cNetworkedObject* FindNetworkedObject(const uint8_t*) {
  NoteStubCall("FindNetworkedObject");
  return nullptr;
}

void RegisterNetworkedObjectTypes() { NoteStubCall("RegisterNetworkedObjectTypes"); }
void InitPackNetworkedObjects() { NoteStubCall("InitPackNetworkedObjects"); }
void ClosePackNetworkedObjects() { NoteStubCall("ClosePackNetworkedObjects"); }
void SendPlayerLeft(int player) { NoteStubCall("SendPlayerLeft", player); }
