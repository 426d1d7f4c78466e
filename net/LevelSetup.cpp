#include "net/LevelSetup.h"

#include "core/StubCalls.h"

C_LEVEL_SETUP* lpLevelSetup = nullptr;

void C_LEVEL_SETUP::Update(int ms) { NoteStubCall("C_LEVEL_SETUP::Update", ms); }

void C_LEVEL_SETUP::AddStartPoint(int column, int row) {
  NoteStubCall("C_LEVEL_SETUP::AddStartPoint", static_cast<long long>(row) * 65536 + column);
}

int C_LEVEL_SETUP::PackedSize() const {
  NoteStubCall("C_LEVEL_SETUP::PackedSize");
  return 0;
}

void C_LEVEL_SETUP::Pack(std::vector<uint8_t>& out) const {
  NoteStubCall("C_LEVEL_SETUP::Pack");
  out.clear();
}

bool C_LEVEL_SETUP::Unpack(const uint8_t*, size_t size) {
  NoteStubCall("C_LEVEL_SETUP::Unpack", static_cast<long long>(size));
  return size == 0;
}

void StarGameRezo() { NoteStubCall("StarGameRezo"); }
