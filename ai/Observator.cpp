#include "ai/Observator.h"

#include "core/StubCalls.h"

C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR(int32_t camp) : iCamp(camp) {
  NoteStubCall("C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR", camp);
}
C_AH_IA_OBSERVATOR::~C_AH_IA_OBSERVATOR() { NoteStubCall("C_AH_IA_OBSERVATOR::~C_AH_IA_OBSERVATOR", iCamp); }
void C_AH_IA_OBSERVATOR::Reset() { NoteStubCall("C_AH_IA_OBSERVATOR::Reset", iCamp); }
void C_AH_IA_OBSERVATOR::Update(int ms) { NoteStubCall("C_AH_IA_OBSERVATOR::Update", ms); }
