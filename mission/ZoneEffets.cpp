#include "mission/ZoneEffets.h"

#include "core/StubCalls.h"

C_The_ZoneEffets* lpZoneEffets = nullptr;

void C_The_ZoneEffets::Update(int ms) { NoteStubCall("C_The_ZoneEffets::Update", ms); }

void C_The_ZoneEffets::CreateZoneEffect(int32_t type, float, float, float, int32_t camp, Insecte*) {
  NoteStubCall("C_The_ZoneEffets::CreateZoneEffect", type * 100LL + camp);
}
