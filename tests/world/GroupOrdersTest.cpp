// A group's orders: the level it chooses, how orders are stored, run, finished and
// restarted, and its two reflexes.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "anthill/Anthill.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "tests/world/GroupsFixture.h"

namespace {

// A group whose move, patrol and attack orders the tests start and finish.
class OrderGroup : public GroupeDravonel {
 public:
  using GroupeDravonel::GroupeDravonel;
  // The starts only count, so the tests can tell an order that runs on from one that began again,
  // and no real movement is planned.
  void StartMoveTo(cCodedAction*) override { ++moveStarts; }
  void StartPatrol(cCodedAction*) override { ++patrolStarts; }
  void StartAttack(cCodedAction*) override { ++attackStarts; }
  // A step answering true means that the order is finished; moveDone lets a test end the move at a
  // chosen moment.
  bool StepMoveTo(cCodedAction*) override { return moveDone; }
  bool StepAttack(cCodedAction*) override { return attackDone; }
  int moveStarts = 0, patrolStarts = 0, attackStarts = 0;
  bool moveDone = false, attackDone = false;
};

class GroupOrdersTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 3, 0, -1, 0), 8);
  }
  // a carries the id of an attack's target; the operands after it stay 0, since these tests need
  // no more.
  void Hold(GroupeDravonel* g, int32_t level, int32_t code, float a = 0.0f) {
    g->SetCodedAction(code, level, a, 0.0f, 0);
  }
};

struct Held {
  int32_t level;
  int32_t code;
};

// The reflex target of a row: an enemy group at some distance, with its own chosen
// order.
struct Target {
  // False stands for a target that is gone: the order then names an id with no group behind it.
  bool present = false;
  int32_t chosenCode = ORDER_NONE;
  bool againstThis = false;
  float distance = 0.0f;
  int32_t race = 0;
  bool worker = false;
};

// One row: the orders held, the group's mood and kind, and the level ChooseCurrentAction must
// answer. Choosing can also empty a level, so that is checked too.
struct ChoiceCase {
  const char* name;
  std::initializer_list<Held> held;
  float stress;
  float agressivite;
  bool fighter;
  int32_t objectiveKind;
  Target target;
  int32_t expected;
  int32_t emptiedLevel;  // a level the choice empties, -1 none
};

TEST_F(GroupOrdersTest, TheChosenLevelFollowsTheRules) {
  const Target none;
  // The distances lie on either side of two limits. A guard lets the reflex through for an
  // attacker at 10 but not at 20; a fighter group under an objective does so at 20 but not at 40.
  const Target attackingNear{true, ORDER_ATTACK, false, 10.0f, 0, false};
  const Target attackingAt20{true, ORDER_ATTACK, false, 20.0f, 0, false};
  const Target attackingAt40{true, ORDER_ATTACK, false, 40.0f, 0, false};
  const Target idleAt20{true, ORDER_IDLE, false, 20.0f, 0, false};
  const Target race9AttackingUs{true, ORDER_ATTACK, true, 5.0f, 9, false};
  const Target race9Idle{true, ORDER_IDLE, false, 5.0f, 9, false};
  const Target race8{true, ORDER_IDLE, false, 5.0f, 8, false};
  const Target worker{true, ORDER_IDLE, false, 5.0f, 0, true};
  const Target plain{true, ORDER_IDLE, false, 5.0f, 0, false};
  // Several rows sit in pairs around a limit: a stress of 60 panics and 50 does not, an
  // aggressiveness of 41 attacks and 40 does not. With objective kind 4 and a worker as target the
  // answer is level 3, although the row holds nothing there, and the reflex on level 5 is emptied.
  const ChoiceCase cases[] = {
      {"nothing held: idle", {}, 0, 0, false, -1, none, LEVEL_IDLE, -1},
      {"highest level", {{1, 13}, {9, 3}}, 0, 0, false, -1, none, 9, -1},
      {"boarding beats the scenario", {{10, 3}, {9, ORDER_BOARD}}, 0, 0, false, -1, none, 9, -1},
      {"panic: reflex", {{5, ORDER_FLEE}, {9, 3}}, 60, 0, false, -1, none, 5, -1},
      {"panic at the level: no", {{5, ORDER_FLEE}, {9, 3}}, 50, 0, false, -1, none, 9, -1},
      {"panic under an objective", {{5, ORDER_FLEE}, {8, 3}}, 60, 0, false, -1, none, 8, -1},
      {"aggressive on patrol", {{5, 1}, {9, ORDER_PATROL}}, 0, 41, false, -1, plain, 5, -1},
      {"calm on patrol", {{5, 1}, {9, ORDER_PATROL}}, 0, 40, false, -1, plain, 9, -1},
      {"aggressive holding", {{5, 1}, {9, ORDER_HOLD}}, 0, 41, false, -1, plain, 5, -1},
      {"aggressive scenario move", {{5, 1}, {10, ORDER_MOVE_REACT}}, 0, 41, false, -1, plain, 5, -1},
      {"guard, attacker far", {{4, 1}, {5, 1}, {9, 3}}, 0, 0, false, -1, attackingAt20, 4, -1},
      {"guard, attacker near", {{4, 1}, {5, 1}, {9, 3}}, 0, 0, false, -1, attackingNear, 5, -1},
      {"guard, target not attacking", {{4, 1}, {5, 1}}, 0, 0, false, -1, idleAt20, 5, -1},
      {"objective and guard", {{4, 4}, {8, 3}}, 0, 0, false, -1, none, 4, -1},
      {"fighter, objective, attacker far", {{5, 1}, {8, 3}}, 0, 41, true, -1, attackingAt40, 8, -1},
      {"fighter, objective, attacker near", {{5, 1}, {8, 3}}, 0, 41, true, -1, attackingAt20, 5, 8},
      {"not a fighter, objective", {{5, 1}, {8, 3}}, 0, 41, false, -1, attackingAt20, 8, -1},
      {"army AI, race 9 attacking us", {{3, 3}, {5, 1}}, 0, 41, true, -1, race9AttackingUs, 5, -1},
      {"army AI, race 9 elsewhere", {{3, 3}, {5, 1}}, 0, 41, true, -1, race9Idle, 3, -1},
      {"army AI, race 8", {{3, 3}, {5, 1}}, 0, 41, true, -1, race8, 3, -1},
      {"army AI, other race", {{3, 3}, {5, 1}}, 0, 41, true, -1, plain, 5, -1},
      {"objective kind 4, worker target", {{5, 1}}, 0, 41, true, 4, worker, 3, 5},
      {"objective kind 5, fighter target", {{5, 1}}, 0, 41, true, 5, plain, 5, -1},
      {"objective kind 4, target gone", {{5, 1}}, 0, 41, true, 4, none, 5, -1},
  };
  for (const ChoiceCase& c : cases) {
    // A new group for each row, since the choice may have emptied a level of the last one.
    OrderGroup* g = Group<OrderGroup>(0);
    g->Stress = c.stress;
    g->Agressivite = c.agressivite;
    g->iObjectiveKind = c.objectiveKind;
    if (c.fighter) g->SetKindFlag(KIND_FIGHTERS);
    GroupeDravonel* t = nullptr;
    if (c.target.present) {
      t = Group(8, c.target.distance, 0.0f);
      t->iRace = c.target.race;
      if (c.target.worker) t->SetKindFlag(KIND_WORKERS);
      // The target's order is stored and made current by hand, so its chosen code can be read
      // without running it. An id travels in the float a; ids below 8192 fit without loss.
      t->SetCodedAction(c.target.chosenCode, 9, c.target.againstThis ? static_cast<float>(g->Id) : 0.0f, 0, 0);
      t->iCurrentAction = 9;
    }
    // The reflex target is the group of row's target, or an id with no group.
    const float reflexTarget = t ? static_cast<float>(t->Id) : 4000.0f;
    for (const Held& h : c.held) Hold(g, h.level, h.code, h.code == ORDER_ATTACK ? reflexTarget : 0.0f);
    EXPECT_EQ(g->ChooseCurrentAction(), c.expected) << c.name;
    if (c.emptiedLevel >= 0) {
      EXPECT_EQ(g->Actions[c.emptiedLevel].code, ORDER_NONE) << c.name;
    }
    delete g;
    delete t;
  }
}

TEST_F(GroupOrdersTest, StoringAnOrderFollowsItsLevelRules) {
  GroupeDravonel* g = Group(0);
  // The army AI is refused while the colony's specific action is held.
  Hold(g, LEVEL_ARMY_AI, ORDER_MOVE);
  // The order of the calls matters: the first army AI order is stored before the colony's, to see
  // it cleared, and the second after it, to see it refused.
  Hold(g, LEVEL_COLONY, ORDER_SPECIFIC);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_NONE);  // cleared by it
  Hold(g, LEVEL_ARMY_AI, ORDER_MOVE);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_NONE);  // refused
  const cCodedAction& colony = g->Actions[LEVEL_COLONY];
  EXPECT_EQ(colony.level, LEVEL_COLONY);
  EXPECT_EQ(colony.time, Time.MotionTime);

  // The princess's way to the queen clears the player's order.
  Hold(g, LEVEL_PLAYER, ORDER_MOVE);
  Hold(g, LEVEL_COLONY, ORDER_PRINCESS_TO_QUEEN);
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  Hold(g, LEVEL_ARMY, ORDER_HOLD);
  EXPECT_EQ(g->iLevelOfOrder7, LEVEL_ARMY);

  // A player's order wipes a fighter group's colony levels, not the army AI's.
  Hold(g, LEVEL_COLONY, ORDER_MOVE);
  Hold(g, LEVEL_WORKER_ROOM, ORDER_MOVE);
  Hold(g, LEVEL_ARMY_AI, ORDER_MOVE);
  Hold(g, LEVEL_PLAYER, ORDER_MOVE);
  EXPECT_EQ(g->Actions[LEVEL_COLONY].code, ORDER_MOVE);  // not a fighter group
  g->SetKindFlag(KIND_FIGHTERS);
  Hold(g, LEVEL_PLAYER, ORDER_MOVE);
  // Emptying the player's level does not bring the wiped colony levels back.
  g->ClearLevel(LEVEL_PLAYER);
  EXPECT_EQ(g->Actions[LEVEL_COLONY].code, ORDER_NONE);
  EXPECT_EQ(g->Actions[LEVEL_WORKER_ROOM].code, ORDER_NONE);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);

  // A timed join remembers the game time; levels outside 0..10 store nothing.
  const DWORD savedNow = Time.dwCurrent;
  // The stored time counts from dwBegin: begin + 1234 gives 1234. The clock is shared, so it is
  // put back afterwards.
  Time.dwCurrent = Time.dwBegin + 1234;
  Hold(g, LEVEL_SCENARIO, ORDER_JOIN_TIMED);
  EXPECT_EQ(g->Actions[LEVEL_SCENARIO].extra, 1234);
  Time.dwCurrent = savedNow;
  // Lowered by hand, so an order that was stored after all would show.
  g->bNewOrder = 0;
  Hold(g, NB_ORDER_LEVELS, ORDER_MOVE);
  Hold(g, -1, ORDER_MOVE);
  EXPECT_EQ(g->bNewOrder, 0);
  EXPECT_EQ(g->GetCodedAction(NB_ORDER_LEVELS), nullptr);
  delete g;
}

TEST_F(GroupOrdersTest, GivenOrdersAreDroppedWhileRefusedAndWaitForTheNetworkInANetworkGame) {
  GroupeDravonel* g = Group(0);
  g->SetCodeActionAllowed(0);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0);
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  g->SetCodeActionAllowed(1);

  StartNetworkGame(0, 2);
  for (int32_t level : {LEVEL_COLONY, LEVEL_ARMY_AI, LEVEL_PLAYER}) {
    g->GiveOrder(ORDER_MOVE, level, 1, 2, 0);
    EXPECT_EQ(g->Actions[level].code, ORDER_NONE) << level;
  }
  // The scenario's order does not wait: it is on its level at once, unlike the three above.
  g->GiveOrder(ORDER_MOVE, LEVEL_SCENARIO, 1, 2, 0);
  EXPECT_EQ(g->Actions[LEVEL_SCENARIO].code, ORDER_MOVE);
  delete g;
}

TEST_F(GroupOrdersTest, AnOrderStartsOnceRestartsWhenGivenAgainAndFallsBackWhenFinished) {
  OrderGroup* g = Group<OrderGroup>(0);
  g->GiveOrder(ORDER_PATROL, LEVEL_ARMY_AI, 5, 5, 0);
  g->ExecuteCodedAction();
  // The second run finds the patrol already started and does not start it again, so the count
  // stays at 1.
  g->ExecuteCodedAction();
  EXPECT_EQ(g->patrolStarts, 1);

  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0);
  g->ExecuteCodedAction();
  g->ExecuteCodedAction();
  EXPECT_EQ(g->moveStarts, 1);
  EXPECT_EQ(g->iCurrentAction, LEVEL_PLAYER);
  // The same order given again at a later step is a new order.
  Time.MotionTime += 50;
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->moveStarts, 2);

  // The move finishes: its level empties and the patrol below starts again.
  g->moveDone = true;
  // Planted so that the reset at the end of an order can be seen.
  g->iLastAttacker = 1234;
  g->ExecuteCodedAction();
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_NONE);
  EXPECT_EQ(g->iLastCodeDone, ORDER_MOVE);
  EXPECT_EQ(g->iLastAttacker, WORLD_ID_NONE);
  EXPECT_EQ(g->iLastHitStep, 0);
  // The finishing run leaves the level empty; after the next one the patrol is current again, and
  // its count has gone from 1 to 2.
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iCurrentAction, LEVEL_ARMY_AI);
  EXPECT_EQ(g->patrolStarts, 2);

  // With nothing left the group takes its idle order.
  g->ClearAllCodedActions();
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iCurrentAction, LEVEL_IDLE);
  EXPECT_EQ(g->Actions[LEVEL_IDLE].code, ORDER_IDLE);
  EXPECT_EQ(g->Actions[LEVEL_IDLE].c, 1);
  // LastActionDone keeps the last order that was started, which the guard order below must not
  // replace.
  EXPECT_EQ(g->LastActionDone.code, ORDER_IDLE);
  // An order without a start operation is never taken as started.
  g->GiveOrder(ORDER_GUARD, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->LastActionDone.code, ORDER_IDLE);
  delete g;
}

TEST_F(GroupOrdersTest, AFollowedGroupThatIsGoneEndsTheFollowing) {
  GroupeDravonel* g = Group(0);
  GroupeDravonel* leader = Group(0, 30.0f, 0.0f);
  cCodedAction follow;
  EXPECT_FALSE(g->StepFollowGroup(&follow));  // nothing followed
  follow.a = static_cast<float>(leader->Id);
  g->StartFollowGroup(&follow);
  EXPECT_FALSE(g->StepFollowGroup(&follow));
  EXPECT_TRUE(g->bIsFollowing);  // 30 units away
  // The follower knows its leader by id, so the next step finds no group there and answers true:
  // the following is over.
  delete leader;
  EXPECT_TRUE(g->StepFollowGroup(&follow));
  EXPECT_EQ(g->iFollowingGroupID, -1);
  delete g;
}

// Gives each test a group of camp 0 and an enemy of camp 8, 10 units away and named as the closest
// enemy by hand. Evaluate then writes a flight or an attack to LEVEL_REFLEX, where the tests read
// it. The last hit is set 100 steps back, past the 40 that would hold an attack back.
class ReflexTest : public GroupOrdersTest {
 protected:
  void SetUp() override {
    GroupOrdersTest::SetUp();
    self = Group(0);
    enemy = Group(8, 10.0f, 0.0f);
    self->iClosestEnemy = enemy->Id;
    self->iLastHitStep = Time.MotionStep - 100;
  }
  void TearDown() override {
    // Both groups go before the base class takes down the world they stand in.
    delete self;
    delete enemy;
    GroupOrdersTest::TearDown();
  }
  GroupeDravonel* self = nullptr;
  GroupeDravonel* enemy = nullptr;
};

TEST_F(ReflexTest, AGroupAttacksWhenAggressiveInItsOwnAnthillOrWandering) {
  struct Case {
    const char* name;
    float agressivite;
    // 0 is the surface; an anthill is its camp's number plus 1, so 1 is the group's own (camp 0)
    // and 9 that of camp 8.
    int32_t situation;
    int32_t state;
    bool attacks;
  } cases[] = {
      {"calm on the surface", 40, 0, STATE_NONE, false},   {"aggressive on the surface", 41, 0, STATE_NONE, true},
      {"calm in its own anthill", 0, 1, STATE_NONE, true}, {"calm in another anthill", 0, 9, STATE_NONE, false},
      {"calm, wandering", 0, 0, STATE_WANDER, true},
  };
  for (const Case& c : cases) {
    // An attack already held is not stored again, and a leftover one would pass for this row's
    // answer.
    self->ClearAllCodedActions();
    self->Agressivite = c.agressivite;
    self->iSituation = c.situation;
    self->iState = c.state;
    self->Evaluate();
    const cCodedAction& reflex = self->Actions[LEVEL_REFLEX];
    EXPECT_EQ(reflex.code, c.attacks ? ORDER_ATTACK : ORDER_NONE) << c.name;
    if (c.attacks) {
      EXPECT_EQ(reflex.a, static_cast<float>(enemy->Id)) << c.name;
      EXPECT_EQ(reflex.b, 3.0f) << c.name;
    }
  }
}

TEST_F(ReflexTest, ARecentHitOrTheLastAttackerHoldsTheReflexBack) {
  self->Agressivite = 100;
  struct Case {
    const char* name;
    int32_t stepsSinceHit;
    bool enemyIsLastAttacker;
    bool enemyGone;
    bool attacks;
  } cases[] = {
      {"hit 40 steps ago", 40, false, false, false},
      {"hit 41 steps ago", 41, false, false, true},
      {"the last attacker", 100, true, false, false},
      {"a gone enemy, hit just now", 0, false, true, true},
  };
  for (const Case& c : cases) {
    self->ClearAllCodedActions();
    self->iLastHitStep = Time.MotionStep - c.stepsSinceHit;
    self->iLastAttacker = c.enemyIsLastAttacker ? enemy->Id : WORLD_ID_NONE;
    // mort marks the enemy as gone while the object stays, so the checks below and TearDown can
    // still use it.
    enemy->mort = c.enemyGone ? 1 : 0;
    self->Evaluate();
    EXPECT_EQ(self->Actions[LEVEL_REFLEX].code, c.attacks ? ORDER_ATTACK : ORDER_NONE) << c.name;
    // A gone enemy is stale whatever the hit, as the last row with 0 steps shows; a living one
    // only if it is not the last attacker and the hit is more than 40 steps old.
    EXPECT_EQ(self->IsTargetStale(enemy->Id), c.enemyGone || (!c.enemyIsLastAttacker && c.stepsSinceHit > 40))
        << c.name;
  }
}

TEST_F(ReflexTest, ReflexesActWhileOrdersAreRefusedAndTheSameAttackIsNotStoredAgain) {
  self->Agressivite = 100;
  self->SetCodeActionAllowed(0);
  self->Evaluate();
  ASSERT_EQ(self->Actions[LEVEL_REFLEX].code, ORDER_ATTACK);
  const int32_t time = self->Actions[LEVEL_REFLEX].time;
  // Moves the clock on, so an attack stored anew would bear another time.
  Time.MotionTime += 400;
  self->bNewOrder = 0;
  self->Evaluate();
  EXPECT_EQ(self->Actions[LEVEL_REFLEX].time, time);
  EXPECT_EQ(self->bNewOrder, 0);
  EXPECT_TRUE(self->IsSameReflexOrder(self->Actions[LEVEL_REFLEX]));
}

TEST_F(ReflexTest, APanickedGroupFleesExceptInItsOwnAnthill) {
  self->Stress = 60;
  // High enough to attack as well, so the results show which reflex goes first: fleeing, except at
  // home.
  self->Agressivite = 100;
  self->iSituation = 1;  // its own anthill: it attacks instead
  self->Evaluate();
  EXPECT_EQ(self->Actions[LEVEL_REFLEX].code, ORDER_ATTACK);

  self->ClearAllCodedActions();
  self->iSituation = 0;
  self->Evaluate();
  const cCodedAction& flee = self->Actions[LEVEL_REFLEX];
  EXPECT_EQ(flee.code, ORDER_FLEE);
  EXPECT_EQ(flee.a, 0.0f);
  EXPECT_EQ(flee.b, 0.0f);

  // In another camp's anthill the flight leads 50 to 59 units from its entrance.
  self->ClearAllCodedActions();
  self->iSituation = 9;
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(8);
  ASSERT_NE(anthill, nullptr);
  self->Evaluate();
  ASSERT_EQ(flee.code, ORDER_FLEE);
  // iMapX and iMapY count cells of 100 units, so an entrance in cell 3 lies at 300. The bounds
  // leave a little room for float rounding.
  const float d = std::hypot(flee.a - anthill->iMapX * 100.0f, flee.b - anthill->iMapY * 100.0f);
  EXPECT_GE(d, 49.99f);
  EXPECT_LT(d, 59.01f);

  // No enemy, or a calm enough group, does not flee.
  self->ClearAllCodedActions();
  self->iClosestEnemy = WORLD_ID_NONE;
  self->Evaluate();
  EXPECT_EQ(flee.code, ORDER_NONE);
  self->iClosestEnemy = enemy->Id;
  self->Stress = 50;
  EXPECT_FALSE(self->CheckFlee());
  // Wandering lowers the limit by its factor.
  const float saved = IniVariables.STRESS_PANIC_LEVEL_PATROL_FACTOR;
  // A limit of 50 times 0.5 is 25, so 26 panics while wandering. IniVariables is shared by the
  // tests, so the old factor is put back.
  IniVariables.STRESS_PANIC_LEVEL_PATROL_FACTOR = 0.5f;
  self->iState = STATE_WANDER;
  self->Stress = 26;
  EXPECT_TRUE(self->CheckFlee());
  IniVariables.STRESS_PANIC_LEVEL_PATROL_FACTOR = saved;
}

TEST_F(ReflexTest, AFleeingFighterGroupOfThePlayerIsAnnounced) {
  S_RECEIVER receiver{};
  // Static, because a lambda without captures cannot change an ordinary local variable; set to 0
  // by hand, as it keeps its value if the test runs again.
  static int heard;
  heard = 0;
  receiver.Callback = [](S_EVENEMENTSENT* e, S_RECEIVER*) { heard += e->Id == 0x40023 && e->a == 0; };
  InitSender();
  S_RECEIVER* handle = lpSender->AddReceiver(receiver);
  lpSender->Subscribe(handle, 0x40023);
  self->SetKindFlag(KIND_FIGHTERS);
  self->Stress = 60;
  self->Evaluate();
  EXPECT_EQ(heard, 1);
  CloseSender();
}

}  // namespace
