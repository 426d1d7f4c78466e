// The cartridge controls of the building panels, found by their identifier (least
// form until the panels are built).
#pragma once
#include <cstdint>

class C_CARTRIDGE_CONTROL {
 public:
  void SetEnabled(bool enabled) { bEnabled = enabled ? 1 : 0; }
  uint8_t bEnabled = 1;
};

// The panels' cartridge control with that identifier; null when none (least body: no
// panel holds one yet).
C_CARTRIDGE_CONTROL* FindCartridgeControl(int32_t id);
