#include "surface/Meteo.h"

#include "core/StubCalls.h"

void UpdateMeteo(int ms) { NoteStubCall("UpdateMeteo", ms); }
