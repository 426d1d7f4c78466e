#include "ui/Ihm.h"

#include "core/StubCalls.h"

void UpdateIHM(int ms) { NoteStubCall("UpdateIHM", ms); }
