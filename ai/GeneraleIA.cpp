#include "ai/GeneraleIA.h"

#include "core/StubCalls.h"

C_AH_IA_GENERALE::C_AH_IA_GENERALE(int32_t camp) : iCamp(camp) {
  NoteStubCall("C_AH_IA_GENERALE::C_AH_IA_GENERALE", camp);
}
C_AH_IA_GENERALE::~C_AH_IA_GENERALE() { NoteStubCall("C_AH_IA_GENERALE::~C_AH_IA_GENERALE", iCamp); }
void C_AH_IA_GENERALE::Update() { NoteStubCall("C_AH_IA_GENERALE::Update", iCamp); }
