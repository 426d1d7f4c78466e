#include "net/Reseau.h"

#include "core/StubCalls.h"

Reseau* lpReseau = nullptr;

void InitPackReseau() {
  if (!lpReseau) lpReseau = new Reseau;
}

void ClosePackReseau() {
  delete lpReseau;
  lpReseau = nullptr;
}

BOOL Reseau::CheckConnection(BYTE restartClock) {
  NoteStubCall("Reseau::CheckConnection", restartClock);
  return TRUE;
}

void Reseau::ProcessIncoming() { NoteStubCall("Reseau::ProcessIncoming"); }
