#include "ai/EggsManager.h"

#include "core/StubCalls.h"

C_AH_IA_EggsManager::C_AH_IA_EggsManager(int32_t camp) : iCamp(camp) {
  NoteStubCall("C_AH_IA_EggsManager::C_AH_IA_EggsManager", camp);
}
C_AH_IA_EggsManager::~C_AH_IA_EggsManager() { NoteStubCall("C_AH_IA_EggsManager::~C_AH_IA_EggsManager", iCamp); }
