// The end of a network game's players on loopback, the transport's faults on: a killed
// guest is dropped by the host after its countdown and its groups are given up at one
// step on every machine; a killed host is dropped by the next player, which hosts on
// alone. And the end of a game: the camp left standing wins, the beaten ones lose.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace network_drop_test {
namespace {

using Runs = std::vector<std::unique_ptr<ChildProgram>>;

std::string StepLine(int step) { return "Network state " + std::to_string(step) + " : "; }

// Reads every run's output until `done` holds: no run stalls on a full pipe while the
// test waits for another. False when the time ran out.
bool ReadUntil(Runs& runs, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (auto& run : runs) run->WaitForOutput("\x01", 20ms);
  }
  return true;
}

// One game on loopback: the first run hosts the network sample level for `players`,
// the others join it, each in its own data copy prepared by `prepare`.
Runs StartGame(std::vector<std::unique_ptr<DataCopy>>& folders, int players, int port,
               const std::vector<std::string>& settings, const std::function<void(const DataCopy&)>& prepare) {
  Runs runs;
  for (int i = 0; i < players; ++i) {
    folders.push_back(std::make_unique<DataCopy>());
    prepare(*folders.back());
    std::vector<std::string> environment = settings;
    environment.push_back("SARVEK_NET_PORT=" + std::to_string(port));
    environment.push_back("SARVEK_NET_NAME=P" + std::to_string(i));
    environment.push_back(i == 0 ? "SARVEK_NET_HOST=TEST:" + std::to_string(players)
                                 : "SARVEK_NET_JOIN=127.0.0.1:" + std::to_string(port));
    runs.push_back(std::make_unique<ChildProgram>(folders.back()->Path(), environment, std::vector<std::string>{}));
    if (i == 0) {
      EXPECT_TRUE(runs[0]->WaitForOutput("InitPackReseau", kLoadedMachineLimit)) << runs[0]->Output();
    }
  }
  return runs;
}

// Three machines; the third is killed at step 20, the host once it has played on past
// the step at which the third one's groups were given up; the second plays alone to
// the end. Countdowns last 40 s / 5: a living machine that a busy machine slows is
// awaited at its checkpoints, which count its countdown down too.
TEST(NetworkDrop, AKilledGuestThenAKilledHostAreDroppedAndTheGameGoesOn) {
  const int port = 44000 + (getpid() % 1000) * 4;
  const int endStep = 200, hostKilledAt = 175;
  std::vector<std::unique_ptr<DataCopy>> folders;
  Runs runs =
      StartGame(folders, 3, port,
                {"SARVEK_FIXED_STEP_MS=50", "SARVEK_END_AT_STEP=" + std::to_string(endStep), "SARVEK_IDLE_PASSES=4000",
                 "SARVEK_NET_WAIT_SCALE=5", "SARVEK_NET_FAULTS=loss=0.15,duplicate=0.15,reorder=0.15,seed=9"},
                [](const DataCopy&) {});
  ChildProgram &host = *runs[0], &guest = *runs[1], &killed = *runs[2];

  ASSERT_TRUE(ReadUntil(
      runs, [&] { return killed.Output().find(StepLine(20)) != std::string::npos; }, kLoadedMachineLimit * 5))
      << killed.Output();
  killed.Signal(SIGKILL);
  // The host waits out the guest's countdown, drops it and plays on; the groups of
  // the dropped guest are given up some 120 steps later.
  ASSERT_TRUE(ReadUntil(
      runs, [&] { return host.Output().find(StepLine(hostKilledAt)) != std::string::npos; }, kLoadedMachineLimit * 5))
      << host.Output();
  host.Signal(SIGKILL);

  EXPECT_EQ(guest.Finish(kLoadedMachineLimit * 5), 0) << guest.Output();
  host.Finish(kLoadedMachineLimit);
  killed.Finish(kLoadedMachineLimit);
  for (auto& run : runs) EXPECT_FALSE(HasSanitizerReport(run->Output())) << run->Output();

  const std::map<int, std::string> hosts = StepHashes(host.Output()), guests = StepHashes(guest.Output());
  // The survivor played every step to the end, alone after the host's drop.
  for (int step = 1; step <= endStep; ++step) EXPECT_EQ(guests.count(step), 1u) << "step " << step;
  int compared = 0;
  for (const auto& [step, hash] : hosts) {
    const auto other = guests.find(step);
    if (other == guests.end()) continue;
    EXPECT_EQ(other->second, hash) << "at step " << step;
    ++compared;
  }
  EXPECT_GE(compared, hostKilledAt) << "the host and the guest kept the same world across the drop";
  EXPECT_EQ(guest.Output().find("End of the network game"), std::string::npos) << guest.Output();
  // Each machine says who left: the host of the killed guest, the survivor of both.
  EXPECT_NE(host.Output().find("Player left : P2> has left the game"), std::string::npos) << host.Output();
  EXPECT_NE(guest.Output().find("Player left : P2> has left the game"), std::string::npos) << guest.Output();
  EXPECT_NE(guest.Output().find("Player left : P0> has left the game"), std::string::npos) << guest.Output();
}

// Three machines on a level where two start points give no unit: those two camps are
// beaten at the first step, the third one wins. Each machine traces its page, and is
// told which players were beaten.
TEST(NetworkDrop, TheCampLeftStandingWinsAndTheBeatenOnesLose) {
  const int port = 45000 + (getpid() % 1000) * 4;
  std::vector<std::unique_ptr<DataCopy>> folders;
  Runs runs = StartGame(
      folders, 3, port,
      {"SARVEK_FIXED_STEP_MS=50", "SARVEK_END_AT_STEP=100", "SARVEK_IDLE_PASSES=800", "SARVEK_NET_WAIT_SCALE=5"},
      [](const DataCopy& data) {
        // A units file without sections gives no unit.
        data.Write("NIVEAUX/MP/TEST/units_for_8_40.ini", "; nobody\n");
        data.Write("NIVEAUX/MP/TEST/units_for_56_40.ini", "; nobody\n");
      });
  std::map<std::string, int> pages;
  for (auto& run : runs) {
    EXPECT_EQ(run->Finish(kLoadedMachineLimit * 5), 0) << run->Output();
    EXPECT_FALSE(HasSanitizerReport(run->Output())) << run->Output();
    static const std::regex end("End of the network game : (\\w+)");
    std::smatch page;
    ASSERT_TRUE(std::regex_search(run->Output(), page, end)) << run->Output();
    ++pages[page[1]];
    // Every machine is told of each beaten player but itself.
    const std::string& output = run->Output();
    int told = 0;
    for (size_t at = output.find("> has left the game: colony beaten"); at != std::string::npos;
         at = output.find("> has left the game: colony beaten", at + 1))
      ++told;
    EXPECT_EQ(told, page[1] == "VictoryMultiPage" ? 2 : 1) << output;
  }
  EXPECT_EQ(pages, (std::map<std::string, int>{{"DefeatMultiPage", 2}, {"VictoryMultiPage", 1}}));
}

}  // namespace
}  // namespace network_drop_test
