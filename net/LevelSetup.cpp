#include "net/LevelSetup.h"

#include "core/StubCalls.h"

C_LEVEL_SETUP* lpLevelSetup = nullptr;

void C_LEVEL_SETUP::Update(int ms) { NoteStubCall("C_LEVEL_SETUP::Update", ms); }

void C_LEVEL_SETUP::AddStartPoint(int column, int row) {
  NoteStubCall("C_LEVEL_SETUP::AddStartPoint", static_cast<long long>(row) * 65536 + column);
}

void C_LEVEL_SETUP::Pack(std::vector<uint8_t>& buffer) {
  NoteStubCall("C_LEVEL_SETUP::Pack");
  buffer.clear();
}

void C_LEVEL_SETUP::Unpack(const uint8_t*, int size) { NoteStubCall("C_LEVEL_SETUP::Unpack", size); }

void StarGameRezo() { NoteStubCall("StarGameRezo"); }
