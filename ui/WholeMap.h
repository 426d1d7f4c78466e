// The whole map over the 3D view: a square as high as the view, centred across the
// screen, showing the level's playable square (world 250 to N x 100 - 350 on both axes,
// y growing upward).
#pragma once
#include <cstdint>

// Whether the whole map is held open over the view: its key held and the map shown.
bool IsWholeMapHeldOpen();

// The world point under a screen point of the whole map; false outside its square (or
// with no level).
bool MaxiMapToWorld(int32_t x, int32_t y, float* wx, float* wy);
