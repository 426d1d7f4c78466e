#include "ui/GroundSelect.h"

#include "core/StubCalls.h"

void UpdateGroundSelect(int ms) { NoteStubCall("UpdateGroundSelect", ms); }
