// Games left alone, played once for every test of this file (each run costs several
// seconds under the sanitizers).
//
// The sample mission: its goal needs the player. Played with no input for ten game
// minutes, the colony's own harvest and hunting do not win it, whatever the seed
// (these seeds won the mission by themselves when its goal was lower).
//
// A headless run draws nothing nobody sees: the same game drawn into the buffers
// (SARVEK_RENDER=buffer, the drawing a windowed run does but OpenGL's) steps the very
// same world, for the sample and a skirmish.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace {

struct IdleRun {
  IdleRun(std::string n, std::vector<std::string> e) : name(std::move(n)), environment(std::move(e)) {}
  std::string name;
  std::vector<std::string> environment;
  int status = -1;
  std::string output;
};

const char* const kIdleSeeds[] = {"3", "6", "7"};
const char kSkirmish[] = "SARVEK_SKIRMISH=DUEL";

std::vector<std::string> Played(const std::string& seed, int steps, std::vector<std::string> more) {
  std::vector<std::string> environment = {"SARVEK_SEED=" + seed,     "SARVEK_FIXED_STEP_MS=50",
                                          "SARVEK_IDLE_PASSES=0",    "SARVEK_END_AT_STEP=" + std::to_string(steps),
                                          "SARVEK_WORLD_CHECKSUM=1", "SARVEK_CHECKSUM_EVERY=1000"};
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

class IdleGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runs = new std::vector<IdleRun>;
    for (const char* seed : kIdleSeeds) runs->emplace_back(std::string("idle seed ") + seed, Played(seed, 12000, {}));
    runs->emplace_back("sample drawn", Played("7", 6000, {"SARVEK_RENDER=buffer"}));
    runs->emplace_back("skirmish", Played("7", 6000, {kSkirmish}));
    runs->emplace_back("skirmish drawn", Played("7", 6000, {kSkirmish, "SARVEK_RENDER=buffer"}));
    ForEachInParallel(runs->size(), [](size_t i) {
      IdleRun& run = (*runs)[i];
      DataCopy data;
      ChildProgram child(data.Path(), run.environment, {"/M"});
      run.status = child.Finish(900s);
      run.output = child.Output();
    });
  }
  static void TearDownTestSuite() {
    delete runs;
    runs = nullptr;
  }
  static const IdleRun& Named(const std::string& name) {
    for (const IdleRun& run : *runs)
      if (run.name == name) return run;
    throw std::runtime_error("no run " + name);
  }
  static std::vector<IdleRun>* runs;
};
std::vector<IdleRun>* IdleGames::runs = nullptr;

// The "World checksum at step S" lines up to `last`, by step.
std::map<int, std::string> ChecksumsUpTo(const std::string& output, int last) {
  static const std::regex line("World checksum at step (\\d+) : ([0-9A-F]{8} \\(\\d+ groups\\))");
  std::map<int, std::string> sums;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    if (const int step = std::stoi((*it)[1]); step <= last) sums[step] = (*it)[2];
  return sums;
}

TEST_F(IdleGames, TheColonyLeftAloneDoesNotWinTheSampleMission) {
  for (const char* seed : kIdleSeeds) {
    const IdleRun& run = Named(std::string("idle seed ") + seed);
    SCOPED_TRACE(run.name);
    EXPECT_EQ(run.status, 0) << run.output;
    // The run ends at its step, with its world told, and not at the mission's end.
    EXPECT_NE(run.output.find("World checksum : "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("End of the mission : won"), std::string::npos) << run.output;
  }
}

// Every 1000 steps up to 6000 the world of a run that draws nothing is the world of the
// same run drawn.
TEST_F(IdleGames, AHeadlessRunStepsTheWorldOfTheSameRunDrawn) {
  const std::pair<const char*, const char*> pairs[] = {{"idle seed 7", "sample drawn"}, {"skirmish", "skirmish drawn"}};
  for (const auto& [unseen, drawn] : pairs) {
    const IdleRun &a = Named(unseen), &b = Named(drawn);
    SCOPED_TRACE(std::string(unseen) + " against " + drawn);
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    const std::map<int, std::string> seen = ChecksumsUpTo(a.output, 6000);
    EXPECT_EQ(seen.size(), 6u) << a.output;
    EXPECT_EQ(seen, ChecksumsUpTo(b.output, 6000));
  }
  // The skirmish is a game of its own, not the sample's.
  EXPECT_NE(ChecksumsUpTo(Named("skirmish").output, 1000), ChecksumsUpTo(Named("idle seed 7").output, 1000));
}

}  // namespace
