#include "ai/PreferencesManager.h"

#include "core/StubCalls.h"

C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager(int32_t camp) : iCamp(camp) {
  NoteStubCall("C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager", camp);
}
C_AH_IA_Preferences_Manager::~C_AH_IA_Preferences_Manager() {
  NoteStubCall("C_AH_IA_Preferences_Manager::~C_AH_IA_Preferences_Manager", iCamp);
}
