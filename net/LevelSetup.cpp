#include "net/LevelSetup.h"

#include "core/StubCalls.h"

C_LEVEL_SETUP* lpLevelSetup = nullptr;

void C_LEVEL_SETUP::Update(int ms) { NoteStubCall("C_LEVEL_SETUP::Update", ms); }

void C_LEVEL_SETUP::AddStartPoint(int column, int row) {
  NoteStubCall("C_LEVEL_SETUP::AddStartPoint", static_cast<long long>(row) * 65536 + column);
}

void StarGameRezo() { NoteStubCall("StarGameRezo"); }
