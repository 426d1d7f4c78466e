// The level's zone list as the wild groups and the grazing trips see it (world/WildZones.h,
// world/GroupOfPets.h): every zone read from the surface's zone list at the time of the
// call, so nothing is kept from one level to the next. And the marks a save leaves on
// the items groups feed on.
#pragma once
#include <cstdint>

#include "world/GroupOfPets.h"
#include "world/WildZones.h"

// While a save runs, the item a group feeds on or works at records the group's world
// index, so the load can give it back to the group; an item no zone holds any more
// records nothing.
void MarkCarriedItem(void* node, int32_t group);
// The slot of the item a group feeds on in zone `zone` while the zone holds it, -1
// otherwise: several grazing groups may feed on one item, each keeps it by its slot.
int32_t CarriedItemSlot(void* node, int32_t zone);
void MarkZoneItem(int32_t zone, int32_t slot, int32_t group);
