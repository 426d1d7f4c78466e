#include "anthill/BuildMarker.h"

#include "core/StubCalls.h"

void C_AH_BUILD_MARKER::Update(int32_t ms) { NoteStubCall("C_AH_BUILD_MARKER::Update", ms); }
void C_AH_BUILD_MARKER::Release() { NoteStubCall("C_AH_BUILD_MARKER::Release"); }
