#include "net/Resynchro.h"

#include "core/StubCalls.h"

Resynchro TheResynchro;

void Resynchro::EndOnDisconnect() {
  NoteStubCall("Resynchro::EndOnDisconnect");
  bFailed = 0;
}

void RequestResynchro() { NoteStubCall("RequestResynchro"); }
