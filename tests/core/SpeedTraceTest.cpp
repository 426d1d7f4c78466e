#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SpeedTrace.h"

// Frames of 1/512 s (exact in binary), three motion steps every eight frames, traced
// each second.
TEST(SpeedTrace, APeriodsLineGivesItsFramesAndItsStepsTimes) {
  cSpeedTrace trace(1.0);
  std::vector<std::string> lines;
  for (int frame = 0; frame <= 1100; ++frame) {
    std::string line = trace.Frame(10.0 + frame / 512.0, 100 + frame * 3 / 8);
    if (!line.empty()) lines.push_back(line);
  }
  // 512 frames and 192 steps a period (the first frame only opens the first one).
  const std::vector<std::string> expected = {"Speed : 512.0 frames a second, 5.208 ms a step (step 292)\n",
                                             "Speed : 512.0 frames a second, 5.208 ms a step (step 484)\n"};
  EXPECT_EQ(lines, expected);
}

TEST(SpeedTrace, AStillGameAndANewMissionsStepsAreToldApart) {
  cSpeedTrace trace(0.5);
  EXPECT_EQ(trace.Frame(0.0, 7), "");
  EXPECT_EQ(trace.Frame(0.25, 7), "");
  EXPECT_EQ(trace.Frame(0.5, 7), "Speed : 4.0 frames a second, no step (step 7)\n");
  // The step falls back to 4 at a new mission's start: 4 steps, not -3.
  EXPECT_EQ(trace.Frame(0.75, 4), "");
  EXPECT_EQ(trace.Frame(1.0, 4), "Speed : 4.0 frames a second, 125.000 ms a step (step 4)\n");
}

TEST(SpeedTrace, TheVariableGivesThePeriod) {
  const struct {
    const char* value;
    double period;
  } cases[] = {{nullptr, 0}, {"", 0}, {"2", 2}, {"0.5", 0.5}, {"1", 1}, {"yes", 5}, {"0", 5}, {"-3", 5}, {"2s", 5}};
  for (const auto& c : cases) EXPECT_EQ(SpeedTracePeriod(c.value), c.period) << (c.value ? c.value : "(unset)");
}
