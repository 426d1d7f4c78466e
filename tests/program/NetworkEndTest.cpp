// Three headless programs on loopback play the network sample level to its end while
// the transport loses a fifth of the messages, with the game's own wait times: a
// guest gives an order, the machines keep the same network state at every step, and
// every guest ends within seconds of the host, although the host's last checkpoint
// report may be lost on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace network_end {

constexpr int kEnd = 300;

struct EndedRun {
  std::vector<std::string> outputs;
  // When each machine ended, from the host's end.
  std::vector<std::chrono::milliseconds> endedAfterHost;
};

const EndedRun& ThreeMachinesToTheEnd() {
  static const EndedRun run = [] {
    EndedRun result;
    const int port = 46000 + (getpid() % 1000) * 4 + 2;
    std::vector<std::unique_ptr<DataCopy>> folders;
    std::vector<std::unique_ptr<ChildProgram>> programs;
    for (int i = 0; i < 3; ++i) {
      folders.push_back(std::make_unique<DataCopy>());
      std::vector<std::string> environment = {
          "SARVEK_FIXED_STEP_MS=50",           "SARVEK_END_AT_STEP=" + std::to_string(kEnd),
          "SARVEK_IDLE_PASSES=3000",           "SARVEK_WORLD_CHECKSUM=1",
          "SARVEK_NET_WAIT_SCALE=1",           "SARVEK_NET_PORT=" + std::to_string(port),
          "SARVEK_NET_FAULTS=loss=0.2,seed=6", "SARVEK_NET_NAME=P" + std::to_string(i)};
      environment.push_back(i == 0 ? "SARVEK_NET_HOST=TEST:3" : "SARVEK_NET_JOIN=127.0.0.1:" + std::to_string(port));
      if (i == 1) {
        folders.back()->Write("orders.txt", "22 order 0 3 500 505 0\n");
        environment.push_back("SARVEK_NET_ORDERS=" + folders.back()->Path() + "/orders.txt");
      }
      programs.push_back(
          std::make_unique<ChildProgram>(folders.back()->Path(), environment, std::vector<std::string>{}));
      if (i == 0) {
        EXPECT_TRUE(programs[0]->WaitForOutput("InitPackReseau", kLoadedMachineLimit)) << programs[0]->Output();
      }
    }
    // Each machine's end is the moment its last line comes, whichever ends first.
    std::vector<std::chrono::steady_clock::time_point> ends(programs.size());
    std::vector<bool> ended(programs.size(), false);
    const auto limit = std::chrono::steady_clock::now() + kLoadedMachineLimit * 5;
    for (size_t left = programs.size(); left > 0 && std::chrono::steady_clock::now() < limit;)
      for (size_t i = 0; i < programs.size(); ++i)
        if (!ended[i] && programs[i]->WaitForOutput("Fin du progromme", 20ms)) {
          ended[i] = true;
          ends[i] = std::chrono::steady_clock::now();
          --left;
        }
    for (size_t i = 0; i < programs.size(); ++i) {
      EXPECT_TRUE(ended[i]) << programs[i]->Output();
      EXPECT_EQ(programs[i]->Finish(kLoadedMachineLimit), 0) << programs[i]->Output();
      result.endedAfterHost.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(ends[i] - ends[0]));
      EXPECT_FALSE(HasSanitizerReport(programs[i]->Output())) << programs[i]->Output();
      result.outputs.push_back(programs[i]->Output());
    }
    return result;
  }();
  return run;
}

TEST(NetworkEnd, EveryMachineKeepsTheSameStateToTheEnd) {
  const EndedRun& run = ThreeMachinesToTheEnd();
  ASSERT_EQ(run.outputs.size(), 3u);
  EXPECT_NE(run.outputs[1].find("Order script : line 1, order at step"), std::string::npos) << run.outputs[1];
  const std::map<int, std::string> host = StepHashes(run.outputs[0]);
  ASSERT_EQ(host.size(), static_cast<size_t>(kEnd)) << run.outputs[0];
  for (size_t i = 1; i < run.outputs.size(); ++i) {
    const std::map<int, std::string> guest = StepHashes(run.outputs[i]);
    EXPECT_EQ(guest.size(), host.size()) << run.outputs[i];
    int differing = 0;
    for (const auto& [step, hash] : host) {
      const auto other = guest.find(step);
      if (other != guest.end() && other->second != hash && differing++ == 0) ADD_FAILURE() << i << " at step " << step;
    }
    EXPECT_EQ(differing, 0) << "machine " << i;
  }
}

// A guest that waited for the host's lost last report would count the host's silence
// down for 40 s before it could end: well within that, whatever a busy machine's
// lockstep and shut-down cost.
TEST(NetworkEnd, EveryGuestEndsWithinSecondsOfTheHost) {
  const EndedRun& run = ThreeMachinesToTheEnd();
  ASSERT_EQ(run.endedAfterHost.size(), 3u);
  for (size_t i = 1; i < run.endedAfterHost.size(); ++i)
    EXPECT_LT(run.endedAfterHost[i], 30s)
        << "machine " << i << " ended " << run.endedAfterHost[i].count() << " ms after the host";
}

}  // namespace network_end
