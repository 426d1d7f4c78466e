// Script elements that order groups: the order each gives at the scenario level, when
// they are finished, and what they do when their group is missing or dies.
#include <gtest/gtest.h>

#include <string>

#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tools/lib/SceText.h"
#include "world/CodedAction.h"

namespace {

class ScenarioOrders : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpVodizoZcenarioList = &list;
    group = Group();
    target = Group();
  }
  void TearDown() override {
    // The elements go first, while the global list pointer and the groups' world still stand.
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    GroupsFixture::TearDown();
  }
  // "G" and "T" in the text stand for the world ids of the group and the target.
  void Load(std::string text) {
    // The loop ends because an id is written in digits and so never brings back a letter to
    // replace.
    for (size_t at; (at = text.find('G')) != std::string::npos;) text.replace(at, 1, std::to_string(group->GetId()));
    for (size_t at; (at = text.find('T')) != std::string::npos;) text.replace(at, 1, std::to_string(target->GetId()));
    ASSERT_EQ(list.LoadBytes(SceFromText(text), "ORDERS.SCE"), 0);
  }
  uint32_t State(int slot) const { return list.lpScenariolist[slot]->m_dwEventState; }

  cVodizoZcenarioList list;
  GroupeDravonel* group = nullptr;
  GroupeDravonel* target = nullptr;
};

// With usesTarget the order's a must be the target's id and its b the field b; otherwise a and b
// must be x and y, and the field b is not read.
struct OrderCase {
  const char* line;
  int32_t code;
  bool usesTarget;
  float b;
  uint8_t flag;
  float x, y;
};

TEST_F(ScenarioOrders, EachKindGivesItsOrderAtTheScenarioLevelAndWaitsForIt) {
  const OrderCase cases[] = {
      {"13 -1 -1 0 0 G 120.5 -40.0", ORDER_MOVE, false, -40.0f, 0, 120.5f, -40.0f},
      {"14 -1 -1 0 0 G T", ORDER_JOIN, true, 0.0f, 1, 0, 0},
      {"15 -1 -1 0 0 G T", ORDER_ATTACK, true, 3.0f, 0, 0, 0},
      {"19 -1 -1 0 0 G", ORDER_MOVE, false, 0.0f, 0, 0, 0},
      {"20 -1 -1 0 0 G", ORDER_IDLE, false, 0.0f, 1, 0, 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.line);
    group->ClearAllCodedActions();
    // The second element has id 1 and names id 0 as its trigger, so it cannot fire before the
    // first is done.
    Load(std::string(c.line) + "\n22 0 -1 0 1\n");
    list.Update(50);
    const cCodedAction& order = *group->GetScenarioAction();
    EXPECT_EQ(order.code, c.code);
    EXPECT_EQ(order.level, LEVEL_SCENARIO);
    EXPECT_FLOAT_EQ(order.a, c.usesTarget ? static_cast<float>(target->GetId()) : c.x);
    EXPECT_FLOAT_EQ(order.b, c.usesTarget ? c.b : c.y);
    EXPECT_EQ(order.c, c.flag);
    list.Update(50);
    EXPECT_EQ(State(0), SCENARIO_ACTIVATED) << "waits while the order is held";
    group->ClearLevel(LEVEL_SCENARIO);
    list.Update(50);
    EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
    // The pass that finished element 0 ended there, so its waiter needs one more.
    list.Update(50);
    EXPECT_EQ(State(1), SCENARIO_ACTIVATED) << "its waiter runs";
  }
}

TEST_F(ScenarioOrders, ClearingOrdersEmptiesEveryLevel) {
  group->GiveOrder(ORDER_MOVE, LEVEL_SCENARIO, 1.0f, 2.0f, 0);
  group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1.0f, 2.0f, 0);
  Load("21 -1 -1 0 0 G\n");
  list.Update(50);
  for (int level = 0; level < NB_ORDER_LEVELS; ++level) EXPECT_TRUE(group->GetCodedAction(level)->IsEmpty()) << level;
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

// The second element has no trigger and would fire in the same pass; its state of 0 shows that the
// pass stopped at the first. Where only the target is missing, the valid group must be left
// without an order.
TEST_F(ScenarioOrders, AMissingGroupOrTargetIsDoneAtOnceAndEndsThePass) {
  const char* lines[] = {"13 -1 -1 0 0 999 1.0 1.0", "14 -1 -1 0 0 G 999", "15 -1 -1 0 0 G -1",
                         "15 -1 -1 0 0 8193 T",      "19 -1 -1 0 0 -1",    "20 -1 -1 0 0 8193",
                         "21 -1 -1 0 0 999",         "6 -1 -1 0 0 999",    "7 -1 -1 0 0 -1"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Load(std::string(line) + "\n22 -1 -1 0 1\n");
    list.Update(50);
    EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
    EXPECT_EQ(State(1), 0u) << "the pass ended at the element";
    EXPECT_TRUE(group->GetScenarioAction()->IsEmpty());
  }
}

TEST_F(ScenarioOrders, AGroupThatDiesCarryingItsOrderReleasesTheWaiters) {
  for (const char* line : {"13 -1 -1 0 0 G 5.0 5.0", "14 -1 -1 0 0 G T"}) {
    SCOPED_TRACE(line);
    GroupeDravonel* doomed = group;
    Load(std::string(line) + "\n22 0 -1 0 1\n");
    list.Update(50);
    ASSERT_TRUE(doomed->HasScenarioAction());
    doomed->RemoveFromWorld();
    // The test never clears the order: the group's leaving the world is enough to finish the
    // element.
    list.Update(50);
    EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
    list.Update(50);
    EXPECT_EQ(State(1), SCENARIO_ACTIVATED);
    // The next script line needs a living group, since Load writes this one's id.
    group = Group();
  }
}

// The wait is on the scenario level, not on the order the element gave: an idle order put in its
// place keeps the element waiting until the level is empty.
TEST_F(ScenarioOrders, AReplacedScenarioOrderIsWaitedForUntilNoneIsLeft) {
  Load("13 -1 -1 0 0 G 5.0 5.0\n");
  list.Update(50);
  group->GiveOrder(ORDER_IDLE, LEVEL_SCENARIO, 0.0f, 0.0f, 1);
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED);
  group->ClearLevel(LEVEL_SCENARIO);
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioOrders, KillingAGroupSetsTheScenarioCause) {
  Load("16 -1 -1 0 0 G\n");
  list.Update(50);
  EXPECT_EQ(group->iDeathCause, DEATH_BY_SCENARIO);
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

// Unlike the kinds that finish at once without their group, this one fires in the first pass and
// finishes in the second, ending both, so the next element fires only in the third.
TEST_F(ScenarioOrders, KillingAnAbsentGroupEndsTwoPasses) {
  Load("16 -1 -1 0 0 999\n22 -1 -1 0 1\n");
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED);
  EXPECT_EQ(State(1), 0u);
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_EQ(State(1), 0u);
  list.Update(50);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED);
}

TEST_F(ScenarioOrders, ChainKindsFinishOneUpdateAfterFiringWithoutEffect) {
  Load("18 -1 -1 0 0 G G G G G\n22 -1 -1 0 1\n23 -1 -1 0 2\n");
  list.Update(50);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(State(slot), SCENARIO_ACTIVATED);
  // All three fire together, but a completion ends its pass: slot 0 finishes in the first of these
  // passes, slot 1 in the second and slot 2 in the third.
  for (int pass = 0; pass < 3; ++pass) list.Update(50);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(State(slot), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_TRUE(group->GetScenarioAction()->IsEmpty());
}

TEST_F(ScenarioOrders, TheCameraFollowsTheGroupOfTheId) {
  cInstalled<cRecordingPlayerView> ui;
  Load("7 -1 -1 0 0 G\n");
  list.Update(50);
  EXPECT_EQ(ui.trackedObject, group->GetId());
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

}  // namespace
