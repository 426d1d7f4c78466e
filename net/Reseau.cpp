#include "net/Reseau.h"

#include "core/Erreur.h"
#include "core/StubCalls.h"

Reseau* lpReseau = nullptr;

void InitPackReseau() {
  if (!lpReseau) lpReseau = new Reseau;
  WriteLog("InitPackReseau : OK\n");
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
