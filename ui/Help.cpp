#include "ui/Help.h"

#include <new>

#include "core/StubCalls.h"

cHelp* lpHelp = nullptr;

// No picture is ever frozen (nothing sets the byte), so there is nothing to draw yet.
void cHelp::DrawFrozenPicture() { NoteStubCall("cHelp::DrawFrozenPicture"); }

void InitPackHelp() {
  delete lpHelp;
  lpHelp = new (std::nothrow) cHelp;
}

void ClosePackHelp() {
  delete lpHelp;
  lpHelp = nullptr;
}
