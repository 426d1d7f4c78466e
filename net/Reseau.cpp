#include "net/Reseau.h"

#include "core/StubCalls.h"
#include "render/LoadingBar.h"

Reseau* lpReseau = nullptr;
BYTE bChargementSynchronise = 0;

namespace {

bool EnSession() { return lpReseau && lpReseau->bNetworkSession; }
bool Barriere() { return straightsynch1(); }
void TraiteMessages() {
  if (lpReseau) lpReseau->ProcessIncoming();
}

}  // namespace

void InitPackReseau() {
  if (!lpReseau) lpReseau = new Reseau;
  LoadingNetwork = LOADING_NETWORK{&bChargementSynchronise, EnSession, Barriere, TraiteMessages};
}

void ClosePackReseau() {
  LoadingNetwork = LOADING_NETWORK{nullptr, nullptr, nullptr, nullptr};
  delete lpReseau;
  lpReseau = nullptr;
}

BOOL Reseau::CheckConnection(BYTE restartClock) {
  NoteStubCall("Reseau::CheckConnection", restartClock);
  return TRUE;
}

void Reseau::ProcessIncoming() { NoteStubCall("Reseau::ProcessIncoming"); }

bool straightsynch1() {
  NoteStubCall("straightsynch1");
  return true;
}
