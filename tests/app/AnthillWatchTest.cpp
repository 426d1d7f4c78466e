// Watching the anthill changes nothing of the running sample's world.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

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
