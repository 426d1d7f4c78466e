// Eggs rooms and hatching rooms: the ripening of full heaps, the thresholds where
// eggs wait for a worker, the heaps' lists kept as heaps come and go, the filling
// that moves a lay cycle on, and the hatching of a tended heap.
#include <gtest/gtest.h>

#include <memory>

#include "ai/Statistiques.h"
#include "tests/anthill/BroodFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfWorkers.h"

namespace {

// Fixture holding the two rooms that BroodFixture builds. The pointers are borrowed from the
// anthill, and a null one fails SetUp fatally, so gtest skips the test body and no test has to
// check them again.
class EggRoomTest : public BroodFixture {
 protected:
  void SetUp() override {
    BroodFixture::SetUp();
    eggs = EggsRoom();
    ASSERT_NE(eggs, nullptr);
    hatching = HatchingRoom();
    ASSERT_NE(hatching, nullptr);
  }
  // A heap of `capacity` eggs of type A, filled with `count`.
  static int32_t Heap(C_AH_ROOM_WITH_HEAPS* room, int32_t capacity, int32_t count) {
    const float at[4] = {};
    const int32_t slot = room->AddHeap(C_AH_HEAP::TYPE_EGGS, TYPE_A, capacity, 2, 0.0f, at);
    // Eggs go in one at a time through FillHeap, so the room does its own bookkeeping, such as
    // listing a hatching heap to tend once it is full.
    for (int32_t i = 0; i < count; ++i) room->FillHeap(slot);
    return slot;
  }
  // One action time of the room's work.
  static void Act(C_AH_ROOM* room) {
    // The timer is put one past the action time because Manage gets 0 here: the timer alone makes
    // the action due, and one call gives one action.
    room->ActionTimer = room->ActionTime + 1;
    room->Manage(nullptr, 0);
  }

  C_AH_ROOM_OF_EGGS* eggs = nullptr;
  C_AH_ROOM_OF_HATCHING* hatching = nullptr;
};

TEST_F(EggRoomTest, AFullEggsHeapStopsAtEveryThresholdUntilTendedAndRipensAtFifty) {
  const int32_t full = Heap(eggs, 2, 2);
  const int32_t partial = Heap(eggs, 2, 1);
  C_AH_HEAP* heap = eggs->GetHeap(full);
  // Sixty action times are more than a stretch of 12 needs, so an exact 12, 24, 36 or 48 shows
  // that the heap stopped there rather than being caught while passing.
  for (const int32_t threshold : {12, 24, 36, 48}) {
    for (int i = 0; i < 60; ++i) Act(eggs);
    EXPECT_EQ(heap->fMaturity, static_cast<float>(threshold));
    EXPECT_EQ(heap->bEggHeapOnIntermediaryThreshold, 1);
    EXPECT_EQ(eggs->HeapsAtThreshold, std::vector<int32_t>{full});
    // A worker tends it.
    heap->bEggHeapOnIntermediaryThreshold = 0;
    // The flag on the heap and the entry in the room's list are separate records, so both are
    // reset. The next round expects the list to hold this heap exactly once.
    eggs->HeapsAtThreshold.clear();
  }
  // Only 2 points remain from 48 to 50. There is no further stop: at 50 the heap goes into
  // MatureHeaps with its threshold flag still 0.
  for (int i = 0; i < 10; ++i) Act(eggs);
  EXPECT_EQ(heap->fMaturity, 50.0f);
  EXPECT_EQ(heap->bEggHeapOnIntermediaryThreshold, 0);
  EXPECT_EQ(eggs->MatureHeaps, std::vector<int32_t>{full});
  EXPECT_TRUE(eggs->HeapsAtThreshold.empty());
  // A heap that is not full does not ripen.
  EXPECT_EQ(eggs->GetHeap(partial)->fMaturity, 0.0f);
}

TEST_F(EggRoomTest, ReleasingAHeapTakesItOutOfBothListsAndNothingElse) {
  const int32_t a = Heap(eggs, 1, 1), b = Heap(eggs, 1, 1), c = Heap(eggs, 1, 1);
  // The lists are written by hand in different orders, so b is removed from the middle of one and
  // the front of the other. The order of the remaining heaps must survive: {a, c} and {c, a}.
  eggs->MatureHeaps = {a, b, c};
  eggs->HeapsAtThreshold = {b, c, a};
  eggs->ReleaseHeap(b);
  EXPECT_EQ(eggs->MatureHeaps, (std::vector<int32_t>{a, c}));
  EXPECT_EQ(eggs->HeapsAtThreshold, (std::vector<int32_t>{c, a}));
  hatching->HeapsToTend = {Heap(hatching, 1, 0), Heap(hatching, 1, 0)};
  // Copied before the release, which erases the first entry and moves this one down to index 0.
  const int32_t kept = hatching->HeapsToTend[1];
  hatching->ReleaseHeap(hatching->HeapsToTend[0]);
  EXPECT_EQ(hatching->HeapsToTend, std::vector<int32_t>{kept});
}

TEST_F(EggRoomTest, TakingTheLastEggReleasesTheEmptiedHeapNotTheFirstRipeOne) {
  const int32_t first = Heap(eggs, 2, 2), second = Heap(eggs, 2, 2);
  // The heap to be emptied is second in the list, so a release that simply dropped the front entry
  // would lose the wrong heap.
  eggs->MatureHeaps = {first, second};
  EXPECT_EQ(eggs->TakeFromHeap(second), 1);
  // The scale follows the eggs left in the heap, here one of two.
  EXPECT_FLOAT_EQ(eggs->GetHeap(second)->fScale, EggHeapScale(1));
  EXPECT_EQ(eggs->TakeFromHeap(second), 1);
  EXPECT_EQ(eggs->GetHeap(second), nullptr);
  ASSERT_NE(eggs->GetHeap(first), nullptr);
  EXPECT_EQ(eggs->MatureHeaps, std::vector<int32_t>{first});
  // The slot is empty by now, and taking from it answers -1 instead of 1.
  EXPECT_EQ(eggs->TakeFromHeap(second), -1);
}

TEST_F(EggRoomTest, FillingTheHeapsMovesTheLayCycleOn) {
  const int32_t eggsHeap = Heap(eggs, 7, 0), hatchingHeap = Heap(hatching, 7, 0);
  C_AH_THE_LAY_CYCLES* cycles = anthill->LayCycles.get();
  const int32_t id = cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, EGGS_ROOM, HATCHING_ROOM, eggsHeap, hatchingHeap);
  C_AH_LAY_CYCLE* cycle = cycles->GetLayCycle(id);
  ASSERT_NE(cycle, nullptr);
  // The cycle has its own egg count, which must agree with the heaps' capacity of 7 for the states
  // below to follow the filling.
  cycle->SetNbEggs(7);
  // State after the nth egg, read at n - 1. It changes at the fourth egg, the first past half of
  // seven, and again at the seventh, when the heap is full.
  const int32_t states[] = {2, 2, 2, 3, 3, 3, 4};
  for (int32_t n = 1; n <= 7; ++n) {
    EXPECT_EQ(eggs->FillHeap(eggsHeap), 1);
    EXPECT_EQ(cycle->iState, states[n - 1]) << n;
    EXPECT_FLOAT_EQ(eggs->GetHeap(eggsHeap)->fScale, EggHeapScale(n));
  }
  // The same pattern three states higher: eggs arriving in the hatching room carry the cycle from
  // 4 on to 5, 6 and 7.
  const int32_t hatchingStates[] = {5, 5, 5, 6, 6, 6, 7};
  for (int32_t n = 1; n <= 7; ++n) {
    EXPECT_EQ(hatching->FillHeap(hatchingHeap), 1);
    EXPECT_EQ(cycle->iState, hatchingStates[n - 1]) << n;
  }
  // A full hatching heap waits for a nurse.
  EXPECT_EQ(hatching->HeapsToTend, std::vector<int32_t>{hatchingHeap});
}

TEST_F(EggRoomTest, ATendedHatchingHeapRipensByItsNursesShareAndHatches) {
  const int32_t eggsHeap = Heap(eggs, 1, 0);
  const int32_t slot = Heap(hatching, 3, 3);
  C_AH_THE_LAY_CYCLES* cycles = anthill->LayCycles.get();
  // The cycle ties the heaps of both rooms together, which is why hatching one releases the other
  // as well.
  const int32_t id = cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, EGGS_ROOM, HATCHING_ROOM, eggsHeap, slot);
  C_AH_HEAP* heap = hatching->GetHeap(slot);
  // Untended, it only takes its start.
  for (int i = 0; i < 5; ++i) Act(hatching);
  // Five action times without a nurse leave the maturity at 50, so the start is given once and
  // does not add up.
  EXPECT_EQ(heap->fMaturity, 50.0f);
  // A nurse of 50 % adds 1.5 an action time: 34 of them from 50 to 100.
  S_GROUP_CREATION record;
  record.camp = CAMP;
  GroupOfWorkers nurse(&record);
  nurse.iClassIndex = C_THE_INSECT_TYPES::GetWorkerType(6);
  lpInsecteTypes->GetWorkerFeatures(6)->PourcentNurse = 50.0f;
  heap->WorkerID = nurse.Id;
  heap->bIsMaturedByAWorker = 1;
  // 27000 ms after a start at 1000. Shared among the heap's three eggs, that is the 9000 expected
  // below.
  Time.dwCurrent = 1000 + 3 * 9000;
  // 33 times 1.5 is 49.5, which brings 50 to 99.5, just short of hatching. The 34th action passes
  // 100.
  for (int i = 0; i < 33; ++i) Act(hatching);
  EXPECT_FLOAT_EQ(heap->fMaturity, 99.5f);
  EXPECT_NE(cycles->GetLayCycle(id), nullptr);
  Act(hatching);
  // Hatched: the cycle is gone with its heaps, its time per insect recorded.
  EXPECT_EQ(cycles->GetLayCycle(id), nullptr);
  EXPECT_EQ(hatching->GetHeap(slot), nullptr);
  EXPECT_EQ(eggs->GetHeap(eggsHeap), nullptr);
  EXPECT_EQ(anthill->DurationsOfLastLayCycles[0], 9000);
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(CAMP)->lpStatistiques->GetValue(E_STATS_SCORE, STATS_SCORE_HATCHED), 1);
}

TEST_F(EggRoomTest, HatchedGourdAntsWithNoGourdRoomWithSpaceAreLost) {
  enum { GOURD_ROOM = 5, GOU1 = 12 };
  // The case without a room has to come first, because the room built in the second pass stays in
  // the anthill.
  for (const bool room : {false, true}) {
    SCOPED_TRACE(room);
    std::vector<std::unique_ptr<GroupOfGourds>> taken;
    if (room) {
      auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(GOURD_ROOM, GOU1));
      ASSERT_NE(gourds, nullptr);
      ASSERT_FALSE(gourds->Gourds.empty());
      S_GROUP_CREATION record;
      record.camp = CAMP;
      // Every spot is occupied directly, without InsertGourd, so the room exists but has no place
      // for a new gourd.
      for (GroupOfGourds*& spot : gourds->Gourds) {
        taken.push_back(std::make_unique<GroupOfGourds>(&record));
        spot = taken.back().get();
      }
    }
    // Drops whatever the set-up raised, so the list compared below holds events of the hatching
    // only.
    events.clear();
    const int32_t slot = Heap(hatching, 3, 3);
    hatching->Hatch(C_AH_ROOM_OF_HATCHING::TYPE_GOURD_ANT, slot);
    EXPECT_EQ(events, std::vector<int32_t>{0x40010});  // once for the batch
    EXPECT_EQ(hatching->LastRoomOfGourds, -1);
    EXPECT_EQ(hatching->GetHeap(slot), nullptr);
    // The groups in taken are destroyed at the end of this pass. The spots are emptied first, or
    // the room would keep pointers to deleted groups.
    if (room)
      for (GroupOfGourds*& spot : dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltPlace(GOURD_ROOM))->Gourds)
        spot = nullptr;
  }
}

TEST_F(EggRoomTest, AHatchedBatchOfGourdAntsBecomesOneGourd) {
  enum { GOURD_ROOM = 5, GOU1 = 12 };
  auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(BuiltRoom(GOURD_ROOM, GOU1));
  ASSERT_NE(gourds, nullptr);
  // With two or more places free, a count of 1 shows that three eggs make one gourd, not that the
  // room ran out of space.
  ASSERT_GE(gourds->Gourds.size(), 2u);
  events.clear();
  const int32_t slot = Heap(hatching, 3, 3);
  hatching->Hatch(C_AH_ROOM_OF_HATCHING::TYPE_GOURD_ANT, slot);
  EXPECT_EQ(gourds->GetNbGourds(), 1);
  EXPECT_EQ(hatching->LastRoomOfGourds, GOURD_ROOM);
  EXPECT_TRUE(events.empty());
  // The world owns the groups in a mission; here the test does.
  std::vector<GroupOfGourds*> made(gourds->Gourds.begin(), gourds->Gourds.end());
  std::fill(gourds->Gourds.begin(), gourds->Gourds.end(), nullptr);
  // The copy includes the empty places; deleting a null pointer does nothing, so they need no
  // test.
  for (GroupOfGourds* gourd : made) delete gourd;
}

}  // namespace
