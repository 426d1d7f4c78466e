#include "mission/ZoneEffets.h"

#include "core/StubCalls.h"

C_The_ZoneEffets* lpZoneEffets = nullptr;

void C_The_ZoneEffets::Update(int ms) { NoteStubCall("C_The_ZoneEffets::Update", ms); }
