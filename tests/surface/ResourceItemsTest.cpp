/*
 * Follows resource items from creation to their end in the ResourceWorld fixture, with time passed
 * in by hand as milliseconds. An item's type picks its section: falling, growing or static.
 * Falling items start hidden and become extractable when they land, growing ones move to the
 * static section when growth ends, and autumn sends both there. Extraction takes a point from the
 * item and from its zone together, while rot lowers the item's points with time. An item left
 * without points is hidden.
 */
#include <gtest/gtest.h>

#include "tests/surface/ResourceWorld.h"

using namespace resource_test;

using ResourceItems = ResourceWorld;

// The types are the edges of each range: 0 to 9 static, 10 to 30 falling, 31 to 33 static, 34 to
// 47 falling, 48 to 77 growing, 78 to 87 static. A falling item starts hidden and closed to
// extraction, and a growing one drops the delay it was given.
TEST_F(ResourceItems, ItemsAreFiledByTheirTypesRange) {
  const struct {
    int32_t type;
    int32_t section;
    bool extractable;
  } cases[] = {
      {0, cAllResources::STATIC, true},    {9, cAllResources::STATIC, true},    {10, cAllResources::FALLING, false},
      {22, cAllResources::FALLING, false}, {30, cAllResources::FALLING, false}, {31, cAllResources::STATIC, true},
      {33, cAllResources::STATIC, true},   {34, cAllResources::FALLING, false}, {47, cAllResources::FALLING, false},
      {48, cAllResources::GROWING, true},  {77, cAllResources::GROWING, true},  {78, cAllResources::STATIC, true},
      {87, cAllResources::STATIC, true},
  };
  for (const auto& c : cases) {
    cResourceInstance* item = Items().CreateItem(nullptr, 3, c.type, 250);
    EXPECT_EQ(item->iSection, c.section) << "type " << c.type;
    EXPECT_EQ(Items().Section(c.section).lpHead, item) << "a new item enters at the front of its section";
    EXPECT_EQ(item->bOK2Extract != 0, c.extractable) << "type " << c.type;
    EXPECT_EQ(item->bResourceHide != 0, !c.extractable) << "type " << c.type;
    EXPECT_EQ(item->lTimeBeforeUnhide, c.section == cAllResources::GROWING ? 0 : 250) << "type " << c.type;
    EXPECT_EQ(item->dwResourceZoneListID, 3);
  }
  EXPECT_EQ(Items().dwMaxInGameObjectsList, 13);
  EXPECT_EQ(Items().First(), Items().Section(cAllResources::FALLING).lpHead) << "falling items lead the chain";
  Items().ClearAllItems();
  EXPECT_EQ(Items().First(), nullptr);
  EXPECT_EQ(Items().dwMaxInGameObjectsList, 0);
}

TEST_F(ResourceItems, ExtractionWithoutStageModelsKeepsStageZeroAndRestartsTheRotTimer) {
  cResourceInstance* item = LoneItem(5, 8);
  cZRFoodMaterial* zone = FoodZone(0);
  const int32_t left = zone->iPointsLeft;
  for (int32_t expected = 7; expected >= 1; --expected) {
    // A leftover value far from 1000, set anew each round, so the check below can only pass if
    // this extraction restarted the timer.
    item->lTimeBeforeUnhide = 3;
    EXPECT_EQ(Items().ExtractPoint(item), expected);
    EXPECT_EQ(item->dwCurrentMesh, 0) << "no stage model: the item stays as it is";
    EXPECT_EQ(item->bStartDeterioration, 1);
    EXPECT_EQ(item->lTimeBeforeUnhide, 1000) << "the rot period starts again";
  }
  EXPECT_EQ(zone->iPointsLeft, left - 7) << "each point is taken from the zone";
  // The eighth point is the last: the call returns 0, hides the item and closes it. From then on
  // the answer is -1, and the zone is not charged again.
  EXPECT_EQ(Items().ExtractPoint(item), 0);
  EXPECT_EQ(item->bResourceHide, 1);
  EXPECT_EQ(item->bOK2Extract, 0);
  EXPECT_EQ(Items().ExtractPoint(item), -1) << "nothing left";
  EXPECT_EQ(zone->iPointsLeft, left - 8);
}

TEST_F(ResourceItems, ExtractionFromAnEmptiedZoneIsRefused) {
  cResourceInstance* item = LoneItem(0, 2);
  // The item still has two points, but the zone has none to give, so the call returns the same -1
  // as for a spent item.
  FoodZone(0)->iPointsLeft = 0;
  EXPECT_EQ(Items().ExtractPoint(item), -1);
  EXPECT_EQ(item->iPoints, 2) << "nothing changes";
}

TEST_F(ResourceItems, AFallingItemWhoseZoneIsNotShownLandsAtOnce) {
  cResourceInstance* item = LoneItem(12, 1);
  EXPECT_EQ(item->iSection, cAllResources::FALLING);
  EXPECT_EQ(item->bOK2Extract, 0);
  // 40 ms is less than the 128 ms the fall clock counts in, so the landing does not wait for a
  // full step.
  Items().UpdateFalling(40, false);
  EXPECT_EQ(item->bOK2Extract, 1);
  EXPECT_EQ(item->bObjectOnGround, 1);
  EXPECT_EQ(item->bResourceHide, 0);
  EXPECT_EQ(item->lTimeBeforeUnhide, cAllResources::NO_DELAY);
  EXPECT_FLOAT_EQ(item->vSavedVector[2], 1.0f) << "ground 0, plus 0.5 twice";
  EXPECT_EQ(item->iSection, cAllResources::FALLING) << "it stays in the falling section";
  Items().UpdateFalling(40, false);
  EXPECT_EQ(item->iSection, cAllResources::FALLING) << "landed without model, it is skipped";
}

// The clock uses up time in steps of 128 ms and carries the rest to the next call. 127 and 1 make
// one step and leave 0; 300 then makes two steps, 256, and leaves 44.
TEST_F(ResourceItems, TheFallClockKeepsItsRemainder) {
  const struct {
    int32_t dt[3];
    int32_t remainder;
  } cases[] = {{{100, 0, 0}, 100}, {{100, 28, 0}, 0}, {{127, 1, 300}, 44}, {{0, 0, 0}, 0}};
  for (const auto& c : cases) {
    // The cases share one set of items, so the clock is put back to zero before each.
    Items().lResourceFallingTimeSynchro = 0;
    for (int32_t dt : c.dt) Items().UpdateFalling(dt, false);
    EXPECT_EQ(Items().lResourceFallingTimeSynchro, c.remainder);
  }
}

TEST_F(ResourceItems, GrowingItemsGrowToTheirLimitThenLie) {
  cResourceInstance* small = LoneItem(48, 1);
  cResourceInstance* big = LoneItem(70, 1);
  Items().fGrowthThreshold = 0.01f;
  Items().fGrowthStepTimePerFrame = 0.001f;
  // 50 ms make one step; the growth period is 100 ms.
  Items().UpdateGrowth(50);
  EXPECT_FLOAT_EQ(small->fCurrentScale, 0.002f) << "below the growth period";
  Items().UpdateGrowth(50);
  EXPECT_FLOAT_EQ(small->fCurrentScale, 0.004f);
  // Type 70 grows faster once the growth period is reached: 0.002 from the first step and 0.010,
  // ten times the step, from the second. Type 48 adds 0.002 both times.
  EXPECT_FLOAT_EQ(big->fCurrentScale, 0.012f);
  // More than enough to reach both limits: at those rates type 48 has 8 steps left and type 70 has
  // 9.
  for (int i = 0; i < 40; ++i) Items().UpdateGrowth(100);
  EXPECT_FLOAT_EQ(small->fCurrentScale, 0.02f) << "2 x the threshold";
  EXPECT_FLOAT_EQ(big->fCurrentScale, 0.1f) << "10 x the threshold";
  EXPECT_EQ(small->bStopGrowth, 1);
  EXPECT_EQ(small->iSection, cAllResources::STATIC);
  EXPECT_EQ(big->iSection, cAllResources::STATIC);

  // A harvested item stops growing.
  cResourceInstance* picked = LoneItem(48, 1);
  // A stage above 0 marks the item as harvested. It keeps the 0.002 of a single step through both
  // updates and goes to the static section.
  picked->dwCurrentMesh = 1;
  Items().UpdateGrowth(100);
  Items().UpdateGrowth(100);
  EXPECT_EQ(picked->iSection, cAllResources::STATIC);
  EXPECT_FLOAT_EQ(picked->fCurrentScale, 0.002f);
}

TEST_F(ResourceItems, AutumnStopsFallsAndGrowthAndEverythingRots) {
  // The delay of 100000 ms is far beyond the time this test runs before autumn, so only the season
  // can take the item out of the falling section.
  cResourceInstance* falling = Items().CreateItem(nullptr, 0, 34, 100000);
  cResourceInstance* growing = LoneItem(48, 4);
  cResourceInstance* lying = LoneItem(0, 2);
  cResourceInstance* meat = LoneItem(78, 3);

  // Outside autumn only type 78 rots: the first call starts its clock.
  lpSeasons->iSeason = cSeasons::SUMMER;
  UpdateAllResources(10, false);
  EXPECT_EQ(meat->bStartDeterioration, 1);
  EXPECT_EQ(lying->bStartDeterioration, 0);
  UpdateAllResources(500, false);
  EXPECT_EQ(meat->iPoints, 2) << "one point per rot period";

  lpSeasons->iSeason = cSeasons::AUTUMN;
  // The first autumn call only starts the rot clock of the lying item. Its two points then go one
  // per 1000 ms, and the item is hidden with the last.
  UpdateAllResources(10, false);
  EXPECT_EQ(falling->iSection, cAllResources::STATIC);
  EXPECT_EQ(growing->iSection, cAllResources::STATIC);
  EXPECT_EQ(lying->bStartDeterioration, 1);
  UpdateAllResources(1000, false);
  EXPECT_EQ(lying->iPoints, 1);
  UpdateAllResources(1000, false);
  EXPECT_EQ(lying->iPoints, 0);
  EXPECT_EQ(lying->bResourceHide, 1);
  UpdateAllResources(1000, false);
  EXPECT_EQ(lying->iPoints, 0) << "a hidden item rots no further";
}

TEST_F(ResourceItems, GroundHeightsClampToTheMap) {
  // Without terrain the height is 0: the clamps must not leave the map either way.
  for (float v : {-1000.0f, -50.0f, 0.0f, 749.9f, 750.0f, 1e9f})
    EXPECT_FLOAT_EQ(cAllResources::GetGroundHeight(v, v), 0.5f) << v;
}
