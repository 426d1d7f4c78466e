#include "surface/ZRBlinkingMode.h"

#include "core/StubCalls.h"

void C_ZR_BLINKING_MODE_Update() { NoteStubCall("C_ZR_BLINKING_MODE_Update"); }
