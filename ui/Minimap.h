// The minimap of the in-game controller (least form until the interface is built).
#pragma once

class MinimapSlot {
 public:
  // The minimap's animation, given what the seasons changed this frame.
  void Animate(int ms, int seasonFlags);
};

// The minimap's idle step in the surface view.
void MiniMapIdleStep();
