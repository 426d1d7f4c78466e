// The sample level's zone effects, in the 50 ms steps of the mission: a death's effect
// from the shipped catalogue hurts the dead insect's neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "mission/ZoneEffets.h"
#include "tests/sim/SampleWorld.h"
#include "tests/support/GroupsNear.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

class SampleZonesTest : public SampleWorldFixture {
 public:
  void SetUp() override {
    SampleWorldFixture::SetUp();
    if (!HasFatalFailure()) ReadTheGamesTuning();
  }
  static std::vector<ElementGroupe*> Members(GroupeDravonel* g) {
    std::vector<ElementGroupe*> members;
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot); m && m->status != STATE_DEAD) members.push_back(m);
    return members;
  }
};

TEST_F(SampleZonesTest, ADeathsEffectHurtsTheDeadInsectsNeighbours) {
  ASSERT_FALSE(Start().bRefused);
  ASSERT_NE(The_Zone_Effets, nullptr) << "made at the mission's start";
  ASSERT_GT(The_Zone_Effets->Types.size(), 12u);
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
  ASSERT_EQ(The_Zone_Effets->GetNbActive(), 1);
  const C_ZoneEffets* burst = nullptr;
  for (int32_t slot = 0; slot < C_The_ZoneEffets::MAX_ACTIVE && !burst; ++slot)
    burst = The_Zone_Effets->GetActive(slot);
  ASSERT_NE(burst, nullptr);
  EXPECT_NE(burst->lpModel, nullptr) << "the shipped model of the burst";
  EXPECT_NE(burst->lpAnimation, nullptr) << "and its animation";
  std::vector<int32_t> before;
  for (size_t i = 1; i < members.size(); ++i) before.push_back(members[i]->iLife);
  // It acts once, then stays until its animation has played.
  for (int step = 0; step < 400 && The_Zone_Effets->GetNbActive() > 0; ++step) Frame(1);
  EXPECT_EQ(The_Zone_Effets->GetNbActive(), 0);
  for (size_t i = 1; i < members.size(); ++i)
    EXPECT_LE(members[i]->iLife, before[i - 1] - 30 + 1) << "neighbour " << i << " (one point may grow back)";
  Close(false);
  EXPECT_EQ(The_Zone_Effets, nullptr) << "deleted at the mission's close";
}

}  // namespace
