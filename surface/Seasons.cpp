#include "surface/Seasons.h"

#include "core/StubCalls.h"

cSeasons* lpSeasons = nullptr;

int UpdateSeasons(int ms) {
  NoteStubCall("UpdateSeasons", ms);
  return 0;
}

void StartWinter(int ms) {
  NoteStubCall("StartWinter", ms);
  if (lpSeasons) lpSeasons->bWinterPending = 0;
}

void StopAmbientSounds() { NoteStubCall("StopAmbientSounds"); }
