// Gourd rooms and their gourds: the gourds' fill, feeding and ripening, honeydew
// taken by value with its residue, the average fill and the spots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "anthill/RoomKinds.h"
#include "core/Random.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { GOURDS_CODE = 12, FOOD = 20, HONEYDEW = 79 };

// Fixture with one gourd room at place 3. The room keeps plain pointers to its gourds, while the
// gourds vector owns them.
class GourdRoomTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    CreateRandomTableFromSeed(3);
    // The residue is static, shared by all gourd rooms and kept from one test to the next, so it
    // is reset both here and in TearDown.
    C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
    // One unit of honeydew is worth 10, the figure behind the stocks below: ten units make a stock
    // of 100.
    ResourceTypeValues[HONEYDEW].food = 10;
    room = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(3, GOURDS_CODE));
    ASSERT_NE(room, nullptr);
  }
  void TearDown() override {
    // The gourds are destroyed while the random table and the base fixture's world still stand.
    gourds.clear();
    FreeRandomTable();
    C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
    RoomsFixture::TearDown();
  }
  // A gourd on the next free spot, holding honeydew units.
  GroupOfGourds* Gourd(int32_t units) {
    S_GROUP_CREATION record;
    record.camp = CAMP;
    gourds.push_back(std::make_unique<GroupOfGourds>(&record));
    GroupOfGourds* gourd = gourds.back().get();
    EXPECT_NE(room->InsertGourd(gourd), -1);
    // A unit is made from 3 raw points, so this is just enough raw food for the units stored next:
    // 30 points for ten units.
    gourd->iRawFill = units * 3;
    for (int32_t i = 0; i < units; ++i) EXPECT_TRUE(gourd->StoreUnit());
    return gourd;
  }
  // Counts what the gourds really hold, independently of the room's iStockMiellat, so the tests
  // can compare the two.
  int32_t Units() const {
    int32_t n = 0;
    for (const auto& g : gourds) n += g->iStoredUnits;
    return n;
  }

  C_AH_ROOM_OF_GOURDS* room = nullptr;
  std::vector<std::unique_ptr<GroupOfGourds>> gourds;
};

TEST_F(GourdRoomTest, AGourdFillsWithUnitsAndRawFoodAndRefusesFoodWhenFull) {
  GroupOfGourds* gourd = Gourd(10);
  EXPECT_EQ(room->iStockMiellat, 100);
  EXPECT_EQ(anthill->TotalMiellatSamples, 10);
  // Ten units count as 30 points, and 20 raw points bring the gourd to its full 50. Taking a unit
  // leaves 47 of 50, or 94 %, and the scale falls from 6 to 5.73.
  gourd->iRawFill = 20;
  gourd->UpdateFillScale();
  EXPECT_FLOAT_EQ(gourd->fFillPercent, 100.0f);
  EXPECT_FLOAT_EQ(gourd->fCurrentScale, 6.0f);
  EXPECT_FALSE(gourd->AddFood(FOOD));
  EXPECT_TRUE(gourd->TakeUnit());
  EXPECT_FLOAT_EQ(gourd->fFillPercent, 94.0f);
  EXPECT_NEAR(gourd->fCurrentScale, 5.73f, 1e-5f);
  EXPECT_EQ(room->iStockMiellat, 90);
  EXPECT_EQ(anthill->TotalMiellatStock, 90);
}

TEST_F(GourdRoomTest, HoneydewIsTakenByValueAndTheRestIsOwedAsResidue) {
  Gourd(5);
  Gourd(5);
  // Two whole units cover 20 of the 25. The other 5 are still handed out but recorded as residue,
  // so ten units become eight.
  EXPECT_EQ(room->TakeFood(25), 25);
  EXPECT_EQ(Units(), 8);
  EXPECT_EQ(C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy, 5);
  // One unit, 8 owed (13), and one unit more for the residue, leaving 3.
  EXPECT_EQ(room->TakeFood(18), 18);
  EXPECT_EQ(Units(), 6);
  EXPECT_EQ(C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy, 3);
  EXPECT_EQ(room->iStockMiellat, 60);
}

TEST_F(GourdRoomTest, TakingFoodStopsWhenNoGourdGivesAUnitOrAUnitIsWorthNothing) {
  Gourd(0);
  // The stock promises 50 while the only gourd is empty. TakeFood must give up when no unit comes
  // out, since waiting for the stock to run down would never end.
  room->iStockMiellat = 50;  // a stock the gourds do not hold
  EXPECT_EQ(room->TakeFood(25), 0);
  Gourd(2);
  // With units worth nothing, no number of them would add up to 25. The call takes none, and both
  // units stay.
  ResourceTypeValues[HONEYDEW].food = 0;
  EXPECT_EQ(room->TakeFood(25), 0);
  EXPECT_EQ(Units(), 2);
}

TEST_F(GourdRoomTest, GourdsTakeFoodUntilTheyAreAllFullAndRipenItEachActionTime) {
  EXPECT_EQ(room->bFull, 1);  // no gourd yet
  GroupOfGourds* a = Gourd(0);
  GroupOfGourds* b = Gourd(0);
  EXPECT_EQ(room->bFull, 0);
  float spot[4];
  const int32_t slot = room->GetSpotToFill(spot);
  ASSERT_NE(slot, -1);
  EXPECT_EQ(spot[0], room->GourdSpots[slot][0]);
  // Raw food alone cannot be taken, and no unit has ripened yet.
  EXPECT_EQ(room->GetSpotToTake(spot), -1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(room->AddFoodToGourd(0, FOOD));  // 50 raw points: full
  EXPECT_FALSE(room->AddFoodToGourd(0, FOOD));
  EXPECT_EQ(room->bFull, 0);
  // Gourd 0 is full, so the search passes on to place 1.
  EXPECT_EQ(room->GetSpotToFill(spot), 1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(room->AddFoodToGourd(1, FOOD));
  EXPECT_EQ(room->bFull, 1);
  EXPECT_EQ(room->GetSpotToFill(spot), -1);
  // Empty places count in the average: 200 / 6 is 33.3, cut to 33.
  EXPECT_EQ(room->GetAverageFill(), 33);        // 200 % over six places
  EXPECT_FALSE(room->AddFoodToGourd(4, FOOD));  // an empty place
  // Ripening: one unit per gourd per action time.
  room->ActionTime = 1000;
  // The timer already stands at the action time, so the next Manage ripens even with 0 passed in.
  // Each gourd turns 3 raw points into one unit, 50 to 47.
  room->ActionTimer = 1000;
  room->Manage(anthill, 0);
  EXPECT_EQ(a->iStoredUnits, 1);
  EXPECT_EQ(b->iStoredUnits, 1);
  EXPECT_EQ(a->iRawFill, 47);
  // The first call used up the timer, so a second one with no time added ripens nothing.
  room->Manage(anthill, 0);
  EXPECT_EQ(a->iStoredUnits, 1);
  // A worker takes a unit as honeydew.
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfWorkers worker(&record);
  EXPECT_NE(room->GetSpotToTake(spot), -1);
  EXPECT_TRUE(room->GiveUnitTo(&worker, 0));
  // The gourd had a single ripe unit, so the second request is refused and the load stays at 1.
  EXPECT_FALSE(room->GiveUnitTo(&worker, 0));
  EXPECT_EQ(worker.Job.iNbLoad, 1);
  EXPECT_EQ(worker.Job.Load[0], HONEYDEW);
}

TEST_F(GourdRoomTest, RoomsRegisterOnceAndPlaceTheirSpotsOnTheirFloor) {
  EXPECT_EQ(anthill->GourdRooms, std::vector<int32_t>{3});
  EXPECT_EQ(room->iNbGourdPlaces, 6);
  const C_AH_PATTERN_OF_PLACE* place = lpTheAnthills->GetLatticePlace(3);
  for (int32_t i = 0; i < 6; ++i) {
    // Only distances from the room's centre are compared, so the check holds whichever way the
    // room is turned.
    EXPECT_NEAR(std::hypot(room->GourdSpots[i][0] - anthill->OrigineAH[0] - place->x,
                           room->GourdSpots[i][1] - anthill->OrigineAH[1] - place->y),
                std::hypot(C_AH_ROOM_OF_GOURDS::Spots[i][0], C_AH_ROOM_OF_GOURDS::Spots[i][1]), 0.01f)
        << i;
    EXPECT_EQ(room->GourdSpots[i][3], C_AH_ROOM_OF_GOURDS::Spots[i][3]);
  }
  // A room without features has no places and no fill.
  C_AH_ROOM_OF_GOURDS bare;
  EXPECT_EQ(bare.GetAverageFill(), 0);
  EXPECT_FALSE(bare.AddGourd());
}

}  // namespace
