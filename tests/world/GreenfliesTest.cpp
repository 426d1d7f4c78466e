// Greenfly groups on their grazing trip over a small zone list: the trip waits
// for a food zone, walks into it, eats an item when the way took more than 10 s and
// comes home; and a pet group sent away by its room vanishes where its move ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/Observator.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/GroundInsects.h"
#include "net/Reseau.h"
#include "render/S3DEngine.h"
#include "tests/anthill/RoomsFixture.h"
#include "tests/world/LevelZones.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPets.h"

namespace {

// ROOM is the place whose room is built in SetUp and stored as the group's iRoomPlace. FOOD is an
// index into Records(), so it has to stay the position of the last record there.
enum { STOCK_CODE = 6, ROOM = 3, FOOD = 5 };

// Nobody walks in these tests: Step() runs one step of the grazing order, Walk() shows the move it
// asked for, and Arrive() wipes that move as if it were finished. A trip is therefore a chain of
// Step and Arrive calls, with the clock moved by hand.
class GreenfliesTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    CreateRandomTableFromSeed(7);
    ASSERT_NE(BuiltRoom(ROOM, STOCK_CODE), nullptr);
    MakeZones();
    S_GROUP_CREATION record;
    record.camp = CAMP;
    record.count = 3;
    group = std::make_unique<GroupOfGreenflies>(&record);
    group->CreateMembers(&record);
    group->iRoomPlace = ROOM;
    group->bInTheRoom = 0;
    // The grazing order sits at LEVEL_COLONY, where Step() picks it up; the walks it gives go to
    // LEVEL_WORKER_ROOM, so clearing a walk leaves the trip's own order in place.
    group->GiveOrder(ORDER_SPECIFIC, LEVEL_COLONY, 0.0f, 0.0f, 0);
    Time.dwCurrent = 1000;
  }
  void TearDown() override {
    // The group goes before the base fixture takes down the world it was made in; left to the
    // member's destructor, it would outlive that world.
    group.reset();
    FreeRandomTable();
    Time.dwCurrent = 0;
    RoomsFixture::TearDown();
  }
  // Six zones: the camp's observer ranks first a material zone, then a food zone the
  // camp does not exploit, then the food zone FOOD it exploits ([300, 340] x [300,
  // 360]), which holds one item of `points` points at 320, 330.
  void MakeZones(int32_t points = 10) {
    // Loading replaces the whole list, so a test may call this again to get a fresh zone and item.
    // The exploited mark and the item have to be set after it.
    ASSERT_EQ(zones.Load(Records()), 0);
    Food()->Exploited[CAMP] = 1;
    item = zones.AddItem(FOOD, 320.0f, 330.0f, points);
    ASSERT_NE(item, nullptr);
    const std::vector<int32_t> slots = Food()->ItemSlots();
    ASSERT_EQ(slots.size(), 1u);
    itemSlot = slots[0];
    C_AH_IA_OBSERVATOR* observer = lpTheCamps->GetCivilizedCamp(CAMP)->IA_Observator;
    ASSERT_NE(observer, nullptr);
    observer->iNbRankedZones = 3;
    observer->RankedZones[0].zone = 0;
    observer->RankedZones[1].zone = 1;
    // Zones 0 and 1 come first but each fails one condition, the kind or the exploitation, so a
    // trip that reaches FOOD has passed over both.
    observer->RankedZones[2].zone = FOOD;
  }
  static std::vector<S_ZONE_RECORD> Records() {
    using resource_test::Zone;
    return {Zone(ZONE_MATERIAL, 10, 0, 0, 100, 100, 0),     Zone(ZONE_FOOD, 11, 100, 0, 200, 100, 0),
            Zone(ZONE_MATERIAL, 12, 0, 100, 100, 200, 0),   Zone(ZONE_MATERIAL, 13, 100, 100, 200, 200, 0),
            Zone(ZONE_MATERIAL, 14, 200, 100, 300, 200, 0), Zone(ZONE_FOOD, 15, 300, 300, 340, 360, 0)};
  }
  cZRFood* Food() const { return dynamic_cast<cZRFood*>(zones.Zone(FOOD)); }
  // `points` must be the value given to MakeZones, since only the remainder is read from the item:
  // 10 given and 7 left make 3.
  int32_t Extracted(int32_t points) const { return points - item->iPoints; }
  bool Step() { return group->StepGraze(&group->Actions[LEVEL_COLONY]); }
  const cCodedAction& Walk() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  void Arrive() { group->ClearLevel(LEVEL_WORKER_ROOM); }
  int32_t FullGreenflies() const {
    int32_t n = 0;
    // Slots may be empty up to and including the highest one; the cast of a null member gives null
    // and skips it.
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (auto* g = dynamic_cast<cGreenfly*>(group->Members.Get(slot))) n += g->iIsGreenflyIsFull;
    return n;
  }
  // To the zone and to its item; the way to the item takes `ms`.
  void GoEat(uint32_t ms) {
    // The first step gives the walk to the zone and the second the walk to the item. The clock
    // moves only between the second and third steps, so the way to the item lasts exactly `ms`.
    ASSERT_FALSE(Step());
    Arrive();
    ASSERT_FALSE(Step());
    ASSERT_EQ(group->iTripState, GroupOfPets::TRIP_EAT);
    Arrive();
    Time.dwCurrent += ms;
    ASSERT_FALSE(Step());
  }

  cLevelZones zones;
  cResourceInstance* item = nullptr;
  int32_t itemSlot = -1;
  std::unique_ptr<GroupOfGreenflies> group;
};

TEST_F(GreenfliesTest, GreenfliesAreBornEmptyWithTheAnthillsHunger) {
  EXPECT_EQ(group->GetMemberCount(), 3);
  EXPECT_EQ(FullGreenflies(), 0);
  auto* first = dynamic_cast<cGreenfly*>(group->Members.Get(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fHunger, static_cast<float>(lpTheAnthills->HungerForLunch));
  EXPECT_EQ(first->iPositionInGroup, -1);
  EXPECT_EQ(first->lpMilkingWorkers, nullptr);
}

TEST_F(GreenfliesTest, WithoutAnExploitedFoodZoneTheTripWaitsAndNeverLeaves) {
  Food()->Exploited[CAMP] = 0;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Step());
  EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_FIND_ZONE);
  EXPECT_TRUE(Walk().IsEmpty());
}

TEST_F(GreenfliesTest, TheTripWalksToARandomPointOfTheZoneThenToItsItem) {
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->iFoodZone, FOOD);
  ASSERT_EQ(Walk().code, ORDER_MOVE);
  EXPECT_GE(group->fXToGoToEat, 300.0f);
  // The upper edges are excluded: x lies in [300, 340) and y in [300, 360).
  EXPECT_LT(group->fXToGoToEat, 340.0f);
  EXPECT_GE(group->fYToGoToEat, 300.0f);
  EXPECT_LT(group->fYToGoToEat, 360.0f);
  EXPECT_EQ(Walk().a, group->fXToGoToEat);
  EXPECT_EQ(Walk().b, group->fYToGoToEat);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(Walk().a, 320.0f);
  EXPECT_EQ(Walk().b, 330.0f);
  EXPECT_EQ(group->iItemId, itemSlot);
  EXPECT_EQ(group->fItemValue, 10.0f);
  EXPECT_EQ(group->lpItemNode, item);
}

TEST_F(GreenfliesTest, AZoneWithoutWidthOrHeightGivesItsLowEdge) {
  Food()->fXMax = Food()->fXMin;
  Food()->fYMax = Food()->fYMin + 0.4f;  // rounds to no height
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->fXToGoToEat, 300.0f);
  EXPECT_EQ(group->fYToGoToEat, 300.0f);
}

TEST_F(GreenfliesTest, AZoneThatVanishesOrEmptiesSendsTheTripBackToItsSearch) {
  for (bool vanish : {true, false}) {
    SCOPED_TRACE(vanish);
    // The same group serves both passes, so its trip is put back to the start, and the zones are
    // rebuilt because the first pass removes FOOD.
    group->iTripState = GroupOfPets::TRIP_START;
    MakeZones();
    EXPECT_FALSE(Step());
    Arrive();
    if (vanish) {
      // The list read again without the food zone: its slot is free.
      std::vector<S_ZONE_RECORD> records = Records();
      records.pop_back();
      ASSERT_EQ(zones.Load(records), 0);
      ASSERT_EQ(zones.Zone(FOOD), nullptr);
    } else {
      Food()->ClearItemList();
    }
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_FIND_ZONE);
    // Arrive() had already cleared the walk to the zone, so an empty level shows that this step
    // gave no new one.
    EXPECT_TRUE(Walk().IsEmpty());
  }
}

TEST_F(GreenfliesTest, OnlyAWayLongerThanTenSecondsFillsTheGreenflies) {
  const struct {
    uint32_t ms;
    int32_t full;
  } cases[] = {{10000, 0}, {10001, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    group->iTripState = GroupOfPets::TRIP_START;
    MakeZones(10);
    for (int32_t slot = 0; slot < 3; ++slot) dynamic_cast<cGreenfly*>(group->Members.Get(slot))->iIsGreenflyIsFull = 0;
    GoEat(c.ms);
    EXPECT_EQ(FullGreenflies(), c.full);
    // Each filled greenfly costs the item one point, so the same number serves twice: three full,
    // 10 - 7 = 3 points taken.
    EXPECT_EQ(Extracted(10), c.full);
    EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_HOME);
    EXPECT_EQ(group->lpItemNode, nullptr);
  }
}

TEST_F(GreenfliesTest, AnItemPoorerThanTheGroupFillsEveryGreenflyButGivesOnlyWhatItHas) {
  // Three greenflies would take three points, but the item has two: it must stop at 0 rather than
  // reach -1, while the third greenfly still fills.
  MakeZones(2);
  GoEat(12000);
  EXPECT_EQ(FullGreenflies(), 3);
  EXPECT_EQ(Extracted(2), 2);
  EXPECT_EQ(item->iPoints, 0);
}

TEST_F(GreenfliesTest, TheTripEndsHomeInItsRoomAndTheRoomCountsIt) {
  GoEat(12000);
  EXPECT_FALSE(Step());
  // Coming home takes two walks: first to the place, given as place number and camp, then a plain
  // move to the room's world position. Only after the second does Step() return true, with the
  // state back at the start for another trip.
  EXPECT_EQ(Walk().code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(Walk().a, static_cast<float>(ROOM));
  EXPECT_EQ(Walk().b, static_cast<float>(CAMP));
  EXPECT_EQ(Walk().c, 20);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(Walk().code, ORDER_MOVE);
  EXPECT_EQ(Walk().a, anthill->GetBuiltPlace(ROOM)->fXWorld);
  EXPECT_EQ(Walk().c, 64);
  Arrive();
  EXPECT_TRUE(Step());
  EXPECT_EQ(group->bInTheRoom, 1);
  EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_START);
  // The room counting it home again is checked with the pet rooms.
}

TEST_F(GreenfliesTest, InANetworkGameOrForAWildCampGrazingEndsAtOnce) {
  InitPackReseau();
  lpReseau->bNetworkSession = 1;
  lpReseau->bGameStarted = 1;
  EXPECT_TRUE(Step());
  EXPECT_TRUE(Walk().IsEmpty());
  // The network is closed before the second half, so that there the camp alone ends the grazing.
  ClosePackReseau();
  group->Camp = 40;  // no civilized camp
  EXPECT_TRUE(Step());
  EXPECT_TRUE(Walk().IsEmpty());
}

TEST_F(GreenfliesTest, AGroupSentAwayLosesItsMembersWhereItsMoveEndsAndOnlyThen) {
  auto dead = [this] {
    int32_t n = 0;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = group->Members.Get(slot)) n += m->status == STATE_DEAD;
    // Members just killed still occupy their slots, so they are counted by status and not by a
    // drop in the member count.
    return n;
  };
  cCodedAction move;
  move.code = ORDER_MOVE;
  move.level = LEVEL_COLONY;
  // The pass that kills has to come last: the group is shared, and its three dead would spoil the
  // zero expected by the other pass.
  for (uint8_t sentOut : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(sentOut));
    group->bSentOut = sentOut;
    group->iMoveKind = 0;
    group->bNewOrder = 1;  // the move has just been given
    // The call that receives the new order never ends it; the next one, with no walking in
    // between, reports the end, and only there does bSentOut matter.
    EXPECT_FALSE(group->StepMoveTo(&move));
    EXPECT_EQ(dead(), 0);
    EXPECT_TRUE(group->StepMoveTo(&move));
    EXPECT_EQ(dead(), sentOut ? 3 : 0);
  }
}

}  // namespace
