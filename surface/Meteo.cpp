#include "surface/Meteo.h"

#include "core/StubCalls.h"

void UpdateMeteo(int ms) { NoteStubCall("UpdateMeteo", ms); }

float cWindState::GetWindPeriod() {
  NoteStubCall("cWindState::GetWindPeriod");
  return 0.0f;
}
