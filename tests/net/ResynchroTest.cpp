// The resynchronisation on one machine: the host's state cut into 100 pieces and put
// back together, the messages a guest refuses, the requests that count, every wait
// running out, and the whole run of a host and of a guest over a small world whose
// state goes out and comes back. The other machines are played by the window
// backend: each pass of a wait pumps it, which moves a hand-stepped clock on and
// hands over the host's next message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/FilePacked.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/Projectile.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/LoadingBar.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "tests/net/ResynchroPeers.h"
#include "tests/support/EngineKernel.h"
#include "tests/support/TestSupport.h"
#include "world/ArmeeManager.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

using namespace resynchro_test;

// The loading steps' barriers, counted; the one numbered `failAt` (from 1) fails.
class CountingBarriers : public ILoadingNetwork {
 public:
  BYTE* ChargementSynchronise() override { return &bChargementSynchronise; }
  bool EnSession() override { return lpReseau && lpReseau->bNetworkSession; }
  bool Barriere() override { return ++barriers != failAt; }
  void TraiteMessages() override { ++processed; }
  int barriers = 0, processed = 0, failAt = -1;
};

class ResynchroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheResynchro = Resynchro();
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->NbPlayers = 3;
    for (int i = 0; i < 3; ++i) lpReseau->Players[i].dwId = static_cast<DPID>(100 + i);
    lpReseau->iHostIndex = HOST;
    BecomeGuest();
    bEndOfGame = 0;
    iNextPage = -1;
    ResynchroPage = 17;
    DisconnectedPage = 9;
    bChargementSynchronise = 1;
    clock.tickCount = 1000;
    SetManualClock(&clock);
    peers = new ScriptedPeers(clock);
    SetWindowBackend(peers);
  }
  void TearDown() override {
    SetWindowBackend(nullptr);
    SetManualClock(nullptr);
    ClosePackReseau();
    TheResynchro = Resynchro();
    bEndOfGame = 0;
    iNextPage = -1;
    ResynchroPage = DisconnectedPage = -1;
    bChargementSynchronise = 0;
    ResetStateMachine();
  }
  void BecomeGuest() {
    lpReseau->bHost = 0;
    lpReseau->iLocalIndex = GUEST;
  }
  void BecomeHost() {
    lpReseau->bHost = 1;
    lpReseau->iLocalIndex = HOST;
  }

  ManualClock clock;
  ScriptedPeers* peers = nullptr;  // owned by the window layer
  CountingBarriers barriers;
  cScopedService<ILoadingNetwork> barrierService{LoadingNetwork, &barriers};
};

// ---------------------------------------------------------------------------------
// Pieces.

// Piece k starts at min(k x (c / 100 + 1), c): the pieces follow each other without
// a gap, fill the state exactly, and a state under 100 bytes leaves the late ones
// empty.
TEST_F(ResynchroTest, TheHundredPiecesCoverTheStateByItsSize) {
  struct Case {
    int32_t c;
    int32_t firstEmpty;  // the first empty piece, 100 when none is
    int32_t longest;
  } cases[] = {{1, 1, 1},    {37, 37, 1},       {99, 99, 1},       {100, 50, 2},         {101, 51, 2},
               {250, 84, 3}, {10000, 100, 101}, {12345, 100, 124}, {1 << 20, 100, 10486}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.c);
    EXPECT_EQ(GameStatePieceStart(0, t.c), 0);
    EXPECT_EQ(GameStatePieceStart(Resynchro::NB_PIECES, t.c), t.c);
    int32_t firstEmpty = Resynchro::NB_PIECES, longest = 0;
    for (int32_t k = 0; k < Resynchro::NB_PIECES; ++k) {
      const int32_t length = GameStatePieceStart(k + 1, t.c) - GameStatePieceStart(k, t.c);
      ASSERT_GE(length, 0);
      if (length == 0 && firstEmpty == Resynchro::NB_PIECES) firstEmpty = k;
      if (length != 0) {
        EXPECT_LT(k, firstEmpty) << "a piece after an empty one";
      }
      longest = std::max(longest, length);
    }
    EXPECT_EQ(firstEmpty, t.firstEmpty);
    EXPECT_EQ(longest, t.longest);
  }
}

// ---------------------------------------------------------------------------------
// What a guest takes and what it refuses.

TEST_F(ResynchroTest, AGuestTakesOnlyAWholeStateFromTheHostAndRefusesTheRest) {
  const std::vector<uint8_t> packed = Noise(250, 7);
  const int32_t n = 1000;
  using Stream = std::vector<S_NETMESSAGE>;
  struct Case {
    const char* name;
    std::function<void(Stream&)> change;
    bool running;
    bool refused;
    bool taken;  // a header was kept
  } cases[] = {
      {"the whole state", [](Stream&) {}, true, false, true},
      {"outside a resynchronisation", [](Stream&) {}, false, false, false},
      {"from a guest",
       [](Stream& s) {
         for (S_NETMESSAGE& m : s) m.iFrom = OTHER_GUEST;
       },
       true, false, false},
      {"a piece before the header", [](Stream& s) { s.erase(s.begin()); }, true, true, false},
      {"a second header", [&](Stream& s) { s.insert(s.begin() + 10, s.front()); }, true, true, true},
      {"an empty header", [](Stream& s) { s[0] = Message(21, HOST, 0, IntBytes(0)); }, true, true, false},
      {"a header past the cap",
       [](Stream& s) { s[0] = Message(21, HOST, 0, IntBytes(Resynchro::MAX_COMPRESSED_SIZE + 1)); }, true, true, false},
      {"a header of 3 bytes",
       [](Stream& s) {
         s[0] = Message(21, HOST, 0, {250, 0, 0});
       },
       true, true, false},
      {"an overlong piece", [](Stream& s) { s[100].Data.push_back(1), ++s[100].iLength; }, true, true, true},
      {"a length unlike the data", [](Stream& s) { ++s[30].iLength; }, true, true, true},
      {"an extra piece", [](Stream& s) { s.push_back(Message(22, HOST, 1000, {})); }, true, true, true},
      {"a lying size", [](Stream& s) { s[5].iParam = 1001; }, true, true, true},
      {"a size past the cap",
       [](Stream& s) {
         for (size_t i = 1; i < s.size(); ++i) s[i].iParam = Resynchro::MAX_STATE_SIZE + 1;
       },
       true, true, true},
      {"no size",
       [](Stream& s) {
         for (size_t i = 1; i < s.size(); ++i) s[i].iParam = 0;
       },
       true, true, true},
      {"pieces short of the size", [](Stream& s) { s[100].Data.pop_back(), --s[100].iLength; }, true, true, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    TheResynchro = Resynchro();
    TheResynchro.bRunning = t.running;
    Stream stream = HostStream(packed, n);
    t.change(stream);
    for (const S_NETMESSAGE& m : stream) Deliver(m);
    EXPECT_EQ(TheResynchro.bStateRefused, t.refused);
    EXPECT_EQ(TheResynchro.iCompressedSize != 0, t.taken);
    if (!t.refused && t.taken) {
      EXPECT_EQ(TheResynchro.lpState, packed);
      EXPECT_EQ(TheResynchro.iStateSize, n);
      EXPECT_EQ(TheResynchro.iPiecesReceived, 100);
    }
    EXPECT_LE(TheResynchro.iReceived, static_cast<int32_t>(TheResynchro.lpState.size()));
  }
}

// The restart step and the zone state come from the host only, at their size; the
// host's own copy of the zone state counts.
TEST_F(ResynchroTest, TheRestartStepAndTheZoneStateComeFromTheHostAtTheirSize) {
  struct Case {
    const char* name;
    S_NETMESSAGE message;
    bool local;  // received by the host itself
    bool refused;
    bool step, zones;
  } cases[] = {
      {"the step", Message(20, HOST, 0, IntBytes(1234)), false, false, true, false},
      {"a guest's step", Message(20, OTHER_GUEST, 0, IntBytes(1234)), false, false, false, false},
      {"a step of 2 bytes", Message(20, HOST, 0, {1, 2}), false, true, false, false},
      {"a negative step", Message(20, HOST, 0, IntBytes(-5)), false, true, false, false},
      // Without a set-up this machine packs nothing: only an empty state fits.
      {"the zones", Message(23, HOST, 0, {}), false, false, false, true},
      {"the host's own zones", Message(23, HOST, 0, {}), true, false, false, true},
      {"a guest's zones", Message(23, OTHER_GUEST, 0, {}), false, false, false, false},
      {"zones of another size", Message(23, HOST, 0, {1, 2, 3}), false, true, false, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    TheResynchro = Resynchro();
    TheResynchro.bRunning = 1;
    t.local ? BecomeHost() : BecomeGuest();
    Deliver(t.message);
    EXPECT_EQ(TheResynchro.bStateRefused, t.refused);
    EXPECT_EQ(TheResynchro.bRestartStep, t.step);
    if (t.step) {
      EXPECT_EQ(TheResynchro.iRestartStep, 1234);
    }
    EXPECT_EQ(TheResynchro.bZoneState, t.zones);
  }
}

// A request counts in a running game when none is under way; it ends the game frame
// on the resynchronisation page.
TEST_F(ResynchroTest, ARequestCountsOnlyInAGameAndNotDuringAResynchronisation) {
  struct Case {
    const char* name;
    bool inGame, running, requested;
    bool counts;
  } cases[] = {
      {"in a game", true, false, false, true},
      {"in the lobby", false, false, false, false},
      {"during a resynchronisation", true, true, false, false},
      {"already requested", true, false, true, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    TheResynchro = Resynchro();
    lpReseau->bGameStarted = t.inGame;
    TheResynchro.bRunning = t.running;
    TheResynchro.bRequested = t.requested;
    bEndOfGame = 0;
    iNextPage = -1;
    Deliver(Message(18, OTHER_GUEST, 0, {}));
    EXPECT_EQ(bEndOfGame, t.counts);
    EXPECT_EQ(iNextPage, t.counts ? ResynchroPage : -1);
    EXPECT_EQ(TheResynchro.bRequested, t.counts || t.requested);
  }
}

TEST_F(ResynchroTest, TheFinderEndsItsGameOnTheResynchronisationPage) {
  RequestResynchro();
  EXPECT_EQ(bEndOfGame, 1);
  EXPECT_EQ(iNextPage, ResynchroPage);
}

TEST_F(ResynchroTest, StartingStatesAndMessageLists) {
  Resynchro r;
  for (int i = 0; i < Resynchro::MAX_PLAYERS; ++i) {
    EXPECT_EQ(r.PlayerState[i], 1);
    EXPECT_EQ(r.PlayerCountdown[i], 40);
    EXPECT_EQ(r.PlayerMessageLists[i], nullptr);
  }
  r.SetMessageLists(1);
  std::vector<uint8_t>* first = r.PlayerMessageLists[0].get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, std::vector<uint8_t>(264, 0));
  r.SetMessageLists(1);
  EXPECT_EQ(r.PlayerMessageLists[0].get(), first) << "a list already there stays";
  EXPECT_NE(r.PlayerMessageLists[15], nullptr);
  r.SetMessageLists(0);
  for (const auto& list : r.PlayerMessageLists) EXPECT_EQ(list, nullptr);
}

// ---------------------------------------------------------------------------------
// The whole run over a small world.

class ResynchroWorldTest : public ResynchroTest {
 protected:
  void SetUp() override {
    ResynchroTest::SetUp();
    // The managers made anew read their models from the sample data.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previousFolder = here;
    ASSERT_EQ(chdir(BuiltDataFolder().c_str()), 0);
    StartEngineKernelAsTheProgramDoes();
    lpS3DEngine = new S3DEngine;
    InitPackSAVELOAD();
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    InitPackMonde();
    C_THE_CAMPS_InitPack();
    InitPackArmee();
    Time.SetMotionStep(300);
  }
  void TearDown() override {
    ClosePackProjectiles();
    ClosePackArmee();
    C_THE_CAMPS_ClosePack();
    ClosePackMonde();
    ClosePackSAVELOAD();
    Time.SetMotionStep(0);
    delete lpS3DEngine, lpS3DEngine = nullptr;
    V3e_Release_Kernel();
    if (!previousFolder.empty()) {
      EXPECT_EQ(chdir(previousFolder.c_str()), 0);
    }
    ResynchroTest::TearDown();
  }
  std::string previousFolder;
  // Marks the world that stands now: a rebuilt one no longer shows the mark. (A new
  // world may well stand at the old one's address.) The perception budget is not part
  // of the state and a new world starts with none.
  static void MarkTheWorld() { monde->iPerceptionAccumulator = WORLD_MARK; }
  static bool StillTheMarkedWorld() { return monde && monde->iPerceptionAccumulator == WORLD_MARK; }
  static constexpr int32_t WORLD_MARK = 7;
  static std::vector<uint8_t> State() {
    std::vector<uint8_t> state(static_cast<size_t>(lpSaveLoad->SizeNetworkState({})));
    lpSaveLoad->SaveNetworkState({}, state.data(), static_cast<DWORD>(state.size()));
    return state;
  }
  // The host's messages for this world's state, as the guest will meet them.
  std::deque<S_NETMESSAGE> HostRun(const std::vector<uint8_t>& state, int32_t step) {
    std::vector<S_NETMESSAGE> stream = HostStream(Compress(state), static_cast<int32_t>(state.size()));
    stream.push_back(Message(23, HOST, 0, {}));
    stream.push_back(Message(20, HOST, 0, IntBytes(step)));
    return std::deque<S_NETMESSAGE>(stream.begin(), stream.end());
  }
};

// A guest rebuilds its world from the host's state and takes its motion step; when
// any wait runs out the resynchronisation fails and leaves no transfer behind.
TEST_F(ResynchroWorldTest, AGuestRebuildsFromTheHostsStateOrFailsWhenAWaitRunsOut) {
  const std::vector<uint8_t> hostState = State();
  struct Case {
    const char* name;
    size_t delivered;  // of the 103 messages
    bool rebuilt, resumed;
  } cases[] = {
      {"no header", 0, false, false},       {"no first piece", 1, false, false}, {"half the pieces", 51, false, false},
      {"no last piece", 100, false, false}, {"no zone state", 101, true, false}, {"no restart step", 102, true, false},
      {"everything", 103, true, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Time.SetMotionStep(250);
    MarkTheWorld();
    std::deque<S_NETMESSAGE> run = HostRun(hostState, 300);
    run.resize(t.delivered);
    peers->queue = run;
    TheResynchro.bRequested = 1;
    const DWORD start = clock.tickCount;
    EXPECT_EQ(ResynchRestart(), t.resumed);
    EXPECT_EQ(!StillTheMarkedWorld(), t.rebuilt);
    // The state carries the host's step, which the restart step confirms.
    EXPECT_EQ(Time.MotionStep, t.rebuilt ? 300 : 250);
    if (!t.resumed) {
      EXPECT_GE(clock.tickCount - start, 30000u) << "a wait lasts its 30 s";
    }
    EXPECT_EQ(barriers.barriers, static_cast<int>(std::min<size_t>(t.delivered, 101)));
    barriers.barriers = 0;
    if (t.rebuilt) {
      EXPECT_EQ(State(), hostState) << "a re-save gives the bytes sent";
    }
    // Nothing of the transfer is left for the next one.
    EXPECT_EQ(TheResynchro.bRequested, 0);
    EXPECT_EQ(TheResynchro.bRunning, 0);
    EXPECT_TRUE(TheResynchro.lpState.empty());
    EXPECT_EQ(TheResynchro.iCompressedSize, 0);
    EXPECT_EQ(TheResynchro.bStateRefused, 0);
    EXPECT_FALSE(IsLoadingSavedGame());
  }
}

// Every wait of the transfer is shortened like the game's other network waits: with
// waits a tenth as long, each failed run ends 27 s sooner.
TEST_F(ResynchroWorldTest, TheWaitsFollowTheNetworkWaitScale) {
  const std::vector<uint8_t> hostState = State();
  struct Case {
    const char* name;
    size_t delivered;
  } cases[] = {{"no header", 0}, {"no last piece", 100}, {"no zone state", 101}, {"no restart step", 102}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    DWORD took[2] = {0, 0};
    for (int divisor : {1, 10}) {
      SetNetworkWaitScale(divisor);
      std::deque<S_NETMESSAGE> run = HostRun(hostState, 300);
      run.resize(t.delivered);
      peers->queue = run;
      TheResynchro.bRequested = 1;
      const DWORD start = clock.tickCount;
      EXPECT_FALSE(ResynchRestart());
      took[divisor == 10] = clock.tickCount - start;
    }
    SetNetworkWaitScale(1);
    EXPECT_NEAR(static_cast<double>(took[0]) - static_cast<double>(took[1]), 27000.0, 500.0);
  }
}

// A refused transfer fails at once: nothing is loaded and no wait runs out.
TEST_F(ResynchroWorldTest, ARefusedTransferFailsAtOnceWithNothingLoaded) {
  std::deque<S_NETMESSAGE> run = HostRun(State(), 300);
  run[40].iParam += 1;
  peers->queue = run;
  MarkTheWorld();
  const DWORD start = clock.tickCount;
  EXPECT_FALSE(ResynchRestart());
  EXPECT_TRUE(StillTheMarkedWorld());
  EXPECT_LT(clock.tickCount - start, 30000u);
  EXPECT_EQ(TheResynchro.bStateRefused, 0) << "reset for the next transfer";
}

// The state is inflated and measured before the world goes; a state the load refuses
// fails after the tear-down.
TEST_F(ResynchroWorldTest, AStateThatDoesNotInflateToItsSizeLeavesTheWorldAlone) {
  const std::vector<uint8_t> state = State();
  const std::vector<uint8_t> good = Compress(state);
  std::vector<uint8_t> cut = good;
  cut.resize(cut.size() / 2);
  const std::vector<uint8_t> notAState = Noise(state.size(), 3);
  struct Case {
    const char* name;
    std::vector<uint8_t> packed;
    int32_t size;
    bool tornDown, applied;
  } cases[] = {
      {"the state", good, static_cast<int32_t>(state.size()), true, true},
      {"a byte more announced", good, static_cast<int32_t>(state.size()) + 1, false, false},
      {"a byte less announced", good, static_cast<int32_t>(state.size()) - 1, false, false},
      {"cut deflate data", cut, static_cast<int32_t>(state.size()), false, false},
      {"noise", Noise(good.size(), 5), static_cast<int32_t>(state.size()), false, false},
      {"not a state", Compress(notAState), static_cast<int32_t>(notAState.size()), true, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    MarkTheWorld();
    TheResynchro.lpState = t.packed;
    TheResynchro.iCompressedSize = static_cast<int32_t>(t.packed.size());
    TheResynchro.iStateSize = t.size;
    EXPECT_EQ(TheResynchro.ApplyGameState(), t.applied);
    EXPECT_EQ(!StillTheMarkedWorld(), t.tornDown);
    EXPECT_TRUE(TheResynchro.lpState.empty());
    EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  }
}

// The host sends its state in 101 paced steps and rebuilds its own world from it.
TEST_F(ResynchroWorldTest, TheHostRebuildsFromItsOwnStateInPacedSteps) {
  BecomeHost();
  const std::vector<uint8_t> state = State();
  // The host's own copy of the zone state.
  peers->queue.push_back(Message(23, HOST, 0, {}));
  MarkTheWorld();
  TheResynchro.bRequested = 1;
  EXPECT_TRUE(ResynchRestart());
  EXPECT_FALSE(StillTheMarkedWorld());
  EXPECT_EQ(State(), state);
  EXPECT_EQ(barriers.barriers, 101);
  EXPECT_EQ(barriers.processed, 101);
  EXPECT_EQ(Time.MotionStep, 300);
}

// A barrier of the bar that fails makes the host's transfer fail: no further
// barrier runs and the world stays as it was.
TEST_F(ResynchroWorldTest, AFailedBarrierStopsTheHostsTransfer) {
  BecomeHost();
  barriers.failAt = 30;
  MarkTheWorld();
  TheResynchro.bRequested = 1;
  EXPECT_FALSE(ResynchRestart());
  EXPECT_TRUE(StillTheMarkedWorld());
  EXPECT_EQ(barriers.barriers, 30);
}

// With one player left the game resumes at once, with nothing sent or rebuilt.
TEST_F(ResynchroWorldTest, OnePlayerLeftResumesAtOnce) {
  lpReseau->Players[HOST].dwId = 0;
  lpReseau->Players[OTHER_GUEST].dwId = 0;
  MarkTheWorld();
  TheResynchro.bRequested = 1;
  TheResynchro.bStateArrived = 1;
  const DWORD start = clock.tickCount;
  EXPECT_TRUE(ResynchRestart());
  EXPECT_TRUE(StillTheMarkedWorld());
  EXPECT_EQ(clock.tickCount, start);
  EXPECT_EQ(barriers.barriers, 0);
  EXPECT_EQ(TheResynchro.bRequested, 0);
  EXPECT_EQ(TheResynchro.bStateArrived, 0);
}

TEST_F(ResynchroWorldTest, AFailureEndsEveryStateOnTheDisconnectionPage) {
  PushState(STATE_MISSION);
  PushState(STATE_MENU);
  TheResynchro.bRequested = 1;
  EXPECT_FALSE(ResynchRestart());
  TheResynchro.EndOnDisconnect();
  EXPECT_EQ(iNextPage, DisconnectedPage);
  EXPECT_EQ(GetStateDepth(), 1);
  EXPECT_EQ(GetCurrentState(), STATE_MENU);
  EXPECT_FALSE(IsStateActive(STATE_MISSION));
}

}  // namespace
