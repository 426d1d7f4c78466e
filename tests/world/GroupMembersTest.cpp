// A group's member insects: their creation and placement, their leader, merging two
// groups and the members' end with their group.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Random.h"
#include "insects/CombattanteDravonel.h"
#include "render/S3DEngine.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

// Fills groups with member insects and checks the two sides against each other: the members'
// slots, positions and back pointers, and the group's count, point and full life. Fighters makes a
// group of a given size and model through the factory, under the limits SetUp writes into the
// features of two classes. SetUp also seeds the random table before a group is made, so that the
// placement repeats. Each test frees its own groups before TearDown, except a group emptied by a
// merge, which the world's scheduled deletion takes.
class GroupMembersTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    CreateRandomTableFromSeed(1);  // the same draws at every run
    model.iClasse = CLASS;
    other.iClasse = CLASS + 1;
    // Both classes get the same limits, so a group of the other class differs from a in its class
    // alone.
    for (int32_t c : {int32_t(CLASS), int32_t(CLASS + 1)}) {
      C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[c];
      f->MaxUnit = 20;
      f->vie = 30;
    }
  }
  void TearDown() override {
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // def is null by default, since a default argument cannot name the member model; the body puts
  // it in.
  GroupeDravonel* Fighters(int32_t count, float x = 500.0f, float y = 700.0f, DefObjet3D* def = nullptr) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = def ? def : &model;
    return CreateGroup(GROUP_FIGHTERS, CLASS, &record);
  }
  DefObjet3D model{};
  DefObjet3D other{};
};

TEST_F(GroupMembersTest, NewMembersStandOnFourDiagonalsAroundTheGroupPoint) {
  GroupeDravonel* g = Fighters(12);
  ASSERT_EQ(g->GetMemberCount(), 12);
  EXPECT_EQ(g->MaxUnitInGroup, 20);
  // Full life counts the places, not the members: 30 * 20 = 600, though only 12 were made.
  EXPECT_EQ(g->iFullLife, 30 * 20);
  const ElementGroupe* leader = g->LeaderInsect();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->lpGroup, g);
  // The members were scattered from the point the group was placed at, the centre of
  // where they were made: close to (500, 700).
  const float cx = leader->x, cy = leader->y;
  EXPECT_NEAR(cx, 500.0f, 3.0f);
  EXPECT_NEAR(cy, 700.0f, 3.0f);
  float sumX = 0.0f, sumY = 0.0f;
  bool someOffset = false;
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
    ElementGroupe* m = g->Members.Get(slot);
    ASSERT_NE(m, nullptr);
    const float dx = m->x - cx, dy = m->y - cy;
    EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 1e-3f) << slot;
    EXPECT_LE(std::fabs(dx), 19.01f) << slot;
    // Members all on one spot would pass the diagonal check, 0 against 0; this rules that out.
    someOffset |= dx != 0.0f;
    EXPECT_EQ(m->iLife, m->GetMaxLife());
    EXPECT_EQ(m->NextPosition[0], m->x);
    sumX += m->x;
    sumY += m->y;
  }
  EXPECT_TRUE(someOffset);
  // The group and its world object stand at the members' barycentre.
  EXPECT_FLOAT_EQ(g->Position[0], sumX / 12.0f);
  EXPECT_FLOAT_EQ(g->vCurrentPos[1], sumY / 12.0f);
  delete g;
}

TEST_F(GroupMembersTest, AGroupHoldsAtMostThirtyThreeMembersAndNoneIsLeftWithoutOne) {
  // Above 33 and above the 40 asked for, so that the list's own limit is what cuts the group.
  lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 50;
  GroupeDravonel* g = Fighters(40);
  EXPECT_EQ(g->MaxUnitInGroup, MAX_GROUP_MEMBERS);
  EXPECT_EQ(g->GetMemberCount(), MAX_GROUP_MEMBERS);
  delete g;
  // An empty group is made without members and keeps its point.
  GroupeDravonel* empty = Fighters(0, 700.0f, 800.0f);
  EXPECT_EQ(empty->LeaderInsect(), nullptr);
  EXPECT_EQ(empty->GetStrength(), 0);
  EXPECT_EQ(empty->vCurrentPos[0], 700.0f);
  delete empty;
}

TEST_F(GroupMembersTest, MergingMovesMembersUntilTheGroupIsFull) {
  GroupeDravonel* a = Fighters(15);
  GroupeDravonel* b = Fighters(8);
  GroupeDravonel* c = Fighters(3);
  a->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, 5, 6, 0);
  a->iCurrentAction = LEVEL_PLAYER;
  const int32_t storedAt = a->Actions[LEVEL_PLAYER].time;
  // Without the step in time, the order given again would bear the same time as the first, and the
  // check on storedAt could not see it.
  Time.MotionTime += 50;
  EXPECT_TRUE(a->CanMergeWith(b->Id));
  ASSERT_TRUE(a->MergeWith(b->Id));
  // 15 + 8 is 23 against a limit of 20: five members move and three stay.
  EXPECT_EQ(a->GetMemberCount(), 20);
  EXPECT_EQ(b->GetMemberCount(), 3);
  EXPECT_EQ(b->mort, 0);
  for (int32_t slot = 0; slot <= a->Members.GetHighestSlot(); ++slot) EXPECT_EQ(a->Members.Get(slot)->lpGroup, a);
  // The group gives itself its order again.
  EXPECT_EQ(a->Actions[LEVEL_PLAYER].code, ORDER_MOVE);
  EXPECT_NE(a->Actions[LEVEL_PLAYER].time, storedAt);
  // A full group takes no more.
  EXPECT_FALSE(a->CanMergeWith(b->Id));
  EXPECT_FALSE(a->DoMerge(b->Id));
  // An emptied group leaves the world.
  ASSERT_TRUE(b->DoMerge(c->Id));
  EXPECT_EQ(b->GetMemberCount(), 6);
  // c is marked but can still be read; DeleteScheduledObjects frees it, so only a and b are
  // deleted by hand.
  EXPECT_EQ(c->mort, 1);
  EXPECT_FALSE(b->CanMergeWith(c->Id));
  monde->DeleteScheduledObjects();
  delete a;
  delete b;
}

TEST_F(GroupMembersTest, GroupsOfAnotherClassPlaceOrSituationDoNotMerge) {
  GroupeDravonel* a = Fighters(2);
  struct Case {
    const char* name;
    DefObjet3D* def;
    int32_t situation;
    int32_t place;
    bool bloodLust;
  } cases[] = {
      {"other class", &other, 0, -1, false},
      {"other situation", &model, 1, -1, false},
      {"other place", &model, 0, 4, false},
      {"in blood lust", &model, 0, -1, true},
  };
  for (const Case& c : cases) {
    GroupeDravonel* b = Fighters(2, 500.0f, 700.0f, c.def);
    b->iSituation = c.situation;
    b->iSituation_Index = c.place;
    b->bIsInBloodLust = c.bloodLust;
    EXPECT_FALSE(a->CanMergeWith(b->Id)) << c.name;
    // Blood lust is held only against CanMergeWith here; that row does not ask DoMerge.
    if (!c.bloodLust) {
      EXPECT_FALSE(a->DoMerge(b->Id)) << c.name;
    }
    EXPECT_EQ(b->GetMemberCount(), 2) << c.name;
    delete b;
  }
  EXPECT_FALSE(a->CanMergeWith(a->Id));
  EXPECT_FALSE(a->DoMerge(9000));
  delete a;
}

TEST_F(GroupMembersTest, KilledMembersCarryTheGroupsDeathCause) {
  GroupeDravonel* g = Fighters(3);
  g->iDeathCause = DEATH_BY_SCENARIO;
  g->KillAndHideAllMembers(true);
  EXPECT_EQ(Calls("Insecte::Die"), 3);
  // Killed members keep their slots, so the loop finds all three, and they are still collected
  // below.
  for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
    const ElementGroupe* m = g->Members.Get(slot);
    EXPECT_EQ(m->iDeathCause, DEATH_BY_SCENARIO);
    EXPECT_EQ(m->x, 0.0f);
  }
  g->CollectMembers();
  EXPECT_EQ(NbCollectedMembers, 3);
  EXPECT_EQ(CollectedMembers[0], g->LeaderInsect());
  delete g;  // deletes its members
}

}  // namespace

namespace {

TEST_F(GroupMembersTest, AFighterGroupHoldsAClampedPointAndItsHoldNeverEnds) {
  GroupeDravonel* g = Fighters(2);
  GroupeCombattantesDravonel* f = g->lpFighterPart;
  // A target and odd values are planted first, so that what the hold resets and what it leaves
  // alone both show: the target list empties and bPathStarted rises, while iTurnSteps and
  // iStuckCounter stay.
  g->AddTarget(4000);
  g->iMoveKind = 1;
  g->iStuckCounter = 5;
  g->iTurnSteps = 9;
  g->bPathStarted = 0;
  sol->iSide = 16;
  g->iCurrentAction = LEVEL_SCENARIO;
  g->iLevelOfOrder7 = -1;
  // Both coordinates lie outside the map: 99999 is pulled back to 1549 and -20 up to 0.
  f->SetHoldState(99999.0f, -20.0f);
  EXPECT_EQ(g->iState, STATE_HOLD);
  EXPECT_EQ(g->iLevelOfOrder7, LEVEL_SCENARIO);  // the level of the order held for
  EXPECT_EQ(g->Destination[0], 1549.0f);         // inside the far edge of a 16-cell map
  EXPECT_EQ(g->Destination[1], 0.0f);
  EXPECT_EQ(g->WanderCentre[0], 1549.0f);
  EXPECT_EQ(g->iMoveKind, 0);
  EXPECT_EQ(g->bPathStarted, 1);
  EXPECT_EQ(g->iTurnSteps, 9);
  EXPECT_EQ(g->iStuckCounter, 5);
  EXPECT_EQ(g->lpslTargetID->iNb_Slot_Inserted, 0);

  // The hold order stays current until another level takes over.
  g->GiveOrder(ORDER_HOLD, LEVEL_PLAYER, 100, 100, 0);
  // Three runs, because a finished order would be emptied from its level; the hold is still there.
  for (int i = 0; i < 3; ++i) g->ExecuteCodedAction();
  EXPECT_EQ(g->iCurrentAction, LEVEL_PLAYER);
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_HOLD);
  EXPECT_EQ(g->iLevelOfOrder7, LEVEL_PLAYER);
  // Moving again from the hold state plans a hold move, which on the surface holds at
  // once at the hold point.
  g->iState = STATE_HOLD;
  g->WanderCentre[0] = 300.0f;
  g->WanderCentre[1] = 400.0f;
  g->ReissueMove();
  EXPECT_EQ(g->iPlanType, 7);
  EXPECT_EQ(g->iState, STATE_HOLD);
  EXPECT_EQ(g->Destination[0], 300.0f);
  EXPECT_EQ(g->Destination[1], 400.0f);
  delete g;
}

}  // namespace

namespace {

TEST_F(GroupMembersTest, AFinishedAttackPutsEveryMemberBackToItsFirstAnimation) {
  class Attacker : public GroupeCombattantesDravonel {
   public:
    // GroupeDravonel is a virtual base, so the most derived class has to construct it itself.
    explicit Attacker(const S_GROUP_CREATION* r) : GroupeDravonel(r), GroupeCombattantesDravonel(r) {}
    // The attack counts as finished at its first step, so the test needs no real fight.
    bool StepAttack(cCodedAction*) override { return true; }
  };
  S_GROUP_CREATION record;
  record.camp = 0;
  record.count = 3;
  record.lpModel = &model;
  Attacker* g = new Attacker(&record);
  // Built without CreateGroup, so the members have to be asked for here, once the group stands.
  g->CreateMembers(&record);
  ASSERT_EQ(g->GetMemberCount(), 3);
  for (int32_t slot = 0; slot < 3; ++slot) g->Members.Get(slot)->iCurrentAnimation = ANIM_STRIKE;
  g->SetCodedAction(ORDER_ATTACK, LEVEL_PLAYER, 4000, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  EXPECT_EQ(g->iLastCodeDone, ORDER_ATTACK);
  // Asked for the walk (which a model without animation records cannot show).
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_NE(g->Members.Get(slot)->iCurrentAnimation, ANIM_STRIKE);
  delete g;
}

}  // namespace

namespace {

TEST_F(GroupMembersTest, MembersAimingAtAForgottenInsectStopWhereTheyStand) {
  GroupeDravonel* g = Fighters(3);
  GroupeDravonel* enemy = Fighters(1);
  Insecte* prey = enemy->LeaderInsect();
  ElementGroupe* aiming = g->Members.Get(1);
  ElementGroupe* bystander = g->Members.Get(2);
  aiming->dwInsectCible = prey;
  aiming->Destination[0] = aiming->x + 40.0f;
  // Aims at another insect, so it must keep both its aim and its way.
  bystander->dwInsectCible = g->Members.Get(0);
  bystander->Destination[0] = bystander->x + 40.0f;
  g->ForgetTargetInsect(prey);
  EXPECT_EQ(aiming->dwInsectCible, nullptr);
  // Stopping means that the destination becomes the member's own place; clearing the aim alone
  // would leave it 40 units to walk.
  EXPECT_EQ(aiming->Destination[0], aiming->x);
  EXPECT_EQ(aiming->SteerTarget[1], aiming->y);
  EXPECT_EQ(bystander->dwInsectCible, g->Members.Get(0));
  EXPECT_EQ(bystander->Destination[0], bystander->x + 40.0f);
  // A fighter group shows its flying icon of type 0.
  EXPECT_EQ(g->IconType, 0);
  delete g;
  delete enemy;
}

}  // namespace
