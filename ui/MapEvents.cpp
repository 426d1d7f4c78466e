#include "ui/MapEvents.h"

#include <string>

#include "core/StubCalls.h"

C_TheMapEvents* lpTheMapEvents = nullptr;

void C_TheMapEvents::AddEvent(int32_t kind, int32_t x, int32_t y) {
  NoteStubCall(("C_TheMapEvents::AddEvent " + std::to_string(kind) + " " + std::to_string(x)).c_str(), y);
}
