#include "surface/Riviere.h"

#include "core/StubCalls.h"

Riviere* lpRiviere = nullptr;

void Riviere::AnimateTexture(Riviere*, int ms) { NoteStubCall("Riviere::AnimateTexture", ms); }

void UpdateRiviere(Riviere*) { NoteStubCall("UpdateRiviere"); }

float Riviere::GetWaterLevel() const {
  NoteStubCall("Riviere::GetWaterLevel");
  return 0.0f;
}
