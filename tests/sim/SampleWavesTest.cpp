// The sample level's scripted waves, in the mission's game time: the script's herds
// come in the far corner and graze there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Chronos.h"
#include "mission/ScenarioGroups.h"
#include "mission/VodizoZcenario.h"
#include "tests/sim/SampleWorld.h"
#include "tests/support/GroupsNear.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// The waves count the game's time: the mission runs on the test's clock.
class SampleWavesTest : public PlayedSampleWorldFixture {
 protected:
  void Step() { Play(cChronos::MOTION_STEP_MS); }
};

TEST_F(SampleWavesTest, TheScriptsHerdsComeInTheFarCornerAndGrazeThere) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(lpVodizoZcenarioList, nullptr);
  cVodizoZcenarioBigCreateGroup* wave = nullptr;
  for (cVodizoZcenario* e : lpVodizoZcenarioList->lpScenariolist)
    if (auto* w = dynamic_cast<cVodizoZcenarioBigCreateGroup*>(e)) wave = w;
  ASSERT_NE(wave, nullptr);
  // The herds are due late in the mission: they are brought forward to now.
  wave->m_lTimeBeforeActivate = 0;
  const float x = 5600.0f, y = 800.0f;
  ASSERT_TRUE(GroupsNear(x, y, 600.0f).empty());
  auto herds = [&] {
    std::vector<GroupeDravonel*> found;
    for (GroupeDravonel* g : GroupsNear(x, y, 600.0f))
      if (g->iRace == 8) found.push_back(g);
    return found;
  };
  int32_t step = 0;
  // Each herd comes in at one of the script's two offsets from the map's centre.
  const float offsets[2][2] = {{3200.0f + 2200.0f, 3200.0f - 2200.0f}, {3200.0f + 2600.0f, 3200.0f - 2600.0f}};
  size_t seen = 0;
  for (; step < 400 && !wave->IsDone(); ++step) {
    Step();
    const std::vector<GroupeDravonel*> now = herds();
    for (size_t k = seen; k < now.size(); ++k) {
      const float* p = now[k]->Position;
      const float d0 = std::hypot(p[0] - offsets[0][0], p[1] - offsets[0][1]);
      const float d1 = std::hypot(p[0] - offsets[1][0], p[1] - offsets[1][1]);
      EXPECT_LT(std::min(d0, d1), 60.0f) << "herd " << k << " at " << p[0] << ", " << p[1];
    }
    seen = now.size();
    if (step == 40) {
      EXPECT_TRUE(herds().empty()) << "no herd at the firing";
    }
  }
  ASSERT_TRUE(wave->IsDone()) << "after " << step << " steps";
  const std::vector<GroupeDravonel*> found = herds();
  EXPECT_EQ(found.size(), 2u) << "one herd every 5 s for 10 s";
  for (GroupeDravonel* g : found) {
    EXPECT_EQ(g->GetCodedAction(LEVEL_IDLE)->code, ORDER_PATROL);
    EXPECT_FLOAT_EQ(g->GetCodedAction(LEVEL_IDLE)->a, x);
    EXPECT_FLOAT_EQ(g->GetCodedAction(LEVEL_IDLE)->b, y);
    EXPECT_FLOAT_EQ(g->fWanderRadius, 300.0f);
  }
}

}  // namespace
