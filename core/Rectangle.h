// Integer rectangle, bounds included.
#pragma once
#include <cstdint>

class C_RECTANGLE {
 public:
  // Two opposite corners in any order.
  C_RECTANGLE(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : xMin(x1 < x2 ? x1 : x2), yMin(y1 < y2 ? y1 : y2), xMax(x1 < x2 ? x2 : x1), yMax(y1 < y2 ? y2 : y1) {}
  virtual ~C_RECTANGLE() = default;

  bool IsInside(int32_t x, int32_t y) const { return xMin <= x && x <= xMax && yMin <= y && y <= yMax; }

  int32_t xMin, yMin, xMax, yMax;
};
