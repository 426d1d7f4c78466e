// Greenfly groups on their grazing trip, with zones of the test's own: the trip waits
// for a food zone, walks into it, eats an item when the way took more than 10 s and
// comes home; and a pet group sent away by its room vanishes where its move ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/GroundInsects.h"
#include "net/Reseau.h"
#include "render/S3DEngine.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupOfPets.h"

namespace {

enum { STOCK_CODE = 6, ROOM = 3 };

// One food zone with one item of a few points.
class TestZones : public IGrazingZones {
 public:
  int32_t FindExploitedFoodZone(int32_t) override { return exploited ? 5 : -1; }
  bool GetZoneRect(int32_t zone, float* x1, float* y1, float* x2, float* y2) override {
    if (zone != 5 || !exists) return false;
    *x1 = rect[0], *y1 = rect[1], *x2 = rect[2], *y2 = rect[3];
    return true;
  }
  bool GetFirstItem(int32_t zone, S_GRAZING_ITEM* item) override {
    if (zone != 5 || !hasItem) return false;
    item->x = 320.0f, item->y = 330.0f, item->id = 77, item->value = 4.5f, item->node = &points;
    return true;
  }
  bool ExtractPoint(void* node) override {
    int32_t* left = static_cast<int32_t*>(node);
    if (*left <= 0) return false;
    --*left;
    ++extracted;
    return true;
  }

  bool exploited = true, exists = true, hasItem = true;
  float rect[4] = {300.0f, 300.0f, 340.0f, 360.0f};
  int32_t points = 10;
  int32_t extracted = 0;
};

class GreenfliesTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    CreateRandomTableFromSeed(7);
    ASSERT_NE(BuiltRoom(ROOM, STOCK_CODE), nullptr);
    GrazingZones.Install(&zones);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    record.count = 3;
    group = std::make_unique<GroupOfGreenflies>(&record);
    group->CreateMembers(&record);
    group->iRoomPlace = ROOM;
    group->bInTheRoom = 0;
    group->GiveOrder(ORDER_SPECIFIC, LEVEL_COLONY, 0.0f, 0.0f, 0);
    Time.dwCurrent = 1000;
  }
  void TearDown() override {
    group.reset();
    GrazingZones.Install(nullptr);
    FreeRandomTable();
    Time.dwCurrent = 0;
    RoomsFixture::TearDown();
  }
  bool Step() { return group->StepGraze(&group->Actions[LEVEL_COLONY]); }
  const cCodedAction& Walk() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  void Arrive() { group->ClearLevel(LEVEL_WORKER_ROOM); }
  int32_t FullGreenflies() const {
    int32_t n = 0;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (auto* g = dynamic_cast<cGreenfly*>(group->Members.Get(slot))) n += g->iIsGreenflyIsFull;
    return n;
  }
  // To the zone and to its item; the way to the item takes `ms`.
  void GoEat(uint32_t ms) {
    ASSERT_FALSE(Step());
    Arrive();
    ASSERT_FALSE(Step());
    ASSERT_EQ(group->iTripState, GroupOfPets::TRIP_EAT);
    Arrive();
    Time.dwCurrent += ms;
    ASSERT_FALSE(Step());
  }

  TestZones zones;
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
  zones.exploited = false;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Step());
  EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_FIND_ZONE);
  EXPECT_TRUE(Walk().IsEmpty());
}

TEST_F(GreenfliesTest, TheTripWalksToARandomPointOfTheZoneThenToItsItem) {
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->iFoodZone, 5);
  ASSERT_EQ(Walk().code, ORDER_MOVE);
  EXPECT_GE(group->fXToGoToEat, 300.0f);
  EXPECT_LT(group->fXToGoToEat, 340.0f);
  EXPECT_GE(group->fYToGoToEat, 300.0f);
  EXPECT_LT(group->fYToGoToEat, 360.0f);
  EXPECT_EQ(Walk().a, group->fXToGoToEat);
  EXPECT_EQ(Walk().b, group->fYToGoToEat);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(Walk().a, 320.0f);
  EXPECT_EQ(Walk().b, 330.0f);
  EXPECT_EQ(group->iItemId, 77);
  EXPECT_EQ(group->fItemValue, 4.5f);
}

TEST_F(GreenfliesTest, AZoneWithoutWidthOrHeightGivesItsLowEdge) {
  zones.rect[2] = zones.rect[0];
  zones.rect[3] = zones.rect[1] + 0.4f;  // rounds to no height
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->fXToGoToEat, 300.0f);
  EXPECT_EQ(group->fYToGoToEat, 300.0f);
}

TEST_F(GreenfliesTest, AZoneThatVanishesOrEmptiesSendsTheTripBackToItsSearch) {
  for (bool vanish : {true, false}) {
    SCOPED_TRACE(vanish);
    group->iTripState = GroupOfPets::TRIP_START;
    zones.exists = zones.hasItem = true;
    EXPECT_FALSE(Step());
    Arrive();
    (vanish ? zones.exists : zones.hasItem) = false;
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_FIND_ZONE);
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
    zones.points = 10;
    zones.extracted = 0;
    for (int32_t slot = 0; slot < 3; ++slot) dynamic_cast<cGreenfly*>(group->Members.Get(slot))->iIsGreenflyIsFull = 0;
    GoEat(c.ms);
    EXPECT_EQ(FullGreenflies(), c.full);
    EXPECT_EQ(zones.extracted, c.full);
    EXPECT_EQ(group->iTripState, GroupOfPets::TRIP_HOME);
    EXPECT_EQ(group->lpItemNode, nullptr);
  }
}

TEST_F(GreenfliesTest, AnItemPoorerThanTheGroupFillsEveryGreenflyButGivesOnlyWhatItHas) {
  zones.points = 2;
  GoEat(12000);
  EXPECT_EQ(FullGreenflies(), 3);
  EXPECT_EQ(zones.extracted, 2);
  EXPECT_EQ(zones.points, 0);
}

TEST_F(GreenfliesTest, TheTripEndsHomeInItsRoomAndTheRoomCountsIt) {
  GoEat(12000);
  EXPECT_FALSE(Step());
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
    return n;
  };
  cCodedAction move;
  move.code = ORDER_MOVE;
  move.level = LEVEL_COLONY;
  for (uint8_t sentOut : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(sentOut));
    group->bSentOut = sentOut;
    group->iMoveKind = 0;
    group->bNewOrder = 1;  // the move has just been given
    EXPECT_FALSE(group->StepMoveTo(&move));
    EXPECT_EQ(dead(), 0);
    EXPECT_TRUE(group->StepMoveTo(&move));
    EXPECT_EQ(dead(), sentOut ? 3 : 0);
  }
}

}  // namespace
