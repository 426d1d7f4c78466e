// The whole map over the 3D view: a square as high as the view, centred across the
// screen, showing the level's playable square (world 250 to N x 100 - 350 on both axes,
// y growing upward). A level too small to have a playable square has no whole map.
#pragma once
#include <cstdint>

// Whether the whole map is held open over the view: its key held and the map shown.
bool IsWholeMapHeldOpen();

// The world point under a screen point of the whole map; false outside its square (or
// with no level).
bool MaxiMapToWorld(int32_t x, int32_t y, float* wx, float* wy);
// The screen point of a world point inside the playable square; false outside it.
bool WorldToMaxiMap(float x, float y, int32_t* sx, int32_t* sy);
