// A surface of 8 x 8 cells at ground height 0 with its zone list and resource items,
// both made from catalogue records the test gives (no model), a calendar of
// 60-second seasons, the event bus and a fixed random table.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/IniVariables.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceBytes.h"

namespace resource_test {

class ResourceWorld : public testing::Test {
 protected:
  void SetUp() override {
    savedSide = iTailleNiveau;
    savedVariables = IniVariables;
    iTailleNiveau = 8;
    CreateRandomTableFromSeed(7);
    InitSender();
    lpSeasons = new cSeasons;
    lpSeasons->iSeasonDuration = 60000;
    lpSeasons->iYearTimeLeft = 180000;
    // Types: 0 lies (2 points), 12 drifts down, 34 drops straight, 48 and 70 grow,
    // 78 rots all year, 5 is worth 8 points in 3 extra stages.
    catalogue.assign(NB_RESOURCE_TYPES, Type(1));
    catalogue[0] = Type(2, 0, 1, 0, 0, 1000);
    catalogue[5] = Type(8, 3, 1, 0, 0, 1000);
    catalogue[48] = Type(1, 0, 1, 0, 100, 1000);
    catalogue[70] = Type(1, 0, 1, 0, 100, 1000);
    catalogue[78] = Type(3, 0, 2, 0, 0, 500);
    catalogue[20] = Type(1, 0, 0, 4, 0, 1000);
    Make();
  }

  void TearDown() override {
    ClosePackAllResources();
    ClosePackZRList();
    delete lpSeasons;
    lpSeasons = nullptr;
    CloseSender();
    FreeRandomTable();
    iTailleNiveau = savedSide;
    IniVariables = savedVariables;
  }

  // Remakes the list and the items from the catalogue.
  void Make() {
    ClosePackAllResources();
    ClosePackZRList();
    lpZRList = new cZRList(catalogue);
    lpAllResources = new cAllResources(catalogue);
  }

  cZRList& List() { return *lpZRList; }
  cAllResources& Items() { return *lpAllResources; }

  // Loads a zones file of these records; its answer.
  int32_t Load(const std::vector<S_ZONE_RECORD>& zones) { return List().LoadZonesBytes(ZonesFile(zones), "ZONES.FRS"); }
  cZRFoodMaterial* FoodZone(int32_t index) { return dynamic_cast<cZRFoodMaterial*>(List().GetZone(index)); }

  // An item of the type in a fresh empty food zone of slot 0 ([0, 100] square).
  cResourceInstance* LoneItem(int32_t type, int32_t points) {
    if (!List().GetZone(0)) {
      EXPECT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 0)}), 0);
    }
    cZRFoodMaterial* zone = FoodZone(0);
    cResourceInstance* item = zone->AddItem(10.0f, 20.0f, type, points, false, 0);
    zone->iPointsLeft += points;
    return item;
  }

  std::vector<cResourceInstance*> SectionItems(int32_t section) {
    std::vector<cResourceInstance*> out;
    for (cResourceInstance* i = Items().Section(section).lpHead; i; i = i->lpNext) out.push_back(i);
    return out;
  }

  std::vector<S_RESOURCE_RECORD> catalogue;
  int32_t savedSide = 0;
  cIniVariables savedVariables = IniVariables;
};

}  // namespace resource_test
