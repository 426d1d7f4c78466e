// Headless programs on loopback play the network sample level with their players'
// orders given from a script: group orders at the player's level, target lists,
// merges, blood lust and army requests run at their turn on every machine, whose
// network states keep the same hash every step while the transport loses, doubles
// and reorders messages. When the host holds one guest's copy of an order back past
// its turn, every machine goes through the resynchronisation, rebuilds its world from
// the host's state and plays on in step from the restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

// Named: the folder's files are built as one unit, beside the lockstep test's helpers.
namespace network_orders {

int Count(const std::string& output, const std::string& text) {
  int n = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
  return n;
}

// Compares every machine's hashes with the host's over the steps of [from, to); the
// number of steps compared with the machine that had the fewest.
int CompareHashes(const std::vector<std::map<int, std::string>>& hashes, int from, int to) {
  int fewest = -1;
  for (size_t i = 1; i < hashes.size(); ++i) {
    int compared = 0;
    for (const auto& [step, hash] : hashes[0]) {
      if (step < from || step >= to) continue;
      const auto other = hashes[i].find(step);
      if (other == hashes[i].end()) continue;
      EXPECT_EQ(other->second, hash) << "machine " << i << " at step " << step;
      ++compared;
    }
    if (fewest < 0 || compared < fewest) fewest = compared;
  }
  return fewest;
}

struct Machine {
  std::string script;      // the order script, none when empty
  std::string playerSeed;  // the seeded player's seed, none when empty
};

// Steps every machine plays after the restart of a resynchronisation: the restart
// comes later, in steps, on a slow machine, so the run's end is counted from it.
constexpr int STEPS_AFTER_RESTART = 50;

// Runs the machines (the first one hosts) until the step `end`, or STEPS_AFTER_RESTART
// steps after a resynchronisation's restart, each from a data folder of its own on a
// fixed-step clock; their outputs.
std::vector<std::string> PlayTogether(const std::vector<Machine>& machines, const std::string& faults, int end,
                                      int port) {
  std::vector<std::unique_ptr<DataCopy>> folders;
  std::vector<std::unique_ptr<ChildProgram>> runs;
  const int players = static_cast<int>(machines.size());
  for (int i = 0; i < players; ++i) {
    folders.push_back(std::make_unique<DataCopy>());
    std::vector<std::string> environment = {"SARVEK_FIXED_STEP_MS=50",
                                            "SARVEK_END_AT_STEP=" + std::to_string(end),
                                            "SARVEK_IDLE_PASSES=3000",
                                            "SARVEK_WORLD_CHECKSUM=1",
                                            "SARVEK_NET_WAIT_SCALE=5",
                                            "SARVEK_NET_PORT=" + std::to_string(port),
                                            "SARVEK_NET_FAULTS=" + faults,
                                            "SARVEK_NET_NAME=P" + std::to_string(i),
                                            "SARVEK_END_AFTER_RESTART=" + std::to_string(STEPS_AFTER_RESTART)};
    environment.push_back(i == 0 ? "SARVEK_NET_HOST=TEST:" + std::to_string(players)
                                 : "SARVEK_NET_JOIN=127.0.0.1:" + std::to_string(port));
    if (!machines[static_cast<size_t>(i)].script.empty()) {
      folders.back()->Write("orders.txt", machines[static_cast<size_t>(i)].script);
      environment.push_back("SARVEK_NET_ORDERS=" + folders.back()->Path() + "/orders.txt");
    }
    if (!machines[static_cast<size_t>(i)].playerSeed.empty()) {
      environment.push_back("SARVEK_PLAYER_SEED=" + machines[static_cast<size_t>(i)].playerSeed);
      environment.push_back("SARVEK_STATE_CHECK=1");
    }
    runs.push_back(std::make_unique<ChildProgram>(folders.back()->Path(), environment, std::vector<std::string>{}));
    if (i == 0) {
      EXPECT_TRUE(runs[0]->WaitForOutput("InitPackReseau", kLoadedMachineLimit))
          << "the host did not start in time, even for a loaded machine\n"
          << runs[0]->Output();
    }
  }
  std::vector<std::string> outputs;
  for (auto& run : runs) {
    EXPECT_EQ(run->Finish(kLoadedMachineLimit * 10), 0)
        << (run->TimedOut() ? "still running after a limit generous for a loaded machine\n" : "") << run->Output();
    EXPECT_FALSE(HasSanitizerReport(run->Output())) << run->Output();
    outputs.push_back(run->Output());
  }
  return outputs;
}

// The turn of the order whose copy the host held back.
int HeldTurn(const std::string& hostOutput) {
  std::smatch match;
  static const std::regex held("an order due at step (\\d+) is held back");
  return std::regex_search(hostOutput, match, held) ? std::stoi(match[1]) : -1;
}

// What follows the resynchronisation's end on a machine.
std::string AfterResynchronisation(const std::string& output) {
  const size_t at = output.find("Resynchro tout bien");
  return at == std::string::npos ? std::string() : output.substr(at);
}

// Every kind of order of the three players.
const char* const ORDERS =
    "10 order 0 3 500 520 0   # a move at the player's level\n"
    "11 order 1 6 520 500 0   # a patrol: the wander centre goes along\n"
    "12 targets 0 0 1         # an attack on a list of enemy groups\n"
    "20 army 0 1\n"
    "70 move 0 480 480\n"
    "75 patrol 0 470 500\n"
    "80 attack 0 0\n"
    "85 hold 0 490 490\n"
    "90 stop 0\n"
    "95 dissolve 0\n"
    "150 merge 0 1\n"
    "200 bloodlust 0\n";
// From the host, an order whose copy for the first guest leaves after its turn.
const char* const LATE_ORDER = "220 late 1\n220 order 0 3 500 500 0\n";
// The same world on every machine: the group count of each output's World checksum
// line (the checksum itself also covers each machine's own cosmetic draws).
void ExpectTheSameGroups(const std::vector<std::string>& outputs) {
  static const std::regex groups("World checksum : [0-9A-F]{8} (\\(\\d+ groups\\))");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(outputs[0], first, groups)) << outputs[0];
  for (const std::string& output : outputs) {
    std::smatch other;
    ASSERT_TRUE(std::regex_search(output, other, groups)) << output;
    EXPECT_EQ(other[1].str(), first[1].str());
  }
}

// One run of three machines serves the checks of the orders and those of the
// resynchronisation: every kind of order of the three players, then, from the host,
// an order whose copy for the first guest leaves after its turn. The run goes on
// STEPS_AFTER_RESTART steps after the restart, which the state's transfer puts some 70
// steps after the late order's turn, or more on a slow machine; its end step is only
// a bound for a run that never restarts.
const std::vector<std::string>& ThreeMachinesWithALateOrder() {
  static const std::vector<std::string> outputs = [] {
    const int port = 44000 + (getpid() % 1000) * 4;
    return PlayTogether({{std::string(ORDERS) + LATE_ORDER, ""}, {ORDERS, ""}, {ORDERS, ""}},
                        "loss=0.2,duplicate=0.2,reorder=0.2,seed=11", 700, port);
  }();
  return outputs;
}

TEST(NetworkOrders, EveryKindOfOrderRunsAtItsTurnOnEveryMachine) {
  const std::vector<std::string>& outputs = ThreeMachinesWithALateOrder();
  ASSERT_EQ(outputs.size(), 3u);
  // The camps go to the start points by the set-up's draw, and one of the three
  // starts with a single group: its player's orders to a second group or to an army
  // (nine lines) find nothing and are skipped. Every other order is given; the host
  // also gives the late one.
  int skipping = 0;
  for (size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(Count(outputs[i], "Order script : line"), i == 0 ? 14 : 12) << outputs[i];
    const int skipped = Count(outputs[i], "skipped");
    EXPECT_TRUE(skipped == 0 || skipped == 9) << outputs[i];
    skipping += skipped > 0;
  }
  EXPECT_LE(skipping, 1);
  // The last of these orders (blood lust at step 200) falls due 40 steps later: every
  // step up to the late order's turn is compared.
  const int turn = HeldTurn(outputs[0]);
  ASSERT_GT(turn, 240) << outputs[0];
  std::vector<std::map<int, std::string>> hashes;
  for (const std::string& output : outputs) hashes.push_back(StepHashes(output));
  EXPECT_GE(CompareHashes(hashes, 1, turn), turn - 10);
  ExpectTheSameGroups(outputs);
}

// The guest met the order late: every machine went through the resynchronisation,
// rebuilt its world from the host's state once and plays on in step from the restart.
TEST(NetworkOrders, ALateOrderResynchronisesEveryMachine) {
  const std::vector<std::string>& outputs = ThreeMachinesWithALateOrder();
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_NE(outputs[0].find("Order script : the held copy for player 1 sent at step"), std::string::npos);
  std::vector<std::map<int, std::string>> after;
  for (const std::string& output : outputs) {
    EXPECT_EQ(Count(output, "Resynchro tout bien"), 1) << output;
    EXPECT_EQ(Count(output, "Resynchro pas bien"), 0) << output;
    EXPECT_EQ(Count(output, "End of the network game"), 0) << output;
    after.push_back(StepHashes(AfterResynchronisation(output)));
  }
  EXPECT_GE(CompareHashes(after, 0, 1 << 30), 40);
}

// Two machines: the guest's late copy takes both through the resynchronisation.
TEST(NetworkOrders, TwoMachinesResynchroniseOnALateOrder) {
  const int port = 44000 + (getpid() % 1000) * 4 + 1;
  const std::vector<std::string> outputs = PlayTogether({{"10 late 1\n10 order 0 3 500 520 0\n", ""}, {"", ""}},
                                                        "loss=0.1,duplicate=0.1,reorder=0.1,seed=3", 500, port);
  ASSERT_EQ(outputs.size(), 2u);
  const int turn = HeldTurn(outputs[0]);
  ASSERT_GT(turn, 10) << outputs[0];
  std::vector<std::map<int, std::string>> before, after;
  for (const std::string& output : outputs) {
    EXPECT_EQ(Count(output, "Resynchro tout bien"), 1) << output;
    EXPECT_EQ(Count(output, "End of the network game"), 0) << output;
    before.push_back(StepHashes(output.substr(0, output.find("ResynchRestart debut"))));
    after.push_back(StepHashes(AfterResynchronisation(output)));
  }
  EXPECT_GE(CompareHashes(before, 1, turn), turn - 10);
  EXPECT_GE(CompareHashes(after, 0, 1 << 30), 40);
}

// Two seeded players give their orders through the interface, as clicks and keys reach
// it, while the transport loses a fifth of the messages: every order goes through the
// lockstep, so every step's state is the same on both machines, and the kept state
// agrees with the objects at every step.
TEST(NetworkOrders, SeededPlayersKeepBothMachinesInStep) {
  const int port = 44000 + (getpid() % 1000) * 4 + 2;
  const std::vector<std::string> outputs =
      PlayTogether({{"", "11"}, {"", "12"}}, "loss=0.2,duplicate=0.1,reorder=0.1,seed=5", 250, port);
  ASSERT_EQ(outputs.size(), 2u);
  std::vector<std::map<int, std::string>> hashes;
  for (const std::string& output : outputs) {
    EXPECT_EQ(Count(output, "State check :"), 0) << output;
    EXPECT_EQ(Count(output, "Resynchro"), 0) << output;
    // The players reached the world click's orders.
    EXPECT_NE(output.find("order: move"), std::string::npos) << output;
    hashes.push_back(StepHashes(output));
  }
  EXPECT_GE(CompareHashes(hashes, 1, 1 << 30), 240);
}

}  // namespace network_orders
