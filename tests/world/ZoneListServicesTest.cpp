// The level's zone list as the wild groups and the grazing trips see it: each zone's
// rectangle, type, id, centre and linked zones, the nearest zone of some types, the
// first item of a zone and a point taken from an item that may be gone by then.
#include <gtest/gtest.h>

#include <algorithm>

#include "surface/AllResources.h"
#include "surface/ZoneRessource.h"
#include "tests/surface/ResourceWorld.h"
#include "world/GroupZoneServices.h"

using namespace resource_test;

namespace {

using ZoneListServicesTest = ResourceWorld;

TEST_F(ZoneListServicesTest, EachZoneShowsItsRectangleTypeIdCentreAndLinks) {
  S_ZONE_RECORD prey = Zone(ZONE_PREY, 13, 700, 700, 600, 650, 4);
  std::fill(std::begin(prey.ResourceZones), std::end(prey.ResourceZones), -1);
  prey.ResourceZones[0] = 11;
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 11, 240, 160, 40, 60, 4), Zone(ZONE_PREDATOR, 12, 0, 0, 10, 10, 7), prey}), 0);
  ASSERT_EQ(GetNbWildZones(), 3 + 64);

  const S_WILD_ZONE* food = GetWildZone(0);
  const S_WILD_ZONE* wild = GetWildZone(2);
  ASSERT_NE(food, nullptr);
  ASSERT_NE(wild, nullptr);
  // Views handed out earlier stay what they were.
  EXPECT_EQ(food->iId, 11);
  EXPECT_EQ(food->iType, ZONE_FOOD);
  EXPECT_EQ(food->fXMin, 40.0f);
  EXPECT_EQ(food->fYMax, 160.0f);
  EXPECT_EQ(food->LinkedZones[0], -1);
  EXPECT_EQ(wild->iType, ZONE_PREY);
  EXPECT_EQ(wild->RefPoint[0], 650.0f);
  EXPECT_EQ(wild->RefPoint[1], 675.0f);
  EXPECT_EQ(wild->LinkedZones[0], 11);
  EXPECT_EQ(wild->LinkedZones[1], -1);
  // Free slots and indices off the list are no zone.
  for (int32_t index : {5, -1, 3 + 64, 100000}) EXPECT_EQ(GetWildZone(index), nullptr) << index;

  EXPECT_EQ(FindWildZoneById(13), 2);
  EXPECT_EQ(FindWildZoneById(99), -1);
  EXPECT_EQ(GetNearestWildZone(650.0f, 650.0f, ZONE_FOOD), 0);
  EXPECT_EQ(GetNearestWildZone(5.0f, 5.0f, ZONE_PREDATOR | ZONE_PREY), 1);
}

TEST_F(ZoneListServicesTest, AGrazerFindsTheFirstItemAndTakesPointsOnlyFromAnItemStillInAZone) {
  cResourceInstance* item = LoneItem(0, 3);
  float x = 0.0f, y = 0.0f;
  int32_t id = -5;
  ASSERT_TRUE(GetFirstItemOfWildZone(0, &x, &y, &id));
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 20.0f);
  EXPECT_GE(id, 0);
  S_GRAZING_ITEM seen;
  ASSERT_TRUE(GetFirstGrazingItem(0, &seen));
  EXPECT_EQ(seen.node, item);
  EXPECT_EQ(seen.id, id);
  EXPECT_EQ(seen.value, 3.0f);

  EXPECT_TRUE(ExtractGrazingPoint(seen.node));
  EXPECT_EQ(item->iPoints, 2);
  // An item that no zone holds (eaten up and deleted meanwhile) gives nothing.
  cResourceInstance stray;
  stray.iPoints = 5;
  EXPECT_FALSE(ExtractGrazingPoint(&stray));
  EXPECT_EQ(stray.iPoints, 5);
  EXPECT_FALSE(ExtractGrazingPoint(nullptr));

  // A slot without a zone has no item.
  EXPECT_FALSE(GetFirstItemOfWildZone(7, &x, &y, &id));
  EXPECT_EQ(id, -1);
  float x1, y1, x2, y2;
  EXPECT_FALSE(GetGrazingZoneRect(7, &x1, &y1, &x2, &y2));
  ASSERT_TRUE(GetGrazingZoneRect(0, &x1, &y1, &x2, &y2));
  EXPECT_EQ(x2, 100.0f);
}

}  // namespace
