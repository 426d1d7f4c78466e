// Two headless programs play the network sample level with its optional modules on:
// the princess of each camp holds the reinforcement branches on its start point, the
// prey and predator points send out their animals at the first step, and every camp
// gets its male after the delay; both machines keep the same world every step.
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

// Named apart: the program tests are compiled together.
namespace network_modules_test {

// The groups of the world at the end of a run, -1 when it did not tell.
int GroupsAtTheEnd(const std::string& output) {
  static const std::regex line("World checksum : [0-9A-F]{8} \\((\\d+) groups\\)");
  std::smatch match;
  return std::regex_search(output, match, line) ? std::stoi(match[1]) : -1;
}

TEST(NetworkModules, BranchesSpawnPointsAndMalesGiveTheSameUnitsOnEveryMachine) {
  enum { PLAYERS = 2, STEPS = 330 };
  const int port = 44000 + (getpid() % 1000) * 4;
  std::vector<std::unique_ptr<DataCopy>> folders;
  std::vector<std::unique_ptr<ChildProgram>> runs;
  for (int i = 0; i < PLAYERS; ++i) {
    folders.push_back(std::make_unique<DataCopy>());
    // Every module, the males after 15 s; 330 steps of 50 ms make 16.5 s of game time.
    std::vector<std::string> environment = {"SARVEK_FIXED_STEP_MS=50",
                                            "SARVEK_END_AT_STEP=" + std::to_string(STEPS),
                                            "SARVEK_IDLE_PASSES=2000",
                                            "SARVEK_NET_WAIT_SCALE=1",
                                            "SARVEK_NET_MODULES=15:15000",
                                            "SARVEK_WORLD_CHECKSUM=1",
                                            "SARVEK_NET_PORT=" + std::to_string(port),
                                            "SARVEK_NET_NAME=P" + std::to_string(i)};
    environment.push_back(i == 0 ? "SARVEK_NET_HOST=TEST:" + std::to_string(PLAYERS)
                                 : "SARVEK_NET_JOIN=127.0.0.1:" + std::to_string(port));
    runs.push_back(std::make_unique<ChildProgram>(folders.back()->Path(), environment, std::vector<std::string>{}));
    if (i == 0) {
      ASSERT_TRUE(runs[0]->WaitForOutput("InitPackReseau", kLoadedMachineLimit)) << runs[0]->Output();
    }
  }
  std::vector<std::map<int, std::string>> hashes;
  std::vector<int> groups;
  for (auto& run : runs) {
    EXPECT_EQ(run->Finish(kLoadedMachineLimit * 5), 0) << run->Output();
    EXPECT_FALSE(HasSanitizerReport(run->Output())) << run->Output();
    hashes.push_back(StepHashes(run->Output()));
    groups.push_back(GroupsAtTheEnd(run->Output()));
  }
  ASSERT_GE(hashes[0].size(), static_cast<size_t>(STEPS));
  int compared = 0;
  for (const auto& [step, hash] : hashes[0]) {
    const auto other = hashes[1].find(step);
    if (other == hashes[1].end()) continue;
    EXPECT_EQ(other->second, hash) << "at step " << step;
    ++compared;
  }
  EXPECT_GE(compared, STEPS);
  // The camps start on the eastern and southern start points (the set-up's draws are
  // the same in every game): two bands of soldiers and a princess on the eastern one,
  // one band and a princess on the southern one. At the first step two prey groups and
  // a predator group come out. Each princess holds the branches on its start point
  // from the first check, one princess branch and twelve soldier branches on each, and
  // after 11 s each of them gives its first unit: a princess and twelve bands of
  // soldiers for each camp. Held by two princesses from then on, each soldier branch
  // gives its second band about 5 s later. Each camp gets its male a second after 15 s.
  const int start = 3 + 2, animals = 2 + 1, branches = 2 * (1 + 12 * 2), males = 2;
  for (int i = 0; i < PLAYERS; ++i) EXPECT_EQ(groups[i], start + animals + branches + males) << "machine " << i;
}

}  // namespace network_modules_test
