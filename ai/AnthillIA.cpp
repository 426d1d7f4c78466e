#include "ai/AnthillIA.h"

#include "anthill/Anthill.h"
#include "core/StubCalls.h"

C_AH_IA::C_AH_IA(C_AH_ANTHILL* anthill) : lpAnthill(anthill) {
  NoteStubCall("C_AH_IA::C_AH_IA", anthill ? anthill->iCamp : -1);
}
C_AH_IA::~C_AH_IA() { NoteStubCall("C_AH_IA::~C_AH_IA", lpAnthill ? lpAnthill->iCamp : -1); }
void C_AH_IA::Update(int ms) { NoteStubCall("C_AH_IA::Update", ms); }
