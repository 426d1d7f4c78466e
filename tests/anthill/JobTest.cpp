// The worker job machine, with a job of the common protocol's shape: bad parameters
// end the job without moving, travel orders come before the next step, timed work,
// the end and the abandon of a job, the codes that never end, and the points where
// workers go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "anthill/Jobs.h"
#include "anthill/RoomKinds.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"

namespace {

enum { STOCK_CODE = 6, EGGS_CODE = 0, GUARD_CODE = 13, REPAIR = 16, WORK_TIME = 500 };
// Room B has id 0, a valid room. A check that took 0 for a missing room would fail these tests;
// missing is -1.
enum { ROOM_A = 3, ROOM_B = 0 };

// To room A, to a point near its middle, 500 ms of work, then the end.
bool FixtureJob(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  // Each call carries out one step and returns false. The end is left to RunWorkerJob, which
  // returns true on the call after the step became JOB_STEP_FINISHED.
  switch (job.iJobStep) {
    case JOB_STEP_START:
      if (!JobBegin(group, order, true, true)) return false;
      // The last argument is the step to resume at after the journey. The travel order is given at
      // its own level, so the job order stays in place meanwhile.
      JobGoToPlace(group, job.iRoomA, 18);
      return false;
    case 18: {
      V3E_VECTOR point{};
      if (JobPointOnCircle(*lpTheAnthills->GetAnthill(group.Camp), job.iRoomA, &point) == -1) {
        // Without a point to walk to, the job goes straight to its end, so no travel order is
        // given.
        job.iJobStep = JOB_STEP_FINISHED;
        return false;
      }
      JobMoveTo(group, point, 2);
      return false;
    }
    case 2:
      JobStartWork(group, 1);
      job.iJobStep = 3;
      return false;
    case 3:
      // Until the work time is reached the step stays 3, and the next call comes back here to add
      // the time elapsed since.
      if (JobWorkDone(group, WORK_TIME)) job.iJobStep = JOB_STEP_FINISHED;
      return false;
    default: return false;
  }
}

// Fixture with a stock room, an eggs room and one worker group. The colony level holds the job
// order and the worker-room level the travel orders; Step and Arrive drive the two by hand.
class JobTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    // A fixed seed makes the random points the same on every run.
    CreateRandomTableFromSeed(11);
    ASSERT_NE(BuiltRoom(ROOM_A, STOCK_CODE), nullptr);
    roomB = BuiltRoom(ROOM_B, EGGS_CODE);
    ASSERT_NE(roomB, nullptr);
    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = std::make_unique<GroupOfWorkers>(&record);
    // The clock is set by hand, so the worked times below are exact differences from 1000.
    Time.dwCurrent = 1000;
  }
  void TearDown() override {
    group.reset();
    FreeRandomTable();
    RoomsFixture::TearDown();
  }
  void Give(int32_t code, float a, float b) { group->GiveOrder(code, LEVEL_COLONY, a, b, 0); }
  // Passes FixtureJob as the job's steps, which tests the machine apart from the real jobs. The
  // overload taking pointers, used further down, picks the steps from the order's code.
  bool Step() { return RunWorkerJob(*group, group->Actions[LEVEL_COLONY], FixtureJob); }
  const cCodedAction& Travel() const { return group->Actions[LEVEL_WORKER_ROOM]; }
  // The group arrives: its level-2 order is done.
  void Arrive() { group->ClearLevel(LEVEL_WORKER_ROOM); }
  // A finished job leaves nothing behind: ids at -1, an empty load, icon 10, and no order at any
  // level, the job order included.
  void ExpectNoJob() const {
    const S_AH_WORKER_JOB& job = group->Job;
    EXPECT_EQ(job.iJobCode, 0);
    EXPECT_EQ(job.iJobStep, 0);
    EXPECT_EQ(job.iRoomA, -1);
    EXPECT_EQ(job.iRoomB, -1);
    EXPECT_EQ(job.iSlot, -1);
    EXPECT_EQ(job.iLayCycle, -1);
    EXPECT_EQ(job.iNbLoad, 0);
    EXPECT_EQ(job.eIndiceInIconGraph, 10);
    for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) EXPECT_TRUE(group->Actions[level].IsEmpty()) << level;
  }

  C_AH_ROOM* roomB = nullptr;
  std::unique_ptr<GroupOfWorkers> group;
};

TEST_F(JobTest, AMissingOrBadRoomEndsTheJobWithoutMoving) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    // Order parameters are floats, so bad values come in several forms. NaN fails every
    // comparison, -0.5 would truncate to the valid room 0 if its sign were not checked first, and
    // 319 and 1e9 name no place that can be used.
    float a, b;
  } cases[] = {{-1.0f, 0.0f}, {3.0f, -1.0f}, {nan, 0.0f}, {3.0f, 319.0f}, {-0.5f, 0.0f}, {1e9f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    Give(REPAIR, c.a, c.b);
    // The first call only marks the job finished; the second clears it and returns true.
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->Job.iJobStep, JOB_STEP_FINISHED);
    EXPECT_TRUE(Travel().IsEmpty());
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Travel().IsEmpty());
    ExpectNoJob();
  }
}

TEST_F(JobTest, AJobTravelsBeforeEachNextStepWorksItsTimeAndEnds) {
  // Both counters are raised as if the group had been assigned to the repair, because ending the
  // job takes one off each.
  roomB->NbWorkersForMaintenance = 1;
  anthill->m_cWorkThePreferences->NbOfOtherWorkersAffectedToPreference[4] = 1;
  Give(REPAIR, ROOM_A, ROOM_B);
  EXPECT_FALSE(Step());
  EXPECT_EQ(group->Job.iJobCode, REPAIR);
  EXPECT_EQ(group->Job.eIndiceInIconGraph, 3);
  EXPECT_EQ(Travel().code, ORDER_GO_TO_PLACE);
  EXPECT_EQ(Travel().a, static_cast<float>(ROOM_A));
  EXPECT_EQ(Travel().b, static_cast<float>(CAMP));
  Arrive();
  EXPECT_FALSE(Step());
  ASSERT_EQ(Travel().code, ORDER_MOVE);
  const C_AH_PLACE* a = anthill->GetBuiltPlace(ROOM_A);
  // The point lies on a circle of 10 around the room's middle, which is offset by the anthill's
  // origin.
  EXPECT_NEAR(std::hypot(Travel().a - anthill->OrigineAH[0] - a->x, Travel().b - anthill->OrigineAH[1] - a->y), 10.0f,
              0.01f);
  Arrive();
  EXPECT_FALSE(Step());  // the work starts
  const struct {
    uint32_t now;
    int32_t worked;
    int32_t step;
  } work[] = {{1300, 300, 3}, {1450, 450, 3}, {1520, 520, JOB_STEP_FINISHED}};
  // Work starts at 1000 and each call adds the time since the last: 300, then 150 more, then 70
  // more. 520 is the first total to reach 500.
  for (const auto& w : work) {
    Time.dwCurrent = w.now;
    EXPECT_FALSE(Step());
    EXPECT_EQ(group->Job.iWorkedTime, w.worked);
    EXPECT_EQ(group->Job.iJobStep, w.step);
  }
  EXPECT_TRUE(Travel().IsEmpty());
  EXPECT_TRUE(Step());
  ExpectNoJob();
  EXPECT_EQ(roomB->NbWorkersForMaintenance, 0);
  // The group is free again, and no longer counted on repairs.
  EXPECT_EQ(lpTheCamps->GetCivilizedCamp(CAMP)->GetFreeWorkerGroupCount(), 1);
  EXPECT_EQ(anthill->m_cWorkThePreferences->NbOfOtherWorkersAffectedToPreference[4], 0);
}

TEST_F(JobTest, FinishingLowersTheCountersOfTheJobsRoomAndNeverBelowZero) {
  const struct {
    int32_t code;
    // A pointer to member names the counter, and onB tells which room it belongs to. Repairs and
    // food deliveries count in room B, work on heaps and taking eggs in room A.
    int32_t C_AH_ROOM::*counter;
    bool onB;
  } cases[] = {{16, &C_AH_ROOM::NbWorkersForMaintenance, true}, {17, &C_AH_ROOM::NbWorkersOnHeaps, false},
               {18, &C_AH_ROOM::NbWorkersTakingEggs, false},    {19, &C_AH_ROOM::NbWorkersBringingFood, true},
               {20, &C_AH_ROOM::NbWorkersOnHeaps, false},       {23, &C_AH_ROOM::NbWorkersBringingFood, true},
               {25, &C_AH_ROOM::NbWorkersBringingFood, true}};
  C_AH_ROOM* roomA = anthill->GetBuiltRoom(ROOM_A);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    C_AH_ROOM* served = c.onB ? roomB : roomA;
    // From 2 the counter drops to 1; from 0 it stays at 0 instead of going negative.
    for (int32_t start : {2, 0}) {
      served->*c.counter = start;
      Give(c.code, ROOM_A, ROOM_B);
      // Marks the job as begun without running any of its steps, so only the effect of finishing
      // is measured.
      SetJob(*group, c.code);
      EXPECT_EQ(FinishJob(*group), 1);
      EXPECT_EQ(served->*c.counter, start > 0 ? start - 1 : 0);
      ExpectNoJob();
    }
  }
  // Without a job there is nothing to finish.
  EXPECT_EQ(FinishJob(*group), -1);
}

TEST_F(JobTest, AbandoningReleasesTheHeapTheGroupTendedAndEndsTheJob) {
  C_AH_ROOM_WITH_HEAPS* eggs = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(roomB);
  ASSERT_NE(eggs, nullptr);
  const float position[4] = {};
  const int32_t slot = eggs->AddHeap(C_AH_HEAP::TYPE_EGGS, 1, 10, 0, 1.0f, position);
  ASSERT_NE(slot, -1);
  C_AH_HEAP* heap = eggs->GetHeap(slot);
  // A tended heap carries both the id of its worker and a flag. Abandoning must undo both, or the
  // heap would stay taken by a group that has left.
  heap->WorkerID = group->Id;
  heap->bIsMaturedByAWorker = 1;
  group->iSituation = CAMP + 1;
  group->iSituation_Index = ROOM_B;
  Give(20, ROOM_B, -1);
  SetJob(*group, 20);
  // The slot is the job's link to the heap. The carried item added next checks that abandoning
  // empties the load too.
  group->Job.iSlot = slot;
  group->Job.AddCarriedItem(80);
  AbandonJob(*group);
  EXPECT_EQ(heap->WorkerID, -1);
  EXPECT_EQ(heap->bIsMaturedByAWorker, 0);
  ExpectNoJob();
  // The situation was set by hand, so it is put back before TearDown destroys the group.
  group->iSituation = -1;
  group->iSituation_Index = -1;
}

TEST_F(JobTest, CodesFourteenAndTwentySixNeverEndAndTheOthersAreCarriedOut) {
  for (int32_t code : {14, 26}) {
    SCOPED_TRACE(code);
    Give(code, ROOM_A, ROOM_B);
    for (int i = 0; i < 5; ++i) {
      group->ExecuteCodedAction();
      EXPECT_EQ(group->Actions[LEVEL_COLONY].code, code);
    }
    // These codes are handled outside the job machine: the order stays, yet no job is ever
    // recorded.
    EXPECT_EQ(group->Job.iJobCode, 0);
  }
  // A job order is carried out by the group's order step and ends there: one
  // without its stock room at its second step.
  Give(15, -1, ROOM_B);
  // The missing stock room marks the job finished in the first call; the second removes the order.
  group->ExecuteCodedAction();
  group->ExecuteCodedAction();
  EXPECT_TRUE(group->Actions[LEVEL_COLONY].IsEmpty());
  ExpectNoJob();
  // Only job codes reach the job machine.
  cCodedAction attack;
  attack.code = ORDER_ATTACK;
  EXPECT_FALSE(RunWorkerJob(group.get(), &attack));
}

TEST_F(JobTest, EveryJobGivenNoRoomOrZoneEndsWithinTwoStepsWithoutMoving) {
  struct Case {
    int32_t code;
    float a, b;
  };
  // The first parameter missing for every job; the second for the jobs that need it.
  const Case cases[] = {{13, -1, -1},     {15, -1, ROOM_B}, {15, ROOM_A, -1}, {16, -1, ROOM_B}, {16, ROOM_A, -1},
                        {17, -1, ROOM_A}, {17, ROOM_B, -1}, {18, -1, -1},     {19, -1, ROOM_B}, {19, ROOM_A, -1},
                        {20, -1, -1},     {21, -1, -1},     {22, -1, -1},     {23, -1, ROOM_B}, {23, ROOM_A, -1},
                        {24, -1, ROOM_B}, {24, ROOM_A, -1}, {25, -1, ROOM_B}, {25, ROOM_A, -1}, {27, -1, -1},
                        {28, -1, ROOM_A}, {28, ROOM_B, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.a << " " << c.b);
    // Each case starts without orders from the one before, so a travel order found below belongs
    // to this job.
    group->ClearAllCodedActions();
    Give(c.code, c.a, c.b);
    bool ended = false;
    for (int call = 0; call < 2 && !ended; ++call) {
      ended = RunWorkerJob(group.get(), &group->Actions[LEVEL_COLONY]);
      // Checked after both calls, since a job must not send the group off even for one step before
      // it ends.
      EXPECT_TRUE(Travel().IsEmpty());
    }
    EXPECT_TRUE(ended);
    ExpectNoJob();
  }
}

TEST_F(JobTest, TheJobCodeSetsTheIconPicture) {
  const struct {
    // The food flag matters for code 13 alone here: 0 is the picture for food, 1 for material.
    int32_t code;
    uint8_t food;
    int32_t icon;
  } cases[] = {{13, 1, 0}, {13, 0, 1}, {15, 0, 2}, {16, 0, 3}, {17, 0, 4}, {18, 0, 5}, {21, 0, 5}, {19, 0, 7},
               {23, 0, 7}, {24, 0, 7}, {20, 0, 6}, {22, 0, 6}, {25, 0, 8}, {27, 0, 9}, {28, 0, 9}, {0, 0, 10}};
  for (const auto& c : cases) {
    // The flag is set before SetJob, which picks the picture from it at that moment.
    group->Job.bFood = c.food;
    SetJob(*group, c.code);
    EXPECT_EQ(group->Job.eIndiceInIconGraph, c.icon) << c.code;
    EXPECT_EQ(group->Job.iJobCode, c.code);
  }
  // The last case left icon 10, and this code keeps it.
  SetJob(*group, 14);
  EXPECT_EQ(group->Job.eIndiceInIconGraph, 10);  // 14 and 26 leave it
}

TEST_F(JobTest, WorkersGoToPointsOfTheirPlaces) {
  // Place 138 is built, yet JobPointInRoom must refuse it below, so being built is not enough to
  // have a floor to walk on.
  ASSERT_NE(anthill->CreateBuiltPlace(138, 15, CAMP, 1, -1.0f), nullptr);
  const C_AH_PLACE* a = anthill->GetBuiltPlace(ROOM_A);
  auto distance = [&](const V3E_VECTOR& p) {
    return std::hypot(p.x - anthill->OrigineAH[0] - a->x, p.y - anthill->OrigineAH[1] - a->y);
  };
  V3E_VECTOR point{};
  ASSERT_EQ(JobPointOnCircle(*anthill, ROOM_A, &point), 1);
  EXPECT_NEAR(distance(point), 10.0f, 0.01f);
  EXPECT_EQ(point.z, anthill->OrigineAH[2]) << "at the anthill's height";
  ASSERT_EQ(JobPointAtObject(*anthill, ROOM_A, &point), 1);
  EXPECT_NEAR(distance(point), 0.0f, 0.01f);
  EXPECT_EQ(point.z, anthill->OrigineAH[2]);
  // Points of the room's floor spread within 0.85 of its radius.
  float farthest = 0.0f;
  // Fifty draws test both ends: none may pass 0.85 of the radius, and the farthest must pass 0.3,
  // so the points are not all bunched at the middle.
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(JobPointInRoom(*anthill, ROOM_A, &point), 1);
    farthest = std::max(farthest, distance(point));
  }
  EXPECT_LE(farthest, 0.85f * a->GetRadius() + 0.01f);
  EXPECT_GT(farthest, 0.3f * a->GetRadius());
  EXPECT_EQ(JobPointInRoom(*anthill, 138, &point), -1);
  ASSERT_EQ(JobPointRandomAHPos(*anthill, ROOM_A, 19, &point), 1);
  // This point sits 5 and 15 away along the two axes, about 15.8 from the middle. Index 18 has no
  // such point in this room and gives -1.
  EXPECT_NEAR(distance(point), std::hypot(5.0f, 15.0f), 0.01f);
  EXPECT_EQ(JobPointRandomAHPos(*anthill, ROOM_A, 18, &point), -1);
  // No construction model, no point on it; no place, no point.
  EXPECT_EQ(JobPointOnModel(*anthill, ROOM_A, &point), -1);
  EXPECT_EQ(JobPointOnCircle(*anthill, 7, &point), -1);
}

}  // namespace
