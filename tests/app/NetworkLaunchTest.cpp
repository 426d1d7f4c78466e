// What the environment asks of a headless network game, and the launches refused
// before any connection is made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/NetworkLaunch.h"
#include "core/GameState.h"
#include "mission/MissionWorld.h"
#include "net/Reseau.h"
#include "platform/win/Window.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// Clear unsets exactly these names, so a variable newly read by the launch must be added here too;
// otherwise a value from the calling shell or an earlier case would reach the next read.
const char* const kVariables[] = {"SARVEK_NET_HOST",    "SARVEK_NET_JOIN",   "SARVEK_NET_NAME",
                                  "SARVEK_NET_PORT",    "SARVEK_NET_FAULTS", "SARVEK_NET_WAIT_SCALE",
                                  "SARVEK_NET_MODULES", "SARVEK_NET_UNITS"};

// The environment belongs to the whole process, so it is cleared on both sides of a test. TearDown
// also resets the globals a launch can leave behind: the network object, the levels folder, the
// mission name and the state hash flag.
class NetworkLaunchTest : public testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    ClosePackReseau();
    SetLevelsFolderSolo();
    szMissionName[0] = 0;
    bNetworkStateHash = false;
  }
  static void Clear() {
    for (const char* name : kVariables) unsetenv(name);
  }
  // Clearing first makes the given list the whole configuration: a variable left out is unset, not
  // carried over from the previous call.
  static void Set(const std::vector<std::pair<const char*, const char*>>& settings) {
    Clear();
    for (auto [name, value] : settings) setenv(name, value, 1);
  }
};

TEST_F(NetworkLaunchTest, TheEnvironmentChoosesHostOrGuest) {
  S_NETWORK_LAUNCH launch;
  std::string error;
  // Success only means that nothing was wrong. With no variable set the read still returns true,
  // and the empty level and address tell that neither hosting nor joining was asked for.
  EXPECT_TRUE(ReadNetworkLaunch(launch, error));
  EXPECT_TRUE(launch.szLevel.empty());
  EXPECT_TRUE(launch.szAddress.empty());

  Set({{"SARVEK_NET_HOST", "TEST:3"},
       {"SARVEK_NET_PORT", "4321"},
       {"SARVEK_NET_WAIT_SCALE", "10"},
       {"SARVEK_NET_FAULTS", "loss=0.2,duplicate=0.1,reorder=1,seed=9"}});
  ASSERT_TRUE(ReadNetworkLaunch(launch, error)) << error;
  EXPECT_EQ(launch.szLevel, "TEST");
  EXPECT_EQ(launch.iPlayers, 3);
  // No SARVEK_NET_NAME is set here, so this is the name a host gets by default.
  EXPECT_EQ(launch.szName, "Host");
  EXPECT_EQ(launch.iPort, 4321);
  EXPECT_EQ(launch.iWaitScale, 10);
  EXPECT_DOUBLE_EQ(launch.fLoss, 0.2);
  EXPECT_DOUBLE_EQ(launch.fDuplicate, 0.1);
  EXPECT_DOUBLE_EQ(launch.fReorder, 1.0);
  EXPECT_EQ(launch.dwFaultSeed, 9u);

  // The same launch object is read into again, so the empty level below also shows that the read
  // resets old values: the host settings above had left "TEST" in it.
  Set({{"SARVEK_NET_JOIN", "127.0.0.1:4321"}, {"SARVEK_NET_NAME", "Ann"}});
  ASSERT_TRUE(ReadNetworkLaunch(launch, error)) << error;
  EXPECT_EQ(launch.szAddress, "127.0.0.1:4321");
  EXPECT_EQ(launch.szName, "Ann");
  EXPECT_TRUE(launch.szLevel.empty());
  EXPECT_EQ(launch.iModules, 0);
  EXPECT_EQ(launch.iStartingUnits, 0);

  // The lobby's module options and male delay, the same on every machine.
  const struct {
    // The number after the colon is optional. "15:20000" gives modules 15 and delay 20000, while
    // "3" alone must give delay 0 although the case before left 20000 in the same object.
    const char* value;
    int modules, maleDelay;
  } modules[] = {{"15:20000", 15, 20000}, {"3", 3, 0}, {"8:0", 8, 0}};
  for (const auto& m : modules) {
    SCOPED_TRACE(m.value);
    Set({{"SARVEK_NET_JOIN", "127.0.0.1"}, {"SARVEK_NET_MODULES", m.value}});
    ASSERT_TRUE(ReadNetworkLaunch(launch, error)) << error;
    EXPECT_EQ(launch.iModules, m.modules);
    EXPECT_EQ(launch.iMaleDelay, m.maleDelay);
  }

  // The lobby's starting-units option: the set of the level's start units.
  for (const auto& [value, set] : {std::pair{"0", 0}, std::pair{"2", 2}, std::pair{"99", 99}}) {
    SCOPED_TRACE(value);
    // The units option is read along with a host setting here, while the modules option above was
    // read along with a join. 99 is the highest set accepted, as 100 is among the refused values
    // below.
    Set({{"SARVEK_NET_HOST", "TEST:2"}, {"SARVEK_NET_UNITS", value}});
    ASSERT_TRUE(ReadNetworkLaunch(launch, error)) << error;
    EXPECT_EQ(launch.iStartingUnits, set);
  }
}

TEST_F(NetworkLaunchTest, WrongSettingsAreNamed) {
  const std::string longAddress(300, 'a');
  // Many values lie just past a limit or end badly: 16 modules where 15 pass, 100 units where 99
  // pass, "2x" with a trailing letter, "8:" with no delay. 3000000000 does not fit a signed 32-bit
  // integer, and 70000 is no 16-bit port.
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"SARVEK_NET_HOST", "TEST"},
      {"SARVEK_NET_HOST", "TEST:"},
      {"SARVEK_NET_HOST", "TEST:0"},
      {"SARVEK_NET_HOST", "TEST:9"},
      {"SARVEK_NET_HOST", "TEST:2x"},
      {"SARVEK_NET_HOST", ":2"},
      {"SARVEK_NET_HOST", "SIXTEENCHARSLONG:2"},
      {"SARVEK_NET_JOIN", longAddress.c_str()},
      {"SARVEK_NET_PORT", "0"},
      {"SARVEK_NET_PORT", "70000"},
      {"SARVEK_NET_FAULTS", "loss=2"},
      {"SARVEK_NET_FAULTS", "lag=0.1"},
      {"SARVEK_NET_FAULTS", "seed=-1"},
      {"SARVEK_NET_WAIT_SCALE", "0"},
      {"SARVEK_NET_MODULES", "16"},
      {"SARVEK_NET_MODULES", "-1"},
      {"SARVEK_NET_MODULES", "8:"},
      {"SARVEK_NET_MODULES", "8:-5"},
      {"SARVEK_NET_MODULES", "8:3000000000"},
      {"SARVEK_NET_MODULES", "all"},
      {"SARVEK_NET_UNITS", "-1"},
      {"SARVEK_NET_UNITS", "100"},
      {"SARVEK_NET_UNITS", "2x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // Each case sets one variable alone, so the name searched for in the error can only come from
    // the setting under test.
    Set({{c.name, c.value}});
    S_NETWORK_LAUNCH launch;
    std::string error;
    EXPECT_FALSE(ReadNetworkLaunch(launch, error));
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  // Either setting is accepted by itself, but a machine cannot be host and guest at once. The read
  // reports this through its result, whereas the launch turns it into an exception.
  Set({{"SARVEK_NET_HOST", "TEST:2"}, {"SARVEK_NET_JOIN", "127.0.0.1"}});
  S_NETWORK_LAUNCH launch;
  std::string error;
  EXPECT_FALSE(ReadNetworkLaunch(launch, error));
  EXPECT_THROW(StartHeadlessNetworkGame(), std::runtime_error);
}

// A host is refused before it opens a session: a level that is no network level of the
// data folder, or one with fewer camps than players.
TEST_F(NetworkLaunchTest, AHostNeedsANetworkLevelWithRoomForItsPlayers) {
  TempDataFolder folder;
  // TEST lies under MP and is a network level with three camps. SOLO has a level file too, but
  // outside MP, so "SOLO:2" shows that an existing folder under NIVEAUX is not enough.
  folder.Write("NIVEAUX/MP/TEST/MISSTP.INI", "[UNITS]\nMAXCAMPS=3\n");
  folder.Write("NIVEAUX/SOLO/MISSTP.INI", "[UNITS]\nMAXCAMPS=3\n");
  const struct {
    const char* host;
    const char* named;
  } cases[] = {{"NOSUCHLEVEL:2", "NOSUCHLEVEL"}, {"SOLO:2", "SOLO"}, {"TEST:4", "holds 3 camps"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    Set({{"SARVEK_NET_HOST", c.host}});
    try {
      StartHeadlessNetworkGame();
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving the
      // loop, so the remaining hosts are still tried.
      ADD_FAILURE() << "launched";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    // The network object exists even after a refusal, so its lobby flag can be read; TearDown
    // closes it.
    ASSERT_NE(lpReseau, nullptr);
    EXPECT_EQ(lpReseau->bInLobby, 0) << "no session was opened";
  }
}

// A close request while the players gather ends the launch at once, with no game and
// no error: the main loop closes the program.
TEST_F(NetworkLaunchTest, AClosingProgramStopsTheGathering) {
  TempDataFolder folder;
  folder.Write("NIVEAUX/MP/TEST/MISSTP.INI", "[UNITS]\nMAXCAMPS=3\n");
  const std::string port = std::to_string(nettest::TestPort(2));
  const std::string address = "127.0.0.1:" + port;
  const struct {
    const char* name;
    const char* variable;
    const char* value;
  } cases[] = {{"host", "SARVEK_NET_HOST", "TEST:2"}, {"guest", "SARVEK_NET_JOIN", address.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nettest::ShortTimes times(nettest::TestPort(2));
    Set({{c.variable, c.value}, {"SARVEK_NET_PORT", port.c_str()}});
    // The quit is posted before the launch, so it is already waiting when the gathering starts. No
    // second player ever comes to the host, and no host answers the guest.
    PostQuitMessage(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(StartHeadlessNetworkGame());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A state of -1 means that no state is active, so the true result above does not imply that a
    // mission was started.
    EXPECT_EQ(GetCurrentState(), -1) << "no mission";
    MSG msg;
    // PM_NOREMOVE only looks at the message. The launch must leave the quit in the queue, or the
    // main loop would never learn that the program is to close.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "left for the main loop";
    // The quit and the network object are removed here so that the guest case starts without the
    // host's leftovers and depends on its own quit.
    ClearMessageQueue();
    ClosePackReseau();
  }
}

}  // namespace
