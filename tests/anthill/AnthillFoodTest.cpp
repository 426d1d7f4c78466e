// The anthill's food as its groups see it: a hungry group's meal taken from the stock
// rooms and then from the gourds, and a hunter's meat stored in the least filled
// stock room.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/RoomKinds.h"
#include "core/Random.h"
#include "insects/CombatServices.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupOfGourds.h"

// Its own namespace: the folder's tests compile together.
namespace anthill_food {
namespace {

enum { STOCK_CODE = 6, GOURDS_CODE = 12, FOOD = 20, HONEYDEW = 79, CAPACITY = 100 };
enum { STOCK_A = 3, STOCK_B = 4, GOURDS = 5 };

class AnthillFoodTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    CreateRandomTableFromSeed(5);
    C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
    C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
    ResourceTypeValues[HONEYDEW].food = 10;  // like every food type here
    ResourceTypeValues[RESOURCE_PREY_FOOD].food = 5;
    a = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_A, STOCK_CODE));
    b = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_B, STOCK_CODE));
    gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(GOURDS, GOURDS_CODE));
    ASSERT_TRUE(a && b && gourds);
  }
  void TearDown() override {
    gourd.reset();
    FreeRandomTable();
    C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
    C_AH_ROOM_OF_GOURDS::FoodValueResidueToDestroy = 0;
    RoomsFixture::TearDown();
  }
  // The room's one gourd, holding exactly that many honeydew units.
  void GourdHolds(int32_t units) {
    if (!gourd) {
      S_GROUP_CREATION record;
      record.camp = CAMP;
      gourd = std::make_unique<GroupOfGourds>(&record);
      ASSERT_NE(gourds->InsertGourd(gourd.get()), -1);
    }
    while (gourd->TakeUnit()) {
    }
    gourd->iRawFill = units * 3;
    for (int32_t i = 0; i < units; ++i) ASSERT_TRUE(gourd->StoreUnit());
  }

  C_AH_ROOM_OF_STOCK* a = nullptr;
  C_AH_ROOM_OF_STOCK* b = nullptr;
  C_AH_ROOM_OF_GOURDS* gourds = nullptr;
  std::unique_ptr<GroupOfGourds> gourd;
};

TEST_F(AnthillFoodTest, AMealComesFromEveryStockRoomOnceThenFromTheGourdsAndTellsWhatIsMissing) {
  struct Case {
    const char* name;
    int32_t samplesA, samplesB, gourdUnits;  // each worth 10
    int32_t need;
    int32_t missing;
    int32_t stockLeft, honeydewLeft;  // the anthill's totals after the meal
  };
  const Case cases[] = {
      {"one room is enough", 10, 0, 0, 30, 0, 70, 0},
      {"both rooms", 3, 4, 0, 60, 0, 10, 0},
      {"the gourds make up the rest", 2, 0, 5, 50, 0, 0, 20},
      {"nothing is left to find", 1, 1, 1, 50, 20, 0, 0},
      {"an empty anthill", 0, 0, 0, 40, 40, 0, 0},
      {"no meal", 5, 0, 0, 0, 0, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (C_AH_ROOM_OF_STOCK* room : {a, b})
      while (room->TakeOne(FOOD)) {
      }
    GourdHolds(c.gourdUnits);
    a->Store(FOOD, 0, c.samplesA, nullptr);
    b->Store(FOOD, 0, c.samplesB, nullptr);
    ASSERT_EQ(anthill->TotalFoodStock, 10 * (c.samplesA + c.samplesB));

    EXPECT_EQ(TakeFoodFromAnthillStocks(CAMP, c.need), c.missing);
    EXPECT_EQ(anthill->TotalFoodStock, c.stockLeft);
    EXPECT_EQ(anthill->TotalMiellatStock, c.honeydewLeft);
  }
  // A camp without an anthill finds nothing.
  EXPECT_EQ(TakeFoodFromAnthillStocks(3, 25), 25);
}

TEST_F(AnthillFoodTest, MeatGoesToTheLeastFilledStockRoomUntilAllAreFull) {
  a->Store(FOOD, 0, 40, nullptr);
  b->Store(FOOD, 0, 10, nullptr);
  // 10 % beats 40 %.
  ASSERT_TRUE(StoreInLeastFilledStockRoom(CAMP, RESOURCE_PREY_FOOD, 20));
  EXPECT_EQ(b->NbSamples[RESOURCE_PREY_FOOD], 20);
  EXPECT_EQ(a->NbSamples[RESOURCE_PREY_FOOD], 0);
  EXPECT_EQ(anthill->TotalFoodStock, 500 + 20 * 5);
  // Now 30 % against 40 %: b again, and it fills up.
  ASSERT_TRUE(StoreInLeastFilledStockRoom(CAMP, RESOURCE_PREY_FOOD, 90));
  EXPECT_EQ(b->TotalNbSamples, CAPACITY);
  EXPECT_EQ(b->NbSamples[RESOURCE_PREY_FOOD], 90);
  ASSERT_TRUE(StoreInLeastFilledStockRoom(CAMP, RESOURCE_PREY_FOOD, 60));
  EXPECT_EQ(a->TotalNbSamples, CAPACITY);
  // Every room full, or no anthill: nowhere to store.
  EXPECT_FALSE(StoreInLeastFilledStockRoom(CAMP, RESOURCE_PREY_FOOD, 1));
  EXPECT_FALSE(StoreInLeastFilledStockRoom(3, RESOURCE_PREY_FOOD, 1));
}

}  // namespace
}  // namespace anthill_food
