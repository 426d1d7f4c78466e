// The anthills of all camps (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_ANTHILL;
class C_AH_ROOM_TYPES;

class C_AH_THE_ANTHILLS {
 public:
  enum { NB_CAMPS = 16, GRID = 256 };
  C_AH_THE_ANTHILLS();
  ~C_AH_THE_ANTHILLS();

  // Creates the camp's anthill around that origin (world units) and files it under
  // the camp; returns the camp, or -1 for a camp outside 0..15 or one that has an
  // anthill already.
  int32_t CreateAnthill(int32_t mapX, int32_t mapY, float originX, float originY, int32_t camp);
  // The room-type table of a race, null until loaded or for a value that is no race.
  C_AH_ROOM_TYPES* GetRoomTypes(int32_t race) const;

  // The camp of the first anthill, in camp order, whose origin lies less than 2700
  // units from the point; -1 when none.
  int32_t FindAnthillNear(float x, float y) const;
  // The camp's anthill, null when it has none.
  C_AH_ANTHILL* GetAnthill(int32_t camp) const;
  // The lattice place at an anthill-local point, -1 outside the lattice or on an
  // empty cell.
  int32_t GetPlaceIndexFromPos(float x, float y) const;

  C_AH_ANTHILL* Anthills[NB_CAMPS] = {};  // owned
  int32_t NbAnthills = 0;
  // The room-type table of each race, owned, shared by the camps of that race.
  C_AH_ROOM_TYPES* RoomTypesOfRace[8] = {};
  int32_t TminAH = 0;
  int32_t TmaxAH = 0;
  float CoefMycDegAH = 0.0f;
  int16_t PositionGrid[GRID][GRID];       // [row][column]
};

extern C_AH_THE_ANTHILLS* lpTheAnthills;
