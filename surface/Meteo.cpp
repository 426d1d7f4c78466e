#include "surface/Meteo.h"

#include "core/StubCalls.h"
#include "surface/Riviere.h"

void UpdateMeteo(int ms) {
  NoteStubCall("UpdateMeteo", ms);
  // Until the calendar runs, the season is the one every game starts in, spring,
  // whose river stands at 6.
  if (lpRiviere) lpRiviere->SetLevel(6.0f);
}

float cWindState::GetWindPeriod() {
  NoteStubCall("cWindState::GetWindPeriod");
  return 0.0f;
}
