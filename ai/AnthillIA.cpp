#include "ai/AnthillIA.h"

#include "anthill/Anthill.h"
#include "core/StubCalls.h"

C_AH_IA::C_AH_IA(C_AH_ANTHILL* anthill) : lpAnthill(anthill), iCamp(anthill ? anthill->iCamp : -1) {
  NoteStubCall("C_AH_IA::C_AH_IA", iCamp);
}
// The anthill may be gone already: the anthills close before the camps.
C_AH_IA::~C_AH_IA() { NoteStubCall("C_AH_IA::~C_AH_IA", iCamp); }
void C_AH_IA::Update(int ms) { NoteStubCall("C_AH_IA::Update", ms); }
