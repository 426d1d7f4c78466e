#include "ui/Help.h"

#include "core/StubCalls.h"

cHelp* lpHelp = nullptr;

void cHelp::DrawFrozenPicture() { NoteStubCall("cHelp::DrawFrozenPicture"); }

void InitPackHelp() {
  if (!lpHelp) lpHelp = new cHelp;
}

void ClosePackHelp() {
  delete lpHelp;
  lpHelp = nullptr;
}
