#include "world/NetworkedObject.h"

#include <cstring>

#include "core/StubCalls.h"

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
