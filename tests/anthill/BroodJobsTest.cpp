// The jobs on heaps and eggs, step by step: each call makes one step, a travel order
// comes before the next, and the cases where the job ends or gives up. The queen's
// eggs, the rooms' lists of heaps and the lay cycles are a small stand-in here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "anthill/Jobs.h"
#include "anthill/JobsBrood.h"
#include "anthill/Mycelium.h"
#include "anthill/RoomKinds.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "tests/anthill/ColonyRoomsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { WORK_TIME = 200, NURSE_TIME = 300, CARRIED = 2 };
enum { MYCELIUM = 27, TAKE_EGGS = 18, NURSE = 20, CARRY_RIPE = 21, TEND = 22 };
enum { QUEEN_ROOM = 0, EGGS_ROOM = 1, HATCHING_ROOM = 2, MUSHROOM_ROOM = 3 };

// The eggs on the queen's floor, the lay cycles and the rooms' heap lists.
struct BroodWorld {
  struct Egg {
    int32_t cycle;
    int32_t worker = -1;
    bool present = true;
  };
  struct Cycle {
    int32_t eggsRoom, hatchingRoom, eggsHeap, hatchingHeap;
    int32_t places = 4;  // workers it still takes
  };
  std::vector<Egg> eggs;
  std::map<int32_t, Cycle> cycles;
  std::vector<int32_t> atThreshold, mature, toTend;
};
BroodWorld* world = nullptr;

const S_AH_BROOD_SERVICES kStandIn = {
    [](C_AH_ROOM*) {
      for (size_t i = 0; i < world->eggs.size(); ++i)
        if (world->eggs[i].present && world->eggs[i].worker == -1) return static_cast<int32_t>(i);
      return -1;
    },
    [](C_AH_ROOM*, int32_t egg) { return world->eggs[static_cast<size_t>(egg)].cycle; },
    [](C_AH_ROOM*, int32_t egg, V3E_VECTOR* point) {
      *point = {100.0f + static_cast<float>(egg), 200.0f, 0.0f, 0.0f};
      return true;
    },
    [](C_AH_ROOM*, int32_t egg, int32_t worker) { world->eggs[static_cast<size_t>(egg)].worker = worker; },
    [](C_AH_ROOM*, int32_t egg) {
      const bool there = world->eggs[static_cast<size_t>(egg)].present;
      world->eggs[static_cast<size_t>(egg)].present = false;
      return there;
    },
    [](C_AH_ANTHILL*, int32_t cycle, int32_t* eggsRoom, int32_t* hatchingRoom, int32_t* eggsHeap,
       int32_t* hatchingHeap) {
      auto it = world->cycles.find(cycle);
      if (it == world->cycles.end()) return false;
      *eggsRoom = it->second.eggsRoom;
      *hatchingRoom = it->second.hatchingRoom;
      *eggsHeap = it->second.eggsHeap;
      *hatchingHeap = it->second.hatchingHeap;
      return true;
    },
    [](C_AH_ANTHILL*, int32_t cycle, GroupOfWorkers*) {
      auto it = world->cycles.find(cycle);
      return it != world->cycles.end() && it->second.places-- > 0;
    },
    [](C_AH_ROOM* room, int32_t worker) {
      auto* eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(room);
      for (auto it = world->atThreshold.begin(); it != world->atThreshold.end(); ++it)
        if (C_AH_HEAP* heap = eggs->GetHeap(*it); heap && heap->WorkerID == -1) {
          const int32_t slot = *it;
          world->atThreshold.erase(it);
          heap->WorkerID = worker;
          return slot;
        }
      return -1;
    },
    [](C_AH_ROOM*) { return world->mature.empty() ? -1 : world->mature.front(); },
    [](C_AH_ROOM*) { return !world->toTend.empty(); },
    [](C_AH_ROOM* room, int32_t worker) {
      auto* hatching = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(room);
      for (auto it = world->toTend.begin(); it != world->toTend.end(); ++it)
        if (C_AH_HEAP* heap = hatching->GetHeap(*it); heap && heap->WorkerID == -1) {
          const int32_t slot = *it;
          world->toTend.erase(it);
          heap->WorkerID = worker;
          return slot;
        }
      return -1;
    },
    [](C_AH_ROOM*, int32_t heap) { world->toTend.push_back(heap); },
};

class BroodJobsTest : public ColonyRoomsFixture {
 protected:
  void SetUp() override {
    ColonyRoomsFixture::SetUp();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    C_WORKER_FEATURES* f = lpInsecteTypes->GetWorkerFeatures(0);
    ASSERT_NE(f, nullptr);
    f->TimeToExtractRessource = WORK_TIME;
    f->TimeToNurse = NURSE_TIME;
    f->MaxNbMyceliumSamplesCarried = CARRIED;
    f->MaxNbEggsCarried = CARRIED;
    world = &brood;
    BroodServices = kStandIn;
    queen = Built<C_AH_ROOM_OF_QUEEN>(QUEEN_ROOM, QUEEN);
    eggs = Built<C_AH_ROOM_OF_EGGS>(EGGS_ROOM, EGGS);
    hatching = Built<C_AH_ROOM_OF_HATCHING>(HATCHING_ROOM, HATCHING);
    mushrooms = Built<C_AH_ROOM_OF_MYCELIUM>(MUSHROOM_ROOM, MUSHROOMS);
    ASSERT_TRUE(queen && eggs && hatching && mushrooms);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = std::make_unique<GroupOfWorkers>(&record);
    group->iClassIndex = 0;
    group->Id = 77;
    group->iSituation = 1;  // inside the anthill
    Time.dwCurrent = 1000;
  }
  void TearDown() override {
    group.reset();
    BroodServices = LeastBroodServices;
    world = nullptr;
    ClosePackInsecteTypes();
    delete lpGlobals, lpGlobals = nullptr;
    ColonyRoomsFixture::TearDown();
  }

  void Give(int32_t code, float a) { group->GiveOrder(code, LEVEL_COLONY, a, -1.0f, 0); }
  bool Step() { return RunWorkerJob(group.get(), &group->Actions[LEVEL_COLONY]); }
  const cCodedAction& Travel() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  // The group arrives where its travel order sent it.
  void Arrive() {
    if (Travel().code == ORDER_MOVE) {
      group->Position[0] = Travel().a;
      group->Position[1] = Travel().b;
    }
    group->ClearLevel(LEVEL_WORKER_ROOM);
  }
  void Work(uint32_t ms) { Time.dwCurrent += ms; }
  bool HasJob() const { return group->Job.iJobCode != 0; }
  int32_t EggHeap(C_AH_ROOM_WITH_HEAPS* room, int32_t cycle, int32_t capacity) {
    const float at[4] = {anthill->Origin[0] + room->x, anthill->Origin[1] + room->y, 0.0f, 0.0f};
    const int32_t slot = room->AddHeap(C_AH_HEAP::TYPE_EGGS, -1, capacity, 1, 1.0f, at);
    room->GetHeap(slot)->iLayCycle = cycle;
    return slot;
  }

  BroodWorld brood;
  C_AH_ROOM_OF_QUEEN* queen = nullptr;
  C_AH_ROOM_OF_EGGS* eggs = nullptr;
  C_AH_ROOM_OF_HATCHING* hatching = nullptr;
  C_AH_ROOM_OF_MYCELIUM* mushrooms = nullptr;
  std::unique_ptr<GroupOfWorkers> group;
};

TEST_F(BroodJobsTest, AMushroomWorkerCutsUntilItsLoadIsFullThenHeapsItWhereItStands) {
  mushrooms->SetMyceliumValue(10.0f);
  for (int i = 0; i < 3; ++i) ASSERT_NE(mushrooms->AddMushroom(), -1);
  Give(MYCELIUM, MUSHROOM_ROOM);
  EXPECT_FALSE(Step());
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(Travel().a, static_cast<float>(MUSHROOM_ROOM));
  Arrive();
  for (int32_t cut = 1; cut <= CARRIED; ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(Step());  // a free mushroom, reserved
    ASSERT_EQ(Travel().code, ORDER_MOVE);
    const S_MUSHROOM* mushroom = mushrooms->GetMushroom(group->Job.iSlot);
    ASSERT_NE(mushroom, nullptr);
    EXPECT_EQ(mushroom->WorkerID, 77);
    EXPECT_EQ(Travel().a, mushroom->vPosition[0]);
    Arrive();
    EXPECT_FALSE(Step());  // the work starts
    Work(WORK_TIME - 1);
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->Job.iNbLoad, cut - 1);
    Work(1);
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->Job.iNbLoad, cut);
    EXPECT_EQ(group->Job.Load[cut - 1], ITEM_MUSHROOM);
  }
  EXPECT_EQ(mushrooms->fMyceliumValue, 8.0f);
  EXPECT_EQ(group->Job.iJobStep, 19);
  // No heap yet and none full: a floor point of the room, and a new heap there.
  EXPECT_FALSE(Step());
  ASSERT_EQ(Travel().code, ORDER_MOVE);
  EXPECT_EQ(group->Job.iSlot, -1);
  Arrive();
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
  V3E_VECTOR point{};
  const int32_t heap = mushrooms->GetHeapToFill(&point, false);
  ASSERT_NE(heap, -1);
  EXPECT_EQ(mushrooms->GetHeap(heap)->GetCount(), CARRIED);
  EXPECT_EQ(point.x, group->Position[0]);
}

TEST_F(BroodJobsTest, AMushroomWorkerEndsWithoutMushroomsWhenItsMushroomGoesOrWhenEveryHeapIsFull) {
  const V3E_VECTOR at{anthill->Origin[0], anthill->Origin[1], 0.0f, 0.0f};
  const struct {
    const char* name;
    int32_t mushrooms;
    bool removeWhileCutting;
    bool fillHeaps;
  } cases[] = {{"no mushroom", 0, false, false}, {"mushroom gone", 1, true, false}, {"heaps full", 1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mushrooms->SetMyceliumValue(10.0f);
    for (int i = 0; i < c.mushrooms; ++i) ASSERT_NE(mushrooms->AddMushroom(), -1);
    if (c.fillHeaps)
      for (int h = 0; h < 2; ++h) {
        const int32_t slot = mushrooms->AddSampleHeap(at);
        for (int i = 0; i < mushrooms->iNbMaxOfSamplesInAHeap; ++i) mushrooms->AddSampleToHeap(slot);
      }
    Give(MYCELIUM, MUSHROOM_ROOM);
    EXPECT_FALSE(Step());
    Arrive();
    bool ended = Step();
    if (c.mushrooms > 0) {
      EXPECT_FALSE(ended);
      Arrive();
      EXPECT_FALSE(Step());
      if (c.removeWhileCutting) mushrooms->RemoveMushroom(group->Job.iSlot);
      Work(WORK_TIME);
      ended = Step();
      if (!c.removeWhileCutting) {
        EXPECT_FALSE(ended);   // one mushroom cut
        EXPECT_FALSE(Step());  // none left: to the heaps
        EXPECT_EQ(group->Job.iJobStep, 19);
        ended = Step();
      }
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(HasJob());
    EXPECT_TRUE(Travel().IsEmpty());
    auto& heaps = mushrooms->lpHeapManager->Elements;
    while (heaps.GetFirstSlot() != -1) heaps.DeleteElement(heaps.GetFirstSlot());
    while (mushrooms->CountMushrooms() > 0)
      mushrooms->RemoveMushroom(mushrooms->lpMushroomManager->Elements.GetFirstSlot());
  }
}

TEST_F(BroodJobsTest, AnEggCarrierTakesEggsOfOneCycleAndLeavesTheOthersForAnotherTrip) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, EggHeap(eggs, 1, 10), -1};
  brood.eggs = {{1}, {2}, {1}};
  queen->NbWorkersTakingEggs = 0;
  Give(TAKE_EGGS, QUEEN_ROOM);
  EXPECT_FALSE(Step());
  EXPECT_EQ(queen->NbWorkersTakingEggs, 1);
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  Arrive();
  EXPECT_FALSE(Step());  // egg 0, of cycle 1, which the group now works for
  EXPECT_EQ(group->Job.iLayCycle, 1);
  EXPECT_EQ(brood.eggs[0].worker, 77);
  EXPECT_EQ(Travel().a, 100.0f);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iNbLoad, 1);
  EXPECT_FALSE(brood.eggs[0].present);
  // The next free egg is of cycle 2: the group leaves with the one it has.
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobStep, 11);
  EXPECT_EQ(brood.eggs[1].worker, -1);
  EXPECT_FALSE(Step());
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(Travel().a, static_cast<float>(EGGS_ROOM));
  Arrive();
  EXPECT_FALSE(Step());  // to the cycle's heap
  EXPECT_EQ(Travel().code, ORDER_MOVE);
  Arrive();
  EXPECT_TRUE(Step());  // one egg put down, the load empty
  EXPECT_EQ(eggs->GetHeap(brood.cycles[1].eggsHeap)->GetCount(), 1);
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(queen->NbWorkersTakingEggs, 0);
}

TEST_F(BroodJobsTest, AnEggCarrierWhoseHeapWasReleasedGivesUpAndItsCycleLosesTheEggs) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, EggHeap(eggs, 1, 10), -1};
  brood.eggs = {{1}, {1}};
  Give(TAKE_EGGS, QUEEN_ROOM);
  Step(), Arrive();
  for (int i = 0; i < CARRIED; ++i) Step(), Arrive(), Step();
  ASSERT_EQ(group->Job.iNbLoad, CARRIED);
  ASSERT_EQ(group->Job.iJobStep, 11);
  Step(), Arrive();
  eggs->ReleaseHeap(brood.cycles[1].eggsHeap);
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(group->Job.iNbLoad, 0) << "the eggs it carried are lost with the job";
}

TEST_F(BroodJobsTest, AGroupThatACycleCannotTakeGivesUpBeforeMoving) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, -1, -1, 0};
  brood.eggs = {{1}};
  brood.atThreshold = {EggHeap(eggs, 1, 10)};
  for (int32_t code : {TAKE_EGGS, NURSE}) {
    SCOPED_TRACE(code);
    Give(code, code == TAKE_EGGS ? QUEEN_ROOM : EGGS_ROOM);
    Step(), Arrive();
    EXPECT_TRUE(Step());
    EXPECT_FALSE(HasJob());
    EXPECT_TRUE(Travel().IsEmpty());
    EXPECT_EQ(group->Job.iLayCycle, -1);
  }
}

TEST_F(BroodJobsTest, ANurseRipensItsHeapByOneAndFreesIt) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, -1, -1};
  const int32_t heap = EggHeap(eggs, 1, 10);
  eggs->GetHeap(heap)->fMaturity = 12.0f;
  eggs->GetHeap(heap)->bEggHeapOnIntermediaryThreshold = 1;
  brood.atThreshold = {heap};
  Give(NURSE, EGGS_ROOM);
  Step(), Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(eggs->GetHeap(heap)->WorkerID, 77);
  EXPECT_TRUE(brood.atThreshold.empty());
  Arrive();
  EXPECT_FALSE(Step());
  Work(NURSE_TIME - 1);
  EXPECT_FALSE(Step());
  Work(1);
  EXPECT_TRUE(Step());
  const C_AH_HEAP* nursed = eggs->GetHeap(heap);
  EXPECT_EQ(nursed->fMaturity, 13.0f);
  EXPECT_EQ(nursed->bEggHeapOnIntermediaryThreshold, 0);
  EXPECT_EQ(nursed->WorkerID, -1);
  EXPECT_EQ(eggs->NbWorkersOnHeaps, 0);

  // A heap that goes while it is nursed ends the job; no heap waiting ends it at once.
  brood.atThreshold = {heap};
  Give(NURSE, EGGS_ROOM);
  Step(), Arrive(), Step(), Arrive(), Step();
  eggs->ReleaseHeap(heap);
  Work(NURSE_TIME);
  EXPECT_TRUE(Step());
  Give(NURSE, EGGS_ROOM);
  Step(), Arrive();
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
}

TEST_F(BroodJobsTest, FillingTheLastPlaceOfAHatchingHeapListsItOnceForANurse) {
  const int32_t ripe = EggHeap(eggs, 1, 10);
  eggs->GetHeap(ripe)->iNumberElements = 5;
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, ripe, EggHeap(hatching, 1, 3)};
  brood.mature = {ripe};
  const int32_t target = brood.cycles[1].hatchingHeap;
  hatching->GetHeap(target)->iNumberElements = 1;
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, 1);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iNbLoad, CARRIED);
  EXPECT_EQ(eggs->GetHeap(ripe)->GetCount(), 3);
  EXPECT_FALSE(Step());
  EXPECT_EQ(Travel().a, static_cast<float>(HATCHING_ROOM));
  Arrive();
  EXPECT_FALSE(Step());
  Arrive();
  EXPECT_FALSE(Step());  // 2 of 3: not full yet
  EXPECT_TRUE(brood.toTend.empty());
  EXPECT_TRUE(Step());  // 3 of 3, the load empty
  EXPECT_EQ(brood.toTend, std::vector<int32_t>{target});
  EXPECT_FALSE(HasJob());

  // Eggs left over for a full heap: the group gives up.
  hatching->GetHeap(target)->iNumberElements = 2;
  brood.toTend.clear();
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive(), Step(), Arrive(), Step(), Step(), Step(), Arrive(), Step(), Arrive();
  ASSERT_EQ(group->Job.iNbLoad, CARRIED);
  EXPECT_TRUE(Step());
  EXPECT_EQ(brood.toTend, std::vector<int32_t>{target});
  EXPECT_FALSE(HasJob());
}

TEST_F(BroodJobsTest, ACarrierMeetingRipeEggsOfAnotherCycleLetsItsCycleGo) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, EggHeap(eggs, 1, 10), -1};
  brood.cycles[2] = {EGGS_ROOM, HATCHING_ROOM, EggHeap(eggs, 2, 10), -1};
  eggs->GetHeap(brood.cycles[2].eggsHeap)->iNumberElements = 4;
  brood.mature = {brood.cycles[1].eggsHeap};
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive(), Step(), Arrive();
  ASSERT_EQ(group->Job.iLayCycle, 1);
  brood.mature = {brood.cycles[2].eggsHeap};
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, -1);
  EXPECT_EQ(group->Job.iJobStep, 18);
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, 2);
}

TEST_F(BroodJobsTest, ATendingNurseStaysOnItsHeapUntilItHatches) {
  brood.cycles[1] = {EGGS_ROOM, HATCHING_ROOM, -1, EggHeap(hatching, 1, 3)};
  const int32_t heap = brood.cycles[1].hatchingHeap;
  brood.toTend = {heap};
  Give(TEND, HATCHING_ROOM);
  Step(), Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(hatching->GetHeap(heap)->WorkerID, 77);
  Arrive();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Step());
    EXPECT_EQ(hatching->GetHeap(heap)->bIsMaturedByAWorker, 1);
  }
  hatching->GetHeap(heap)->WorkerID = -1;  // hatched
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(hatching->NbWorkersOnHeaps, 0);
}

TEST_F(BroodJobsTest, TheJobsEndAtTheirRoomWhenItIsOfAnotherKind) {
  const struct {
    int32_t code, room;
  } cases[] = {{TAKE_EGGS, EGGS_ROOM},
               {NURSE, QUEEN_ROOM},
               {CARRY_RIPE, HATCHING_ROOM},
               {TEND, MUSHROOM_ROOM},
               {MYCELIUM, QUEEN_ROOM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Give(c.code, static_cast<float>(c.room));
    EXPECT_FALSE(Step());
    EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
    Arrive();
    EXPECT_TRUE(Step());
    EXPECT_FALSE(HasJob());
    EXPECT_TRUE(Travel().IsEmpty());
  }
}

}  // namespace
