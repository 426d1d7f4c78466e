// The screen's layout that the fonts, the simulation's signs and the interface share:
// the control panel takes the bottom rows of the screen, the 3D view the rest.
#pragma once
#include <cstdint>

inline constexpr int32_t CONTROL_PANEL_HEIGHT = 90;
