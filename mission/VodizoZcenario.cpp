#include "mission/VodizoZcenario.h"

#include "core/StubCalls.h"

cVodizoZcenarioList* lpVodizoZcenarioList = nullptr;

void cVodizoZcenarioList::Update(int ms) { NoteStubCall("cVodizoZcenarioList::Update", ms); }
