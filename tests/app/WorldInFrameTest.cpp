// The world manager inside the in-game frame's 50 ms steps.
#include <algorithm>

#include "app/MainJeu.h"
#include "core/Chronos.h"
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

  Time.SetMotionStep(0);
  dwStepAccumulator = 0;
  Log();
  MainJeu_Tick(8 * cChronos::MOTION_STEP_MS, true);

  for (TestGroup* group : groups) {
    if (group == doomed) continue;
    // The full update runs the order: the idle order starts once.
    EXPECT_EQ(Count("GroupeDravonel::StartIdle " + std::to_string(group->Id)), 1) << group->Id;
    EXPECT_EQ(Count("GroupeDravonel::SmoothGroup " + std::to_string(group->Id)), 8) << group->Id;
  }
  // The doomed group (1029: its turn is step 5) was still updated in the step that
  // scheduled it, then deleted at that step's end.
  EXPECT_EQ(GetObjetMonde(doomedId), nullptr);
  EXPECT_EQ(Count("GroupeDravonel::SmoothGroup " + std::to_string(doomedId)), 1);
  auto firstDelete = std::find(log.begin(), log.end(), "Monde::DeleteScheduledObjects");
  auto doomedSmoothed = std::find(log.begin(), log.end(), "GroupeDravonel::SmoothGroup " + std::to_string(doomedId));
  EXPECT_LT(doomedSmoothed - log.begin(), firstDelete - log.begin());
  // Perception ran on the three steps out of four whose number is not a multiple of 4.
  EXPECT_EQ(Count("Monde::UpdateMonde 200"), 6);
  EXPECT_EQ(Count("Monde::UpdateGroups last"), 1);
  Time.SetMotionStep(0);
}

}  // namespace
