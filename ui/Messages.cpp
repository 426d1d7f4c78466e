#include "ui/Messages.h"

#include "core/StubCalls.h"

cMessages* lpMessages = nullptr;

void cMessages::AdvanceTime(int ms) { NoteStubCall("cMessages::AdvanceTime", ms); }
