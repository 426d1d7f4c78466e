#include "world/NetworkedObject.h"

#include "core/StubCalls.h"

cNetworkedObject* lpNetworkedRoot = nullptr;

cNetworkedObject* GetNetworkedRoot() { return lpNetworkedRoot; }

bool cNetworkedObject::ProcessMessages() {
  NoteStubCall("cNetworkedObject::ProcessMessages");
  return true;
}
