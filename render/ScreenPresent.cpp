#include "render/ScreenPresent.h"

#include "core/Trace.h"
#include "platform/display/V3a.h"
#include "render/Screen.h"

void Screen_SwapScreen() {
  NoteTrace("Screen::SwapScreen");
  // A picture nobody looks at is not shown.
  if (IsDisplayUnwatched()) return;
  if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) lpScreen->SwapScreen();
}

void Screen_AfficheOverlay() {}
