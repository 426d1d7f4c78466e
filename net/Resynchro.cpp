#include "net/Resynchro.h"

#include "core/StubCalls.h"

Resynchro TheResynchro;

void Resynchro::DispatchLocal() { NoteStubCall("Resynchro::DispatchLocal"); }
void Resynchro::ResetWaitStates() { NoteStubCall("Resynchro::ResetWaitStates"); }
void Resynchro::WaitPlayers() { NoteStubCall("Resynchro::WaitPlayers"); }

void Resynchro::EndOnDisconnect() {
  NoteStubCall("Resynchro::EndOnDisconnect");
  bFailed = 0;
}

void RequestResynchro() { NoteStubCall("RequestResynchro"); }
