// The level's zone list as the wild groups and the grazing trips see it: every zone
// read from the surface's zone list at the time of the call, so the object can be
// installed before the level is loaded and stays valid after it closes.
#pragma once
#include <vector>

#include "world/GroupOfPets.h"
#include "world/WildZones.h"

class cZRListZones : public IWildZones, public IGrazingZones {
 public:
  int32_t GetNbZones() override;
  const S_WILD_ZONE* GetZone(int32_t index) override;
  int32_t GetNearestZone(float x, float y, int32_t typeMask) override;
  bool GetFirstItemOfZone(int32_t index, float* x, float* y, int32_t* item) override;

  int32_t FindExploitedFoodZone(int32_t camp) override;
  bool GetZoneRect(int32_t zone, float* x1, float* y1, float* x2, float* y2) override;
  bool GetFirstItem(int32_t zone, S_GRAZING_ITEM* item) override;
  // An item no zone holds any more takes nothing.
  bool ExtractPoint(void* node) override;

 private:
  // One view per slot of the list, so that views handed out stay valid while the
  // list keeps its size.
  std::vector<S_WILD_ZONE> Views;
};

// While a save runs, the item a group feeds on or works at records the group's world
// index, so the load can give it back to the group; an item no zone holds any more
// records nothing.
void MarkCarriedItem(void* node, int32_t group);
// The slot of the item a group feeds on in zone `zone` while the zone holds it, -1
// otherwise: several grazing groups may feed on one item, each keeps it by its slot.
int32_t CarriedItemSlot(void* node, int32_t zone);
void MarkZoneItem(int32_t zone, int32_t slot, int32_t group);
