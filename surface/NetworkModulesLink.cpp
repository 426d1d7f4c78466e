// Least body: the network game set-up answers with its modules once it holds them.
#include "core/StubCalls.h"
#include "surface/NetworkModules.h"

S_NETWORK_LEVEL_MODULES GetNetworkLevelModules() {
  NoteStubCall("C_LEVEL_SETUP::GetModules");
  return {};
}
