// What the wild groups read of the level's resource zones: each zone's rectangle,
// type, id, reference point and linked zones, the nearest zone of some types and the
// first item of a zone. The surface's zone list answers.
#pragma once
#include <cstdint>

#include "core/Service.h"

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

class IWildZones {
 public:
  virtual ~IWildZones() = default;
  virtual int32_t GetNbZones() = 0;
  // Null outside 0 .. count - 1.
  virtual const S_WILD_ZONE* GetZone(int32_t index) = 0;
  // The index of the nearest zone whose type lies in the mask, -1 when none.
  virtual int32_t GetNearestZone(float x, float y, int32_t typeMask) = 0;
  // The first item of a zone (its position and id); false when the zone has none.
  virtual bool GetFirstItemOfZone(int32_t index, float* x, float* y, int32_t* item) = 0;
};

// The level's zone list, installed by the program.
extern cServiceSlot<IWildZones> WildZones;

// The index of the zone with that id, -1 when none.
int32_t FindWildZoneById(int32_t id);
