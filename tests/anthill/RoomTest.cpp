// Rooms: their pace of work, their wear and its light, the corridors that follow
// their health, and the heaps of the rooms that keep them.
#include <gtest/gtest.h>

#include <cmath>

#include "anthill/Corridor.h"
#include "anthill/RoomKinds.h"
#include "render/Lumiere.h"
#include "tests/anthill/RoomsFixture.h"

namespace {

using RoomTest = RoomsFixture;

// Health drives both figures. Efficiency is the health as a whole percentage of the maximum, and
// the degradation level is the quarter of that maximum the health falls in.
TEST_F(RoomTest, ARoomStartsAtFullHealthAndItsFiguresFollowIt) {
  C_AH_ROOM* room = BuiltRoom(0, 0);
  ASSERT_NE(room, nullptr);
  EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_EGGS*>(room), nullptr);
  EXPECT_FLOAT_EQ(room->GetMaxHealth(), 100.0f);
  EXPECT_FLOAT_EQ(room->fHealth, 100.0f);
  EXPECT_EQ(room->Efficiency, 100);
  EXPECT_EQ(room->GetDegradationLevel(), 0);
  // Each quarter's upper bound belongs to the worse level: 25 is level 3, 50 level 2, 75 level 1.
  // The level is taken from the health itself and not from the truncated efficiency, so 25.0 and
  // 25.5 both give 25 but differ in level.
  struct Case {
    float health;
    int32_t efficiency, level;
  } cases[] = {{-5.0f, 0, 3}, {25.0f, 25, 3}, {25.5f, 25, 2}, {50.0f, 50, 2}, {75.0f, 75, 1}, {140.0f, 100, 0}};
  for (const Case& c : cases) {
    room->ChangeHealth(c.health, anthill);
    EXPECT_EQ(room->Efficiency, c.efficiency) << c.health;
    EXPECT_EQ(room->GetDegradationLevel(), c.level) << c.health;
  }
  // Holds only while the 140 case stays last in the table.
  EXPECT_FLOAT_EQ(room->fHealth, 100.0f);  // clamped to the maximum
}

TEST_F(RoomTest, TheActionTimeGoesFromItsValueAtNoEfficiencyToItsValueAtFull) {
  C_AH_ROOM* room = BuiltRoom(0, 0);  // 3000 ms at 0, 1000 ms at 100
  ASSERT_NE(room, nullptr);
  // The curve is logarithmic: DtActionEff0 + slope x ln(1 + efficiency / 10), with the slope
  // divided by ln(11) so that it ends exactly at 100. At 50: 3000 - 2000 x ln(6) / ln(11) =
  // 1505.6, cut to 1505; a straight line would give 2000.
  struct Case {
    int32_t efficiency, ms;
  } cases[] = {{0, 3000}, {50, 1505}, {100, 1000}};
  for (const Case& c : cases) {
    room->Efficiency = c.efficiency;
    EXPECT_EQ(room->ComputeActionTime(), c.ms) << c.efficiency;
    EXPECT_EQ(room->ActionTime, c.ms);
  }
  C_AH_ROOM_FEATURES quick;
  // The curve ends at 20 ms here, which the floor raises to 100.
  quick.DtActionEff0 = 150.0f;
  quick.ActionEffSlope = (20.0f - 150.0f) / std::log(11.0f);
  // The room reads its features through this pointer, so the later writes to quick take effect
  // without setting it again.
  room->Features = &quick;
  room->Efficiency = 100;
  EXPECT_EQ(room->ComputeActionTime(), 100);  // never below 100 ms
  // Times from the file at the int's bounds stay within it.
  struct Extreme {
    // As a float, 2147483647 rounds up to 2147483648, one more than an int32_t holds, so the time
    // has to be bounded before it is converted.
    float eff0, eff100;
    int32_t efficiency, ms;
  } extremes[] = {{2147483647.0f, 2147483647.0f, 0, INT32_MAX},
                  {0.0f, 2147483647.0f, 100, INT32_MAX},
                  {-2147483648.0f, 0.0f, 0, 100}};
  for (const Extreme& e : extremes) {
    quick.DtActionEff0 = e.eff0;
    quick.ActionEffSlope = (e.eff100 - e.eff0) / std::log(11.0f);
    room->Efficiency = e.efficiency;
    EXPECT_EQ(room->ComputeActionTime(), e.ms) << e.eff0 << " " << e.eff100;
  }
}

TEST_F(RoomTest, GuardRoomsNeverWearAndOtherRoomsLoseOnePercentPerPeriod) {
  // Each code gets its own place index, so the rooms stand side by side in one anthill.
  struct Case {
    int32_t index, code;
    float health;
  } cases[] = {{0, 0, 99.0f}, {1, 2, 99.0f}, {2, 6, 99.0f}, {3, 13, 100.0f}, {4, 14, 100.0f}};
  for (const Case& c : cases) {
    C_AH_ROOM* room = BuiltRoom(c.index, c.code);
    ASSERT_NE(room, nullptr) << c.code;
    // Level temperature 0: 5000 + 200 x 5 = 6000 ms between two losses.
    EXPECT_EQ(room->DegradationPeriod, 6000);
    // A loss needs strictly more than the period: at 6000 ms nothing happens, at 6001 one point of
    // the 100 goes.
    room->Update(6000, anthill);
    EXPECT_FLOAT_EQ(room->fHealth, 100.0f) << c.code;
    room->Update(1, anthill);
    EXPECT_FLOAT_EQ(room->fHealth, c.health) << c.code;
    // The timer restarts from 0; the 1 ms beyond the period is not carried over.
    EXPECT_EQ(room->TimeSinceLastDegradation, 0);
  }
}

TEST_F(RoomTest, TheWearPeriodFollowsTheLevelsTemperatureEverySixSecondsAndHasAFloor) {
  C_AH_ROOM* room = BuiltRoom(0, 0);
  ASSERT_NE(room, nullptr);
  // Changing the level's temperature leaves the room's period alone until the room's own timer
  // passes 6000 ms.
  lpTheAnthills->UpdateLevelTemperatures(25);  // level 0 at 25: 5000 - 200 x 20 = 1000
  room->Update(6000, anthill);
  EXPECT_EQ(room->DegradationPeriod, 6000);  // not yet recomputed
  room->Update(1, anthill);
  EXPECT_EQ(room->DegradationPeriod, 1000);
  EXPECT_EQ(room->PeriodTimer, 0);
  C_AH_ROOM_FEATURES fast;
  // An origin of 40 ms lies under the floor.
  fast.DegOrigin = 40.0f;
  room->Features = &fast;
  EXPECT_EQ(room->ComputeDegradationPeriod(), 100);  // DtDegradationMin
}

TEST_F(RoomTest, AWornRoomsLightTurnsOrangeUnlessTheLevelIsATutorial) {
  C_AH_ROOM* room = BuiltRoom(0, 0);
  ASSERT_NE(room, nullptr);
  C_AH_LIGHT* light = room->GetFirstLight();
  ASSERT_NE(light, nullptr);
  // The light turns strictly below 25, whereas degradation level 3 already includes 25. The second
  // case also shows that the orange is undone when the health rises again.
  struct Case {
    float health;
    int32_t tutorial;
    int r, g, b;
  } cases[] = {{24.0f, 0, 192, 64, 0}, {25.0f, 0, 255, 255, 255}, {24.0f, 1, 255, 255, 255}};
  // The fixture's TearDown deletes lpNiveaux, so the test must not.
  lpNiveaux = new cNiveaux;
  for (const Case& c : cases) {
    lpNiveaux->iTutorial = c.tutorial;
    // The colour is chosen during the health change, so iTutorial has to be set before it.
    room->ChangeHealth(c.health, anthill);
    int r, g, b;
    light->GetColor(&r, &g, &b);
    EXPECT_EQ(r, c.r) << c.health << " " << c.tutorial;
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

TEST_F(RoomTest, ARoomOfNoCostHasNoEfficiency) {
  C_AH_ROOM* room = BuiltRoom(0, 0);
  ASSERT_NE(room, nullptr);
  C_AH_ROOM_FEATURES free;  // no construction samples: a maximum health of 0
  room->Features = &free;
  // The 50 is clamped to the maximum of 0. A percentage of that maximum would divide by zero,
  // hence the expected efficiency of 0.
  room->ChangeHealth(50.0f, anthill);
  EXPECT_FLOAT_EQ(room->fHealth, 0.0f);
  EXPECT_EQ(room->Efficiency, 0);
}

TEST_F(RoomTest, ACorridorTakesTheMeanHealthOfItsBuiltRoomsWhenOneChanges) {
  C_AH_ROOM* upper = BuiltRoom(0, 0);
  // Corridor 136 joins rooms 0 and 1; only room 0 is built at this point.
  C_AH_PLACE* corridor = anthill->CreateBuiltPlace(136, 15, CAMP, 1, -1.0f);
  ASSERT_NE(corridor, nullptr);
  EXPECT_FLOAT_EQ(corridor->fHealth, 100.0f);
  upper->ChangeHealth(40.0f, anthill);
  // An unbuilt end is left out of the mean; counted as 0 it would give 20.
  EXPECT_FLOAT_EQ(corridor->fHealth, 40.0f);  // only one end built
  C_AH_ROOM* lower = BuiltRoom(1, 6);
  lower->ChangeHealth(70.0f, anthill);
  // (40 + 70) / 2.
  EXPECT_FLOAT_EQ(corridor->fHealth, 55.0f);
}

TEST_F(RoomTest, HeapsFillUpToTheirCapacityAndTheRoomIsFullWhenEveryHeapIs) {
  auto* room = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(BuiltRoom(0, 0));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->iMaxNbHeaps, 2);
  const float at[4] = {1.0f, 2.0f, 3.0f, 0.0f};
  // The third argument is the heap's capacity: two elements for the first heap, one for the
  // second.
  const int32_t first = room->AddHeap(C_AH_HEAP::TYPE_EGGS, 25, 2, 1, 0.5f, at);
  const int32_t second = room->AddHeap(C_AH_HEAP::TYPE_EGGS, 26, 1, 1, 0.5f, at);
  ASSERT_NE(first, -1);
  ASSERT_NE(second, -1);
  EXPECT_EQ(room->AddHeap(C_AH_HEAP::TYPE_EGGS, 27, 1, 1, 0.5f, at), -1);  // no slot left
  const C_AH_HEAP* heap = room->GetHeap(first);
  // FLAG_SHOWN is absent until something is put in the heap.
  EXPECT_EQ(heap->dwFlags,
            static_cast<uint32_t>(C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_POSITION | C_AH_HEAP::FLAG_SCALE));
  EXPECT_EQ(heap->iFutureType, 25);

  EXPECT_EQ(room->FillHeap(first), 1);
  EXPECT_TRUE(heap->dwFlags & C_AH_HEAP::FLAG_SHOWN);  // shown from its first element
  EXPECT_EQ(room->FillHeap(first), 1);
  EXPECT_EQ(room->FillHeap(first), -1);  // full: nothing changes
  EXPECT_EQ(heap->GetCount(), 2);
  // One full heap out of two is not enough.
  EXPECT_EQ(room->bFull, 0);
  EXPECT_EQ(room->FillHeap(second), 1);  // the last free place of the last heap
  EXPECT_EQ(room->bFull, 1);
  EXPECT_EQ(room->CountFullHeaps(), 2);

  // Taking one element reopens the room at once, as bFull follows every fill and take.
  EXPECT_EQ(room->TakeFromHeap(second), 1);
  EXPECT_EQ(room->bFull, 0);
  EXPECT_EQ(room->TakeFromHeap(second), -1);  // empty
  EXPECT_EQ(room->FillHeap(7), -1);           // no heap there

  room->LayCyclesOfRoom = {4, 9};
  // Ties the heap to cycle 9, so releasing it must remove that entry from the room's list and
  // leave 4. The heap still holds its two elements when it is released.
  room->GetHeap(first)->iLayCycle = 9;
  room->ReleaseHeap(first);
  EXPECT_EQ(room->GetHeap(first), nullptr);
  EXPECT_EQ(room->LayCyclesOfRoom, std::vector<int32_t>{4});
  EXPECT_NE(room->AddHeap(C_AH_HEAP::TYPE_SAMPLES, -1, 3, 3, 1.0f, at), -1);  // its slot is free again
}

TEST_F(RoomTest, TheBuiltPlacesPassUpdatesEveryRoom) {
  auto* room = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(BuiltRoom(0, 0));
  ASSERT_NE(room, nullptr);
  C_AH_ROOM* other = BuiltRoom(4, 6);
  const float at[4] = {};
  // With a capacity of 1, a single fill makes this heap full.
  const int32_t heap = room->AddHeap(C_AH_HEAP::TYPE_EGGS, 22, 1, 2, 0.0f, at);
  ASSERT_EQ(room->FillHeap(heap), 1);
  // The pass adds 70 ms, bringing the timer exactly to ActionTime. Reaching it is enough for the
  // work to run, unlike wear, which needs its period to be exceeded.
  room->ActionTimer = room->ActionTime - 70;
  anthill->UpdateBuiltPlaces(70);
  EXPECT_EQ(other->ActionTimer, 70);
  // The eggs room's own work ran: its full heap ripened a step, and it starts over.
  EXPECT_EQ(room->GetHeap(heap)->fMaturity, 1.0f);
  EXPECT_EQ(room->ActionTimer, 0);
}

}  // namespace
