// Stock rooms: storing up to the capacity, the lists of food and material kinds,
// taking food by value with its residue, the pile's height, spoiling food and the
// rooms' alerts.
#include <gtest/gtest.h>

#include <vector>

#include "anthill/RoomKinds.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { STOCK_CODE = 6, MATERIAL = 5, FOOD = 20, OTHER_FOOD = 30, HONEYDEW = 79 };

class StockRoomTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    lpSender = &sender;
    S_RECEIVER receiver{};
    receiver.Callback = [](S_EVENEMENTSENT* event, S_RECEIVER* r) {
      static_cast<StockRoomTest*>(r->Owner)->events.push_back(*event);
    };
    receiver.Owner = this;
    sender.Subscribe(sender.AddReceiver(receiver), SENDER_EVENT_ID(4, 0));
    C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
    ResourceTypeValues[HONEYDEW].food = 10;
    stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(3, STOCK_CODE));
    ASSERT_NE(stock, nullptr);
  }
  void TearDown() override {
    lpSender = nullptr;
    C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 0;
    RoomsFixture::TearDown();
  }
  std::vector<int32_t> EventIds() const {
    std::vector<int32_t> ids;
    for (const S_EVENEMENTSENT& e : events) ids.push_back(e.Id);
    return ids;
  }

  Sender sender;
  std::vector<S_EVENEMENTSENT> events;
  C_AH_ROOM_OF_STOCK* stock = nullptr;
};

TEST_F(StockRoomTest, AStockRoomRegistersOnceWithItsAnthill) {
  EXPECT_EQ(anthill->StockRooms, std::vector<int32_t>{3});
  anthill->OrderBuildPlace(3, STOCK_CODE, CAMP);  // rebuilt
  EXPECT_EQ(anthill->StockRooms, std::vector<int32_t>{3});
}

TEST_F(StockRoomTest, StoringStopsAtTheCapacityAndOnlyWhatIsStoredLeavesTheLoad) {
  ASSERT_EQ(stock->Store(MATERIAL, 0, 95, nullptr), 95);
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfWorkers worker(&record);
  for (int i = 0; i < 10; ++i) worker.Job.AddCarriedItem(FOOD);
  EXPECT_EQ(stock->Store(FOOD, 1, 10, &worker), 5);
  EXPECT_EQ(stock->TotalNbSamples, 100);
  EXPECT_EQ(stock->NbSamples[FOOD], 5);
  EXPECT_EQ(stock->bFull, 1);
  EXPECT_EQ(worker.Job.iNbLoad, 5);
  // The room and the anthill hold the value of what was stored.
  EXPECT_EQ(stock->StockFood, 50);
  EXPECT_EQ(stock->StockMaterials, 95);
  EXPECT_EQ(anthill->TotalFoodStock, 50);
  EXPECT_EQ(anthill->TotalFoodSamples, 5);
  EXPECT_EQ(anthill->TotalMaterialsSamples, 95);
  // A full room stores nothing more.
  EXPECT_EQ(stock->Store(FOOD, 0, 1, &worker), 0);
  EXPECT_EQ(worker.Job.iNbLoad, 5);
}

TEST_F(StockRoomTest, KindListsFollowTheCountsOfEachType) {
  stock->Store(FOOD, 0, 1, nullptr);
  stock->Store(OTHER_FOOD, 0, 2, nullptr);
  stock->Store(MATERIAL, 0, 3, nullptr);
  stock->Store(HONEYDEW, 0, 4, nullptr);  // honeydew is not listed
  EXPECT_EQ(stock->FoodKinds, (std::vector<int32_t>{FOOD, OTHER_FOOD}));
  EXPECT_EQ(stock->MaterialKinds, std::vector<int32_t>{MATERIAL});
  EXPECT_EQ(stock->StockMiellat, 40);
  // The last sample of a type takes it off its list; storing it again appends it.
  EXPECT_TRUE(stock->TakeOne(FOOD));
  EXPECT_FALSE(stock->TakeOne(FOOD));
  EXPECT_EQ(stock->FoodKinds, std::vector<int32_t>{OTHER_FOOD});
  stock->Store(FOOD, 0, 1, nullptr);
  EXPECT_EQ(stock->FoodKinds, (std::vector<int32_t>{OTHER_FOOD, FOOD}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(stock->TakeOne(MATERIAL));
  EXPECT_TRUE(stock->MaterialKinds.empty());
  EXPECT_EQ(anthill->TotalMaterialsStock, 0);
  // Food taken counts as used.
  EXPECT_EQ(anthill->UsedFoodOnLastPeriod, 10);
}

TEST_F(StockRoomTest, FoodIsTakenByValueAndTheRestIsOwedAsResidue) {
  // Only honeydew worth 10: a residue of 30 takes three samples.
  stock->Store(HONEYDEW, 0, 6, nullptr);
  C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 30;
  stock->DestroyFoodResidue();
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy, 0);
  EXPECT_EQ(stock->NbSamples[HONEYDEW], 3);
  // 25 takes two samples and owes 5: below 10, the residue waits.
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::TakeFromStockRoom(stock, 25), 25);
  EXPECT_EQ(stock->NbSamples[HONEYDEW], 1);
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy, 5);
  // A room that runs out gives what it held.
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::TakeFromStockRoom(stock, 25), 10);
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::TakeFromStockRoom(stock, 25), 0);
  // Residue above what the room holds takes what it can.
  stock->Store(FOOD, 0, 1, nullptr);
  C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy = 25;
  stock->DestroyFoodResidue();
  EXPECT_EQ(stock->TotalNbSamples, 0);
  EXPECT_EQ(C_AH_ROOM_OF_STOCK::FoodValueResidueToDestroy, 15);
}

TEST_F(StockRoomTest, SamplesAreGivenToWorkers) {
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfWorkers worker(&record);
  EXPECT_FALSE(stock->GiveSampleTo(&worker));
  EXPECT_FALSE(stock->GiveMaterialTo(&worker));
  stock->Store(FOOD, 0, 1, nullptr);
  stock->Store(HONEYDEW, 0, 1, nullptr);
  stock->Store(MATERIAL, 0, 1, nullptr);
  // Honeydew first.
  EXPECT_TRUE(stock->GiveSampleTo(&worker));
  EXPECT_TRUE(stock->GiveSampleTo(&worker));
  EXPECT_TRUE(stock->GiveMaterialTo(&worker));
  EXPECT_EQ(std::vector<int32_t>(worker.Job.Load, worker.Job.Load + worker.Job.iNbLoad),
            (std::vector<int32_t>{HONEYDEW, FOOD, MATERIAL}));
  EXPECT_EQ(stock->TotalNbSamples, 0);
  // Without honeydew stored, food is carried as honeydew.
  stock->Store(FOOD, 0, 1, nullptr);
  EXPECT_TRUE(stock->GiveFoodAsHoneydewTo(&worker));
  EXPECT_EQ(worker.Job.Load[worker.Job.iNbLoad - 1], HONEYDEW);
  EXPECT_EQ(stock->NbSamples[FOOD], 0);
}

// The height is below the model's own pile, wherever the model stands it.
TEST_F(StockRoomTest, ThePileShowsAboveTenAndRisesToTheModelsHeightAtTwoThousand) {
  stock->PileBase[2] = 5.0f;
  const struct {
    int32_t total;
    float scale, height;
  } cases[] = {{10, 0.0f, -19.90f}, {11, 1.0f, -19.89f}, {2000, 1.0f, 0.0f}, {2100, 1.0f, 0.0f}};
  for (const auto& c : cases) {
    stock->StockFood = c.total;
    stock->UpdatePileTarget();
    EXPECT_EQ(stock->fPileScaleToGo, c.scale) << c.total;
    EXPECT_NEAR(stock->ScaleToGo, c.height, 1e-4f) << c.total;
  }
}

// The pile's base is where the room's model stood it: once the model goes with the
// anthill view, the room aims its pile as a room never shown does (a game loaded since
// has shown it no more than that).
TEST_F(StockRoomTest, ARoomWhoseModelWentAimsItsPileAsARoomNeverShown) {
  C_AH_ROOM_OF_STOCK* never = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(4, STOCK_CODE));
  ASSERT_NE(never, nullptr);
  stock->PileBase[2] = 5.0f;
  anthill->ReleaseBuiltPlace3D(stock);
  for (int32_t total : {11, 500, 2100}) {
    stock->StockFood = never->StockFood = total;
    stock->UpdatePileTarget();
    never->UpdatePileTarget();
    EXPECT_EQ(stock->ScaleToGo, never->ScaleToGo) << total;
  }
}

TEST_F(StockRoomTest, LightingTheRoomMarksTheAnthillsStocksAsChanged) {
  anthill->bStockChanged = 0;
  stock->CreateLight();
  EXPECT_EQ(anthill->bStockChanged, 1);
}

TEST_F(StockRoomTest, FoodSpoilsOneSampleEachActionTime) {
  CreateRandomTableFromSeed(5);
  stock->Store(FOOD, 0, 3, nullptr);
  stock->Store(OTHER_FOOD, 0, 3, nullptr);
  stock->Store(MATERIAL, 0, 3, nullptr);
  stock->ActionTime = 1000;
  stock->ActionTimer = 999;
  stock->Manage(anthill, 10);
  EXPECT_EQ(stock->NbSamples[FOOD] + stock->NbSamples[OTHER_FOOD], 6);
  for (int i = 0; i < 6; ++i) {
    stock->ActionTimer = 1000;
    stock->Manage(anthill, 10);
    EXPECT_EQ(stock->NbSamples[FOOD] + stock->NbSamples[OTHER_FOOD], 5 - i);
  }
  // Materials never spoil.
  EXPECT_EQ(stock->NbSamples[MATERIAL], 3);
  EXPECT_TRUE(stock->FoodKinds.empty());
  FreeRandomTable();
}

TEST_F(StockRoomTest, AWornStockAndFullStocksAreReported) {
  stock->EfficiencyThresholdAlert = 50;
  stock->Efficiency = 40;
  stock->ActionTime = 1000000;
  // Empty, a worn room says nothing; every 6 s a worn room with stocks does.
  stock->Manage(anthill, 0);
  EXPECT_TRUE(events.empty());
  stock->Store(MATERIAL, 0, 100, nullptr);
  stock->Manage(anthill, 6001);
  stock->Manage(anthill, 100);
  EXPECT_EQ(EventIds(), (std::vector<int32_t>{0x40007, 0x40008, 0x40008}));
  EXPECT_EQ(events[0].a, CAMP);
  // With another stock room that has room, nothing is full everywhere.
  events.clear();
  stock->Efficiency = 100;
  ASSERT_NE(BuiltRoom(4, STOCK_CODE), nullptr);
  stock->Manage(anthill, 10);
  EXPECT_TRUE(events.empty());
}

TEST_F(StockRoomTest, TheAverageFillIsTheMeanOfTheRoomsTruncatedPercents) {
  EXPECT_EQ(anthill->GetAverageStockFill(), 0);
  stock->Store(MATERIAL, 0, 95, nullptr);
  EXPECT_EQ(anthill->GetAverageStockFill(), 95);
  // 95 % and 50 %: the mean of the two rooms, truncated, not of their units.
  auto* second = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(4, STOCK_CODE));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(anthill->GetAverageStockFill(), 47);
  second->Store(FOOD, 0, 50, nullptr);
  EXPECT_EQ(anthill->GetAverageStockFill(), 72);
}

}  // namespace
