// The gathering job on a real zone list: a worker walks to an item of its zone, takes
// points from it up to what it collects at once, counts its camp present there and
// brings the harvest to a stock room; an item eaten up or a zone emptied meanwhile
// ends the harvest, and the zone services answer nothing for what is no harvest.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/Jobs.h"
#include "anthill/JobsCarry.h"
#include "surface/AllResources.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/anthill/BroodFixture.h"
#include "tests/anthill/WorkSound.h"
#include "tests/surface/ResourceBytes.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

using resource_test::Type;
using resource_test::Zone;
using resource_test::ZonesFile;

// A material worth 3 a point and a food worth 5 a point, both lying where they are
// put; a leaf that drifts down from the plants.
enum { TWIG = 3, BERRY = 31, LEAF = 20 };
// The zones' ids, which a gathering order names: not their slots in the zone list.
enum { FOOD_ZONE = 10, MATERIAL_ZONE = 11, PREY_ZONE = 12 };

class GatherJobTest : public BroodFixture {
 protected:
  void SetUp() override {
    BroodFixture::SetUp();
    stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_ROOM, ENT1));
    ASSERT_NE(stock, nullptr);
    savedSide = iTailleNiveau;
    iTailleNiveau = 16;
    lpSeasons = new cSeasons;
    lpSeasons->iSeasonDuration = 60000;
    std::vector<S_RESOURCE_RECORD> catalogue(NB_RESOURCE_TYPES, Type(1));
    catalogue[TWIG] = Type(4, 0, 0, 3);
    catalogue[BERRY] = Type(4, 0, 5, 0);
    catalogue[LEAF] = Type(4, 0, 2, 0);
    lpZRList = new cZRList(catalogue);
    lpAllResources = new cAllResources(catalogue);
    // Zones without points of their own: each test puts its items.
    ASSERT_EQ(lpZRList->LoadZonesBytes(
                  ZonesFile({Zone(ZONE_FOOD, 10, 0, 0, 300, 300, 0), Zone(ZONE_MATERIAL, 11, 400, 0, 700, 300, 0),
                             Zone(ZONE_PREY, 12, 0, 400, 300, 700, 1)}),
                  "ZONES.FRS"),
              0);

    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = std::make_unique<GroupOfWorkers>(&record);
    group->iClassIndex = C_THE_INSECT_TYPES::GetWorkerType(5);
    group->iWorkerSlot = 5;
    features = lpInsecteTypes->GetWorkerFeatures(5);
    features->TimeToExtractRessource = 0;
    features->MaxNbFoodSamplesCollectOnce = 3;
    features->MaxNbMaterialSamplesCollectOnce = 2;
  }
  void TearDown() override {
    group.reset();
    ClosePackAllResources();
    ClosePackZRList();
    delete lpSeasons;
    lpSeasons = nullptr;
    iTailleNiveau = savedSide;
    BroodFixture::TearDown();
  }

  cZRFoodMaterial* HarvestZone(int32_t id) {
    return dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(lpZRList->GetIndexFromId(id)));
  }
  // An item of `points` points at (x, y) in the zone; the zone counts its points.
  cResourceInstance* Put(int32_t zone, int32_t type, int32_t points, float x, float y) {
    cZRFoodMaterial* z = HarvestZone(zone);
    cResourceInstance* item = z->AddItem(x, y, type, points, false, lpZRList->GetIndexFromId(zone));
    z->iPointsLeft += points;
    return item;
  }

  void Gather(int32_t zone, bool food) {
    group->ClearAllCodedActions();
    group->Job.Clear();
    group->GiveOrder(13, LEVEL_COLONY, static_cast<float>(zone), -1.0f, food ? 0 : 1);
  }
  bool Step() { return RunWorkerJob(group.get(), &group->Actions[LEVEL_COLONY]); }
  const cCodedAction& Travel() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  // Steps until a travel order is given, which the group then completes: its code and
  // target; code -1 when the job ended first.
  struct S_TRAVEL {
    int32_t code = -1;
    float a = 0.0f, b = 0.0f;
  };
  S_TRAVEL Walk() {
    for (int i = 0; i < 10 && Travel().IsEmpty(); ++i)
      if (Step()) return {};
    const S_TRAVEL travel{Travel().code, Travel().a, Travel().b};
    group->ClearLevel(LEVEL_WORKER_ROOM);
    return travel;
  }

  C_AH_ROOM_OF_STOCK* stock = nullptr;
  std::unique_ptr<GroupOfWorkers> group;
  C_WORKER_FEATURES* features = nullptr;
  int32_t savedSide = 0;
};

TEST_F(GatherJobTest, AGathererTakesWhatItCollectsAtOnceAndBringsItToTheStockRoom) {
  struct Case {
    const char* name;
    int32_t zone, type;
    bool food;
    int32_t once;  // what the worker collects at once
  } cases[] = {{"food", FOOD_ZONE, BERRY, true, 3}, {"material", MATERIAL_ZONE, TWIG, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float x = c.zone == FOOD_ZONE ? 120.0f : 520.0f;
    cResourceInstance* item = Put(c.zone, c.type, 4, x, 80.0f);
    cZRFoodMaterial* zone = HarvestZone(c.zone);
    const int32_t presence = zone->Presence[CAMP];
    Gather(c.zone, c.food);
    for (int32_t taken = 1; taken <= c.once; ++taken) {
      const S_TRAVEL toItem = Walk();
      EXPECT_EQ(toItem.code, ORDER_MOVE);
      EXPECT_EQ(toItem.a, x);
      EXPECT_EQ(toItem.b, 80.0f);
      EXPECT_FALSE(Step());  // at the item: the work starts
      EXPECT_FALSE(Step());  // the work is done: a point taken
      EXPECT_EQ(group->Job.iNbLoad, taken);
      EXPECT_EQ(item->iPoints, 4 - taken);
    }
    EXPECT_EQ(zone->iPointsLeft, 4 - c.once);
    EXPECT_EQ(zone->Presence[CAMP], presence + c.once);
    // Full-handed with points left in the zone: to the stock room.
    const S_TRAVEL toStock = Walk();
    EXPECT_EQ(toStock.code, ORDER_GO_TO_PLACE);
    EXPECT_EQ(toStock.a, static_cast<float>(STOCK_ROOM));
    EXPECT_EQ(Walk().code, ORDER_MOVE);  // into the room
    bool ended = false;
    for (int i = 0; i < 3 && !ended; ++i) ended = Step();
    EXPECT_TRUE(ended);
    EXPECT_EQ(stock->NbSamples[c.type], c.once);
    EXPECT_EQ(group->Job.iNbLoad, 0);
  }
}

// The work at an item starts with one of the two sounds of work, and only then.
TEST_F(GatherJobTest, AGathererStartingToWorkAnItemMakesOneSoundOfWork) {
  WorkSoundKernel sounds(folder);
  features->TimeToExtractRessource = 100;
  Put(FOOD_ZONE, BERRY, 4, 120.0f, 80.0f);
  Gather(FOOD_ZONE, true);
  EXPECT_EQ(Walk().code, ORDER_MOVE);
  sounds.Settle();
  EXPECT_FALSE(Step());  // at the item: the work starts
  EXPECT_TRUE(sounds.OneWorkSound());
  sounds.Settle();
  EXPECT_FALSE(Step());  // still at work
  EXPECT_EQ(group->Job.iNbLoad, 0);
  EXPECT_TRUE(sounds.Asked().empty());
}

TEST_F(GatherJobTest, AnItemGoneOrAZoneEmptiedEndsTheHarvestOrSendsTheLoadHome) {
  // Another worker eats the item up while this one walks to it.
  cResourceInstance* item = Put(FOOD_ZONE, BERRY, 1, 50.0f, 60.0f);
  Gather(FOOD_ZONE, true);
  EXPECT_EQ(Walk().code, ORDER_MOVE);
  EXPECT_EQ(lpAllResources->ExtractPoint(item), 0);
  EXPECT_FALSE(Step());  // nothing carried: the end
  EXPECT_TRUE(Step());
  EXPECT_EQ(group->Job.iNbLoad, 0);

  // Carrying already, the worker looks for another item; the zone has none left.
  cResourceInstance* second = Put(FOOD_ZONE, BERRY, 2, 70.0f, 60.0f);
  Gather(FOOD_ZONE, true);
  EXPECT_EQ(Walk().a, 70.0f);
  EXPECT_FALSE(Step());
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iNbLoad, 1);
  EXPECT_EQ(lpAllResources->ExtractPoint(second), 0);
  EXPECT_TRUE(HarvestZone(FOOD_ZONE)->IsEmpty());
  const S_TRAVEL home = Walk();
  EXPECT_EQ(home.code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(home.a, static_cast<float>(STOCK_ROOM));
}

TEST_F(GatherJobTest, TheZoneServicesOfferNothingThatIsNoHarvest) {
  // A leaf still falling cannot be taken yet.
  Put(FOOD_ZONE, LEAF, 2, 40.0f, 40.0f);
  int32_t slot = 99;
  V3E_VECTOR point{};
  EXPECT_FALSE(ZoneFirstItem(FOOD_ZONE, &slot, &point));
  EXPECT_EQ(slot, -1);

  cResourceInstance* twig = Put(MATERIAL_ZONE, TWIG, 2, 450.0f, 50.0f);
  struct Case {
    const char* name;
    int32_t zone, slot;
  } cases[] = {
      {"a prey zone", PREY_ZONE, 0},
      {"an id no zone has", 5, 0},
      {"no zone", -1, 0},
      {"past the list", 100000, 0},
      {"a slot without item", MATERIAL_ZONE, 7},
      {"a slot off the list", MATERIAL_ZONE, -1},
      {"a slot past the list", MATERIAL_ZONE, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.zone != MATERIAL_ZONE) {
      EXPECT_FALSE(ZoneFirstItem(c.zone, &slot, &point));
    }
    EXPECT_FALSE(ZoneHasItem(c.zone, c.slot));
    EXPECT_EQ(ExtractResourcePoint(c.zone, c.slot), -1);
    if (c.zone != MATERIAL_ZONE) MarkCampAtZone(c.zone, CAMP);
  }
  EXPECT_EQ(twig->iPoints, 2);
  EXPECT_EQ(HarvestZone(FOOD_ZONE)->Presence[CAMP], 0);
  EXPECT_EQ(HarvestZone(MATERIAL_ZONE)->Presence[CAMP], 0);
  MarkCampAtZone(MATERIAL_ZONE, CAMP);
  EXPECT_EQ(HarvestZone(MATERIAL_ZONE)->Presence[CAMP], 1);

  // The twig, taken to its last point; then it is no harvest either.
  ASSERT_TRUE(ZoneFirstItem(MATERIAL_ZONE, &slot, &point));
  EXPECT_EQ(point.x, 450.0f);
  EXPECT_EQ(point.y, 50.0f);
  for (int32_t left : {1, 0}) {
    EXPECT_TRUE(ZoneHasItem(MATERIAL_ZONE, slot));
    EXPECT_EQ(ExtractResourcePoint(MATERIAL_ZONE, slot), TWIG);
    EXPECT_EQ(twig->iPoints, left);
  }
  EXPECT_FALSE(ZoneHasItem(MATERIAL_ZONE, slot));
  EXPECT_EQ(ExtractResourcePoint(MATERIAL_ZONE, slot), -1);
  EXPECT_FALSE(ZoneFirstItem(MATERIAL_ZONE, &slot, &point));

  // Without a zone list nothing is offered.
  ClosePackZRList();
  EXPECT_FALSE(ZoneFirstItem(FOOD_ZONE, &slot, &point));
  EXPECT_FALSE(ZoneHasItem(FOOD_ZONE, 0));
  EXPECT_EQ(ExtractResourcePoint(FOOD_ZONE, 0), -1);
  MarkCampAtZone(FOOD_ZONE, CAMP);
}

}  // namespace
