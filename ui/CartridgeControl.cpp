#include "ui/CartridgeControl.h"

#include "core/StubCalls.h"

C_CARTRIDGE_CONTROL* FindCartridgeControl(int32_t id) {
  NoteStubCall("FindCartridgeControl", id);
  return nullptr;
}
