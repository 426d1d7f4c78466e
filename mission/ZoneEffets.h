// The zone effects of the mission (least form until the missions are built).
#pragma once

class C_The_ZoneEffets {
 public:
  // The 50 ms step of every running zone effect.
  void Update(int ms);
};

extern C_The_ZoneEffets* lpZoneEffets;
