#include "ui/Minimap.h"

#include "core/StubCalls.h"
#include "render/Screen.h"

uint8_t FogOfWarOption = 1;

void Minimap::Update(int ms) { NoteStubCall("Minimap::Update", ms); }

void MinimapSlot::Animate(int ms, int) { NoteStubCall("MinimapSlot::Animate", ms); }

void Minimap::ResetVisibility() { NoteStubCall("Minimap::ResetVisibility"); }

void MiniMapIdleStep() { NoteStubCall("MiniMapIdleStep"); }

int cMinimapPixelMode::GetPixelMode() { return lpScreen && lpScreen->FormatPixel.iKind == 1 ? 1 : 0; }
