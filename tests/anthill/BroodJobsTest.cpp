// The jobs on heaps and eggs, step by step: each call makes one step, a travel order
// comes before the next, and the cases where the job ends or gives up, on the real
// queen's floor, lay cycles and lists of heaps of the egg rooms.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/Jobs.h"
#include "anthill/JobsBrood.h"
#include "anthill/LayCycle.h"
#include "anthill/Mycelium.h"
#include "anthill/RoomKinds.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/S3DEngine.h"
#include "tests/anthill/ColonyRoomsFixture.h"
#include "tests/anthill/WorkSound.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/EngineKernel.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { WORK_TIME = 200, NURSE_TIME = 300, CARRIED = 2 };
enum { MYCELIUM = 27, TAKE_EGGS = 18, NURSE = 20, CARRY_RIPE = 21, TEND = 22 };
enum { QUEEN_ROOM = 0, EGGS_ROOM = 1, HATCHING_ROOM = 2, MUSHROOM_ROOM = 3 };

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
    queen = Built<C_AH_ROOM_OF_QUEEN>(QUEEN_ROOM, QUEEN);
    eggs = Built<C_AH_ROOM_OF_EGGS>(EGGS_ROOM, EGGS);
    hatching = Built<C_AH_ROOM_OF_HATCHING>(HATCHING_ROOM, HATCHING);
    mushrooms = Built<C_AH_ROOM_OF_MYCELIUM>(MUSHROOM_ROOM, MUSHROOMS);
    ASSERT_TRUE(queen && eggs && hatching && mushrooms);
    // Room on the floor for a few eggs.
    delete queen->lpManageObjectEggs;
    queen->lpManageObjectEggs = new C_SLOTLIST<S_EGGS>(8);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = std::make_unique<GroupOfWorkers>(&record);
    group->iClassIndex = 0;
    group->iWorkerSlot = 0;
    group->Id = 77;
    group->iSituation = 1;  // inside the anthill
    Time.dwCurrent = 1000;
  }
  void TearDown() override {
    group.reset();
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
  // An empty eggs heap of the capacity in the room; a cycle that takes it marks it.
  int32_t EggHeap(C_AH_ROOM_WITH_HEAPS* room, int32_t capacity) {
    const float at[4] = {anthill->OrigineAH[0] + room->x, anthill->OrigineAH[1] + room->y, 0.0f, 0.0f};
    return room->AddHeap(C_AH_HEAP::TYPE_EGGS, -1, capacity, 1, 1.0f, at);
  }
  // A lay cycle of this queen room, eggs room and hatching room on the heaps (-1 none).
  int32_t Cycle(int32_t eggsHeap, int32_t hatchingHeap) {
    const int32_t id = anthill->LayCycles->AddLayCycle(0, QUEEN_ROOM, EGGS_ROOM, HATCHING_ROOM, eggsHeap, hatchingHeap);
    EXPECT_NE(id, -1);
    anthill->LayCycles->GetLayCycle(id)->iNbEggs = 10;
    return id;
  }
  C_AH_LAY_CYCLE* CycleAt(int32_t id) const { return anthill->LayCycles->GetLayCycle(id); }
  // An egg of the cycle laid on the queen's floor.
  S_EGGS* Egg(int32_t cycle) {
    queen->iCurrentLayCycleForQueen = cycle;
    S_EGGS* egg = queen->GetEgg(queen->LayEgg(0));
    queen->iCurrentLayCycleForQueen = -1;
    EXPECT_NE(egg, nullptr);
    return egg;
  }
  const std::vector<int32_t>& Workers(int32_t cycle) const { return CycleAt(cycle)->WorkersOfCycle; }
  // A heap of three eggs to tend in the hatching room, the nurse sent and arrived
  // there; its first step at the heap goes on.
  int32_t TendAHeap() {
    const int32_t heap = EggHeap(hatching, 3);
    Cycle(-1, heap);
    hatching->HeapsToTend = {heap};
    Give(TEND, HATCHING_ROOM);
    Step(), Arrive();
    EXPECT_FALSE(Step());
    return heap;
  }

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

TEST_F(BroodJobsTest, AMushroomWorkerStartingToCutMakesOneSoundOfWork) {
  WorkSoundKernel sounds(folder);
  mushrooms->SetMyceliumValue(10.0f);
  ASSERT_NE(mushrooms->AddMushroom(), -1);
  Give(MYCELIUM, MUSHROOM_ROOM);
  EXPECT_FALSE(Step());
  Arrive();
  EXPECT_FALSE(Step());  // to the mushroom
  Arrive();
  sounds.Settle();
  EXPECT_FALSE(Step());  // the work starts
  EXPECT_TRUE(sounds.OneWorkSound());
  sounds.Settle();
  EXPECT_FALSE(Step());
  EXPECT_TRUE(sounds.Asked().empty());
}

TEST_F(BroodJobsTest, AMushroomWorkerEndsWithoutMushroomsWhenItsMushroomGoesOrWhenEveryHeapIsFull) {
  const V3E_VECTOR at{anthill->OrigineAH[0], anthill->OrigineAH[1], 0.0f, 0.0f};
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
      if (c.removeWhileCutting) {
        EXPECT_FALSE(ended);  // back for another mushroom
        EXPECT_EQ(group->Job.iJobStep, 18);
        ended = Step();  // none, and nothing carried
      } else {
        EXPECT_FALSE(ended);   // one mushroom cut
        EXPECT_FALSE(Step());  // none left: to the heaps
        EXPECT_EQ(group->Job.iJobStep, 19);
        ended = Step();
      }
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(HasJob());
    EXPECT_TRUE(Travel().IsEmpty());
    auto& heaps = mushrooms->lpHeapManager->lpSlotlist;
    while (heaps.GetFirstSlot() != -1) heaps.DeleteElement(heaps.GetFirstSlot());
    while (mushrooms->CountMushrooms() > 0)
      mushrooms->RemoveMushroom(mushrooms->lpManageObjectMush->lpSlotlist.GetFirstSlot());
  }
}

// A worker already carrying a mushroom loses neither it nor its way when the next
// mushroom it cuts goes, nor when the heap it walks to goes: it looks for another
// mushroom, then for another heap, and heaps what it carries.
TEST_F(BroodJobsTest, AMushroomWorkerKeepsItsLoadWhenItsMushroomOrItsHeapGoes) {
  mushrooms->SetMyceliumValue(10.0f);
  for (int i = 0; i < 2; ++i) ASSERT_NE(mushrooms->AddMushroom(), -1);
  const V3E_VECTOR at{anthill->OrigineAH[0], anthill->OrigineAH[1], 0.0f, 0.0f};
  const int32_t oldHeap = mushrooms->AddSampleHeap(at);
  ASSERT_NE(oldHeap, -1);
  Give(MYCELIUM, MUSHROOM_ROOM);
  EXPECT_FALSE(Step());
  Arrive();
  EXPECT_FALSE(Step());  // the first mushroom
  Arrive();
  EXPECT_FALSE(Step());
  Work(WORK_TIME);
  EXPECT_FALSE(Step());
  ASSERT_EQ(group->Job.iNbLoad, 1);
  EXPECT_EQ(group->Job.iJobStep, 18);
  EXPECT_FALSE(Step());  // the second mushroom, which goes while it is cut
  Arrive();
  EXPECT_FALSE(Step());
  mushrooms->RemoveMushroom(group->Job.iSlot);
  Work(WORK_TIME);
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobStep, 18);
  EXPECT_EQ(group->Job.iNbLoad, 1);
  EXPECT_FALSE(Step());  // no mushroom left: to a heap with what is carried
  EXPECT_EQ(group->Job.iJobStep, 19);
  EXPECT_FALSE(Step());
  ASSERT_EQ(Travel().code, ORDER_MOVE);
  EXPECT_EQ(group->Job.iSlot, oldHeap);
  mushrooms->lpHeapManager->lpSlotlist.DeleteElement(oldHeap);  // gone on the way
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobStep, 19);
  EXPECT_EQ(group->Job.iNbLoad, 1);
  EXPECT_FALSE(Step());  // no heap at all: a new one where it stands
  ASSERT_EQ(Travel().code, ORDER_MOVE);
  Arrive();
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
  V3E_VECTOR point{};
  const int32_t heap = mushrooms->GetHeapToFill(&point, false);
  ASSERT_NE(heap, -1);
  EXPECT_EQ(mushrooms->GetHeap(heap)->GetCount(), 1);
}

TEST_F(BroodJobsTest, AnEggCarrierTakesEggsOfOneCycleAndLeavesTheOthersForAnotherTrip) {
  const int32_t one = Cycle(EggHeap(eggs, 10), -1);
  const int32_t two = Cycle(EggHeap(eggs, 10), -1);
  S_EGGS* first = Egg(one);
  const int32_t firstSlot = first->iSlotInROQEggsList;
  const float firstX = first->vPosition[0];
  S_EGGS* other = Egg(two);
  Egg(one);
  queen->NbWorkersTakingEggs = 0;
  Give(TAKE_EGGS, QUEEN_ROOM);
  EXPECT_FALSE(Step());
  EXPECT_EQ(queen->NbWorkersTakingEggs, 1);
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  Arrive();
  EXPECT_FALSE(Step());  // the first egg, of cycle one, which the group now works for
  EXPECT_EQ(group->Job.iLayCycle, one);
  EXPECT_EQ(Workers(one), std::vector<int32_t>{77});
  EXPECT_EQ(first->WorkerID, 77);
  EXPECT_EQ(Travel().a, firstX);
  Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iNbLoad, 1);
  EXPECT_EQ(queen->GetEgg(firstSlot), nullptr) << "taken off the floor";
  EXPECT_TRUE(CycleAt(one)->EggsOfCycle.size() == 1u);
  // The next free egg is of cycle two: the group leaves with the one it has.
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobStep, 11);
  EXPECT_EQ(other->WorkerID, -1);
  EXPECT_FALSE(Step());
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(Travel().a, static_cast<float>(EGGS_ROOM));
  Arrive();
  EXPECT_FALSE(Step());  // to the cycle's heap
  EXPECT_EQ(Travel().code, ORDER_MOVE);
  Arrive();
  EXPECT_TRUE(Step());  // one egg put down, the load empty
  EXPECT_EQ(eggs->GetHeap(CycleAt(one)->iEggsHeap)->GetCount(), 1);
  EXPECT_EQ(CycleAt(one)->iState, 2) << "its eggs heap under half full";
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(queen->NbWorkersTakingEggs, 0);
  EXPECT_TRUE(Workers(one).empty()) << "the group no longer works for the cycle";
}

TEST_F(BroodJobsTest, AnEggCarrierWhoseHeapWasReleasedGivesUpAndItsCycleLosesTheEggs) {
  const int32_t cycle = Cycle(EggHeap(eggs, 10), -1);
  Egg(cycle), Egg(cycle);
  Give(TAKE_EGGS, QUEEN_ROOM);
  Step(), Arrive();
  for (int i = 0; i < CARRIED; ++i) Step(), Arrive(), Step();
  ASSERT_EQ(group->Job.iNbLoad, CARRIED);
  ASSERT_EQ(group->Job.iJobStep, 11);
  Step(), Arrive();
  group->iSituation = CAMP + 1;
  group->iSituation_Index = EGGS_ROOM;
  eggs->ReleaseHeap(CycleAt(cycle)->iEggsHeap);
  EXPECT_TRUE(Step());
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(group->Job.iNbLoad, 0) << "the eggs it carried are lost with the job";
  EXPECT_EQ(CycleAt(cycle)->iNbEggs, 10 - CARRIED);
  EXPECT_TRUE(Workers(cycle).empty());
}

TEST_F(BroodJobsTest, AnEggCarrierWithTheLastEggsOfItsCycleGivesUpOnceAndTheCycleGoes) {
  const int32_t cycle = Cycle(EggHeap(eggs, 10), -1);
  Egg(cycle), Egg(cycle);
  CycleAt(cycle)->iNbEggs = CARRIED;
  Give(TAKE_EGGS, QUEEN_ROOM);
  Step(), Arrive();
  for (int i = 0; i < CARRIED; ++i) Step(), Arrive(), Step();
  ASSERT_EQ(group->Job.iNbLoad, CARRIED);
  group->iSituation = CAMP + 1;
  group->iSituation_Index = QUEEN_ROOM;
  group->AbandonJob();
  EXPECT_EQ(CycleAt(cycle), nullptr);
  EXPECT_FALSE(HasJob());
  EXPECT_EQ(group->Job.iLayCycle, -1);
  EXPECT_TRUE(Travel().IsEmpty());
}

TEST_F(BroodJobsTest, AGroupHoldsOneLayCycleAtATime) {
  const int32_t first = Cycle(EggHeap(eggs, 10), -1);
  const int32_t second = Cycle(EggHeap(eggs, 10), -1);
  const std::vector<int32_t> us{group->Id}, none;
  struct Case {
    int32_t cycle;
    int32_t result;
    int32_t held;
    std::vector<int32_t> first, second;
  };
  // Reserving again changes nothing; another cycle is taken instead of the first; a
  // cycle the anthill lacks fails and leaves the group working for none.
  const Case cases[] = {{first, 1, first, us, none}, {first, 1, first, us, none},      {second, 1, second, none, us},
                        {first, 1, first, us, none}, {second + 7, -1, -1, none, none}, {-1, -1, -1, none, none}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle);
    EXPECT_EQ(group->ReserveRoomSlot(c.cycle), c.result);
    EXPECT_EQ(group->Job.iLayCycle, c.held);
    EXPECT_EQ(Workers(first), c.first);
    EXPECT_EQ(Workers(second), c.second);
  }
  ASSERT_EQ(group->ReserveRoomSlot(second), 1);
  group->LeaveRoomSlot();
  group->LeaveRoomSlot();
  EXPECT_EQ(group->Job.iLayCycle, -1);
  EXPECT_TRUE(Workers(second).empty());
}

TEST_F(BroodJobsTest, AGroupWhoseCycleIsGoneGivesUpBeforeMoving) {
  const int32_t gone = 5;  // a cycle the anthill no longer has
  Egg(gone);
  const int32_t heap = EggHeap(eggs, 10);
  eggs->GetHeap(heap)->iLayCycle = gone;
  eggs->HeapsAtThreshold = {heap};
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
  const int32_t heap = EggHeap(eggs, 10);
  const int32_t cycle = Cycle(heap, -1);
  eggs->GetHeap(heap)->fMaturity = 12.0f;
  eggs->GetHeap(heap)->bEggHeapOnIntermediaryThreshold = 1;
  eggs->HeapsAtThreshold = {heap};
  Give(NURSE, EGGS_ROOM);
  Step(), Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(eggs->GetHeap(heap)->WorkerID, 77);
  EXPECT_TRUE(eggs->HeapsAtThreshold.empty());
  EXPECT_EQ(Workers(cycle), std::vector<int32_t>{77});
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
  eggs->HeapsAtThreshold = {heap};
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
  const int32_t ripe = EggHeap(eggs, 10);
  const int32_t target = EggHeap(hatching, 3);
  const int32_t cycle = Cycle(ripe, target);
  CycleAt(cycle)->iState = C_AH_LAY_CYCLE::STATE_EGGS_FULL;  // its eggs heap filled and ripened
  eggs->GetHeap(ripe)->iNumberElements = 5;
  eggs->MatureHeaps = {ripe};
  hatching->GetHeap(target)->iNumberElements = 1;
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive();
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, cycle);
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
  EXPECT_TRUE(hatching->HeapsToTend.empty());
  EXPECT_TRUE(Step());  // 3 of 3, the load empty
  EXPECT_EQ(hatching->HeapsToTend, std::vector<int32_t>{target});
  EXPECT_EQ(CycleAt(cycle)->iState, 7);
  EXPECT_FALSE(HasJob());

  // Eggs left over for a full heap: the group gives up, the heap listed once still.
  hatching->GetHeap(target)->iNumberElements = 2;
  hatching->HeapsToTend.clear();
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive(), Step(), Arrive(), Step(), Step(), Step(), Arrive(), Step(), Arrive();
  ASSERT_EQ(group->Job.iNbLoad, CARRIED);
  EXPECT_TRUE(Step());
  EXPECT_EQ(hatching->HeapsToTend, std::vector<int32_t>{target});
  EXPECT_FALSE(HasJob());
}

TEST_F(BroodJobsTest, ACarrierMeetingRipeEggsOfAnotherCycleLetsItsCycleGo) {
  const int32_t one = Cycle(EggHeap(eggs, 10), -1);
  const int32_t two = Cycle(EggHeap(eggs, 10), -1);
  eggs->GetHeap(CycleAt(two)->iEggsHeap)->iNumberElements = 4;
  eggs->MatureHeaps = {CycleAt(one)->iEggsHeap};
  Give(CARRY_RIPE, EGGS_ROOM);
  Step(), Arrive(), Step(), Arrive();
  ASSERT_EQ(group->Job.iLayCycle, one);
  eggs->MatureHeaps = {CycleAt(two)->iEggsHeap};
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, -1);
  EXPECT_TRUE(Workers(one).empty());
  EXPECT_EQ(group->Job.iJobStep, 18);
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iLayCycle, two);
  EXPECT_EQ(Workers(two), std::vector<int32_t>{77});
}

TEST_F(BroodJobsTest, ATendingNurseStaysOnItsHeapUntilItHatches) {
  const int32_t heap = TendAHeap();
  EXPECT_EQ(hatching->GetHeap(heap)->WorkerID, 77);
  EXPECT_TRUE(hatching->HeapsToTend.empty());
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

// A tending nurse's members play their work animation on from step to step: a step
// that finds it playing does not start it over.
TEST_F(BroodJobsTest, ATendingNursesAnimationPlaysOnFromStepToStep) {
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  StartEngineKernelAsTheProgramDoes();
  ASSERT_FALSE(HasFatalFailure());
  // The members leave the engine's table before the engine goes, however the test ends.
  struct Engine {
    std::unique_ptr<GroupOfWorkers>& group;
    Engine(std::unique_ptr<GroupOfWorkers>& g) : group(g) { lpS3DEngine = new S3DEngine; }
    ~Engine() {
      group.reset();
      delete lpS3DEngine, lpS3DEngine = nullptr;
      V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
  } engine{group};
  lpS3DEngine->lpAnimations = new S_ANIM3D[1]();
  lpS3DEngine->iMaxAnimations = lpS3DEngine->iNbAnimations = 1;
  lpS3DEngine->lpAnimations[0].iFlags = 4;  // a spline of eight frames
  lpS3DEngine->lpAnimations[0].iNbFrames = 8;
  int32_t index[9] = {0, -1, -1, -1, -1, -1, -1, -1, -1};
  DefObjet3D def{};
  def.iNbAnimations = 9;
  def.lpAnimationIndex = index;
  def.iClasse = 0;
  V3e_Matrix_Identity(&def.Matrix);
  auto* member = new ElementGroupe("", group.get(), &def);
  ASSERT_NE(group->AddMember(member), GroupMemberList::NO_SLOT);

  TendAHeap();
  Arrive();
  EXPECT_FALSE(Step());
  ASSERT_EQ(member->GetAnimation(), 0);
  member->FrameCourante = 3.5f;  // half-way through it
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Step());
    EXPECT_EQ(member->GetAnimation(), 0);
    EXPECT_FLOAT_EQ(member->FrameCourante, 3.5f) << "started over at step " << i;
  }
}

TEST_F(BroodJobsTest, AbandoningInTheRoomReleasesTheEggOrMushroomTheGroupHeld) {
  const int32_t cycle = Cycle(EggHeap(eggs, 10), -1);
  S_EGGS* egg = Egg(cycle);
  mushrooms->SetMyceliumValue(10.0f);
  const int32_t mushroom = mushrooms->AddMushroom();
  ASSERT_NE(mushroom, -1);
  const struct {
    int32_t code, room, step;
    bool released;
  } cases[] = {{TAKE_EGGS, QUEEN_ROOM, 12, true},    {MYCELIUM, MUSHROOM_ROOM, 2, true},
               {MYCELIUM, MUSHROOM_ROOM, 12, true},  {MYCELIUM, MUSHROOM_ROOM, 18, true},
               {MYCELIUM, MUSHROOM_ROOM, 19, false}, {TAKE_EGGS, EGGS_ROOM, 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " in " << c.room << " at " << c.step);
    int32_t& worker = c.code == TAKE_EGGS ? egg->WorkerID : mushrooms->GetMushroom(mushroom)->WorkerID;
    Give(c.code, c.code == TAKE_EGGS ? QUEEN_ROOM : MUSHROOM_ROOM);
    Step();
    group->Job.iJobStep = c.step;
    group->Job.iSlot = c.code == TAKE_EGGS ? egg->iSlotInROQEggsList : mushroom;
    worker = 77;
    group->iSituation = CAMP + 1;
    group->iSituation_Index = c.room;
    group->AbandonJob();
    EXPECT_EQ(worker, c.released ? -1 : 77);
    EXPECT_FALSE(HasJob());
    worker = -1;
  }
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
