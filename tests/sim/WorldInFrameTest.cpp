// The world manager inside the 50 ms steps of one frame.
#include <algorithm>

#include "core/Chronos.h"
#include "mission/MissionWorld.h"
#include "tests/world/WorldFixture.h"

namespace {

using WorldInFrameTest = WorldFixture;

TEST_F(WorldInFrameTest, EightStepsGiveEveryGroupOneFullUpdateAndDeletionsWaitForTheStepsEnd) {
  std::vector<TestGroup*> groups;
  for (int i = 0; i < 16; ++i) groups.push_back(NewGroup());
  // A group put on the deletion list in the middle of the first step.
  TestGroup* doomed = groups[5];
  bool scheduled = false;
  groups[2]->onCommit = [doomed, &scheduled](TestGroup*) {
    if (!scheduled) monde->ScheduleDelete(doomed);
    scheduled = true;
  };
  const int doomedId = doomed->Id;
  // Each smoothing step moves a group by its step.
  for (TestGroup* group : groups) group->PositionStep[0] = 1.0f;

  Time.SetMotionStep(0);
  Log();
  // A world of the fixture's world manager alone, stepped as a frame of eight steps.
  cQuietMissionShell shell;
  cMissionWorld world(shell);
  world.monde.reset(monde);
  for (int left = 8; left > 0;) world.Step({--left > 0});

  for (TestGroup* group : groups) {
    if (group == doomed) continue;
    // The full update runs the order: the idle order has started; every step smooths.
    EXPECT_EQ(group->Actions[LEVEL_IDLE].code, ORDER_IDLE) << group->Id;
    EXPECT_EQ(group->LastActionDone.code, ORDER_IDLE) << group->Id;
    EXPECT_EQ(group->Barycentre[0], 8.0f) << group->Id;
  }
  // The doomed group (1029: its turn is step 5) was deleted at the end of the step
  // that scheduled it, before its turn.
  EXPECT_EQ(GetObjetMonde(doomedId), nullptr);
  // Perception ran on the three steps out of four whose number is not a multiple of 4.
  EXPECT_EQ(Count("Monde::UpdateMonde 200"), 6);
  EXPECT_EQ(Count("Monde::UpdateGroups last"), 1);
  Time.SetMotionStep(0);
  // The world was never started and closes nothing: the fixture closes its world
  // manager.
  world.monde.release();
}

}  // namespace
