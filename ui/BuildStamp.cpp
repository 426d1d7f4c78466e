// The build stamp: the date and time of the build, over the top-left corner of the view
// while its key has it shown. This file changes at each compile, so the build keeps it
// out of the folder's single unit.
#include <cstdio>

#include "platform/engine3d/V3e.h"
#include "render/Screen.h"
#include "ui/InterfaceJeu.h"

void DrawBuildStamp() {
  if (bShowBuildStamp != 1 || !lpScreen || !(lpScreen->dwEtat & SCREEN_MODE_SET) || !lpScreen->LockBack()) return;
  if (auto* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer())) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %s", __DATE__, __TIME__);
    const int pitch = static_cast<int>(lpScreen->GetPitch() / 2);
    // A black shadow one pixel down and right keeps the white text readable on any ground.
    V3e_Print(text, 15, 15, pitch, 0, buffer);
    V3e_Print(text, 14, 14, pitch, 0xFFFF, buffer);
  }
  lpScreen->UnlockBack();
}
