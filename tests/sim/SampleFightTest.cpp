// A fight on the sample level, in the 50 ms steps of the mission: the player's
// soldiers sent at the computer's raiding band strike until one side is dead; the
// dead lie on the ground, then vanish, and their emptied groups leave the world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "insects/ElementGroupe.h"
#include "render/LookAt.h"
#include "render/S3DEngine.h"
#include "tests/sim/SampleWorld.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// The fight runs on the game's own tuning: with it the soldiers are not big enough to
// strike unseen, so they strike only once their group perceives the raiders.
class SampleFightTest : public SampleWorldFixture {
 protected:
  void SetUp() override {
    SampleWorldFixture::SetUp();
    if (!HasFatalFailure()) ReadTheGamesTuning();
  }
};

std::vector<int32_t> FightersOfCamp(int32_t camp, float x, float y, float radius) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetGroupFromWorldId(id);
    if (!g || g->Camp != camp || !g->IsFighterGroup()) continue;
    if (std::hypot(g->Position[0] - x, g->Position[1] - y) < radius) ids.push_back(id);
  }
  return ids;
}

int32_t LiveMembers(const std::vector<int32_t>& ids) {
  int32_t n = 0;
  for (int32_t id : ids)
    if (GroupeDravonel* g = GetLiveGroup(id))
      for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = g->Members.Get(slot); m && m->status != STATE_DEAD) ++n;
  return n;
}

TEST_F(SampleFightTest, SoldiersSentAtTheRaidersFightUntilOneSideIsDead) {
  ASSERT_FALSE(Start().bRefused);
  // The player's two bands beside the anthill at (800, 800), the raiders within sight.
  const std::vector<int32_t> mine = FightersOfCamp(0, 900.0f, 900.0f, 300.0f);
  const std::vector<int32_t> raiders = FightersOfCamp(8, 1200.0f, 1200.0f, 300.0f);
  ASSERT_EQ(mine.size(), 2u);
  ASSERT_EQ(raiders.size(), 1u);
  for (int32_t id : mine)
    GetGroupFromWorldId(id)->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(raiders[0]), 0.0f, 0);

  bool flashed = false;
  int32_t mostBodies = 0;
  int32_t step = 0;
  for (; step < 6000 && LiveMembers(mine) > 0 && LiveMembers(raiders) > 0; ++step) {
    Frame(1);
    flashed = flashed || CountImpacts() > 0;
    if (lpS3DEngine->lpDeadBodies) mostBodies = std::max(mostBodies, lpS3DEngine->lpDeadBodies->NbInsertedSlots);
  }
  EXPECT_TRUE(LiveMembers(mine) == 0 || LiveMembers(raiders) == 0) << "after " << step << " steps";
  EXPECT_TRUE(flashed);
  EXPECT_GT(mostBodies, 0);
  // The losers' emptied groups have left the world; the bodies vanish after their
  // time on the ground (the headless run shows none of them).
  const std::vector<int32_t>& losers = LiveMembers(raiders) == 0 ? raiders : mine;
  for (int32_t id : losers) EXPECT_EQ(GetLiveGroup(id), nullptr) << id;
  for (int i = 0; i < 260; ++i) Frame(1);
  EXPECT_EQ(lpS3DEngine->lpDeadBodies ? lpS3DEngine->lpDeadBodies->NbInsertedSlots : 0, 0);
}

// Whether an insect of another camp was last struck by one of `striker`'s camp.
bool StruckBy(int32_t striker) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetLiveGroup(id);
    if (!g || g->Camp == striker) continue;
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot); m && m->iLastAttackerCamp == striker) return true;
  }
  return false;
}

// Left alone, the player's bands grow keen on the enemy they see and strike it of
// their own accord: the gauges do not make a band panic as soon as it grows keen,
// nor keep the stronger side calm for ever.
TEST_F(SampleFightTest, LeftAloneThePlayersBandsStrikeTheEnemyTheySee) {
  ASSERT_FALSE(Start().bRefused);
  bool struck = false;
  for (int32_t step = 0; step < 1500 && !struck; ++step) {
    Frame(1);
    struck = StruckBy(0);
  }
  EXPECT_TRUE(struck);
}

// The bodies on the ground are the mission's: when it closes they go with its world,
// and a second mission in the same program starts and plays over a clean quadtree.
TEST_F(SampleFightTest, BodiesOnTheGroundGoWithTheirMission) {
  ASSERT_FALSE(Start().bRefused);
  const std::vector<int32_t> mine = FightersOfCamp(0, 900.0f, 900.0f, 300.0f);
  const std::vector<int32_t> raiders = FightersOfCamp(8, 1200.0f, 1200.0f, 300.0f);
  ASSERT_FALSE(mine.empty());
  ASSERT_FALSE(raiders.empty());
  for (int32_t id : mine)
    GetGroupFromWorldId(id)->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(raiders[0]), 0.0f, 0);
  auto bodies = [] { return lpS3DEngine->lpDeadBodies ? lpS3DEngine->lpDeadBodies->NbInsertedSlots : 0; };
  for (int32_t step = 0; step < 6000 && bodies() == 0; ++step) Frame(1);
  ASSERT_GT(bodies(), 0);

  Close(false);
  EXPECT_EQ(bodies(), 0);
  ASSERT_FALSE(Start().bRefused);
  for (int i = 0; i < 100; ++i) Frame(1);
  EXPECT_EQ(bodies(), 0);
}

}  // namespace
