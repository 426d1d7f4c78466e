// The queen's room: her lunches and happiness, the batches she lays while an eggs
// room and a hatching room have room for them, the eggs on her floor, the lay cycles
// and their order, and the laying list's passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/win/CrtRandom.h"
#include "tests/anthill/BroodFixture.h"
#include "world/CampCivilized.h"

namespace {

enum {
  HUNGRY = 0x40001,
  ROOM_WORN = 0x40002,
  UNHAPPY = 0x40003,
  HAPPY_AGAIN = 0x40004,
  NO_EGGS_ROOM = 0x4000e,
  NO_HATCHING_ROOM = 0x4000f,
};

class QueenRoomTest : public BroodFixture {
 protected:
  void SetUp() override {
    BroodFixture::SetUp();
    queen = QueenRoom();
    ASSERT_NE(queen, nullptr);
    cycles = anthill->LayCycles.get();
    ASSERT_NE(cycles, nullptr);
  }
  // One call of the laying with a batch allowed to start.
  void Lay(int32_t ms) {
    queen->ActionTimer = 1;
    queen->ManageLaying(anthill, ms);
  }
  C_AH_LAY_CYCLE* Current() const { return cycles->GetLayCycle(queen->iCurrentLayCycleForQueen); }

  C_AH_ROOM_OF_QUEEN* queen = nullptr;
  C_AH_THE_LAY_CYCLES* cycles = nullptr;
};

TEST_F(QueenRoomTest, LunchesEatTheFoodAndCountThoseThatFoundNone) {
  // 25 food, 10 a lunch every 10 s.
  const float food[] = {15.0f, 5.0f, 0.0f, 0.0f};
  const int32_t unsatisfied[] = {0, 0, 1, 2};
  float before = 25.0f;
  for (int i = 0; i < 4; ++i) {
    queen->ManageLaying(anthill, 10000);
    EXPECT_EQ(queen->fAvailableFood, before) << i;  // exactly 10 000 ms is not yet a lunch
    queen->ManageLaying(anthill, 1);
    before = food[i];
    EXPECT_EQ(queen->fAvailableFood, food[i]) << i;
    EXPECT_EQ(queen->iNbOfUnsatisfiedLunches, unsatisfied[i]) << i;
  }
  queen->fAvailableFood = 30.0f;  // workers brought food
  queen->ManageLaying(anthill, 10001);
  EXPECT_EQ(queen->iNbOfUnsatisfiedLunches, 0);
  EXPECT_EQ(queen->GetFoodPercentage(), 20);
}

TEST_F(QueenRoomTest, AnAbsentQueenTakesNoLunchAndHerRoomDoesNotAct) {
  queen->QueenLeaves();
  EXPECT_EQ(queen->ComputeActionTime(), 1000000000);
  queen->ManageLaying(anthill, 20001);
  EXPECT_EQ(queen->fAvailableFood, 25.0f);
  queen->QueenArrives(nullptr);
  EXPECT_EQ(queen->ComputeActionTime(), 1000);
}

TEST_F(QueenRoomTest, UnsatisfiedLunchesSlowTheRoomAndItsLaying) {
  queen->iNbOfUnsatisfiedLunches = 2;  // 40 % slower
  EXPECT_EQ(queen->ComputeActionTime(), 1400);
  EXPECT_EQ(anthill->LayDurationOfType[TYPE_A], 14000);
  // A wild penalty from the race's file holds the times to what an int holds.
  const struct {
    float penalty;
    int32_t unsatisfied, time;
  } cases[] = {{20.0f, 2, 1400}, {1.0e30f, 2, INT32_MAX}, {-1.0e30f, 2, INT32_MIN}, {-2.0e9f, 25, INT32_MIN}};
  for (const auto& c : cases) {
    queen->PenaltyPerUnsatisfiedLunch = c.penalty;
    queen->iNbOfUnsatisfiedLunches = c.unsatisfied;
    EXPECT_EQ(queen->ComputeActionTime(), c.time) << c.penalty;
  }
}

TEST_F(QueenRoomTest, HappinessTestsStopAndRestartTheLaying) {
  struct Case {
    float health;  // of 100
    int32_t unsatisfied;
    int32_t firstEvent;  // 0: she stays happy
  };
  // Threshold 50, 20 a lunch: three lunches without food are too many; a room at
  // 40 % is reason enough, and is named as the cause.
  const Case cases[] = {{100.0f, 2, 0}, {100.0f, 3, HUNGRY}, {40.0f, 0, ROOM_WORN}, {60.0f, 1, HUNGRY}};
  for (const Case& c : cases) {
    queen->ChangeHealth(c.health, anthill);
    queen->iNbOfUnsatisfiedLunches = c.unsatisfied;
    queen->QueenTooUnhappyToLay = 0;
    queen->TimeSinceLastHappinessTest = 6001;
    events.clear();
    queen->ManageLaying(anthill, 0);
    if (c.firstEvent == 0) {
      EXPECT_EQ(queen->QueenTooUnhappyToLay, 0) << c.health;
      EXPECT_TRUE(events.empty()) << c.health;
      continue;
    }
    EXPECT_EQ(queen->QueenTooUnhappyToLay, 1) << c.health;
    EXPECT_EQ(events, (std::vector<int32_t>{c.firstEvent, UNHAPPY})) << c.health;
  }
  // Every later test while unhappy repeats only 0x40003; fed again she is happy.
  events.clear();
  queen->ManageLaying(anthill, 6001);
  EXPECT_EQ(events, std::vector<int32_t>{UNHAPPY});
  queen->ChangeHealth(100.0f, anthill);
  queen->iNbOfUnsatisfiedLunches = 0;
  events.clear();
  queen->ManageLaying(anthill, 6001);
  EXPECT_EQ(events, std::vector<int32_t>{HAPPY_AGAIN});
  EXPECT_EQ(queen->QueenTooUnhappyToLay, 0);
  EXPECT_EQ(queen->GetQueenHappiness(), 100);
}

TEST_F(QueenRoomTest, ABatchOfTenReachesStateOneAtItsSixthEgg) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  requests[Row(TYPE_A)] = BATCH;
  for (int32_t egg = 1; egg <= BATCH; ++egg) {
    Lay(1000);  // one egg a second
    ASSERT_EQ(queen->GetNbEggs(), egg);
    C_AH_LAY_CYCLE* cycle = cycles->GetLayCycle(0);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->iState, egg >= 6 ? 1 : 0) << egg;
    EXPECT_EQ(static_cast<int32_t>(cycle->EggsOfCycle.size()), egg);
  }
  // The batch is done: the cycle lives on in its heaps, the queen waits for the next.
  EXPECT_EQ(queen->bLayingAsked, 0);
  EXPECT_EQ(queen->iCurrentLayCycleForQueen, -1);
  EXPECT_EQ(queen->LayCyclesOfRoom, std::vector<int32_t>{});
  // Its request met and no other row asking for anything, the pass is over.
  EXPECT_EQ(anthill->CThePreferencesOfLaying->GetLaidCount(Row(TYPE_A)), 0);
  EXPECT_EQ(anthill->CThePreferencesOfLaying->CurrentLayingPosition, -1);
  // Both heaps were made for the batch, of its size, and belong to its cycle.
  const C_AH_HEAP* eggsHeap = EggsRoom()->GetHeap(cycles->GetLayCycle(0)->iEggsHeap);
  ASSERT_NE(eggsHeap, nullptr);
  EXPECT_EQ(eggsHeap->iNumberElementsToBeFull, BATCH);
  EXPECT_EQ(eggsHeap->iFutureType, TYPE_A);
  EXPECT_EQ(eggsHeap->iLayCycle, 0);
}

TEST_F(QueenRoomTest, TheStateFollowsTheFillingOfTheEggsHeap) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  requests[Row(TYPE_A)] = BATCH;
  Lay(1000);
  C_AH_LAY_CYCLE* cycle = Current();
  ASSERT_NE(cycle, nullptr);
  cycle->SetNbEggs(7);
  C_AH_HEAP* heap = cycle->GetOwnHeap(EGGS_ROOM, cycle->iEggsHeap);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->iNumberElementsToBeFull, 7);
  struct Case {
    int32_t count, from, state;
  };
  // Half of 7 is 4.
  const Case cases[] = {{0, 0, 0}, {1, 0, 2}, {3, 1, 2}, {3, 3, 3}, {4, 0, 3}, {6, 2, 3}, {7, 3, 4}};
  for (const Case& c : cases) {
    heap->iNumberElements = c.count;
    cycle->iState = c.from;
    cycle->UpdateState();
    EXPECT_EQ(cycle->iState, c.state) << c.count << " from " << c.from;
  }
}

TEST_F(QueenRoomTest, TheLayingListRunsPassesOfTheRequests) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  // Batches of one egg each, so that every batch counts one against the requests.
  lpInsecteTypes->lpFeatures[TYPE_A]->MaxUnit = 1;
  lpInsecteTypes->lpFeatures[TYPE_B]->MaxUnit = 1;
  requests[Row(TYPE_A)] = 2;
  requests[Row(TYPE_B)] = 1;
  std::vector<int32_t> laid;
  for (int i = 0; i < 4; ++i) {
    Lay(10000);
    laid.push_back(queen->InsecTypeToLay);
  }
  EXPECT_EQ(laid, (std::vector<int32_t>{TYPE_A, TYPE_A, TYPE_B, TYPE_A}));
}

TEST_F(QueenRoomTest, NoRequestLaysNothing) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  Lay(10000);
  EXPECT_EQ(anthill->CThePreferencesOfLaying->GetTypeToLay(), -1);
  EXPECT_EQ(cycles->GetNbLayCycles(), 0);
  EXPECT_EQ(queen->bLayingAsked, 0);
  EXPECT_EQ(queen->ActionTimer, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(QueenRoomTest, AMissingRoomPausesTheLayingUntilOneIsBuilt) {
  requests[Row(TYPE_A)] = BATCH;
  Lay(1000);
  EXPECT_EQ(queen->bRoomMissingToLay, 1);
  EXPECT_EQ(events, std::vector<int32_t>{NO_EGGS_ROOM});
  ASSERT_NE(EggsRoom(), nullptr);
  events.clear();
  Lay(1000);
  EXPECT_EQ(events, std::vector<int32_t>{NO_HATCHING_ROOM});
  EXPECT_EQ(cycles->GetNbLayCycles(), 0);
  EXPECT_EQ(EggsRoom()->lpHeapManager->lpSlotlist.iNb_Slot_Inserted, 0);  // no heap taken meanwhile
  ASSERT_NE(HatchingRoom(), nullptr);
  events.clear();
  Lay(1000);
  EXPECT_EQ(queen->bRoomMissingToLay, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(cycles->GetNbLayCycles(), 1);
  EXPECT_EQ(queen->GetNbEggs(), 1);
}

TEST_F(QueenRoomTest, AFullHeapRoomIsPassedOverForTheNextOne) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(EggsRoom(SECOND_EGGS_ROOM), nullptr);
  const float at[4] = {};
  for (int i = 0; i < 4; ++i) EggsRoom()->AddHeap(0, TYPE_A, 1, 2, 0.0f, at);
  const C_AH_THE_WORK_PREFERENCES* work = anthill->m_cWorkThePreferences;
  EXPECT_EQ(work->FindNextRoomWithFreeHeap(-1, 0), SECOND_EGGS_ROOM);
  EXPECT_EQ(work->FindNextRoomWithFreeHeap(SECOND_EGGS_ROOM, 0), SECOND_EGGS_ROOM);  // around once, back to it
  EXPECT_EQ(work->FindNextRoomWithFreeHeap(-1, 2), -1);
}

TEST_F(QueenRoomTest, EggsNeverFallOnTheQueensSpotAndComeFromTheSharedSequence) {
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 12; ++i) ASSERT_NE(queen->LayEgg(TYPE_A), -1);
    EXPECT_EQ(queen->LayEgg(TYPE_A), -1);  // the floor holds 12
    for (int32_t slot : std::vector<int32_t>(queen->EggOrder)) {
      const S_EGGS* egg = queen->GetEgg(slot);
      float lx = 0.0f, ly = 0.0f;
      anthill->GetGroundHeightAndLocal(QUEEN_ROOM, egg->vPosition[0], egg->vPosition[1], &lx, &ly);
      const float x = std::round(lx), y = std::round(ly);
      EXPECT_FALSE(x >= -17.0f && x <= 10.0f && y >= 15.0f) << x << ", " << y;
      EXPECT_LE(std::abs(x), 34.0f);
      EXPECT_LE(std::abs(y), 34.0f);
      EXPECT_EQ(egg->fScale, 2.0f);
      queen->RemoveEgg(slot);
    }
    EXPECT_EQ(queen->GetNbEggs(), 0);
  }
  // Every peer gets the same spot, whatever the host's own sequence does.
  float spots[2][2];
  for (int run = 0; run < 2; ++run) {
    win::srand(5);
    std::srand(run == 0 ? 1u : 99u);
    const int32_t slot = queen->LayEgg(TYPE_A);
    spots[run][0] = queen->GetEgg(slot)->vPosition[0];
    spots[run][1] = queen->GetEgg(slot)->vPosition[1];
    queen->RemoveEgg(slot);
  }
  EXPECT_EQ(spots[0][0], spots[1][0]);
  EXPECT_EQ(spots[0][1], spots[1][1]);
}

TEST_F(QueenRoomTest, TheFirstFreeEggIsTheOldestNobodyTakes) {
  const int32_t a = queen->LayEgg(TYPE_A), b = queen->LayEgg(TYPE_A);
  EXPECT_EQ(queen->GetFirstFreeEgg(), a);
  queen->GetEgg(a)->WorkerID = 77;
  EXPECT_EQ(queen->GetFirstFreeEgg(), b);
  queen->RemoveEgg(b);
  EXPECT_EQ(queen->GetFirstFreeEgg(), -1);
}

TEST_F(QueenRoomTest, The513thLayCycleIsRefusedAndTheQueenSkipsHerBatch) {
  for (int i = 0; i < C_AH_THE_LAY_CYCLES::MAX_LAY_CYCLES; ++i)
    ASSERT_NE(cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, -1, -1, -1, -1), -1) << i;
  EXPECT_EQ(cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, -1, -1, -1, -1), -1);
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  requests[Row(TYPE_A)] = BATCH;
  Lay(1000);
  EXPECT_EQ(queen->bLayingAsked, 0);
  EXPECT_EQ(queen->ActionTimer, 0);
  EXPECT_EQ(EggsRoom()->lpHeapManager->lpSlotlist.iNb_Slot_Inserted, 0);
  // A freed slot is taken again.
  cycles->RemoveLayCycle(100);
  EXPECT_EQ(cycles->GetNbLayCycles(), 511);
  EXPECT_EQ(cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, -1, -1, -1, -1), 100);
}

TEST_F(QueenRoomTest, CyclesAreOrderedByStateHighestFirst) {
  for (int i = 0; i < 4; ++i) cycles->AddLayCycle(TYPE_A, QUEEN_ROOM, -1, -1, -1, -1);
  cycles->GetLayCycle(2)->RaiseState(5);
  cycles->GetLayCycle(0)->RaiseState(1);
  cycles->GetLayCycle(3)->RaiseState(5);
  cycles->GetLayCycle(3)->RaiseState(2);  // never lowered
  EXPECT_EQ(cycles->GetLayCycle(3)->iState, 5);
  EXPECT_EQ(cycles->Order, (std::vector<int32_t>{2, 3, 0, 1}));
  EXPECT_EQ(cycles->GetLayCycleAt(3), 1);
  EXPECT_EQ(cycles->GetLayCycleAt(4), -1);
}

TEST_F(QueenRoomTest, ReleasingTheCurrentCycleStopsTheBatchOfAnyCamp) {
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  requests[Row(TYPE_A)] = 30;
  for (const bool computer : {false, true}) {
    lpTheCamps->GetCivilizedCamp(CAMP)->iCampType = CAMP_HUMAN;
    Lay(1000);
    Lay(1000);
    Lay(1000);
    const int32_t id = queen->iCurrentLayCycleForQueen;
    ASSERT_NE(id, -1);
    C_AH_LAY_CYCLE* cycle = Current();
    const int32_t eggsHeap = cycle->iEggsHeap;
    const int32_t laid = anthill->CThePreferencesOfLaying->GetLaidCount(Row(TYPE_A));
    if (computer) {
      lpTheCamps->GetCivilizedCamp(CAMP)->iCampType = CAMP_COMPUTER;
      anthill->CThePreferencesOfLaying->CurrentLayingPosition = -1;
    }
    cycles->RemoveLayCycle(id);
    EXPECT_EQ(queen->bLayingAsked, 0) << computer;
    EXPECT_EQ(queen->iCurrentLayCycleForQueen, -1) << computer;
    EXPECT_EQ(queen->GetNbEggs(), 0) << computer;  // its eggs left the floor
    EXPECT_EQ(EggsRoom()->GetHeap(eggsHeap), nullptr) << computer;
    EXPECT_EQ(cycles->GetLayCycle(id), nullptr) << computer;
    // A player's pass counts the batch's eggs that will never come as laid: 3 eggs
    // laid and the next counted, 6 more.
    if (!computer) {
      EXPECT_EQ(anthill->CThePreferencesOfLaying->GetLaidCount(Row(TYPE_A)), laid + 6);
    }
  }
}

TEST_F(QueenRoomTest, MovingALayingEntryKeepsTheCurrentOneDesignated) {
  C_AH_THE_PREFERENCES_OF_LAYING& laying = *anthill->CThePreferencesOfLaying;
  struct Case {
    int32_t to, from, current, after;
  };
  const Case cases[] = {{5, 2, 2, 5}, {5, 2, 4, 3}, {2, 5, 3, 4}, {2, 5, 7, 7}, {0, 3, 0, 1}};
  for (const Case& c : cases) {
    const int32_t typeAtFrom = laying.GetTypeAt(c.from);
    laying.CurrentLayingPosition = c.current;
    laying.MoveLayPreference(c.to, c.from);
    EXPECT_EQ(laying.GetTypeAt(c.to), typeAtFrom);
    EXPECT_EQ(laying.CurrentLayingPosition, c.after) << c.to << " " << c.from << " " << c.current;
    laying.MoveLayPreference(c.from, c.to);
  }
}

}  // namespace
