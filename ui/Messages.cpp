#include "ui/Messages.h"

#include "core/StubCalls.h"

cMessages* lpMessages = nullptr;

void cMessages::AdvanceTime(int ms) { NoteStubCall("cMessages::AdvanceTime", ms); }

void InitPackMessages() {
  if (!lpMessages) lpMessages = new cMessages;
}

void ClosePackMessages() {
  delete lpMessages;
  lpMessages = nullptr;
}
