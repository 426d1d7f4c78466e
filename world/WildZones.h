// What the wild groups read of the level's resource zones: each zone's rectangle,
// type, id, reference point and linked zones, the nearest zone of some types and the
// first item of a zone, read from the surface's zone list at the time of the call (none
// while no list stands).
#pragma once
#include <cstdint>

// The zone type bits ZONE_MATERIAL, ZONE_FOOD, ZONE_PREDATOR and ZONE_PREY.
#include "surface/ResourceFiles.h"

struct S_WILD_ZONE {
  enum { NB_LINKS = 16 };
  float fXMin = 0.0f, fXMax = 0.0f, fYMin = 0.0f, fYMax = 0.0f;
  int32_t iType = 0;
  int32_t iId = -1;
  float RefPoint[2] = {0.0f, 0.0f};
  // The zones where a prey of this zone eats, ended by -1.
  int32_t LinkedZones[NB_LINKS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The slots of the zone list, free ones included.
int32_t GetNbWildZones();
// A view of the zone in that slot; null for a free slot and outside 0 .. count - 1. A
// view stays valid while the list keeps its size.
const S_WILD_ZONE* GetWildZone(int32_t index);
// The index of the nearest zone whose type lies in the mask, -1 when none.
int32_t GetNearestWildZone(float x, float y, int32_t typeMask);
// The first item of a zone (its position and id); false when the zone has none.
bool GetFirstItemOfWildZone(int32_t index, float* x, float* y, int32_t* item);

// The index of the zone with that id, -1 when none.
int32_t FindWildZoneById(int32_t id);
