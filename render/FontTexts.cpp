#include "render/FontTexts.h"

#include "core/StubCalls.h"

void DesactiveTextesPolices() { NoteStubCall("DesactiveTextesPolices"); }
