// The colonies' food in the running sample played by the program: the workers' harvest
// and the meals keep a colony left alone alive, and watching the anthill changes
// nothing of the world.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Sender.h"
#include "platform/win/Time.h"
#include "render/Font.h"
#include "tests/app/MissionFixture.h"
#include "tests/sim/SampleFood.h"
#include "tests/support/TestSupport.h"
#include "ui/Messages.h"

namespace {

using namespace sample_food;

// The sample played as the program plays it, in whole frames of 400 ms on a fixed
// clock, with the event bus, the fonts and the messages of the program's start.
class SampleFoodRunTest : public PlayedMissionFixture {
 protected:
  enum { FRAME_MS = 400 };
  void Start() {
    PushState(STATE_MISSION);
    StepState();
  }
  // One frame; the player leaves the winter's report as soon as it opens.
  void Frame() {
    clock.Advance(FRAME_MS);
    StepState();
    if (GetCurrentState() == STATE_MENU) PopState();
  }
};

// The numbers of both colonies over a quarter of an hour of game time, printed by the
// minute: their food falls with their bands' hunger; the computer camp's workers
// harvest, each harvest they store makes it rise, and the camp grows; the player's
// colony, left alone, ends with food in store and all its members alive.
TEST_F(SampleFoodRunTest, AColonyLeftAloneEatsAndHarvestsAndLives) {
  Start();
  ASSERT_NE(lpTheAnthills, nullptr);
  const int32_t camps[] = {PLAYER_CAMP, COMPUTER_CAMP};
  int32_t rises[2] = {0, 0}, falls[2] = {0, 0};
  int32_t previous[2] = {Food(PLAYER_CAMP), Food(COMPUTER_CAMP)};
  const int32_t playerMembers = Members(PLAYER_CAMP);
  const int32_t computerMembers = Members(COMPUTER_CAMP);
  const int32_t fifteenMinutes = 15 * 60 * 1000 / cChronos::MOTION_STEP_MS;
  int32_t minute = 0;
  for (int32_t f = 0; Time.MotionStep < fifteenMinutes && f < 4 * fifteenMinutes; ++f) {
    Frame();
    for (int i = 0; i < 2; ++i) {
      const int32_t food = Food(camps[i]);
      if (food > previous[i]) ++rises[i];
      if (food < previous[i]) ++falls[i];
      previous[i] = food;
    }
    if (Time.MotionStep * cChronos::MOTION_STEP_MS / 60000 > minute) {
      minute = Time.MotionStep * cChronos::MOTION_STEP_MS / 60000;
      std::printf("minute %2d: food player %5d computer %5d, members player %3d computer %3d\n", minute, previous[0],
                  previous[1], Members(PLAYER_CAMP), Members(COMPUTER_CAMP));
    }
  }
  ASSERT_GE(Time.MotionStep, fifteenMinutes);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(camps[i]);
    EXPECT_GT(falls[i], 0) << "the bands eat";
    EXPECT_GT(previous[i], 0) << "food is left";
  }
  EXPECT_GT(rises[1], 0) << "the computer camp's harvest";
  // What the computer camp harvests feeds the bands its queen lays.
  EXPECT_GT(Members(COMPUTER_CAMP), computerMembers);
  // The player's colony, whose bands nobody attacks, loses no one to hunger.
  EXPECT_GE(Members(PLAYER_CAMP), playerMembers);
}

// The checksum line a headless run prints at its close.
std::string FoodChecksumLine(const std::string& output) {
  const size_t at = output.find("World checksum : ");
  if (at == std::string::npos) return "";
  return output.substr(at, output.find('\n', at) - at);
}

// Twenty seconds of game time seen from the surface and from inside the anthill: the
// anthill view's landslides and the places where it shows its insects draw nothing
// from the world's random numbers.
TEST(SampleFoodRun, WatchingTheAnthillLeavesTheWorldAsItIs) {
  std::string lines[2];
  const char* const arguments[2] = {"/M", "/M /F"};
  for (int i = 0; i < 2; ++i) {
    TempDataFolder folder;
    CopyBuiltData(folder.Path());
    const ProgramRun run = RunProgram(
        folder.Path(), "SARVEK_SEED=11 SARVEK_FIXED_STEP_MS=100 SARVEK_IDLE_PASSES=200 SARVEK_WORLD_CHECKSUM=1",
        arguments[i]);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    lines[i] = FoodChecksumLine(run.output);
    ASSERT_FALSE(lines[i].empty()) << run.output;
  }
  EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
