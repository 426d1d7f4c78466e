// The zone effects of the mission (least form until the missions are built).
#pragma once
#include <cstdint>

class C_The_ZoneEffets {
 public:
  C_The_ZoneEffets() = default;
  virtual ~C_The_ZoneEffets() = default;
  C_The_ZoneEffets(const C_The_ZoneEffets&) = delete;
  C_The_ZoneEffets& operator=(const C_The_ZoneEffets&) = delete;

  // The 50 ms step of every running zone effect.
  void Update(int ms);
  // Starts a zone effect of a type with its parameter at a point for a camp; the
  // source insect may be null. Every starter of the game comes here.
  virtual void CreateZoneEffect(int32_t type, float parameter, float x, float y, int32_t camp, class Insecte* source);
};

extern C_The_ZoneEffets* lpZoneEffets;
