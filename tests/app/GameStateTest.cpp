/*
 * Checks the stack of game states by filling the global state table with functions that append
 * their name and state number to one shared list. The tests push, pop and step states, then
 * compare that list and the depth, current and active queries with what is expected. The fixture
 * resets the machine and the list before a test, and puts the program's own table back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateTable.h"
#include "core/GameState.h"

namespace {

std::vector<std::string> calls;

// The state number is a template argument, so each state gets its own parameterless function to
// put in the table.
template <int S>
void Frame() {
  calls.push_back("frame" + std::to_string(S));
}
template <int S>
void Enter() {
  calls.push_back("enter" + std::to_string(S));
}
template <int S>
void Leave() {
  calls.push_back("leave" + std::to_string(S));
}

// An enter operation that gives way to another state, as a video state does when
// its playlist cannot be opened.
void EnterAndReplace() {
  calls.push_back("enter6");
  // Pops state 6 while its own enter operation is still running.
  PopState();
  PushState(4);
}

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStateMachine();
    // Cleared after the reset, so that nothing recorded during the reset reaches the test.
    calls.clear();
    GameStateTable[0] = {Frame<0>, Enter<0>, Leave<0>};
    GameStateTable[1] = {Frame<1>, Enter<1>, Leave<1>};
    GameStateTable[2] = {Frame<2>, Enter<2>, Leave<2>};
    GameStateTable[3] = {Frame<3>, nullptr, nullptr};
    GameStateTable[4] = {Frame<4>, Enter<4>, Leave<4>};
    GameStateTable[5] = {Frame<5>, Enter<5>, Leave<5>};
    GameStateTable[6] = {Frame<6>, EnterAndReplace, Leave<6>};
    GameStateTable[7] = {nullptr, nullptr, nullptr};
  }
  void TearDown() override {
    ResetStateMachine();
    InitStateTable();
  }
};

// The stack holds three states: 2, 1 and 4 fill positions 0 to 2, and the push of 5 is dropped
// before its enter operation runs.
TEST_F(GameStateTest, FourthPushIsRefused) {
  PushState(2);
  PushState(1);
  PushState(4);
  calls.clear();
  PushState(5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(GetStateDepth(), 3);
  EXPECT_EQ(GetCurrentState(), 4);
  EXPECT_EQ(GetStackedState(2), 4);
}

// The second push still takes a position, hence depth 2 with a single "enter2".
TEST_F(GameStateTest, PushingAnActiveStateDoesNotEnterItAgain) {
  PushState(2);
  PushState(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter2"}));
  EXPECT_EQ(GetStateDepth(), 2);
  EXPECT_EQ(GetCurrentState(), 2);
}

TEST_F(GameStateTest, PoppingTheMenuUncoversTheViewWithoutEnteringIt) {
  PushState(2);
  PushState(1);
  PushState(4);
  calls.clear();
  PopState();
  EXPECT_EQ(GetCurrentState(), 1);
  StepState();
  EXPECT_EQ(calls, (std::vector<std::string>{"leave4", "frame1"}));
  EXPECT_TRUE(IsStateActive(1));
  EXPECT_FALSE(IsStateActive(4));
}

TEST_F(GameStateTest, PoppingTheLastStateLeavesNothingToStep) {
  PushState(5);
  PopState();
  EXPECT_EQ(GetCurrentState(), -1);
  EXPECT_EQ(GetStateDepth(), 0);
  calls.clear();
  StepState();
  PopState();  // popping an empty stack leaves it empty
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(GetCurrentState(), -1);
  EXPECT_EQ(GetStateDepth(), 0);
}

// Positions count from the bottom. State 0 is a valid answer, so -1 stands for no state.
TEST_F(GameStateTest, StackedStateQueries) {
  PushState(2);
  PushState(0);
  struct Case {
    int i, expected;
  } cases[] = {{-1, -1}, {0, 2}, {1, 0}, {2, -1}, {3, -1}};
  for (const auto& c : cases) EXPECT_EQ(GetStackedState(c.i), c.expected) << "position " << c.i;
  EXPECT_EQ(GetTopStateIndex(), 1);
}

TEST_F(GameStateTest, PopAllLeavesFromTheTopDown) {
  PushState(2);
  PushState(1);
  PushState(4);
  calls.clear();
  PopAllStates();
  EXPECT_EQ(calls, (std::vector<std::string>{"leave4", "leave1", "leave2"}));
  EXPECT_EQ(GetStateDepth(), 0);
  EXPECT_EQ(GetCurrentState(), -1);
  for (int s = 0; s < 8; ++s) EXPECT_FALSE(IsStateActive(s));
}

// A push without an enter operation makes the state current but not active, so the two queries can
// disagree.
TEST_F(GameStateTest, StateWithoutEnterNeverBecomesActive) {
  PushState(7);
  EXPECT_EQ(GetCurrentState(), 7);
  EXPECT_FALSE(IsStateActive(7));
  StepState();  // no frame: nothing happens
  EXPECT_TRUE(calls.empty());
}

// State 6 must be on the stack before its enter operation is called; otherwise the pop inside it
// would find nothing and "leave6" would be missing.
TEST_F(GameStateTest, EnterMayReplaceItsOwnState) {
  PushState(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter6", "leave6", "enter4"}));
  EXPECT_EQ(GetStateDepth(), 1);
  EXPECT_EQ(GetCurrentState(), 4);
}

// State 3 is never pushed: its frame runs directly and the stack keeps 1 on top.
TEST_F(GameStateTest, CallStateFrameReachesTheCommonFrame) {
  PushState(2);
  PushState(1);
  calls.clear();
  CallStateFrame(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame3"}));
  EXPECT_EQ(GetCurrentState(), 1);
}

}  // namespace
