#include "ai/IASFile.h"

#include "core/StubCalls.h"

void WriteIASFile() { NoteStubCall("WriteIASFile"); }
