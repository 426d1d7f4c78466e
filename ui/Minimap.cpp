#include "ui/Minimap.h"

#include "core/StubCalls.h"

void MinimapSlot::Animate(int ms, int) { NoteStubCall("MinimapSlot::Animate", ms); }

void MiniMapIdleStep() { NoteStubCall("MiniMapIdleStep"); }
