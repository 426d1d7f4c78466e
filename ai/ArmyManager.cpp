#include "ai/ArmyManager.h"

#include "core/StubCalls.h"

void C_ARMY_MANAGER__UpdateAll(int ms) { NoteStubCall("C_ARMY_MANAGER__UpdateAll", ms); }
