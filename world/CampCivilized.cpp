#include "world/CampCivilized.h"

#include "core/StubCalls.h"

void UpdateCivilizedCamps(int ms) { NoteStubCall("UpdateCivilizedCamps", ms); }

void UpdateCamps(int ms) { NoteStubCall("UpdateCamps", ms); }
