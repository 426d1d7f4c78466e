// The element step (trigger, delay, firing, completion) and the list's passes.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "tools/lib/SceText.h"

namespace {

class ScenarioSteps : public ::testing::Test {
 protected:
  void SetUp() override { lpVodizoZcenarioList = &list; }
  void TearDown() override { lpVodizoZcenarioList = nullptr; }
  // Kind 22 only takes part in the trigger chain: it fires, then finishes.
  void Load(const std::string& text) { ASSERT_EQ(list.LoadBytes(SceFromText(text), "STEP.SCE"), 0); }
  uint32_t State(int slot) const { return list.lpScenariolist[slot]->m_dwEventState; }
  cVodizoZcenarioList list;
};

struct DelayCase {
  int32_t delay;
  std::vector<int> elapsed;
  std::vector<int> results;
};

TEST_F(ScenarioSteps, TheDelayCountsDownUntilTheElementFiresThenItFinishes) {
  const DelayCase cases[] = {
      {-1, {50, 50}, {1, 2}},
      {-1, {0, 0}, {1, 2}},
      {0, {50, 50}, {1, 2}},
      {0, {0, 50, 50}, {0, 1, 2}},
      {100, {50, 50, 50, 50}, {0, 0, 1, 2}},
      {100, {101, 50}, {1, 2}},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.delay);
    Load("22 -1 " + std::to_string(c.delay) + " 0 0\n");
    cVodizoZcenario& e = *list.lpScenariolist[0];
    for (size_t i = 0; i < c.elapsed.size(); ++i) EXPECT_EQ(e.Update(c.elapsed[i]), c.results[i]) << i;
    EXPECT_EQ(e.m_lTimeBeforeActivate, -1);
    EXPECT_EQ(e.m_dwEventState, SCENARIO_ACTIVATED | SCENARIO_DONE);
  }
}

TEST_F(ScenarioSteps, AFinishingTriggerEndsItsPassAndTheDelayCountsFromTheNext) {
  // The waiter before its trigger, and after it.
  for (const char* text : {"22 1 50 0 0\n22 -1 -1 0 1\n", "22 -1 -1 0 1\n22 1 50 0 0\n"}) {
    SCOPED_TRACE(text);
    Load(text);
    const int waiter = list.lpScenariolist[0]->m_iEventID == 0 ? 0 : 1;
    list.Update(50);  // the trigger fires
    list.Update(50);  // the trigger finishes: the pass ends there
    EXPECT_EQ(State(1 - waiter), SCENARIO_ACTIVATED | SCENARIO_DONE);
    EXPECT_EQ(State(waiter), 0u);
    EXPECT_EQ(list.lpScenariolist[waiter]->m_lTimeBeforeActivate, 50);
    list.Update(50);  // 50 - 50 = 0: still waiting
    EXPECT_EQ(State(waiter), 0u);
    list.Update(50);
    EXPECT_EQ(State(waiter), SCENARIO_ACTIVATED);
  }
}

TEST_F(ScenarioSteps, TwoCompletionsInOneStepFinishInTwoPasses) {
  Load("22 -1 -1 0 0\n22 -1 -1 0 1\n");
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED);
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED | SCENARIO_DONE);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED);
  list.Update(50);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioSteps, AnElementStoredDoneNeverRunsAndReleasesItsWaiters) {
  Load("22 -1 -1 2 0\n22 0 -1 0 1\n22 -1 -1 1 2\n");
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_DONE);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED);
  // Stored activated: it starts with its completion test.
  EXPECT_EQ(State(2), SCENARIO_ACTIVATED | SCENARIO_DONE);
  list.Update(50);
  EXPECT_EQ(State(1), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioSteps, ATriggerNamingNoElementNeverCountsAsDone) {
  Load("22 99 -1 0 0\n");
  for (int i = 0; i < 5; ++i) list.Update(50);
  EXPECT_EQ(State(0), 0u);
}

TEST_F(ScenarioSteps, FindElementTriesTheSlotOfTheIdThenTheLowestSlot) {
  Load("22 -1 -1 0 5\n22 -1 -1 0 0\n22 -1 -1 0 5\n22 -1 -1 0 3\n22 -1 -1 0 3\n22 -1 -1 0 5\n");
  EXPECT_EQ(list.FindElement(0), list.lpScenariolist[1]);  // slot 0 holds id 5
  EXPECT_EQ(list.FindElement(5), list.lpScenariolist[5]);  // the slot of the id wins over slots 0 and 2
  EXPECT_EQ(list.FindElement(3), list.lpScenariolist[3]);
  EXPECT_EQ(list.FindElement(2), nullptr);
  EXPECT_EQ(list.FindElement(-1), nullptr);
}

TEST_F(ScenarioSteps, WithoutTheSlotOfTheIdTheLowestSlotWins) {
  Load("22 -1 -1 0 7\n22 -1 -1 0 7\n");
  EXPECT_EQ(list.FindElement(7), list.lpScenariolist[0]);
}

TEST_F(ScenarioSteps, AnOffSlotTriggerIsFoundAndHonoured) {
  Load("22 40 -1 0 0\n22 -1 -1 0 40\n");
  list.Update(50);
  list.Update(50);  // id 40 finishes
  list.Update(50);
  EXPECT_EQ(State(0), SCENARIO_ACTIVATED);
}

}  // namespace

// Every kind of the script's 120 is made, of its own type, by one family or another;
// a type outside them is none.
TEST(ScenarioKindFactory, EveryKindIsMadeAndNoneOutside) {
  for (int32_t type = 0; type < SCENARIO_NB_KINDS; ++type) {
    const std::unique_ptr<cVodizoZcenario> element = CreateVodizoZcenario(type);
    ASSERT_NE(element, nullptr) << type;
    EXPECT_EQ(element->m_iEventType, type);
    // The element is of the class named after its kind (in the mangled name the class
    // is its name's length and its name, last), not of a kind whose name begins alike.
    const std::string made = typeid(*element).name();
    const std::string name = ScenarioKindName(type);
    const std::string encoded = std::to_string(name.size()) + name;
    EXPECT_TRUE(made.ends_with(encoded) || made.ends_with(encoded + "E")) << type << " " << made;
  }
  EXPECT_EQ(CreateVodizoZcenario(-1), nullptr);
  EXPECT_EQ(CreateVodizoZcenario(SCENARIO_NB_KINDS), nullptr);
}
