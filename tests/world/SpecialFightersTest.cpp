// Burst, doorkeeper and punching-ball groups: the swelling stages, the drop onto a
// target, the burst and punching-ball deaths' zone effects, and the doorkeepers'
// orders, door blocking and freeing.
#include <algorithm>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "tests/support/ZoneEffectsRecorder.h"
#include "tests/world/GroupsFixture.h"
#include "world/CorridorBlocking.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfPunchingBall.h"
#include "world/TheCamps.h"

namespace {

// A burst insect: its stage and the height it falls from.
struct TestBurst : ElementGroupe, IBurstMember {
  explicit TestBurst(GroupeDravonel* g) : ElementGroupe("", g, nullptr) {}
  void SetSwellStage(int32_t s) override { stage = s; }
  float GetFallHeight() const override { return fall; }
  void SetFallHeights(float h) override { fall = z = h; }
  int32_t stage = -1;
  float fall = 0.0f;
};

class SpecialFightersTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 1);
    F().SpeedOfGeneration = 1.0f;
    F().SizeLevel1 = 100.0f;
    F().SizeLevel2 = 200.0f;
    F().EffectZoneAtDeath = 20;
    F().ParamOfEffectZoneAtDeath = 5.0f;
  }
  C_INSECT_FEATURES& F() { return *lpInsecteTypes->lpFeatures[CLASS]; }
  TestBurst* Member(GroupeDravonel* g, float x, float y) {
    auto* m = new TestBurst(g);
    EXPECT_GE(g->AddMember(m), 0);
    m->iClassIndex = CLASS;
    m->SetPosition(x, y, 0.0f, 0.0f);
    return m;
  }
};

TEST_F(SpecialFightersTest, TheAbdomenSwellsInStagesAsTheTimerReachesEachSize) {
  GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
  TestBurst* m = Member(g, 300, 300);
  struct Expect {
    int step;
    int32_t stage;
    float timer;
  } expects[] = {{1, 0, 1}, {99, 0, 99}, {100, 1, 100}, {199, 1, 199}, {200, 2, 200}, {260, 2, 200}};
  int step = 0;
  for (const Expect& e : expects) {
    while (step < e.step) g->UpdateBurst(), ++step;
    EXPECT_EQ(g->iBurstState, e.stage) << e.step;
    EXPECT_EQ(m->stage, e.stage) << e.step;
    EXPECT_EQ(g->fBurstTimer, e.timer) << e.step;
  }
}

TEST_F(SpecialFightersTest, ADroppedInsectLandsOnItsTargetAndBurstsTheStepAfter) {
  GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
  GroupeDravonel* target = Group(1, 320, 290);
  TestBurst* m = Member(g, 300, 300);
  m->fall = 40.0f;
  g->SetDropTarget(target->Id, 320, 290, true);
  for (int step = 1; step <= 20; ++step) {
    g->UpdateBurst();
    ASSERT_NE(m->status, STATE_DEAD) << step;
  }
  EXPECT_EQ(m->fall, 0.0f);
  EXPECT_FLOAT_EQ(m->x, 320.0f);
  EXPECT_FLOAT_EQ(m->y, 290.0f);
  g->UpdateBurst();
  EXPECT_EQ(m->status, STATE_DEAD);
  EXPECT_EQ(m->iDeathCause, GroupOfBurst::DEATH_BY_DROP);
}

// The drop ends on the ground of the height maps, not on the flat level the view shows
// where it has not streamed the block in.
TEST_F(SpecialFightersTest, ADroppedInsectLandsOnTheMapsGroundWhereverTheViewLooked) {
  static int8_t raised[128 * 128];
  std::fill(std::begin(raised), std::end(raised), int8_t{40});  // 10 above the level
  sol->HeightMaps[0] = raised;
  GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
  TestBurst* m = Member(g, 300, 300);
  m->fall = 30.0f;
  g->SetDropTarget(WORLD_ID_NONE, 300, 300, true);
  int steps = 0;
  while (m->status != STATE_DEAD && steps < 100) g->UpdateBurst(), ++steps;
  sol->HeightMaps[0] = nullptr;
  EXPECT_EQ(m->status, STATE_DEAD);
  EXPECT_EQ(m->fall, 10.0f);
}

TEST_F(SpecialFightersTest, ASteeringStepIsClampedAndAGroupNotDroppedFallsStraight) {
  GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
  GroupeDravonel* target = Group(1, 500, 300);
  TestBurst* m = Member(g, 300, 300);
  m->fall = 40.0f;
  g->SetDropTarget(target->Id, 500, 300, true);
  g->UpdateBurst();
  EXPECT_FLOAT_EQ(m->x, 302.0f);  // 200 / 20 clamped to 2

  GroupOfBurst* still = Group<GroupOfBurst>(0, 700, 700);
  TestBurst* n = Member(still, 700, 700);
  n->fall = 10.0f;
  still->fDropTarget = static_cast<float>(target->Id);  // left from before: forgotten
  for (int step = 0; step < 8; ++step) still->UpdateBurst();
  EXPECT_EQ(n->x, 700.0f);
  EXPECT_EQ(n->y, 700.0f);
  EXPECT_EQ(n->fall, 0.0f);
  EXPECT_EQ(still->fDropTarget, -1.0f);
  EXPECT_NE(n->status, STATE_DEAD);
}

TEST_F(SpecialFightersTest, ABurstDeathStartsTheEffectOfItsStage) {
  struct Case {
    float timer;
    int32_t cause;
    int32_t effectAtDeath;
    int effects;
    int32_t type;
  } cases[] = {
      {50, 1, 20, 1, 20}, {150, 3, 20, 1, 21}, {250, 5, 20, 1, 22}, {50, 2, 20, 0, 0}, {50, 4, -1, 0, 0},
  };
  for (const Case& c : cases) {
    F().EffectZoneAtDeath = c.effectAtDeath;
    GroupOfBurst* g = Group<GroupOfBurst>(0, 300, 300);
    TestBurst* m = Member(g, 300, 300);
    g->fBurstTimer = c.timer;
    ZoneEffectsRecorder effects;
    g->OnMemberDeath(c.cause);
    EXPECT_EQ(g->fBurstTimer, c.timer);
    EXPECT_EQ(m->stage, c.timer >= 200 ? 2 : c.timer >= 100 ? 1 : 0);
    ASSERT_EQ(static_cast<int>(effects.started.size()), c.effects) << c.timer << " " << c.cause;
    if (c.effects) {
      // The stage's effect, at the group, for its camp, with no source insect.
      const ZoneEffectsRecorder::Started& zone = effects.started[0];
      EXPECT_EQ(zone.type, c.type);
      EXPECT_EQ(zone.param, 5.0f);
      EXPECT_EQ(zone.x, 300.0f);
      EXPECT_EQ(zone.y, 300.0f);
      EXPECT_EQ(zone.camp, g->Camp);
      EXPECT_EQ(zone.source, nullptr);
    }
  }
}

TEST_F(SpecialFightersTest, APunchingBallDeathStartsItsClassEffectForBlowsOnly) {
  for (int32_t cause : {1, 2, 3, 4, 5}) {
    GroupOfPunchingBall* g = Group<GroupOfPunchingBall>(0, 300, 300);
    ZoneEffectsRecorder effects;
    g->OnMemberDeath(cause);
    EXPECT_EQ(effects.Types(), cause >= 3 ? std::vector<int32_t>{20} : std::vector<int32_t>{}) << cause;
  }
  F().EffectZoneAtDeath = -1;
  ZoneEffectsRecorder effects;
  Group<GroupOfPunchingBall>(0, 300, 300)->OnMemberDeath(3);
  EXPECT_TRUE(effects.started.empty());
}

class DoorkeepersTest : public SpecialFightersTest {
 protected:
  void SetUp() override {
    SpecialFightersTest::SetUp();
    if (HasFatalFailure()) return;
    // Camp 0's anthill, made with the camp.
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
    if (!anthill) {
      ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 50000.0f, 60000.0f, 0), 0);
      anthill = lpTheAnthills->GetAnthill(0);
    }
    ASSERT_NE(anthill, nullptr);
    OX = anthill->OrigineAH[0];
    OY = anthill->OrigineAH[1];
    C_AH_PLACE* room = anthill->GetPlace(0) ? anthill->GetPlace(0) : anthill->CreateBuiltPlace(0, 1, 0, 1, 100.0f);
    ASSERT_NE(room, nullptr);
    door = room->GetJunction(0);
    ASSERT_NE(door, nullptr);
    across = anthill->GetPlace(door->Adjacent)
                 ? anthill->GetPlace(door->Adjacent)
                 : anthill->CreateBuiltPlace(door->Adjacent, ROOM_CODE_CORRIDOR, 0, 1, 100.0f);
    ASSERT_NE(across, nullptr);
    door->DoorX = 10.0f;
    door->DoorY = 20.0f;
  }
  GroupOfDoorkeepers* Keepers(int32_t camp) {
    GroupOfDoorkeepers* g = Group<GroupOfDoorkeepers>(camp, OX, OY);
    g->lpBlocking->iAnthillID = 0;
    g->lpBlocking->iPlaceID = 0;
    g->lpBlocking->iJunctionID = 0;
    return g;
  }
  float OX = 0.0f, OY = 0.0f;
  C_AH_JUNCTION* door = nullptr;
  C_AH_PLACE* across = nullptr;
};

TEST_F(DoorkeepersTest, BlockingWalksToTheWaitingPointThenBlocksAtTheNextStep) {
  GroupOfDoorkeepers* g = Keepers(0);
  TestBurst* m = Member(g, OX, OY);
  m->fSpeed = 30.0f;
  g->SetCodedAction(ORDER_BLOCK_DOOR, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(g->dwDoorkeeperState, GroupOfDoorkeepers::DOORKEEPER_BLOCKING);
  const cCodedAction& move = g->Actions[LEVEL_COLONY];
  ASSERT_EQ(move.code, ORDER_MOVE);
  EXPECT_FLOAT_EQ(move.a, OX + 10.0f + 0.7f * (across->x - 10.0f));
  EXPECT_FLOAT_EQ(move.b, OY + 20.0f + 0.7f * (across->y - 20.0f));
  EXPECT_NE(door->StateTemp, JUNCTION_STATE_BLOCKED);
  // While the walk runs, the walk is the current order.
  g->ExecuteCodedAction();
  EXPECT_EQ(g->iCurrentAction, LEVEL_COLONY);
  // The walk over: the door is blocked.
  g->ClearLevel(LEVEL_COLONY);
  g->ExecuteCodedAction();
  EXPECT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  EXPECT_FLOAT_EQ(m->fSpeed, 90.0f);
  EXPECT_TRUE(g->lpBlocking->IsActive());
  // Blocking gives the group order 1 on itself at the player's level, in the block's
  // place: that is the order the finished step records and clears.
  EXPECT_EQ(g->GetLastDoneCode(), ORDER_ATTACK);
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());

  // Freeing: the door opens and the group walks to it.
  g->SetCodedAction(ORDER_FREE_DOOR, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_FALSE(g->lpBlocking->IsActive());
  EXPECT_EQ(g->Actions[LEVEL_COLONY].a, OX + 10.0f);
  EXPECT_EQ(g->dwDoorkeeperState, GroupOfDoorkeepers::DOORKEEPER_FREEING);
  EXPECT_FLOAT_EQ(m->fSpeed, 30.0f);
  // Freeing a door that is not held releases nothing.
  g->SetCodedAction(ORDER_FREE_DOOR, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_FLOAT_EQ(m->fSpeed, 30.0f);
}

TEST_F(DoorkeepersTest, AWalkAwayFromTheirOwnAnthillIsDiscarded) {
  // Keepers of camp 1 at camp 0's door: the walk to the waiting point is dropped at
  // its first step and the door is blocked at the next.
  GroupOfDoorkeepers* g = Keepers(1);
  g->SetCodedAction(ORDER_BLOCK_DOOR, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  ASSERT_EQ(g->Actions[LEVEL_COLONY].code, ORDER_MOVE);
  g->ExecuteCodedAction();
  EXPECT_TRUE(g->Actions[LEVEL_COLONY].IsEmpty());
  EXPECT_NE(door->StateTemp, JUNCTION_STATE_BLOCKED);
  g->ExecuteCodedAction();
  EXPECT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  // A go-to-place into another camp's anthill is dropped too.
  g->SetCodedAction(ORDER_GO_TO_PLACE, LEVEL_PLAYER, 3, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());
}

TEST_F(DoorkeepersTest, StartingAWalkFromTheDoorOpensIt) {
  GroupOfDoorkeepers* g = Keepers(0);
  g->lpBlocking->BlockWithGroup();
  ASSERT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  g->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, OX + 100.0f, OY, 0);
  g->ExecuteCodedAction();
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_FALSE(g->lpBlocking->IsActive());
}

// Keepers holding a door that leave it without an order to (merged into another group
// of keepers) open it and walk again, as a walk would have made them.
TEST_F(DoorkeepersTest, KeepersMergedAwayFromTheirDoorOpenItAndWalkAgain) {
  GroupOfDoorkeepers* holding = Keepers(0);
  TestBurst* m = Member(holding, OX, OY);
  m->fSpeed = 30.0f;
  m->bCanMove = 1;
  holding->lpBlocking->BlockWithGroup();
  ASSERT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  ASSERT_EQ(m->bCanMove, 0);
  GroupOfDoorkeepers* other = Keepers(0);
  Member(other, OX, OY);
  other->MaxUnitInGroup = 4;
  ASSERT_TRUE(other->DoMerge(holding->Id));
  EXPECT_EQ(m->lpGroup, other);
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_EQ(door->GetDoorkeeperID(), -1);
  EXPECT_EQ(m->bCanMove, 1);
  EXPECT_EQ(m->bHoldsDoor, 0);
  EXPECT_FLOAT_EQ(m->fSpeed, 30.0f);

  // Keepers merged into the group that holds the door: the door opens too, so that a
  // later release does not slow insects that never took the doorway.
  other->lpBlocking->BlockWithGroup();
  ASSERT_EQ(door->StateTemp, JUNCTION_STATE_BLOCKED);
  GroupOfDoorkeepers* joining = Keepers(0);
  TestBurst* newcomer = Member(joining, OX, OY);
  newcomer->fSpeed = 30.0f;
  ASSERT_TRUE(other->DoMerge(joining->Id));
  EXPECT_EQ(newcomer->lpGroup, other);
  EXPECT_EQ(door->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  EXPECT_FALSE(other->lpBlocking->IsActive());
  EXPECT_EQ(m->bCanMove, 1);
  EXPECT_FLOAT_EQ(m->fSpeed, 30.0f);
  other->SetCodedAction(ORDER_MOVE, LEVEL_PLAYER, OX + 100.0f, OY, 0);
  other->ExecuteCodedAction();
  EXPECT_FLOAT_EQ(newcomer->fSpeed, 30.0f);
}

TEST_F(DoorkeepersTest, ABlockOrderWithoutItsDoorEndsAtOnce) {
  GroupOfDoorkeepers* g = Keepers(0);
  g->lpBlocking->iJunctionID = 7;  // no such door
  g->SetCodedAction(ORDER_BLOCK_DOOR, LEVEL_PLAYER, 0, 0, 0);
  g->ExecuteCodedAction();
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());
  EXPECT_TRUE(g->Actions[LEVEL_COLONY].IsEmpty());
  EXPECT_EQ(g->GetLastDoneCode(), ORDER_BLOCK_DOOR);
}

TEST_F(DoorkeepersTest, OrdersAreStoredTheirOwnWay) {
  GroupOfDoorkeepers* g = Keepers(0);
  GroupeDravonel* enemy = Group(1, OX, OY);
  g->SetCodedAction(ORDER_IDLE, LEVEL_IDLE, 0, 0, 0);
  g->SetCodedAction(ORDER_MOVE, LEVEL_COLONY, 1, 2, 0);
  g->SetCodedAction(ORDER_MOVE, LEVEL_ARMY_AI, 1, 2, 0);  // no exclusion of levels 1 and 3
  EXPECT_EQ(g->Actions[LEVEL_COLONY].code, ORDER_MOVE);
  EXPECT_EQ(g->Actions[LEVEL_ARMY_AI].code, ORDER_MOVE);
  g->dwDoorkeeperState = GroupOfDoorkeepers::DOORKEEPER_BLOCKING;
  g->SetCodedAction(ORDER_FREE_DOOR, LEVEL_REFLEX, 0, 0, 0);
  EXPECT_EQ(g->dwDoorkeeperState, GroupOfDoorkeepers::DOORKEEPER_IDLE);
  // A player order: every other level is emptied.
  g->SetCodedAction(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(enemy->Id), 0, 0);
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level)
    if (level != LEVEL_PLAYER) {
      EXPECT_TRUE(g->Actions[level].IsEmpty()) << level;
    }
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, ORDER_ATTACK);
  EXPECT_EQ(g->Actions[LEVEL_PLAYER].extra, enemy->iUniqueId);
  // An attack on nothing is dropped.
  g->SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, 8000, 0, 0);
  EXPECT_TRUE(g->Actions[LEVEL_REFLEX].IsEmpty());
}

TEST_F(DoorkeepersTest, TheOrderChoiceFavoursPanicAggressionAndTheDoorWalk) {
  F().StrPanicLevel = 50;
  F().AgrAttackLevel = 40;
  struct Case {
    float stress, aggressivity;
    int32_t playerCode;
    int32_t state;
    int32_t chosen;
  } cases[] = {
      {51, 0, ORDER_MOVE, 0, LEVEL_REFLEX},   {50, 41, ORDER_PATROL, 0, LEVEL_REFLEX},
      {50, 41, ORDER_GUARD, 0, LEVEL_REFLEX}, {50, 41, ORDER_MOVE, 0, LEVEL_PLAYER},
      {50, 0, ORDER_MOVE, 1, LEVEL_COLONY},   {50, 0, ORDER_MOVE, 2, LEVEL_COLONY},
      {50, 0, ORDER_MOVE, 0, LEVEL_PLAYER},
  };
  for (const Case& c : cases) {
    GroupOfDoorkeepers* g = Keepers(0);
    for (int32_t level : {LEVEL_COLONY, LEVEL_REFLEX}) {
      g->Actions[level].code = ORDER_MOVE;
      g->Actions[level].level = level;
    }
    g->Actions[LEVEL_PLAYER].code = c.playerCode;
    g->Stress = c.stress;
    g->Agressivite = c.aggressivity;
    g->dwDoorkeeperState = c.state;
    EXPECT_EQ(g->ChooseCurrentAction(), c.chosen) << c.stress << " " << c.aggressivity << " " << c.state;
  }
}

}  // namespace
