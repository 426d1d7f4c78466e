// Two and three headless programs on loopback play the network sample level in
// lockstep: every step, each machine's network state has the same hash, also while
// the transport loses, duplicates and reorders messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace {

TEST(NetworkLockstep, EveryMachineKeepsTheSameWorldEveryStep) {
  struct Case {
    const char* name;
    int players;
    const char* faults;
  };
  const Case cases[] = {
      {"two machines", 2, ""},
      {"three machines, messages lost, doubled and reordered", 3, "loss=0.2,duplicate=0.2,reorder=0.2,seed=5"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int port = 40000 + (getpid() % 1000) * 8 + round++;
    // Every machine in a data folder of its own, on a fixed-step clock: 600 steps of
    // 50 ms make half a minute of game time. Every machine ends at the same step (the
    // first one to leave would otherwise be a departure in the others' last steps).
    std::vector<std::unique_ptr<DataCopy>> folders;
    std::vector<std::unique_ptr<ChildProgram>> runs;
    for (int i = 0; i < c.players; ++i) {
      folders.push_back(std::make_unique<DataCopy>());
      std::vector<std::string> environment = {"SARVEK_FIXED_STEP_MS=50",
                                              "SARVEK_END_AT_STEP=600",
                                              "SARVEK_IDLE_PASSES=2000",
                                              "SARVEK_NET_WAIT_SCALE=1",
                                              "SARVEK_NET_PORT=" + std::to_string(port),
                                              std::string("SARVEK_NET_FAULTS=") + c.faults,
                                              "SARVEK_NET_NAME=P" + std::to_string(i)};
      environment.push_back(i == 0 ? "SARVEK_NET_HOST=TEST:" + std::to_string(c.players)
                                   : "SARVEK_NET_JOIN=127.0.0.1:" + std::to_string(port));
      runs.push_back(std::make_unique<ChildProgram>(folders.back()->Path(), environment, std::vector<std::string>{}));
      if (i == 0) {
        ASSERT_TRUE(runs[0]->WaitForOutput("InitPackReseau", kLoadedMachineLimit)) << runs[0]->Output();
      }
    }
    std::vector<std::map<int, std::string>> hashes;
    for (auto& run : runs) {
      EXPECT_EQ(run->Finish(kLoadedMachineLimit * 5), 0) << run->Output();
      EXPECT_FALSE(HasSanitizerReport(run->Output())) << run->Output();
      hashes.push_back(StepHashes(run->Output()));
    }
    ASSERT_GE(hashes[0].size(), 600u) << "half a minute of game time at least";
    for (size_t i = 1; i < hashes.size(); ++i) {
      int compared = 0;
      for (const auto& [step, hash] : hashes[0]) {
        const auto other = hashes[i].find(step);
        if (other == hashes[i].end()) continue;
        EXPECT_EQ(other->second, hash) << "machine " << i << " at step " << step;
        ++compared;
      }
      EXPECT_GE(compared, 600) << "machine " << i;
    }
  }
}

// A host alone plays the network level: its camp and start units stand, and two runs
// that loaded the level in their own times trace the same network state every step.
TEST(NetworkLaunch, ALoneHostTracesTheSameStateAsAnyOtherRun) {
  DataCopy first, second;
  const DataCopy* folders[2] = {&first, &second};
  std::string outputs[2];
  const int port = 42000 + (getpid() % 1000) * 4;
  ForEachInParallel(2, [&](size_t i) {
    ChildProgram run(folders[i]->Path(),
                     {"SARVEK_NET_HOST=TEST:1", "SARVEK_NET_PORT=" + std::to_string(port + static_cast<int>(i)),
                      "SARVEK_FIXED_STEP_MS=50", "SARVEK_IDLE_PASSES=30", "SARVEK_WORLD_CHECKSUM=1"},
                     {});
    EXPECT_EQ(run.Finish(kLoadedMachineLimit * 5), 0) << run.Output();
    EXPECT_FALSE(HasSanitizerReport(run.Output())) << run.Output();
    outputs[i] = run.Output();
  });
  const std::map<int, std::string> hashes = StepHashes(outputs[0]);
  EXPECT_GE(hashes.size(), 20u) << outputs[0];
  EXPECT_EQ(StepHashes(outputs[1]), hashes);
  // The camp's start units: two bands of soldiers from the level's units file.
  EXPECT_NE(outputs[0].find("(2 groups)"), std::string::npos) << outputs[0];
}

// The starting-units option picks the level's set of start units: set 2 of the sample
// level is a long game's army of twenty-four bands (its princesses come only with the
// reinforcement branches).
TEST(NetworkLaunch, TheStartingUnitsOptionPicksTheLevelsSetOfStartUnits) {
  DataCopy folder;
  const int port = 42000 + (getpid() % 1000) * 4 + 2;
  ChildProgram run(folder.Path(),
                   {"SARVEK_NET_HOST=TEST:1", "SARVEK_NET_PORT=" + std::to_string(port), "SARVEK_NET_UNITS=2",
                    "SARVEK_FIXED_STEP_MS=50", "SARVEK_IDLE_PASSES=5", "SARVEK_WORLD_CHECKSUM=1"},
                   {});
  EXPECT_EQ(run.Finish(kLoadedMachineLimit * 5), 0) << run.Output();
  EXPECT_FALSE(HasSanitizerReport(run.Output())) << run.Output();
  EXPECT_NE(run.Output().find("(24 groups)"), std::string::npos) << run.Output();
}

}  // namespace
