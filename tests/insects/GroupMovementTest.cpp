// Groups walking through the world manager's steps: a move order walks the group at
// its speed to its point, steps in between by eighths, fans out and ends the order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "render/CameraSarvek.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/EngineKernel.h"
#include "tests/world/GroupsFixture.h"

namespace {

class GroupMovementTest : public GroupsFixture {
 protected:
  static constexpr float SPEED = 10.0f;
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
  }
  void TearDown() override {
    PopAllStates();
    FreeRandomTable();
    if (lpS3DEngine) {
      ClosePackCamera();
      delete lpS3DEngine;
      lpS3DEngine = nullptr;
      V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    GroupsFixture::TearDown();
  }
  // The surface view's camera with its eye over a point: the insects near it are seen
  // and walk by themselves. The camera needs the engine's scene.
  void LookAt(float x, float y) {
    if (!lpS3DEngine) {
      StartEngineKernelAsTheProgramDoes();
      lpS3DEngine = new S3DEngine;
    }
    if (!lpCameraSarvek) InitPackCamera();
    lpCameraSarvek->Eye.x = x;
    lpCameraSarvek->Eye.y = y;
    lpCameraSarvek->Activate();
  }
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  GroupeDravonel* Fighters(int32_t count, float x, float y) {
    return MovingGroup(GROUP_FIGHTERS, &model, 5, count, x, y, SPEED);
  }
  bool IsTurn(const GroupeDravonel* g) const { return g->Id % 8 == Time.MotionStep % 8; }

  // Steps until the level-9 order has ended (false after `limit` steps), checking on
  // the way that each full update moves each member by at most the group's speed and
  // that the steps between cover an eighth of it each.
  bool WalkUntilDone(GroupeDravonel* g, int limit) {
    struct Leg {
      float next[2], increment[2];
      int k = -1;
    };
    std::vector<ElementGroupe*> members = MembersOf(g);
    std::vector<Leg> legs(members.size());
    for (int step = 0; step < limit; ++step) {
      Step();
      for (size_t i = 0; i < members.size(); ++i) {
        ElementGroupe* m = members[i];
        Leg& leg = legs[i];
        if (IsTurn(g)) {
          const float moved = 8.0f * std::hypot(m->StepIncrement[0], m->StepIncrement[1]);
          EXPECT_LE(moved, SPEED + 1e-3f) << "member " << i << " step " << step;
          leg = {{m->NextPosition[0], m->NextPosition[1]}, {m->StepIncrement[0], m->StepIncrement[1]}, 0};
        } else if (leg.k >= 0) {
          ++leg.k;
        }
        if (leg.k < 0) continue;
        const float at[2] = {m->x, m->y};
        for (int a = 0; a < 2; ++a)
          EXPECT_NEAR(at[a], leg.next[a] - static_cast<float>(7 - leg.k) * leg.increment[a], 1e-2f)
              << "member " << i << " step " << step;
      }
      if (g->Actions[LEVEL_PLAYER].IsEmpty()) return true;
    }
    return false;
  }

  DefObjet3D model{};
};

TEST_F(GroupMovementTest, AMovedGroupWalksToItsPointAndTheOrderEnds) {
  const struct {
    int32_t count;
    float x, y;
    int view;  // the anthill's view: nobody on the surface is seen and the group steps them
  } cases[] = {{3, 1000, 700, STATE_ANTHILL}, {1, 1000, 700, STATE_ANTHILL}, {3, 520, 480, STATE_ANTHILL},
               {5, 300, 900, STATE_ANTHILL},  {3, 1000, 700, STATE_SURFACE}, {1, 600, 400, STATE_SURFACE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " to " << c.x << ", " << c.y << " view " << c.view);
    PopAllStates();
    PushState(c.view);
    if (c.view == STATE_SURFACE) LookAt(c.x, c.y);
    GroupeDravonel* g = Fighters(c.count, 500, 500);
    ASSERT_EQ(g->GetMemberCount(), c.count);
    g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, c.x, c.y, 0);
    ASSERT_TRUE(WalkUntilDone(g, 8 * 200));
    // Stepped by the group, one member stops on the point and more fan out; walking by
    // themselves, seen insects wander round it.
    const float reach = (c.view == STATE_SURFACE ? 2.0f * g->fSpreadRadius : c.count == 1 ? 4.0f : 16.0f) + 0.01f;
    for (ElementGroupe* m : MembersOf(g)) {
      EXPECT_LE(std::fabs(m->x - c.x), reach);
      EXPECT_LE(std::fabs(m->y - c.y), reach);
    }
    // The group idles where it arrived.
    for (int i = 0; i < 24; ++i) Step();
    EXPECT_EQ(g->Actions[LEVEL_IDLE].code, ORDER_IDLE);
    EXPECT_EQ(g->iMoveKind, 0);
    for (ElementGroupe* m : MembersOf(g)) {
      EXPECT_EQ(m->status, STATE_IDLE);
      if (c.view == STATE_ANTHILL) {
        EXPECT_LE(std::fabs(m->x - c.x), reach);
      }
    }
    // The group's position follows its members.
    float sum[2] = {0, 0};
    for (ElementGroupe* m : MembersOf(g)) sum[0] += m->x, sum[1] += m->y;
    EXPECT_NEAR(g->Position[0], sum[0] / c.count, 1e-2f);
    EXPECT_NEAR(g->Position[1], sum[1] / c.count, 1e-2f);
    delete g;
  }
}

TEST_F(GroupMovementTest, AnOrderGivenAgainOnTheWayStillEndsAtItsPoint) {
  PushState(STATE_ANTHILL);
  GroupeDravonel* g = Fighters(3, 500, 500);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1000, 700, 0);
  for (int i = 0; i < 40; ++i) Step();
  ASSERT_FALSE(g->Actions[LEVEL_PLAYER].IsEmpty());
  const float halfway = g->Position[0];
  EXPECT_GT(halfway, 500.0f);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1000, 700, 0);
  ASSERT_TRUE(WalkUntilDone(g, 8 * 200));
  for (ElementGroupe* m : MembersOf(g)) {
    EXPECT_LE(std::fabs(m->x - 1000.0f), 16.0f);
    EXPECT_LE(std::fabs(m->y - 700.0f), 16.0f);
  }
  delete g;
}

TEST_F(GroupMovementTest, AMemberChangingSituationIsNotInterpolated) {
  PushState(STATE_ANTHILL);
  GroupeDravonel* g = Fighters(2, 500, 500);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1000, 500, 0);
  while (!IsTurn(g)) Step();
  Step();
  while (!IsTurn(g)) Step();
  // At this turn one member went somewhere else (into an anthill, say).
  std::vector<ElementGroupe*> members = MembersOf(g);
  members[0]->iUpdateSituation = 1;
  const float x0 = members[0]->x, x1 = members[1]->x;
  const float barycentre = g->Barycentre[0];
  Step();
  EXPECT_EQ(members[0]->x, x0);
  EXPECT_GT(members[1]->x, x1);
  EXPECT_EQ(g->Barycentre[0], barycentre);
  delete g;
}

}  // namespace
