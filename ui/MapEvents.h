// The minimap alerts (least form until the interface is built).
#pragma once
#include <cstdint>

class C_TheMapEvents {
 public:
  // Adds a minimap alert of that kind (0..6) at a point.
  void AddEvent(int32_t kind, int32_t x, int32_t y);
};

// Null outside a mission.
extern C_TheMapEvents* lpTheMapEvents;
