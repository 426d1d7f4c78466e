// The sample level's zone effects and scripted waves, in the 50 ms steps of the
// mission: a death's effect from the shipped catalogue hurts the dead insect's
// neighbours, and the script's herds come in the far corner and graze there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/MainJeu.h"
#include "core/GameState.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "mission/ScenarioGroups.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "tests/app/MissionFixture.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

class SampleZonesTest : public MissionFixture {
 public:
  void SetUp() override {
    MissionFixture::SetUp();
    if (!HasFatalFailure()) ReadTheGamesTuning();
  }
  static std::vector<ElementGroupe*> Members(GroupeDravonel* g) {
    std::vector<ElementGroupe*> members;
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot); m && m->status != STATE_DEAD) members.push_back(m);
    return members;
  }
  // The groups standing within `radius` of a point.
  static std::vector<GroupeDravonel*> GroupsNear(float x, float y, float radius) {
    std::vector<GroupeDravonel*> groups;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetLiveGroup(id); g && std::hypot(g->Position[0] - x, g->Position[1] - y) < radius)
        groups.push_back(g);
    return groups;
  }
};

TEST_F(SampleZonesTest, ADeathsEffectHurtsTheDeadInsectsNeighbours) {
  PushState(STATE_MISSION);
  ASSERT_NE(lpZoneEffets, nullptr) << "made at the mission's start";
  ASSERT_GT(lpZoneEffets->Types.size(), 12u);
  // The player's soldiers beside the anthill die as the burst soldier does: the
  // shipped kind 0 takes 30 life from everyone within its radius.
  std::vector<GroupeDravonel*> bands = GroupsNear(900.0f, 900.0f, 300.0f);
  GroupeDravonel* band = nullptr;
  for (GroupeDravonel* g : bands)
    if (g->Camp == 0 && g->IsFighterGroup() && Members(g).size() >= 3) band = g;
  ASSERT_NE(band, nullptr);
  std::vector<ElementGroupe*> members = Members(band);
  C_INSECT_FEATURES* f = members[0]->GetFeatures();
  ASSERT_NE(f, nullptr);
  f->EffectZoneAtDeath = 0;
  f->ParamOfEffectZoneAtDeath = -30.0f;
  f->SizeLevel1 = -1.0f;
  // Close together, so that the burst's radius reaches them all.
  for (ElementGroupe* m : members) {
    m->x = members[0]->x;
    m->y = members[0]->y;
  }
  band->Barycentre[0] = members[0]->x;
  band->Barycentre[1] = members[0]->y;
  members[0]->iDeathCause = 3;
  members[0]->Kill();
  ASSERT_EQ(lpZoneEffets->GetNbActive(), 1);
  const C_ZoneEffets* burst = nullptr;
  for (int32_t slot = 0; slot < C_The_ZoneEffets::MAX_ACTIVE && !burst; ++slot) burst = lpZoneEffets->GetActive(slot);
  ASSERT_NE(burst, nullptr);
  EXPECT_NE(burst->lpModel, nullptr) << "the shipped model of the burst";
  EXPECT_NE(burst->lpAnimation, nullptr) << "and its animation";
  std::vector<int32_t> before;
  for (size_t i = 1; i < members.size(); ++i) before.push_back(members[i]->iLife);
  // It acts once, then stays until its animation has played.
  for (int step = 0; step < 400 && lpZoneEffets->GetNbActive() > 0; ++step) MainJeu_Tick(50, true);
  EXPECT_EQ(lpZoneEffets->GetNbActive(), 0);
  for (size_t i = 1; i < members.size(); ++i)
    EXPECT_LE(members[i]->iLife, before[i - 1] - 30 + 1) << "neighbour " << i << " (one point may grow back)";
  PopAllStates();
  EXPECT_EQ(lpZoneEffets, nullptr) << "deleted at the mission's close";
}

// The waves count the game's time: the mission runs on the test's clock.
class SampleWavesTest : public PlayedMissionFixture {
 protected:
  void Step() {
    clock.Advance(50);
    StepState();
  }
};

TEST_F(SampleWavesTest, TheScriptsHerdsComeInTheFarCornerAndGrazeThere) {
  PushState(STATE_MISSION);
  StepState();  // the mission pushes its first view
  ASSERT_NE(lpVodizoZcenarioList, nullptr);
  cVodizoZcenarioBigCreateGroup* wave = nullptr;
  for (cVodizoZcenario* e : lpVodizoZcenarioList->lpScenariolist)
    if (auto* w = dynamic_cast<cVodizoZcenarioBigCreateGroup*>(e)) wave = w;
  ASSERT_NE(wave, nullptr);
  // The herds are due late in the mission: they are brought forward to now.
  wave->m_lTimeBeforeActivate = 0;
  const float x = 5600.0f, y = 800.0f;
  ASSERT_TRUE(SampleZonesTest::GroupsNear(x, y, 600.0f).empty());
  auto herds = [&] {
    std::vector<GroupeDravonel*> found;
    for (GroupeDravonel* g : SampleZonesTest::GroupsNear(x, y, 600.0f))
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
