// Whatever escapes a game state (a thrown text or a run-time library exception, such
// as a failed allocation) ends the program with status 1 after telling the player why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "app/SarvekApp.h"
#include "app/StartUp.h"
#include "core/GameState.h"
#include "core/IniVariables.h"
#include "platform/win/Window.h"
#include "tests/support/TestSupport.h"

namespace {

void ThrowAText() { throw "Frame : broken"; }
void ThrowLength() { throw std::length_error("vector too long for its file"); }
void ThrowBadAlloc() { throw std::bad_alloc(); }

// Runs the application with the first state's frame replaced by `frame`.
void RunWithFrame(void (*frame)()) {
  CSarvekApp app;
  auto* wnd = new CWndSarvek;
  lpWndSarvek = wnd;
  app.m_pMainWnd = wnd;
  if (!wnd->CreateEx(WS_EX_TOPMOST, "c", "Les Vodizoz", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr)) std::exit(3);
  wnd->bGameLoop = 1;
  ResetStateMachine();
  GameStateTable[STATE_INTRO_VIDEOS] = {frame, nullptr, nullptr};
  app.Run();
  std::exit(2);  // the loop never ends by itself here
}

TEST(FatalEndDeathTest, AnythingThrownFromAFrameEndsWithStatusOneAndItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithFrame(ThrowAText), ::testing::ExitedWithCode(1), "\\[Les Vodizoz\\] Frame : broken");
  EXPECT_EXIT(RunWithFrame(ThrowLength), ::testing::ExitedWithCode(1),
              "\\[Les Vodizoz\\] vector too long for its file");
  EXPECT_EXIT(RunWithFrame(ThrowBadAlloc), ::testing::ExitedWithCode(1), "\\[Les Vodizoz\\] std::bad_alloc");
}

// Started outside its data folder, the program says so first: no module complains
// about a file it lacks before the player is told where the game looked.
TEST(FatalEndDeathTest, OutsideADataFolderNoGameDataComesFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDataFolder empty;
  auto start = [] {
    IniVariables = cIniVariables();
    InitProgram(nullptr, "");
    std::exit(2);
  };
  EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("No game data in the folder"),
                               ::testing::Not(::testing::HasSubstr("E_SOUND_KERNEL"))));
}

}  // namespace
