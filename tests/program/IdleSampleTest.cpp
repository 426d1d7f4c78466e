// The sample mission left alone: its goal needs the player. Played with no input for
// ten game minutes, the colony's own harvest and hunting do not win it, whatever the
// seed (these seeds won the mission by themselves when its goal was lower).
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace {

TEST(IdleSample, TheColonyLeftAloneDoesNotWinTheSampleMission) {
  const char* const seeds[] = {"3", "6", "7"};
  struct Run {
    int status = -1;
    std::string output;
  };
  std::vector<Run> runs(std::size(seeds));
  ForEachInParallel(std::size(seeds), [&](size_t i) {
    DataCopy data;
    ChildProgram run(data.Path(),
                     {std::string("SARVEK_SEED=") + seeds[i], "SARVEK_FIXED_STEP_MS=50", "SARVEK_IDLE_PASSES=0",
                      "SARVEK_END_AT_STEP=12000", "SARVEK_WORLD_CHECKSUM=1"},
                     {"/M"});
    runs[i].status = run.Finish(900s);
    runs[i].output = run.Output();
  });
  for (size_t i = 0; i < std::size(seeds); ++i) {
    SCOPED_TRACE(std::string("seed ") + seeds[i]);
    EXPECT_EQ(runs[i].status, 0) << runs[i].output;
    // The run ends at its step, with its world told, and not at the mission's end.
    EXPECT_NE(runs[i].output.find("World checksum : "), std::string::npos) << runs[i].output;
    EXPECT_EQ(runs[i].output.find("End of the mission : won"), std::string::npos) << runs[i].output;
  }
}

}  // namespace
