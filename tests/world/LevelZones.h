// A level's zone list and its resource items, made from zone records the test gives
// over a catalogue of types without models (type 0 worth the points it is given),
// standing while the object lives: the world's code reads it as it reads a level's. A
// level of no size yet is given 16 x 16 cells meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"

class cLevelZones {
 public:
  cLevelZones() {
    if (iTailleNiveau <= 0) iTailleNiveau = 16;
    lpZRList = new cZRList(catalogue);
    lpAllResources = new cAllResources(catalogue);
  }
  ~cLevelZones() {
    ClosePackAllResources();
    ClosePackZRList();
    iTailleNiveau = savedSide;
  }
  cLevelZones(const cLevelZones&) = delete;
  cLevelZones& operator=(const cLevelZones&) = delete;

  // Loads these zones into the list's slots in their order, free slots after them; the
  // list's answer (0 when taken). The items of the zones loaded before go with them.
  int32_t Load(const std::vector<S_ZONE_RECORD>& zones) {
    return lpZRList->LoadZonesBytes(resource_test::ZonesFile(zones), "ZONES.FRS");
  }
  cZoneRessource* Zone(int32_t index) const { return lpZRList->GetZone(index); }
  cZRFoodMaterial* FoodOrMaterial(int32_t index) const { return dynamic_cast<cZRFoodMaterial*>(Zone(index)); }

  // An item of `points` points at x, y in a food or material zone, which holds it
  // among its points left.
  cResourceInstance* AddItem(int32_t zone, float x, float y, int32_t points) {
    cZRFoodMaterial* z = FoodOrMaterial(zone);
    EXPECT_NE(z, nullptr) << zone;
    if (!z) return nullptr;
    cResourceInstance* item = z->AddItem(x, y, 0, points, false, zone);
    z->iPointsLeft += points;
    return item;
  }

 private:
  int32_t savedSide = iTailleNiveau;
  std::vector<S_RESOURCE_RECORD> catalogue = std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, resource_test::Type(1));
};
