// The minimap of the in-game controller (least form until the interface is built).
#pragma once
#include "render/BMPInfo.h"

class MinimapSlot {
 public:
  // The minimap's animation, given what the seasons changed this frame.
  void Animate(int ms, int seasonFlags);
};

// The minimap's idle step in the surface view.
void MiniMapIdleStep();

// The minimap's pixel mode, which the portraits are blended for: 1 on a 5-6-5
// screen, 0 on a 5-5-5 one.
class cMinimapPixelMode : public IMinimapPixelMode {
 public:
  int GetPixelMode() override;
};
