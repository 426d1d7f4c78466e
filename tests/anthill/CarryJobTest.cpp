// The jobs that carry things, step by step: each step's travel order, the load, and
// what the rooms at both ends receive; the jobs that end early when a room is
// missing or of another kind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/Jobs.h"
#include "tests/anthill/BroodFixture.h"
#include "tests/anthill/WorkSound.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { MATERIAL = 2, HONEYDEW = 79, MUSHROOM = 81, GOURD_ROOM = 5, GOU1 = 12, WORN_ROOM = 6, SITE = 7 };

class CarryJobTest : public BroodFixture {
 protected:
  void SetUp() override {
    BroodFixture::SetUp();
    stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(BuiltRoom(STOCK_ROOM, ENT1));
    ASSERT_NE(stock, nullptr);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = std::make_unique<GroupOfWorkers>(&record);
    group->iClassIndex = C_THE_INSECT_TYPES::GetWorkerType(5);
    group->iWorkerSlot = 5;
    C_WORKER_FEATURES* features = lpInsecteTypes->GetWorkerFeatures(5);
    features->MaxNbMaterialSamplesCarried = 2;
    features->MaxNbFoodSamplesCarried = 2;
    features->TimeToRepairRoom = 500;
    ResourceTypeValues[HONEYDEW].food = 6;
  }
  void TearDown() override {
    group.reset();
    BroodFixture::TearDown();
  }
  void Give(int32_t code, float a, float b) {
    group->ClearAllCodedActions();
    group->Job.Clear();
    group->GiveOrder(code, LEVEL_COLONY, a, b, 0);
  }
  bool Step() { return RunWorkerJob(group.get(), &group->Actions[LEVEL_COLONY]); }
  const cCodedAction& Travel() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  // Steps until a travel order is given; the group then arrives. Its code and its
  // first parameter.
  std::pair<int32_t, float> Walk() {
    for (int i = 0; i < 10 && Travel().IsEmpty(); ++i)
      if (Step()) return {-1, 0.0f};
    const std::pair<int32_t, float> travel{Travel().code, Travel().a};
    group->ClearLevel(LEVEL_WORKER_ROOM);
    return travel;
  }
  // Steps until the job reports its end; false when it does not within 10 steps.
  bool RunToEnd() {
    for (int i = 0; i < 10; ++i) {
      if (Step()) return true;
      group->ClearLevel(LEVEL_WORKER_ROOM);
    }
    return false;
  }

  C_AH_ROOM_OF_STOCK* stock = nullptr;
  std::unique_ptr<GroupOfWorkers> group;
};

TEST_F(CarryJobTest, ARepairerBringsMaterialsAndGivesTheRoomTheirPoints) {
  C_AH_ROOM* worn = BuiltRoom(WORN_ROOM, OEU1);
  ASSERT_NE(worn, nullptr);
  worn->ChangeHealth(50.0f, anthill);
  stock->Store(MATERIAL, 0, 3, nullptr);
  Give(16, STOCK_ROOM, WORN_ROOM);
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{STOCK_ROOM}));
  EXPECT_EQ(worn->NbWorkersForMaintenance, 1);
  EXPECT_EQ(Walk().first, ORDER_MOVE);  // into the stock room
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{WORN_ROOM}));
  EXPECT_EQ(group->Job.iNbLoad, 2);  // as many as a worker carries
  EXPECT_EQ(stock->NbSamples[MATERIAL], 1);
  for (const float health : {60.0f, 70.0f}) {
    EXPECT_EQ(Walk().first, ORDER_MOVE);  // into the worn room
    EXPECT_FALSE(Step());                 // the work starts
    Time.dwCurrent += 501;
    EXPECT_FALSE(Step());
    EXPECT_EQ(worn->fHealth, health);  // a material point of 10 gives 10
  }
  EXPECT_EQ(group->Job.iNbLoad, 0);
  EXPECT_TRUE(Step());
  EXPECT_EQ(worn->NbWorkersForMaintenance, 0);
  EXPECT_TRUE(group->Actions[LEVEL_COLONY].IsEmpty());
}

// Each repair of a worn room starts with one of the two sounds of work.
TEST_F(CarryJobTest, ARepairerStartingEachRepairMakesOneSoundOfWork) {
  WorkSoundKernel sounds(folder);
  C_AH_ROOM* worn = BuiltRoom(WORN_ROOM, OEU1);
  ASSERT_NE(worn, nullptr);
  worn->ChangeHealth(50.0f, anthill);
  stock->Store(MATERIAL, 0, 3, nullptr);
  Give(16, STOCK_ROOM, WORN_ROOM);
  Walk();
  Walk();
  Walk();
  for (int repair = 0; repair < 2; ++repair) {
    SCOPED_TRACE(repair);
    EXPECT_EQ(Walk().first, ORDER_MOVE);  // into the worn room
    sounds.Settle();
    EXPECT_FALSE(Step());  // the work starts
    EXPECT_TRUE(sounds.OneWorkSound());
    sounds.Settle();
    Time.dwCurrent += 501;
    EXPECT_FALSE(Step());
    EXPECT_TRUE(sounds.Asked().empty());
  }
}

// Each material laid on a room under construction gives the room its value, with
// the sound of building.
TEST_F(CarryJobTest, ABuilderLaysItsMaterialsOnTheSiteWithTheBuildSound) {
  WorkSoundKernel sounds(folder);
  C_AH_PLACE* site = anthill->CreateBuildingPlace(SITE, OEU1, CAMP, 1);
  ASSERT_NE(site, nullptr);
  site->NbMaterialForConstruction = 1;  // begun: its construction model stands already
  const float health = site->fHealth;
  stock->Store(MATERIAL, 0, 3, nullptr);
  Give(15, STOCK_ROOM, SITE);
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{STOCK_ROOM}));
  EXPECT_EQ(Walk().first, ORDER_MOVE);  // into the stock room
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{SITE}));
  EXPECT_EQ(group->Job.iNbLoad, 2);
  sounds.Settle();
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(group->Job.iNbLoad, 0);
  EXPECT_EQ(site->fHealth, health + 20.0f);  // a material point of 10 gives 10
  EXPECT_EQ(sounds.Asked(), std::vector<int>{49});
}

TEST_F(CarryJobTest, ARepairerFindingTheRoomSoundTakesItsMaterialsBack) {
  C_AH_ROOM* sound = BuiltRoom(WORN_ROOM, OEU1);
  ASSERT_NE(sound, nullptr);
  stock->Store(MATERIAL, 0, 3, nullptr);
  Give(16, STOCK_ROOM, WORN_ROOM);
  Walk();
  Walk();
  Walk();
  EXPECT_EQ(stock->NbSamples[MATERIAL], 1);
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{STOCK_ROOM}));
  EXPECT_EQ(Walk().first, ORDER_MOVE);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(stock->NbSamples[MATERIAL], 3);
  EXPECT_EQ(sound->fHealth, 100.0f);
}

TEST_F(CarryJobTest, TheQueenIsFedTheFoodValueOfWhatIsBrought) {
  auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(BuiltRoom(QUEEN_ROOM, REI1));
  ASSERT_NE(queen, nullptr);
  stock->Store(HONEYDEW, 0, 3, nullptr);
  Give(19, STOCK_ROOM, QUEEN_ROOM);
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{STOCK_ROOM}));
  EXPECT_EQ(queen->NbWorkersBringingFood, 1);
  Walk();
  EXPECT_EQ(Walk(), std::make_pair(int32_t{ORDER_GO_TO_PLACE}, float{QUEEN_ROOM}));
  EXPECT_EQ(group->Job.iNbLoad, 2);
  EXPECT_EQ(Walk().first, ORDER_MOVE);  // to the queen
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(queen->fAvailableFood, 25.0f + 2 * 6.0f);
  EXPECT_EQ(queen->NbWorkersBringingFood, 0);
  EXPECT_EQ(stock->NbSamples[HONEYDEW], 1);
}

TEST_F(CarryJobTest, TheJobsReadTheFeaturesOfTheGroupsWorkerCaste) {
  C_WORKER_FEATURES* features = lpInsecteTypes->GetWorkerFeatures(5);
  const struct {
    int32_t C_WORKER_FEATURES::*feature;
    int32_t (GroupOfWorkers::*getter)() const;
  } cases[] = {
      {&C_WORKER_FEATURES::TimeToExtractRessource, &GroupOfWorkers::GetTimeToExtractRessource},
      {&C_WORKER_FEATURES::TimeToRepairRoom, &GroupOfWorkers::GetTimeToRepairRoom},
      {&C_WORKER_FEATURES::TimeToNurse, &GroupOfWorkers::GetTimeToNurse},
      {&C_WORKER_FEATURES::MaxNbFoodSamplesCarried, &GroupOfWorkers::GetMaxNbFoodSamplesCarried},
      {&C_WORKER_FEATURES::MaxNbMaterialSamplesCarried, &GroupOfWorkers::GetMaxNbMaterialSamplesCarried},
      {&C_WORKER_FEATURES::MaxNbMiellatSamplesCarried, &GroupOfWorkers::GetMaxNbMiellatSamplesCarried},
      {&C_WORKER_FEATURES::MaxNbMyceliumSamplesCarried, &GroupOfWorkers::GetMaxNbMyceliumSamplesCarried},
      {&C_WORKER_FEATURES::MaxNbEggsCarried, &GroupOfWorkers::GetMaxNbEggsCarried},
      {&C_WORKER_FEATURES::MaxNbFoodSamplesCollectOnce, &GroupOfWorkers::GetMaxNbFoodSamplesCollectOnce},
      {&C_WORKER_FEATURES::MaxNbMaterialSamplesCollectOnce, &GroupOfWorkers::GetMaxNbMaterialSamplesCollectOnce}};
  int32_t value = 1001;
  for (const auto& c : cases) features->*c.feature = value++;
  value = 1001;
  for (const auto& c : cases) EXPECT_EQ((group.get()->*c.getter)(), value++);
  // A group of no worker class has no time of work and carries nothing.
  group->iWorkerSlot = -1;
  for (const auto& c : cases) EXPECT_EQ((group.get()->*c.getter)(), 0);
}

TEST_F(CarryJobTest, JobsWithAMissingOrWrongRoomEndWithoutMoving) {
  ASSERT_NE(BuiltRoom(QUEEN_ROOM, REI1), nullptr);
  struct Case {
    int32_t code;
    float a, b;
  };
  // Feeding a stock room, milking where there are no greenflies, repairing nothing,
  // building from nowhere, carrying mushrooms from a stock room.
  const Case cases[] = {{19, STOCK_ROOM, STOCK_ROOM},
                        {17, STOCK_ROOM, STOCK_ROOM},
                        {16, STOCK_ROOM, -1},
                        {15, -1, QUEEN_ROOM},
                        {13, -1, -1},
                        {25, STOCK_ROOM, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Give(c.code, c.a, c.b);
    EXPECT_FALSE(Step());
    EXPECT_TRUE(Travel().IsEmpty());
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Travel().IsEmpty());
    EXPECT_TRUE(group->Actions[LEVEL_COLONY].IsEmpty());
  }
}

TEST_F(CarryJobTest, AGathererWithNoStockRoomToGoToEndsItsJob) {
  for (const bool stockRoom : {true, false}) {
    SCOPED_TRACE(stockRoom);
    if (!stockRoom) anthill->StockRooms.clear();
    Give(13, 4, -1);
    EXPECT_FALSE(Step());  // the zone has nothing: nothing carried, the end
    EXPECT_TRUE(Step());
    // Carrying a harvest, it looks for a stock room.
    Give(13, 4, -1);
    group->Job.iJobCode = 13;
    group->Job.AddCarriedItem(MATERIAL);
    group->Job.iJobStep = 10;
    EXPECT_FALSE(Step());
    if (stockRoom) {
      EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
      EXPECT_EQ(Travel().a, static_cast<float>(STOCK_ROOM));
    } else {
      EXPECT_TRUE(Travel().IsEmpty());
      EXPECT_TRUE(Step());
    }
  }
}

TEST_F(CarryJobTest, FillingTheGourdsEndsWhenTheSourceIsNoStockRoom) {
  Give(25, STOCK_ROOM, GOURD_ROOM);
  group->Job.iJobCode = 25;
  group->Job.iRoomA = QUEEN_ROOM;  // rebuilt as another kind meanwhile
  group->Job.iRoomB = GOURD_ROOM;
  group->Job.iJobStep = 12;
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobStep, JOB_STEP_FINISHED);
  EXPECT_TRUE(Step());
}

TEST_F(CarryJobTest, MushroomsFeedAGourdOnlyWhatTheWorkerCarries) {
  auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(GOURD_ROOM, GOU1));
  ASSERT_NE(gourds, nullptr);
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfGourds gourd(&record);
  ASSERT_FALSE(gourds->Gourds.empty());
  gourds->Gourds[0] = &gourd;
  ResourceTypeValues[MUSHROOM].food = 1;
  Give(28, 7, GOURD_ROOM);
  group->Job.iJobCode = 28;
  group->Job.iRoomA = 7;
  group->Job.iRoomB = GOURD_ROOM;
  group->Job.iSlot = 0;
  group->Job.AddCarriedItem(MUSHROOM);
  group->Job.AddCarriedItem(MUSHROOM);
  group->Job.iJobStep = 14;
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iNbLoad, 0);
  EXPECT_EQ(group->Job.iJobStep, JOB_STEP_FINISHED);
  // The gourd holds what two mushrooms give, no more.
  GroupOfGourds reference(&record);
  reference.AddFood(MUSHROOM);
  reference.AddFood(MUSHROOM);
  EXPECT_GT(gourd.iRawFill, 0);
  EXPECT_EQ(gourd.iRawFill, reference.iRawFill);
  gourds->Gourds[0] = nullptr;
}

}  // namespace
