#include "surface/MapModifs.h"

#include "core/StubCalls.h"

cMapModifs* lpMapModifs = nullptr;

void cMapModifs::Draw() { NoteStubCall("cMapModifs::Draw"); }
