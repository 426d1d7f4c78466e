// The level grid of the surface (least form until the surface world is built).
#pragma once
#include <cstdint>

class Niveau {
 public:
  // Side of the square grid, in cells of 100 world units.
  int32_t iSize = 0;
};
