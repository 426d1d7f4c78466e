// The streamed terrain of the surface view (least form until the surface world is built).
#pragma once
#include <cstdint>

class Terrain {
 public:
  // 1 when the last streaming pass finished; in a network game a pass stops after
  // 5 ms and goes on in the next frame.
  int32_t bStreamingComplete = 1;
};

extern Terrain* lpTerrain;
