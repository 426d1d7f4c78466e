// The lure of a beast to the enemy anthill and the skirmish reactions of groups that
// meet a much stronger enemy, on a scripted world where the test moves the groups.
#include "ai/LureKinds.h"
#include "tests/ai/KindsFixture.h"
#include "tests/support/FlatCameraWorld.h"

namespace {

// Adds wild beasts to the scripted world. The lure tests set an objective's state by hand, call
// one propose, launch or manage function at a time, and play the beast and the groups themselves
// by writing or clearing orders, so that each step between states can be checked alone.
// ReactionTest builds on this class for groups that meet a stronger enemy.
class LureKindsTest : public KindsFixture {
 protected:
  // Classes 2 and 3 are separate from the base fixture's class 1, so changing their power leaves
  // the ordinary fighter groups as they were.
  enum { WILD = 16, WEAK_CLASS = 2, BEAST_CLASS = 3 };

  void SetUp() override {
    // The base set-up comes first because it creates lpInsecteTypes, which the next two lines
    // write to.
    KindsFixture::SetUp();
    // The two powers lie on either side of the limit: one point below it must be refused, and
    // exactly the limit must be accepted.
    lpInsecteTypes->lpFeatures[WEAK_CLASS]->GenericPower = BEAST_MIN_STRENGTH - 1;
    lpInsecteTypes->lpFeatures[BEAST_CLASS]->GenericPower = BEAST_MIN_STRENGTH;
  }

  // Makes a beast out of an ordinary fighter group of the wild camp. Fighter gives every group
  // class 1, so the class is replaced afterwards; being of another camp, the beast is not put into
  // the computer camp's pool.
  GroupeCombattantesDravonel* Beast(float x, float y, int32_t cls = BEAST_CLASS) {
    GroupeCombattantesDravonel* beast = Fighter(WILD, x, y);
    beast->iCaste = 9;
    beast->iClassIndex = cls;
    return beast;
  }

  // Puts the attack into the attacker's reflex level and makes that level its current action, so
  // that the attacker both holds the order and works on it. The target's id travels as a float,
  // like the other order parameters.
  static void Attacks(GroupeDravonel* attacker, const GroupeDravonel* target) {
    attacker->SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, static_cast<float>(target->Id), 3.0f, 0);
    Follow(attacker, LEVEL_REFLEX);
  }
};

// The beast of class 2 is close to the own anthill and would rank well, so its absence from the
// targets shows that strength is checked before the ranking.
TEST_F(LureKindsTest, OnlyABeastOfStrengthNineHundredIsLuredAndTheNearestWeakestFirst) {
  Beast(1100.0f, 1100.0f, WEAK_CLASS);  // 899: never
  Beast(1200.0f, 1000.0f)->iCaste = 8;  // no beast
  GroupeCombattantesDravonel* far = Beast(2500.0f, 2500.0f);
  GroupeCombattantesDravonel* near = Beast(1400.0f, 1000.0f);
  GroupeCombattantesDravonel* nearStrong = Beast(1300.0f, 1000.0f);
  // The strengths run against the distances: the farthest beast has the weakest friends and the
  // nearest one the strongest.
  far->iFriendStrength = 10;
  near->iFriendStrength = 20;
  nearStrong->iFriendStrength = 900;
  // Ranks: far 2 + 0, near 1 + 1, nearStrong 0 + 2: equal sums, the first scanned wins.
  ProposeLure(initiative);
  auto lures = ObjectivesOf(7);
  ASSERT_EQ(lures.size(), 1u) << "one lure per proposal";
  EXPECT_EQ(lures[0]->target, far->Id);
  EXPECT_EQ(lures[0]->x, 2500.0f);
  EXPECT_EQ(lures[0]->targetCamp, HUMAN);
  // Three more calls for the two beasts left: near and nearStrong still tie and come in scan
  // order, and the last call must add nothing, since each beast already has its lure.
  ProposeLure(initiative);
  ProposeLure(initiative);
  ProposeLure(initiative);
  std::vector<int32_t> targets;
  for (const S_ARMY_OBJECTIVE* o : ObjectivesOf(7)) targets.push_back(o->target);
  EXPECT_EQ(targets, (std::vector<int32_t>{far->Id, near->Id, nearStrong->Id})) << "the 899 beast is never lured";
}

// Follows one lure through its whole life: state 3 gives an order, state 4 waits for it to be
// done, state 8 leads the beast away and state 6 closes the objective.
TEST_F(LureKindsTest, TheLureWalksUpThreeTimesThenBitesAndLeadsAChasingBeastToTheEnemy) {
  GroupeCombattantesDravonel* beast = Beast(2000.0f, 2000.0f);
  S_ARMY_OBJECTIVE* lure = Objective(7, S_ARMY_OBJECTIVE::RUNNING);
  lure->target = beast->Id;
  GroupeCombattantesDravonel* g = Engaged(lure, 1500.0f, 1500.0f);
  for (int32_t approach = 0; approach < 4; ++approach) {
    ManageLure(initiative, lure);
    ASSERT_EQ(lure->state, 4) << approach;
    // This is a reference to the group's live order, so it has to be checked before ClearLevel
    // empties that level below.
    const cCodedAction& order = g->Actions[LEVEL_OBJECTIVE];
    EXPECT_EQ(order.code, approach < 3 ? ORDER_MOVE : ORDER_ATTACK) << approach;
    if (approach == 3) {
      EXPECT_EQ(order.a, static_cast<float>(beast->Id));
    }
    // A second call without any change must neither give the order again nor move the state on.
    ManageLure(initiative, lure);
    EXPECT_EQ(lure->state, 4) << "the lure is still on its way";
    g->ClearLevel(LEVEL_OBJECTIVE);
    ManageLure(initiative, lure);
    EXPECT_EQ(lure->state, 3) << "the beast did not follow";
  }
  // Three walks and one bite: each approach counted once, although the manager ran three times in
  // each.
  EXPECT_EQ(lure->pass, 4);

  // Sends the lure out once more. The beast has to attack before the order is cleared, because the
  // manager looks at the beast when the order is done; without an attack the lure would fall back
  // to state 3, as in the loop.
  ManageLure(initiative, lure);
  Attacks(beast, g);
  g->ClearLevel(LEVEL_OBJECTIVE);
  ManageLure(initiative, lure);
  ASSERT_EQ(lure->state, 8);
  EXPECT_EQ(lure->pass, 0) << "the count starts again";
  EXPECT_EQ(g->Actions[LEVEL_OBJECTIVE].code, ORDER_MOVE);
  EXPECT_EQ(g->Actions[LEVEL_OBJECTIVE].a, 300.0f) << "the enemy anthill";
  ManageLure(initiative, lure);
  EXPECT_EQ(lure->state, 8) << "still chasing";

  // The beast turns on a group of the enemy camp: success.
  GroupeCombattantesDravonel* victim = Fighter(HUMAN, 350.0f, 300.0f);
  // This replaces the beast's attack on the lure, so the beast now fights a group of the camp it
  // was led to.
  Attacks(beast, victim);
  ManageLure(initiative, lure);
  EXPECT_EQ(lure->state, 6);
  EXPECT_EQ(lure->score, 100);
  // Success takes two calls: the one before only records the score, and this one returns the group
  // to the pool and removes its objective tag.
  ManageLure(initiative, lure);
  EXPECT_EQ(lure->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_TRUE(InPool(g));
  EXPECT_EQ(g->iObjectiveKind, -1);
}

// Each case starts in the middle of a lead, with the beast attacking the lure and the lure walking
// to the enemy anthill, and then changes one thing. State 3 means another try and state 6 the end.
TEST_F(LureKindsTest, ALeadEndsOnWhatTheBeastDoesAndALostLureScoresTwenty) {
  struct Case {
    const char* what;
    int32_t next;
    int32_t score;
  };
  for (const Case& c : {Case{"stops attacking", 3, 50}, Case{"attacks someone else", 3, 50}, Case{"dies", 6, 50},
                        Case{"lure arrives", 6, 50}}) {
    const std::string what = c.what;
    GroupeCombattantesDravonel* beast = Beast(2000.0f, 2000.0f);
    S_ARMY_OBJECTIVE* lure = Objective(7, 8);
    lure->target = beast->Id;
    GroupeCombattantesDravonel* g = Engaged(lure, 1500.0f, 1500.0f);
    // Without this order each case would look like an arrival, because a cleared level is how the
    // manager sees that the lure has come to its goal.
    g->SetCodedAction(ORDER_MOVE, LEVEL_OBJECTIVE, 300.0f, 300.0f, 0);
    Attacks(beast, g);
    if (what == "stops attacking") beast->ClearLevel(LEVEL_REFLEX);
    // The new victim is of the wild camp, not the enemy's, so this is no success: the lure has to
    // catch the beast's attention again.
    if (what == "attacks someone else") Attacks(beast, Fighter(WILD, 2000.0f, 2100.0f));
    if (what == "dies") Kill(beast);
    if (what == "lure arrives") g->ClearLevel(LEVEL_OBJECTIVE);
    ManageLure(initiative, lure);
    EXPECT_EQ(lure->state, c.next) << c.what;
    EXPECT_EQ(lure->score, c.score) << c.what;
  }

  // With its one group dead, the objective ends in a single call and the score falls to 20.
  S_ARMY_OBJECTIVE* lost = Objective(7, 6);
  Kill(Engaged(lost, 1500.0f, 1500.0f));
  ManageLure(initiative, lost);
  EXPECT_EQ(lost->state, S_ARMY_OBJECTIVE::FINISHED);
  EXPECT_EQ(lost->score, 20);
}

// Places two groups face to face with strengths and speeds that a test can then vary one at a
// time. Meet overwrites both pointers, so a test that meets again clears the world first.
class ReactionTest : public LureKindsTest {
 protected:
  // An own group at (1500, 1500) and a twice stronger enemy group at that distance.
  void Meet(float distance) {
    own = Fighter(COMPUTER, 1500.0f, 1500.0f);
    enemy = Fighter(HUMAN, 1500.0f + distance, 1500.0f);
    own->iFriendStrength = 100;
    enemy->iFriendStrength = 200;
    // Equal speeds count as an enemy that is no faster, which the berserk cases rely on.
    own->fWalkingSpeed = enemy->fWalkingSpeed = 1.0f;
  }
  GroupeCombattantesDravonel* own = nullptr;
  GroupeCombattantesDravonel* enemy = nullptr;
  // A group going berserk makes itself heard where the cameras can see it.
  FlatCameraWorld cameraWorld{true};
  // Declared after cameraWorld, so it is destroyed first and the service does not outlive the
  // object it points to.
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
};

// Both distance limits are exclusive, and an enemy of 150 against an own strength of 100 is not
// yet strong enough, while 200 is.
TEST_F(ReactionTest, AMuchStrongerEnemyBetweenThirtyAndTwoHundredUnitsMakesAGroupJoinItsFriends) {
  struct Case {
    float distance;
    int32_t enemyStrength;
    bool reacts;
  };
  for (const Case& c : {Case{25.0f, 200, false}, Case{35.0f, 200, true}, Case{199.0f, 200, true},
                        Case{200.0f, 200, false}, Case{35.0f, 150, false}}) {
    Meet(c.distance);
    enemy->iFriendStrength = c.enemyStrength;
    // Far enough from the enemy not to meet it itself.
    GroupeCombattantesDravonel* friendly = Fighter(COMPUTER, 1500.0f, 1900.0f);
    ProposeReactions(initiative);
    const auto reactions = ObjectivesOf(11);
    ASSERT_EQ(reactions.size(), c.reacts ? 1u : 0u) << c.distance << " " << c.enemyStrength;
    if (c.reacts) {
      EXPECT_EQ(reactions[0]->state, S_ARMY_OBJECTIVE::LAUNCHED);
      EXPECT_EQ(reactions[0]->nbGroups, 1);
      EXPECT_EQ(reactions[0]->groups[0], own->Id);
      EXPECT_EQ(reactions[0]->target, friendly->Id);
      // The reaction is removed so that the next case counts from an empty list; clearing the
      // world takes away groups, not objectives.
      initiative->DeleteObjective(11, initiative->Lists[11]->GetFirstSlot());
    }
    ClearWorld();
  }
}

// The way is (1000, 300) and the enemy stands at (1600, 1500). The two points 200 units square to
// the way are about (1542.5, 1691.6) and (1657.5, 1308.4); they lie about 964 and 975 units from
// the goal, so the first is chosen.
TEST_F(ReactionTest, AMovingGroupStepsAroundTheEnemyOnTheSideOfItsWay) {
  Meet(100.0f);
  own->SetCodedAction(ORDER_MOVE, LEVEL_ARMY_AI, 2500.0f, 1800.0f, 0);
  Follow(own, LEVEL_ARMY_AI);
  ProposeReactions(initiative);
  const auto reactions = ObjectivesOf(11);
  ASSERT_EQ(reactions.size(), 1u);
  // No friend is to be joined: the reaction is described by its point alone.
  EXPECT_EQ(reactions[0]->target, -1);
  const float dx = reactions[0]->x - 1600.0f, dy = reactions[0]->y - 1500.0f;
  EXPECT_NEAR(std::hypot(dx, dy), 200.0f, 0.01f);
  // Square to the way, and the nearer of the two sides to where the group goes.
  EXPECT_NEAR(dx * 1000.0f + dy * 300.0f, 0.0f, 0.5f);
  const float there = std::hypot(reactions[0]->x - 2500.0f, reactions[0]->y - 1800.0f);
  // The rejected side is the chosen point mirrored through the enemy, hence the offset is
  // subtracted here.
  const float other = std::hypot(1600.0f - dx - 2500.0f, 1500.0f - dy - 1800.0f);
  EXPECT_LT(there, other);
}

// The enemy is twice as strong and attacks in every case. Blood lust comes at 15 units from a foe
// of equal speed, but not from a faster one and not at 20 units.
TEST_F(ReactionTest, AGroupAttackedAtCloseRangeBySlowerFoesGoesBerserkWithoutAReaction) {
  struct Case {
    float distance;
    float enemySpeed;
    bool berserk;
  };
  for (const Case& c : {Case{15.0f, 1.0f, true}, Case{15.0f, 1.2f, false}, Case{20.0f, 1.0f, false}}) {
    Meet(c.distance);
    enemy->fWalkingSpeed = c.enemySpeed;
    Attacks(enemy, own);
    ProposeReactions(initiative);
    EXPECT_EQ(own->bIsInBloodLust != 0, c.berserk) << c.distance << " " << c.enemySpeed;
    EXPECT_TRUE(ObjectivesOf(11).empty()) << "not above 30 units";
    ClearWorld();
  }
}

TEST_F(ReactionTest, AReactionJoinsBothGroupsAndEndsWhenTheirOrdersAreDoneOrNoFriendExists) {
  Meet(100.0f);
  GroupeCombattantesDravonel* friendly = Fighter(COMPUTER, 1800.0f, 1500.0f);
  S_ARMY_OBJECTIVE* reaction = Objective(11, S_ARMY_OBJECTIVE::RUNNING);
  kinds::AddGroupToObjective(reaction, own->Id);
  reaction->target = friendly->Id;
  ManageReaction(initiative, reaction);
  ASSERT_EQ(reaction->state, 4);
  EXPECT_EQ(own->Actions[LEVEL_OBJECTIVE].code, ORDER_JOIN);
  EXPECT_EQ(own->Actions[LEVEL_OBJECTIVE].a, static_cast<float>(friendly->Id));
  EXPECT_EQ(friendly->Actions[LEVEL_OBJECTIVE].code, ORDER_JOIN);
  EXPECT_EQ(friendly->Actions[LEVEL_OBJECTIVE].a, static_cast<float>(own->Id));
  ManageReaction(initiative, reaction);
  EXPECT_EQ(reaction->state, 4);
  // Only one of the two join orders is cleared; the friend still holds its own, and the reaction
  // ends all the same.
  own->ClearLevel(LEVEL_OBJECTIVE);
  ManageReaction(initiative, reaction);
  EXPECT_EQ(reaction->state, S_ARMY_OBJECTIVE::FINISHED);

  // No friendly group at all: the nearest is "no group", which is no world object.
  delete friendly;
  S_ARMY_OBJECTIVE* alone = Objective(11, S_ARMY_OBJECTIVE::RUNNING);
  kinds::AddGroupToObjective(alone, own->Id);
  alone->target = initiative->NearestOwnFighterGroup(1500.0f, 1500.0f, own->Id);
  EXPECT_EQ(alone->target, WORLD_ID_NONE);
  ManageReaction(initiative, alone);
  EXPECT_EQ(alone->state, S_ARMY_OBJECTIVE::FINISHED);
}

// The slowest group is picked by walking speed, and then its fSpeed is compared with the beast's:
// 1.0 against 1.0 launches, 1.5 against 1.0 abandons the lure.
TEST_F(LureKindsTest, TheSlowestFreeGroupLuresABeastThatIsNoFasterThanItself) {
  manager->Modifiers[7] = 1000;  // dice that always launch
  GroupeCombattantesDravonel* beast = Beast(2000.0f, 2000.0f);
  GroupeCombattantesDravonel* fast = Fighter(COMPUTER, 1200.0f, 1200.0f);
  GroupeCombattantesDravonel* slow = Fighter(COMPUTER, 1900.0f, 1900.0f);
  fast->fWalkingSpeed = 3.0f;
  slow->fWalkingSpeed = 1.0f;
  slow->fSpeed = 1.0f;
  struct Case {
    float beastSpeed;
    bool launches;
  };
  for (const Case& c : {Case{1.0f, true}, Case{1.5f, false}}) {
    beast->fSpeed = c.beastSpeed;
    S_ARMY_OBJECTIVE* lure = Objective(7, S_ARMY_OBJECTIVE::PROPOSED);
    lure->target = beast->Id;
    lure->x = lure->y = 2000.0f;
    LaunchLure(initiative, lure);
    ASSERT_EQ(lure->state, c.launches ? S_ARMY_OBJECTIVE::LAUNCHED : S_ARMY_OBJECTIVE::ABANDONED) << c.beastSpeed;
    if (c.launches) {
      ASSERT_EQ(lure->nbGroups, 1);
      EXPECT_EQ(lure->groups[0], slow->Id);
      EXPECT_EQ(slow->iObjectiveKind, 7);
      EXPECT_TRUE(IsEngaged(slow));
      // Back to the pool for the next case.
      kinds::ReturnToPool(manager, slow);
    }
  }
  EXPECT_TRUE(InPool(fast));
}

}  // namespace
