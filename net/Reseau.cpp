#include "net/Reseau.h"

#include "core/StubCalls.h"
#include "render/LoadingBar.h"

Reseau* lpReseau = nullptr;
BYTE bChargementSynchronise = 0;

BYTE* cLoadingNetwork::ChargementSynchronise() { return &bChargementSynchronise; }
bool cLoadingNetwork::EnSession() { return lpReseau && lpReseau->bNetworkSession; }
bool cLoadingNetwork::Barriere() { return straightsynch1(); }
void cLoadingNetwork::TraiteMessages() {
  if (lpReseau) lpReseau->ProcessIncoming();
}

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

void Reseau::StopThreads() { NoteStubCall("Reseau::StopThreads"); }

void Reseau_InitVars() { NoteStubCall("Reseau_InitVars"); }

bool DistributionNumero() {
  NoteStubCall("DistributionNumero");
  return true;
}

bool ExchangeLevelName() {
  NoteStubCall("ExchangeLevelName");
  return true;
}

bool straightsynch1() {
  NoteStubCall("straightsynch1");
  return true;
}

bool Reseau::EnumSessions() {
  NoteStubCall("Reseau::EnumSessions");
  return true;
}
