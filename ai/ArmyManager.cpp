#include "ai/ArmyManager.h"

#include "core/StubCalls.h"

C_ARMY_MANAGER::C_ARMY_MANAGER(int32_t camp) : iCamp(camp) { NoteStubCall("C_ARMY_MANAGER::C_ARMY_MANAGER", camp); }
C_ARMY_MANAGER::~C_ARMY_MANAGER() { NoteStubCall("C_ARMY_MANAGER::~C_ARMY_MANAGER", iCamp); }

int32_t C_ARMY_MANAGER::ReleaseGroup(int32_t engagedSlot) {
  NoteStubCall("C_ARMY_MANAGER::ReleaseGroup", engagedSlot);
  return -1;
}

void C_ARMY_MANAGER::RemoveFromPool(int32_t poolSlot) { NoteStubCall("C_ARMY_MANAGER::RemoveFromPool", poolSlot); }

void C_ARMY_MANAGER__UpdateAll(int ms) { NoteStubCall("C_ARMY_MANAGER__UpdateAll", ms); }
