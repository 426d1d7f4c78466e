// The minimap of the in-game controller (least form until the interface is built).
#pragma once
#include <cstdint>

// The fog-of-war option: 1 at start; while it is on, the player sees nothing of what
// the fog hides (another camp's anthill rooms stay dark until the player goes in).
extern uint8_t FogOfWarOption;
#include "render/BMPInfo.h"

// The controller's minimap part. Least form: the maps and the fog of war come with the
// minimap; only the whole map's flags are kept.
class Minimap {
 public:
  // The per-frame step. Least body.
  void Update(int ms);
  // Resets the fog grids and reveals the player's food and material zones again.
  // Least body.
  void ResetVisibility();

  uint8_t bWholeMap = 0;        // shown over the 3D view
  uint8_t bWholeMapPinned = 0;  // by its button, whatever the key
};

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
