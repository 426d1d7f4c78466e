// Numbers that come from data files, held to the int's range where they become ints.
#pragma once
#include <cstdint>

// The value as an int: truncated toward zero as a cast is within the range, the range's
// bound beyond it, and 0 for NaN (a cast of either would be undefined).
inline int32_t HeldToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}
