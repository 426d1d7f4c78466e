// The attacks of a computer camp on one enemy group: which groups each kind proposes
// and in what order, and the machine from the launch to the score on a scripted world.
#include "ai/FighterChoice.h"
#include "ai/Initiative.h"
#include "ai/ObjectiveKinds.h"
#include "tests/ai/FightersFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"

namespace {

class GroupAttackTest : public FightersFixture {
 protected:
  void SetUp() override {
    FightersFixture::SetUp();
    MakeCamps();
    manager = camp->IA_Manager;
    initiative = manager->lp_manager_initiative.get();
    initiative->iTargetCamp = HUMAN;
    manager->Modifiers[0] = 200;  // the dice always launch
    anthill->TotalFoodStock = 100000;
  }

  GroupeCombattantesDravonel* Enemy(float x, float y, int32_t strength, int32_t local) {
    GroupeCombattantesDravonel* g = Fighter(HUMAN, x, y, strength);
    g->iFriendStrength = local;
    return g;
  }
  std::vector<int32_t> Targets(int32_t kind) const {
    std::vector<int32_t> targets;
    // Newest first: read the list backwards to get the order of creation.
    for (int32_t s = initiative->Lists[kind]->GetFirstSlot(); s != -1; s = initiative->Lists[kind]->GetNextSlot(s))
      targets.insert(targets.begin(), initiative->GetObjective(kind, s)->target);
    return targets;
  }
  // An objective of the kind against the target, launched.
  S_ARMY_OBJECTIVE* Launched(int32_t kind, GroupeDravonel* target, int32_t required) {
    S_ARMY_OBJECTIVE* o = initiative->GetObjective(kind, initiative->NewObjective(kind));
    o->target = target->Id;
    o->targetCamp = target->Camp;
    o->required = required;
    o->x = target->vCurrentPos[0];
    o->y = target->vCurrentPos[1];
    LaunchObjectiveOfKind(initiative, o);
    return o;
  }
  void Manage(S_ARMY_OBJECTIVE* o) {
    if (o->state == S_ARMY_OBJECTIVE::LAUNCHED) o->state = S_ARMY_OBJECTIVE::RUNNING;
    ManageObjectiveOfKind(initiative, o);
  }
  // The groups reach the meeting point near the target.
  void Arrive(S_ARMY_OBJECTIVE* o, GroupeDravonel* target) {
    for (int32_t i = 0; i < o->nbGroups; ++i)
      if (GroupeDravonel* g = GetLiveGroup(o->groups[i])) {
        g->ClearLevel(LEVEL_ARMY_AI);
        Place(g, target->vCurrentPos[0] + 10.0f, target->vCurrentPos[1]);
      }
  }
  std::vector<GroupeCombattantesDravonel*> Pool(int32_t n, int32_t strength) {
    std::vector<GroupeCombattantesDravonel*> made;
    for (int32_t i = 0; i < n; ++i) {
      made.push_back(Fighter(COMPUTER, 1000.0f + 50.0f * i, 1500.0f, strength));
      InPool(made.back());
    }
    return made;
  }

  C_ARMY_MANAGER* manager = nullptr;
  C_ARMY_MANAGER_INITIATIVE* initiative = nullptr;
};

// Rank of distance plus rank of local strength, ascending (kind 6: strongest first),
// ties in the order of the enemy camp's list (newest first); the best three.
TEST_F(GroupAttackTest, TheProposalsRankDistanceAndStrength) {
  GroupeCombattantesDravonel* a = Enemy(2000.0f, 2000.0f, 5, 40);
  GroupeCombattantesDravonel* b = Enemy(2200.0f, 2200.0f, 5, 10);
  GroupeCombattantesDravonel* c = Enemy(2500.0f, 2500.0f, 5, 20);
  GroupeCombattantesDravonel* d = Enemy(2800.0f, 2800.0f, 5, 30);
  ProposeObjectivesOfKind(initiative, 0);
  EXPECT_EQ(Targets(0), (std::vector<int32_t>{b->Id, c->Id, a->Id}));
  ProposeObjectivesOfKind(initiative, 6);
  EXPECT_EQ(Targets(6), (std::vector<int32_t>{a->Id, d->Id, c->Id}));
  // A target already taken is not proposed again; the fourth comes now.
  ProposeObjectivesOfKind(initiative, 0);
  EXPECT_EQ(Targets(0), (std::vector<int32_t>{b->Id, c->Id, a->Id, d->Id}));
  const S_ARMY_OBJECTIVE* o = initiative->GetObjective(0, initiative->Lists[0]->GetFirstSlot());
  EXPECT_EQ(o->required, 30);
  EXPECT_EQ(o->x, 2800.0f);
}

// The machine on a scripted world: how the fight ends and what it scores.
TEST_F(GroupAttackTest, TheFightEndsWithTheTargetOrTheGroupsAndIsScored) {
  struct Case {
    const char* name;
    int32_t kind;
    bool targetDies;
    bool targetLeaves;
    int32_t lost;
    int32_t score;
  };
  const Case cases[] = {
      {"kind 0, target dies, no loss", 0, true, false, 0, 100},
      {"kind 0, one of three lost, target alive", 0, false, false, 1, 33},
      {"kind 0, target leaves", 0, false, true, 0, 50},
      {"kind 6, no loss", 6, false, false, 0, 125},
      {"kind 8, target dies, one lost", 8, true, false, 1, 83},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    if (c.kind == 8) {
      // A third camp, allied, whose ground the target stands on.
      ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 25, 25, -1, 0), 9);
      camp->SetAllied(9);
    }
    std::vector<GroupeCombattantesDravonel*> own = Pool(3, 10);
    GroupeCombattantesDravonel* target = Enemy(2500.0f, 2500.0f, 4, 25);
    S_ARMY_OBJECTIVE* o = Launched(c.kind, target, 30);
    ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
    ASSERT_EQ(o->nbGroups, 3);
    for (GroupeCombattantesDravonel* g : own) {
      EXPECT_NE(g->IdInNotFreeFightersListInExt, -1);
      EXPECT_EQ(g->iObjectiveKind, c.kind);
    }
    Manage(o);
    ASSERT_EQ(o->state, 4);
    EXPECT_EQ(own[0]->GetCodedAction(LEVEL_ARMY_AI)->code, ORDER_MOVE);
    Manage(o);
    EXPECT_EQ(o->state, 4) << "the groups are still on their way";
    Arrive(o, target);
    Manage(o);
    ASSERT_EQ(o->state, 8);
    EXPECT_EQ(own[0]->GetCodedAction(LEVEL_ARMY_AI)->code, ORDER_ATTACK);
    Manage(o);
    EXPECT_EQ(o->state, 8) << "the groups keep their attack orders";

    for (int32_t i = 0; i < c.lost; ++i) own[static_cast<size_t>(i)]->mort = 1;
    if (c.targetDies) target->mort = 1;
    if (c.targetLeaves) Place(target, 900.0f, 2900.0f);
    if (!c.targetDies && !c.targetLeaves)
      for (GroupeCombattantesDravonel* g : own) g->ClearLevel(LEVEL_ARMY_AI);
    Manage(o);
    EXPECT_EQ(o->state, S_ARMY_OBJECTIVE::FINISHED);
    EXPECT_EQ(o->score, c.score);
    for (size_t i = static_cast<size_t>(c.lost); i < own.size(); ++i) {
      EXPECT_NE(own[i]->IdInFreeFightersListInExt, -1) << "back in the pool";
      EXPECT_EQ(own[i]->iObjectiveKind, -1);
    }
  }
}

TEST_F(GroupAttackTest, ATargetInsideAnAnthillIsWaitedForWithoutGathering) {
  Pool(2, 10);
  GroupeCombattantesDravonel* target = Enemy(2500.0f, 2500.0f, 4, 15);
  S_ARMY_OBJECTIVE* o = Launched(0, target, 15);
  ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
  Place(target, 50000.0f, 50000.0f);
  Manage(o);
  EXPECT_EQ(o->state, 4);
  EXPECT_EQ(GetLiveGroup(o->groups[0])->GetCodedAction(LEVEL_ARMY_AI)->code, ORDER_NONE);
}

// A meeting point off the free ground is moved once, to the free ground found for the
// first group, and every group goes to that one point.
TEST_F(GroupAttackTest, AMeetingPointOffTheGroundIsMovedOnceForAllGroups) {
  sol->Create(sol->lpNiveau, nullptr);  // a playable square of 250 .. 2850
  GroupeCombattantesDravonel* target = Enemy(-40.0f, -40.0f, 4, 15);
  GroupeCombattantesDravonel* near = Fighter(COMPUTER, -40.0f, -40.0f, 10);
  GroupeCombattantesDravonel* far = Fighter(COMPUTER, -40.0f, 900.0f, 10);
  InPool(near);
  InPool(far);
  S_ARMY_OBJECTIVE* o = Launched(0, target, 15);
  ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
  ASSERT_EQ(o->nbGroups, 2);
  ASSERT_EQ(o->groups[0], near->Id) << "the nearest group is the first";
  Manage(o);
  ASSERT_EQ(o->state, 4);
  const cCodedAction* a = near->GetCodedAction(LEVEL_ARMY_AI);
  const cCodedAction* b = far->GetCodedAction(LEVEL_ARMY_AI);
  ASSERT_EQ(a->code, ORDER_MOVE);
  ASSERT_EQ(b->code, ORDER_MOVE);
  EXPECT_TRUE(sol->IsFreeGround(a->a, a->b));
  EXPECT_EQ(a->a, b->a);
  EXPECT_EQ(a->b, b->b);
}

TEST_F(GroupAttackTest, RepellingAnIntruderWithoutFightersRaisesTheAlertAndNoIntruderLowersIt) {
  // An enemy inside the own anthill; nobody to send.
  GroupeCombattantesDravonel* intruder = Enemy(60000.0f, 50000.0f, 8, 8);
  intruder->iSituation = COMPUTER + 1;
  ProposeObjectivesOfKind(initiative, 9);
  ASSERT_EQ(Targets(9), std::vector<int32_t>{intruder->Id});
  S_ARMY_OBJECTIVE* o = initiative->GetObjective(9, initiative->Lists[9]->GetFirstSlot());
  LaunchObjectiveOfKind(initiative, o);
  EXPECT_EQ(o->state, S_ARMY_OBJECTIVE::ABANDONED);
  EXPECT_EQ(manager->ALERT_DEFENSE_ANTHILL, 1);
  intruder->mort = 1;
  ProposeObjectivesOfKind(initiative, 9);
  EXPECT_EQ(manager->ALERT_DEFENSE_ANTHILL, 0);
}

TEST_F(GroupAttackTest, RepellingGathersItsGroupsIntoOneArmyOnce) {
  InitPackArmee();
  Pool(3, 10);
  GroupeCombattantesDravonel* intruder = Enemy(60000.0f, 50000.0f, 8, 25);
  intruder->iSituation = COMPUTER + 1;
  S_ARMY_OBJECTIVE* o = Launched(9, intruder, 25);
  ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
  EXPECT_EQ(o->army, nullptr) << "no army at launch";
  for (int32_t pass = 0; pass < 4; ++pass) {
    o->state = S_ARMY_OBJECTIVE::RUNNING;
    Manage(o);
    EXPECT_EQ(o->pass, pass + 1);
  }
  int32_t armies = 0;
  for (const ArmeeDravonel* a = lpArmeeManager->GetFirstArmy(); a; a = a->lpNextArmy) ++armies;
  EXPECT_EQ(armies, 1);
  EXPECT_NE(o->army, nullptr);
  initiative->DeleteObjective(9, initiative->Lists[9]->GetFirstSlot());
  ClosePackArmee();
}

// The manager deletes an attack's army once fewer than two groups are left in it; the
// objective then holds no army, and its end leaves alone the army that took the freed
// memory and id (here the player's numbered one).
TEST_F(GroupAttackTest, AnAttackForgetsTheArmyTheManagerDeletedAndSparesTheNextOne) {
  for (const int32_t kind : {0, 6}) {
    SCOPED_TRACE(kind);
    InitPackArmee();
    std::vector<GroupeCombattantesDravonel*> own = Pool(3, 10);
    GroupeCombattantesDravonel* target = Enemy(2500.0f, 2500.0f, 4, 25);
    S_ARMY_OBJECTIVE* o = Launched(kind, target, 30);
    ASSERT_EQ(o->state, S_ARMY_OBJECTIVE::LAUNCHED);
    ArmeeDravonel* made = o->army;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetNbGroups(), 3);
    const void* block = made;
    made->RemoveGroup(own[0]->Id);
    made->RemoveGroup(own[1]->Id);
    lpArmeeManager->Update();
    ASSERT_EQ(lpArmeeManager->GetFirstArmy(), nullptr) << "an army of one group goes";
    EXPECT_EQ(o->army, nullptr);

    ASSERT_TRUE(lpArmeeManager->CreateArmy(true));
    ArmeeDravonel* players = lpArmeeManager->GetFirstArmy();
    ASSERT_EQ(static_cast<const void*>(players), block) << "the pool gives the freed block again";
    EXPECT_EQ(o->army, nullptr) << "a newer army is not the objective's";
    initiative->DeleteObjective(kind, initiative->Lists[kind]->GetFirstSlot());
    EXPECT_EQ(lpArmeeManager->GetFirstArmy(), players);
    EXPECT_EQ(lpArmeeManager->dwUsedNumbers, 1u);
    ClosePackArmee();
    for (GroupeCombattantesDravonel* g : own) g->mort = 1;
    target->mort = 1;
  }
}

}  // namespace
