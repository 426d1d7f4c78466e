#include "render/ScreenPresent.h"

#include "core/StubCalls.h"
#include "render/Screen.h"

void Screen_SwapScreen() {
  NoteStubCall("Screen::SwapScreen");
  if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) lpScreen->SwapScreen();
}

void Screen_AfficheOverlay() { NoteStubCall("Screen::AfficheOverlay"); }
