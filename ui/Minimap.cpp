#include "ui/Minimap.h"

#include "core/StubCalls.h"

uint8_t FogOfWarOption = 1;

void MinimapSlot::Animate(int ms, int) { NoteStubCall("MinimapSlot::Animate", ms); }

void MiniMapIdleStep() { NoteStubCall("MiniMapIdleStep"); }
