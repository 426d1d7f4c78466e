// The anthills of all camps (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_ANTHILL;

class C_AH_THE_ANTHILLS {
 public:
  enum { NB_CAMPS = 16, GRID = 256 };
  C_AH_THE_ANTHILLS();
  ~C_AH_THE_ANTHILLS();

  // The camp of the first anthill, in camp order, whose origin lies less than 2700
  // units from the point; -1 when none.
  int32_t FindAnthillNear(float x, float y) const;
  // The camp's anthill, null when it has none.
  C_AH_ANTHILL* GetAnthill(int32_t camp) const;
  // The lattice place at an anthill-local point, -1 outside the lattice or on an
  // empty cell.
  int32_t GetPlaceIndexFromPos(float x, float y) const;

  C_AH_ANTHILL* Anthills[NB_CAMPS] = {};  // owned
  int16_t PositionGrid[GRID][GRID];       // [row][column]
};

extern C_AH_THE_ANTHILLS* lpTheAnthills;
