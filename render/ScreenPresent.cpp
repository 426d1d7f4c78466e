#include "render/ScreenPresent.h"

#include "core/StubCalls.h"

void Screen_SwapScreen() { NoteStubCall("Screen::SwapScreen"); }

void Screen_AfficheOverlay() { NoteStubCall("Screen::AfficheOverlay"); }
