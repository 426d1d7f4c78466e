// The base group's order handlers: attacks and their targets, joining, boarding a
// carrier and fleeing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/world/GroupsFixture.h"

namespace {

class OrderHandlersTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    f->VisibilityRange = 300;
    model.iClasse = CLASS;
    sol->iSide = sol->lpNiveau->iSize;
    PushState(STATE_ANTHILL);
  }
  void TearDown() override {
    PopAllStates();
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  GroupeDravonel* Fighters(int32_t count, float x, float y, int32_t camp = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    g->iRace = 5;
    for (ElementGroupe* m : MembersOf(g)) {
      m->fBaseSpeed = m->fSpeed = 10.0f;
      m->bCanMove = 1;
    }
    return g;
  }
  void Steps(int n) {
    static const bool none[Monde::NB_PERIODIC_FLAGS] = {false, false, false, false};
    for (int i = 0; i < n; ++i) {
      ++Time.MotionStep;
      Time.MotionTime += 50;
      monde->UpdateGroups(false, false, none);
    }
  }
  DefObjet3D model{};
};

TEST_F(OrderHandlersTest, AttacksFollowTheirTargetUntilItIsGoneOrLost) {
  GroupeDravonel* g = Fighters(2, 500, 500);
  GroupeDravonel* near = Fighters(1, 600, 500, 9);
  GroupeDravonel* other = Fighters(1, 650, 500, 9);

  // The interface filled the target list: the order keeps it and takes the best.
  g->AddTarget(other->Id);
  g->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, ORDER_TARGET_LIST, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iTargetID, other->Id);
  EXPECT_EQ(g->iMoveKind, 2);

  // A world index given to a new object ends the attack at the next step.
  g->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(near->Id), 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iTargetID, near->Id);
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].extra, near->iUniqueId);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_ATTACK);
  near->iUniqueId += 1000;
  g->ExecuteCodedAction();
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());
  near->iUniqueId -= 1000;

  // A reflex attack goes on while the target is in sight and ends once it is out of it.
  g->SetAgressivite(100);
  g->ClearAllCodedActions();
  g->SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, static_cast<float>(near->Id), 0, 0);
  g->ExecuteCodedAction();
  g->ExecuteCodedAction();
  EXPECT_EQ(g->Actions[LEVEL_REFLEX].code, ORDER_ATTACK);
  near->Barycentre[0] = 1500;
  g->ExecuteCodedAction();
  EXPECT_TRUE(g->Actions[LEVEL_REFLEX].IsEmpty());
  delete other;
  delete near;
  delete g;
}

TEST_F(OrderHandlersTest, AJoinEndsOnlyWhenAskedToStopThere) {
  for (const uint8_t c : {0, 1}) {
    SCOPED_TRACE(c);
    GroupeDravonel* g = Fighters(2, 500, 500);
    GroupeDravonel* friends = Fighters(2, 800, 500);
    g->GiveOrder(ORDER_JOIN, LEVEL_PLAYER, static_cast<float>(friends->Id), 0, c);
    Steps(8 * 80);
    // It went there (the members fan out round the point, itself a few units off).
    EXPECT_NEAR(g->Position[0], 800.0f, 20.0f);
    EXPECT_EQ(g->Actions[LEVEL_PLAYER].IsEmpty(), c == 1);
    delete friends;
    delete g;
  }
}

TEST_F(OrderHandlersTest, BoardingWaitsForTheLastMember) {
  GroupeDravonel* g = Fighters(3, 500, 500);
  GroupeDravonel* carrier = Fighters(1, 500, 500);
  carrier->Barycentre[0] = 500, carrier->Barycentre[1] = 500;
  std::vector<ElementGroupe*> members = MembersOf(g);
  for (ElementGroupe* m : members) m->x = 505, m->y = 500;
  members[2]->x = 520;  // 20 units off
  cCodedAction board;
  board.code = ORDER_BOARD;
  board.a = static_cast<float>(carrier->Id);
  EXPECT_FALSE(g->StepBoard(&board));
  EXPECT_EQ(g->bAboard, 0);
  members[2]->x = 516;
  EXPECT_TRUE(g->StepBoard(&board));
  EXPECT_EQ(g->bAboard, 1);
  EXPECT_EQ(g->iCarrierID, carrier->Id);
  for (ElementGroupe* m : members) EXPECT_EQ(m->iBeetleID, carrier->Id);
  delete carrier;
  delete g;
}

TEST_F(OrderHandlersTest, FleeingTakesTheFirstFreePointOfNine) {
  GroupeDravonel* g = Fighters(1, 500, 500);
  g->Position[0] = 500, g->Position[1] = 500;
  // The enemy on the group's point: away along the group's heading.
  g->EnemyCentre[0] = 500, g->EnemyCentre[1] = 500;
  g->fHeading = 0.0f;
  g->Flee();
  EXPECT_NEAR(g->Destination[0], 550.0f, 1e-3f);
  EXPECT_NEAR(g->Destination[1], 500.0f, 1e-3f);
  EXPECT_EQ(g->iMoveKind, 1);

  // Water straight ahead: a point 45 degrees aside.
  Niveau* grid = sol->lpNiveau;
  grid->SetCellKind(6, 5, 30);
  g->Stop();
  g->Flee();
  EXPECT_NEAR(std::hypot(g->Destination[0] - 500.0f, g->Destination[1] - 500.0f), 50.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(g->Destination[1] - 500.0f), 50.0f * std::sin(0.78539816f), 1e-2f);

  // Water all round: the flee fails and the group stays.
  for (int32_t x = 0; x < grid->iSize; ++x)
    for (int32_t y = 0; y < grid->iSize; ++y) grid->SetCellKind(x, y, 30);
  g->Stop();
  g->Flee();
  EXPECT_EQ(g->iMoveKind, 0);
  EXPECT_EQ(g->Destination[0], g->Barycentre[0]);
  delete g;
}

}  // namespace
