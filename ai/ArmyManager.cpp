#include "ai/ArmyManager.h"

#include "core/StubCalls.h"

C_ARMY_MANAGER::C_ARMY_MANAGER(int32_t camp) : iCamp(camp) { NoteStubCall("C_ARMY_MANAGER::C_ARMY_MANAGER", camp); }
C_ARMY_MANAGER::~C_ARMY_MANAGER() { NoteStubCall("C_ARMY_MANAGER::~C_ARMY_MANAGER", iCamp); }

void C_ARMY_MANAGER__UpdateAll(int ms) { NoteStubCall("C_ARMY_MANAGER__UpdateAll", ms); }
