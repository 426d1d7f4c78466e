#include "ui/Help.h"

#include "core/StubCalls.h"

cHelp* lpHelp = nullptr;

void cHelp::DrawFrozenPicture() { NoteStubCall("cHelp::DrawFrozenPicture"); }
