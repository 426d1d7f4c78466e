#include "render/ScreenPresent.h"

#include "core/Trace.h"
#include "render/Screen.h"

void Screen_SwapScreen() {
  NoteTrace("Screen::SwapScreen");
  if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) lpScreen->SwapScreen();
}

void Screen_AfficheOverlay() {}
