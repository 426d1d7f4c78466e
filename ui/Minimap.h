// The minimap of the in-game controller (least form until the interface is built).
#pragma once
#include <cstdint>

// The fog-of-war option: 1 at start; while it is on, the player sees nothing of what
// the fog hides (another camp's anthill rooms stay dark until the player goes in).
extern uint8_t FogOfWarOption;

class MinimapSlot {
 public:
  // The minimap's animation, given what the seasons changed this frame.
  void Animate(int ms, int seasonFlags);
};

// The minimap's idle step in the surface view.
void MiniMapIdleStep();
