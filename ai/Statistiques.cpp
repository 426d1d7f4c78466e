#include "ai/Statistiques.h"

#include "core/StubCalls.h"

cStatistiques::cStatistiques() { NoteStubCall("cStatistiques::cStatistiques"); }
cStatistiques::~cStatistiques() { NoteStubCall("cStatistiques::~cStatistiques", iCamp); }
void cStatistiques::TakeSample() { NoteStubCall("cStatistiques::TakeSample", iCamp); }
void cStatistiques::AddValue(int32_t counter, int32_t n) {
  if (counter >= 0 && counter < 2) Counters[counter] += n;
}
