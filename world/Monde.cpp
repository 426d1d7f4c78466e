#include "world/Monde.h"

#include "core/StubCalls.h"

Monde* monde = nullptr;

void Monde::UpdateMonde(int ms) { NoteStubCall("Monde::UpdateMonde", ms); }

bool Monde::UpdateTimers(bool flags[NB_PERIODIC_FLAGS]) {
  NoteStubCall("Monde::UpdateTimers");
  for (int i = 0; i < NB_PERIODIC_FLAGS; ++i) flags[i] = false;
  return false;
}

void Monde::UpdateGroups(bool lastStep, bool, const bool*) {
  NoteStubCall(lastStep ? "Monde::UpdateGroups last" : "Monde::UpdateGroups");
}

void Monde::DeleteScheduledObjects() { NoteStubCall("Monde::DeleteScheduledObjects"); }
