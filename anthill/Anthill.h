// The anthill of a camp (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_PLACE;

class C_AH_ANTHILL {
 public:
  enum { NB_PLACES = 319 };
  ~C_AH_ANTHILL();

  // The built place at that index, else the one under construction, else null.
  C_AH_PLACE* GetPlace(int32_t index) const;
  // Floor height of a place at a world point; -99.98 where it has no floor.
  float GetGroundHeight(int32_t place, float x, float y) const;
  // The same, also giving the point in the place's local coordinates.
  float GetGroundHeightAndLocal(int32_t place, float x, float y, float* lx, float* ly) const;

  // Origin in world coordinates (x, y, z and a fourth value).
  float Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t iCamp = 0;
  // The places, owned, by lattice index.
  C_AH_PLACE* Places[NB_PLACES] = {};
};
