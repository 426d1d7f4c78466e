// A resynchronisation carries the network level's modules: the host's branches,
// spawn points, prey budgets and male timer reach a guest's set-up through the zone
// state message, and a state no game can reach leaves the guest's modules as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "core/Service.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "surface/ReinforcementBranches.h"
#include "surface/SpawnPoints.h"
#include "tests/net/ResynchroPeers.h"
#include "tests/support/RecordingPlayerInterface.h"

namespace {

using namespace resynchro_test;

enum { CAMPS = 3, MALE_DELAY = 60000 };

// A set-up with every module, filled from the lists of one level as the loader fills
// it: three branches, two prey points and a predator point.
C_LEVEL_SETUP* MakeSetUp(int maleDelay) {
  DeleteLevelSetup();
  lpLevelSetup = new C_LEVEL_SETUP(SETUP_REINFORCEMENTS | SETUP_PREY_SPAWN | SETUP_PREDATOR_SPAWN | SETUP_MALE_TIMER,
                                   CAMPS, 0, 0, maleDelay, nullptr);
  const S_NETWORK_LEVEL_MODULES modules = GetNetworkLevelModules();
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_BRANCHES, 8, 40, 0);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_BRANCHES, 56, 40, 2);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_BRANCHES, 32, 58, 0);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_PREY_POINTS, 16, 8, 0);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_PREY_POINTS, 48, 8, 1);
  modules.AddMapObject(S_NETWORK_LEVEL_MODULES::LIST_PREDATOR_POINTS, 60, 60, 2);
  return lpLevelSetup;
}

std::vector<uint8_t> Packed(const C_LEVEL_SETUP& setup) {
  std::vector<uint8_t> bytes;
  setup.Pack(bytes);
  return bytes;
}

class ModulesResynchroTest : public testing::Test {
 protected:
  void SetUp() override {
    CreateRandomTableFromSeed(1);
    TheResynchro = Resynchro();
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->NbPlayers = CAMPS;
    for (int i = 0; i < CAMPS; ++i) lpReseau->Players[i].dwId = static_cast<DPID>(100 + i);
    lpReseau->iHostIndex = HOST;
    lpReseau->bHost = 0;
    lpReseau->iLocalIndex = GUEST;
    clock.tickCount = 1000;
    SetManualClock(&clock);
    peers = new ScriptedPeers(clock);
    SetWindowBackend(peers);
  }
  void TearDown() override {
    SetWindowBackend(nullptr);
    SetManualClock(nullptr);
    DeleteLevelSetup();
    ClosePackReseau();
    TheResynchro = Resynchro();
    FreeRandomTable();
    C_SELFRANDOM::ResetCounter();
  }

  // The host's modules some way into a game: owners and progress on two branches,
  // the spawn points' timers after their first spawns, a budget eaten from, the male
  // timer half way.
  std::vector<uint8_t> HostState() {
    MakeSetUp(MALE_DELAY);
    const S_NETWORK_LEVEL_MODULES host = GetNetworkLevelModules();
    C_REINFORCEMENT_BRANCH* princess = host.lpReinforcements->GetBranch(0);
    princess->iOwner = 2;
    princess->iProgress = 7000;
    princess->iCycleTimer = 450;
    C_REINFORCEMENT_BRANCH* soldier = host.lpReinforcements->GetBranch(1);
    soldier->iOwner = 0;
    soldier->iProgress = 3000;
    for (int step = 0; step < 7; ++step) {
      host.lpPreySpawn->Update(50);
      host.lpPredatorSpawn->Update(50);
    }
    EXPECT_EQ(host.lpPreySpawn->ConsumeBudget(1, 600), 1);
    host.lpMaleTimer->Update(1500);
    host.lpMaleTimer->Update(700);
    return Packed(*lpLevelSetup);
  }

  // The guest's wait for the zone state, with the host's message as the next one.
  bool Resynchronise(const std::vector<uint8_t>& zones) {
    TheResynchro = Resynchro();
    peers->queue.push_back(Message(23, HOST, 0, zones));
    TheResynchro.bRunning = 1;
    const bool ok = ManageResynchMPZones();
    TheResynchro.bRunning = 0;
    return ok;
  }

  ManualClock clock;
  ScriptedPeers* peers = nullptr;  // owned by the window layer
  cInstalled<cRecordingPlayerIcons> screen;
};

TEST_F(ModulesResynchroTest, AGuestTakesTheHostsModulesThroughTheZoneState) {
  const std::vector<uint8_t> host = HostState();
  ASSERT_EQ(host.size(), 3u * 20 + (2 * 8 + 4 * CAMPS) + 8 + 12);

  // The guest loaded the same level and played on its own for a while.
  MakeSetUp(0);
  const S_NETWORK_LEVEL_MODULES guest = GetNetworkLevelModules();
  guest.lpReinforcements->GetBranch(2)->iOwner = 1;
  guest.lpPreySpawn->Update(50);
  ASSERT_NE(Packed(*lpLevelSetup), host);

  ASSERT_TRUE(Resynchronise(host));
  EXPECT_EQ(Packed(*lpLevelSetup), host) << "a re-pack gives the bytes sent";
  const C_REINFORCEMENT_BRANCH& princess = *guest.lpReinforcements->GetBranch(0);
  EXPECT_EQ(princess.iOwner, 2);
  EXPECT_EQ(princess.iProgress, 7000);
  EXPECT_EQ(princess.iCycleTimer, 450);
  EXPECT_EQ(princess.bMustMakeModel, 1) << "the model is made again, in its owner's colour";
  EXPECT_EQ(guest.lpReinforcements->GetBranch(2)->iOwner, -1);
  EXPECT_EQ(guest.lpPreySpawn->GetPoint(1).timer, 300);
  EXPECT_EQ(guest.lpPreySpawn->GetPlayerValue(1), 10000 - 300);
  EXPECT_EQ(guest.lpPredatorSpawn->GetPoint(0).timer, 300);
  EXPECT_EQ(guest.lpMaleTimer->iAccumulator, 700);
  EXPECT_EQ(guest.lpMaleTimer->iTotal, 1500);
  EXPECT_EQ(guest.lpMaleTimer->iDelay, MALE_DELAY) << "the host's delay";
}

// A state that unpacks to no reachable game fails the resynchronisation and changes
// no module, whichever module's part is wrong.
TEST_F(ModulesResynchroTest, AnUnreachableStateChangesNoModule) {
  const std::vector<uint8_t> host = HostState();
  const auto withInt = [&host](size_t at, int32_t value) {
    std::vector<uint8_t> bytes = host;
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
  };
  const size_t prey = 3 * 20, budgets = prey + 2 * 8, predators = budgets + 4 * CAMPS, male = predators + 8;
  const struct {
    const char* name;
    std::vector<uint8_t> zones;
  } cases[] = {
      {"a branch owned by no camp of the game", withInt(2 * 20 + 16, CAMPS)},
      {"a branch's negative progress", withInt(20, -1)},
      {"a prey point's negative timer", withInt(prey + 8, -50)},
      {"a negative prey budget", withInt(budgets + 4, -1)},
      {"a predator point's negative timer", withInt(predators, -1)},
      {"a negative male delay", withInt(male + 8, -1)},
      {"a byte short", std::vector<uint8_t>(host.begin(), host.end() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSetUp(0);
    const std::vector<uint8_t> before = Packed(*lpLevelSetup);
    EXPECT_FALSE(Resynchronise(c.zones));
    EXPECT_EQ(Packed(*lpLevelSetup), before);
  }
}

}  // namespace
