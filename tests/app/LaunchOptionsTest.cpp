/*
 * Checks how the command line becomes start settings. The fixture gives the states enter
 * operations that merely note their number, so the state ParseLaunchOptions pushes can be compared
 * with a table, along with the option globals. The later tests pass separate arguments to
 * CheckLaunchArguments, with temporary files as its output streams, and check the returned status
 * and the text written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUp.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Options.h"
#include "save/SaveLoad.h"

namespace {

std::vector<int> entered;
template <int S>
void NoteEntered() {
  entered.push_back(S);
}

class LaunchOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStateMachine();
    entered.clear();
    // With just an enter operation in place, pushing a state records its number and starts nothing
    // of the real state.
    GameStateTable[0] = {nullptr, NoteEntered<0>, nullptr};
    GameStateTable[1] = {nullptr, NoteEntered<1>, nullptr};
    GameStateTable[2] = {nullptr, NoteEntered<2>, nullptr};
    GameStateTable[4] = {nullptr, NoteEntered<4>, nullptr};
    GameStateTable[5] = {nullptr, NoteEntered<5>, nullptr};
    GameStateTable[6] = {nullptr, NoteEntered<6>, nullptr};
    GameStateTable[7] = {nullptr, NoteEntered<7>, nullptr};
    // Both options are on by default here and a switch can only be seen turning them off, so they
    // are set again before and after a test.
    bPreysAndPredators = 1;
    bAutomaticSave = 1;
  }
  void TearDown() override {
    ResetStateMachine();
    InitStateTable();
    bPreysAndPredators = 1;
    bAutomaticSave = 1;
  }
};

TEST_F(LaunchOptionsTest, SwitchesChooseTheFirstStateAndOptions) {
  // "/M" alone selects state 2 with view 1. Adding "/F", in either order, changes the view to 0
  // and sets underground, while "/F" alone sets underground and keeps state 5 with view 2. The
  // slash must come directly before its switch, and the digits of "/58" must be adjacent, so "M/",
  // "- /" and "/5 8" change nothing.
  struct Case {
    const char* commandLine;
    int firstState;
    int view;  // i_LocalOptionLancement
    int underground, straight, console, preys;
    int autosave;
  } cases[] = {
      {"", 5, 2, 0, 0, 0, 1, 1},
      {"/M", 2, 1, 0, 1, 0, 1, 1},
      {"/F/M", 2, 0, 1, 1, 0, 1, 1},
      {"/M /F", 2, 0, 1, 1, 0, 1, 1},
      {"/f/m", 5, 2, 0, 0, 0, 1, 1},  // lower case does nothing
      {"/F", 5, 2, 1, 0, 0, 1, 1},
      {"/P", 5, 2, 0, 0, 0, 0, 1},
      {"word/58word", 5, 2, 0, 0, 1, 1, 1},  // a switch may stand inside a word
      {"/5 8", 5, 2, 0, 0, 0, 1, 1},
      {"M/", 5, 2, 0, 0, 0, 1, 1},
      {"/-", 5, 2, 0, 0, 0, 1, 0},
      {"/M/-/P", 2, 1, 0, 1, 0, 0, 0},
      {"- /", 5, 2, 0, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    // Run again for each row, because the noted states and the two options would otherwise carry
    // over. The view, underground, straight and console values are not reset here, so the parser
    // must write them itself: "/F" leaves underground at 1 and the "/P" row after it expects 0.
    SetUp();
    ParseLaunchOptions(c.commandLine);
    EXPECT_EQ(entered, std::vector<int>{c.firstState}) << c.commandLine;
    EXPECT_EQ(GetStateDepth(), 1) << c.commandLine;
    EXPECT_EQ(i_LocalOptionLancement, c.view) << c.commandLine;
    EXPECT_EQ(bMissionsStartUnderground, c.underground) << c.commandLine;
    EXPECT_EQ(bStraightToMission, c.straight) << c.commandLine;
    EXPECT_EQ(bDebugConsoleAllowed, c.console) << c.commandLine;
    EXPECT_EQ(bPreysAndPredators, c.preys) << c.commandLine;
    EXPECT_EQ(bAutomaticSave, c.autosave) << c.commandLine;
  }
}

}  // namespace

namespace {

// What CheckLaunchArguments writes to one of its streams, and its answer.
struct Checked {
  int status;
  std::string out, err;
};
// The arguments are taken by value because argv needs writable characters that stay alive during
// the call.
Checked Check(std::vector<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>("sarvek")};
  for (std::string& a : arguments) argv.push_back(a.data());
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  Checked c{CheckLaunchArguments(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
  // Rewinding is required between writing a stream and reading it back. The character is kept in
  // an int so that EOF stays distinct from every byte value.
  for (auto [file, text] : {std::pair{out, &c.out}, std::pair{err, &c.err}}) {
    std::rewind(file);
    for (int ch; (ch = std::fgetc(file)) != EOF;) text->push_back(static_cast<char>(ch));
    std::fclose(file);
  }
  return c;
}

}  // namespace

TEST(LaunchArguments, UnknownArgumentsAreNamedWithTheKnownSwitchesAndTheRunGoesOn) {
  // Status -1 lets the run go on, even after a complaint. Joined switches such as "/F/M" count as
  // known, but a leftover slash, as in "/M/", gets the whole argument named.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::vector<const char*> named;  // the arguments named on stderr; none: nothing said
  } cases[] = {
      {{}, -1, {}},
      {{"/M"}, -1, {}},
      {{"/F/M", "/P", "/58", "/-"}, -1, {}},
      {{"/X"}, -1, {"\"/X\""}},
      {{"/M", "foo"}, -1, {"\"foo\""}},
      {{"/5"}, -1, {"\"/5\""}},
      {{"/m"}, -1, {"\"/m\""}},
      {{"/M/"}, -1, {"\"/M/\""}},
      {{""}, -1, {"\"\""}},
      {{"/X", "/M", "foo"}, -1, {"\"/X\"", "\"foo\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.back());
    const Checked run = Check(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    if (c.named.empty()) {
      EXPECT_EQ(run.err, "");
      continue;
    }
    for (const char* named : c.named)
      EXPECT_NE(run.err.find(std::string("Unknown switch ") + named), std::string::npos) << run.err;
    // The indent and the trailing space match a line of the switch list, not the quoted name in a
    // complaint. The second search proves that the list appears once even when two arguments are
    // unknown, as with "/X" and "foo".
    for (const char* known : {"/M", "/F", "/P", "/58", "/-"}) {
      const std::string line = std::string("  ") + known + " ";
      const size_t at = run.err.find(line);
      EXPECT_NE(at, std::string::npos) << known;
      EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << known << " listed once";
    }
  }
}

// Help wins over a valid switch before it, and its text goes to the output stream, leaving the
// error stream empty.
TEST(LaunchArguments, HelpPrintsTheSwitchesAndEndsWithStatusTwo) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const Checked run = Check({"/M", help});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, LaunchSwitchesText());
    EXPECT_EQ(run.err, "");
  }
}
