// Barriers and checkpoint waits of one machine on a stepped clock: the other players'
// messages are put in its local queue at chosen passes of the wait, and what it sends
// is read from its pending lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/GameState.h"
#include "net/LockstepSupport.h"
#include "platform/win/Window.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "world/Niveaux.h"

namespace lockstep_test {
namespace {

using Barriers = LockstepTest;
using Checkpoints = LockstepTest;
using Dispatch = LockstepTest;

// Game settings naming players 10, 11 and 12 in the first slots, and a level.
std::vector<uint8_t> Settings(const std::string& level) {
  std::vector<uint8_t> settings = Ints({0, 0, 0, 0, 0, 0, 0, 0, 10, 11, 12, 0, 0, 0, 0, 0});
  settings.resize(132);
  settings.insert(settings.end(), level.begin(), level.end());
  settings.push_back(0);
  return settings;
}

std::vector<int> Types(const std::vector<S_NETMESSAGE>& messages) {
  std::vector<int> types;
  for (const S_NETMESSAGE& m : messages) types.push_back(m.sType);
  return types;
}

TEST_F(Barriers, MeetOrRunOutOfTime) {
  struct Arrival {
    int pass, from, type;
  };
  struct Case {
    const char* name;
    int players, local, host;
    int gone;    // a record without a player (-1: none), the counter one higher
    bool round;  // RoundSynch, else straightsynch1
    std::vector<Arrival> arrivals;
    bool ok;
    int counterAfter;
  };
  const Case cases[] = {
      {"alone", 1, 0, 0, -1, false, {}, true, 0},
      {"host, both guests arrive", 3, 0, 0, -1, false, {{2, 1, 8}, {5, 2, 8}}, true, 0},
      {"host, a guest left before", 3, 0, 0, 2, false, {{2, 1, 8}}, true, 1},
      {"host, one guest arrives twice", 3, 0, 0, -1, false, {{2, 1, 8}, {3, 1, 8}}, false, 0},
      {"guest, the host's go", 3, 1, 0, -1, false, {{4, 0, 7}}, true, 0},
      {"guest, a go from another guest", 3, 1, 0, -1, false, {{4, 2, 7}}, false, 0},
      {"round, everyone", 3, 1, 0, -1, true, {{1, 0, 10}, {2, 2, 10}}, true, 0},
      {"round, one arrives at the next too", 2, 0, 0, -1, true, {{1, 1, 10}, {1, 1, 10}}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(c.players, c.local, c.host);
    if (c.gone >= 0) {
      reseau->Players[c.gone].dwId = 0;
      reseau->NbArrived1 = reseau->NbRoundArrived = 1;
    }
    passes = 0;
    onPass = [&] {
      for (const Arrival& a : c.arrivals)
        if (a.pass == passes) Deliver(a.from, Message(a.type));
    };
    const DWORD start = clock.tickCount;
    EXPECT_EQ(c.round ? RoundSynch() : straightsynch1(), c.ok);
    const DWORD took = clock.tickCount - start;
    if (c.ok) {
      EXPECT_LT(took, 100u);
      EXPECT_EQ(c.round ? reseau->NbRoundArrived : reseau->NbArrived1, c.counterAfter);
    } else {
      EXPECT_GT(took, static_cast<DWORD>(NETWORK_WAIT_LIMIT_MS));
    }
    EXPECT_EQ(reseau->bGo1, 0);
    // Who was told: the host's go, a guest's arrival, everyone's round.
    if (c.round) {
      for (int i = 0; i < c.players; ++i)
        if (i != c.local) {
          EXPECT_EQ(Types(Pending(i)), (std::vector<int>{10}));
        }
    } else if (c.local == c.host) {
      for (int i = 1; i < c.players; ++i)
        if (i != c.gone) {
          EXPECT_EQ(Types(Pending(i)), c.ok ? std::vector<int>{7} : std::vector<int>{});
        }
    } else {
      EXPECT_EQ(Types(Pending(c.host)), (std::vector<int>{8}));
    }
  }
}

// The carried arrival lets the next round go at once.
TEST_F(Barriers, AnEarlyArrivalCountsAtTheNextRound) {
  Table(2, 0, 0);
  onPass = [&] {
    if (passes == 1) {
      Deliver(1, Message(NETMSG_ROUND_ARRIVED));
      Deliver(1, Message(NETMSG_ROUND_ARRIVED));
    }
  };
  ASSERT_TRUE(RoundSynch());
  onPass = nullptr;
  passes = 0;
  EXPECT_TRUE(RoundSynch());
  EXPECT_LE(passes, 1) << "no waiting";
  EXPECT_EQ(reseau->NbRoundArrived, 0);
}

TEST_F(Barriers, TheConnectionCheckRestartsTheClockBetweenItsBarriers) {
  struct NotLoading : ISaveLoadState {
    bool IsLoading() const override { return false; }
  } notLoading;
  cScopedService<ISaveLoadState> installed(SaveLoadState, &notLoading);
  Table(1, 0, 0);
  EXPECT_TRUE(reseau->CheckConnection(1));
  Table(2, 0, 0);
  EXPECT_FALSE(reseau->CheckConnection(1)) << "the other player never comes";
}

// --- Checkpoints.

struct Wait {
  DWORD took;
  std::vector<S_NETMESSAGE> toPlayer[3];
};

// The host meets at a checkpoint: it waits for every awaited player, however many
// others reported, none included (otherwise the host of a game of two would never
// wait for its guest).
TEST_F(Checkpoints, TheHostWaitsForEveryAwaitedPlayer) {
  struct Case {
    const char* name;
    int players;
    std::vector<int> states;
    std::vector<int> reportAt;  // per guest: the pass of its report (-1 never)
    int passesAtLeast;
  };
  const Case cases[] = {
      {"everyone reported", 3, {1, 1, 1}, {-1, -1, -1}, 0},
      {"two players, the guest reports later", 2, {1, 0}, {-1, 7}, 7},
      {"no guest reported yet", 3, {1, 0, 0}, {-1, 3, 9}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(c.players, 0, 0);
    Time.SetMotionStep(40);
    TheResynchro.iCheckpointStep = 30;
    for (size_t i = 0; i < c.states.size(); ++i) TheResynchro.PlayerState[i] = c.states[i];
    passes = 0;
    onPass = [&] {
      for (size_t i = 0; i < c.reportAt.size(); ++i)
        if (c.reportAt[i] == passes) Deliver(static_cast<int>(i), Message(NETMSG_CHECKPOINT, 30));
    };
    TheResynchro.WaitPlayers();
    EXPECT_GE(passes, c.passesAtLeast);
    EXPECT_LE(passes, c.passesAtLeast + 1);
    EXPECT_EQ(TheResynchro.iCheckpointStep, 40);
    EXPECT_EQ(TheResynchro.iWaitedMs, c.passesAtLeast ? static_cast<int32_t>(passes * passMs) : 0);
    for (int i = 0; i < c.players; ++i) EXPECT_EQ(TheResynchro.PlayerState[i], 0) << i;
    // The end: the states with its own reported, to every guest and to itself.
    const std::vector<S_NETMESSAGE> sent = Pending(1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().sType, NETMSG_CHECKPOINT);
    EXPECT_EQ(sent.back().iParam, 40);
    EXPECT_EQ(sent.back().Data.size(), 64u);
    ASSERT_NE(reseau->lpLocalTail, nullptr);
    EXPECT_EQ(reseau->lpLocalTail->iParam, 40);
    EXPECT_EQ(reseau->lpLocalTail->Data.size(), 64u);
    EXPECT_EQ(reseau->lpLocalTail->Data[0], 1) << "its own state";
  }
}

// A silent guest of a two-player game is dropped after 40 s of waits, counted over
// every wait until the states are reset.
TEST_F(Checkpoints, ASilentGuestIsDroppedAfterFortySecondsOfWaits) {
  Table(3, 0, 0);
  passMs = 100;
  Time.SetMotionStep(10);
  // The first wait: both guests silent 15 s, then guest 1 reports; guest 2 left.
  TheResynchro.PlayerState[1] = 0;
  reseau->Players[2].dwId = 0;
  TheResynchro.PlayerState[2] = 2;
  DWORD start = clock.tickCount;
  onPass = [&] {
    if (clock.tickCount - start == 15000) Deliver(1, Message(NETMSG_CHECKPOINT, 0));
  };
  TheResynchro.WaitPlayers();
  EXPECT_EQ(TheResynchro.PlayerCountdown[1], 25);
  EXPECT_EQ(reseau->Players[1].dwId, 11u);
  EXPECT_GE(TheResynchro.iWaitedMs, 15000);

  // The second: guest 1 silent for good, dropped when its 25 s are gone.
  Time.SetMotionStep(20);
  start = clock.tickCount;
  onPass = nullptr;
  TheResynchro.WaitPlayers();
  const DWORD took = clock.tickCount - start;
  EXPECT_GE(took, 25000u);
  EXPECT_LT(took, 26500u);
  EXPECT_EQ(reseau->Players[1].dwId, 0u) << "dropped";
  EXPECT_EQ(TheResynchro.PlayerState[1], 2);
  EXPECT_FALSE(bEndOfGame);
  // Its groups are given up later, at the step the drop named for every machine.
  EXPECT_EQ(reseau->GiveUpStep[1], 20 + reseau->iTurnDelay + 80);
  EXPECT_EQ(reseau->bCampGivenUp[1], 0);
  bool dropSent = false;
  for (const S_NETMESSAGE& m : Pending(1)) dropSent = dropSent || (m.sType == NETMSG_DROP_PLAYER && m.iParam == 1);
  EXPECT_FALSE(dropSent) << "the dropped player's pending messages went with it";

  // Reset after a resynchronisation request: a whole countdown again, the left stay left.
  TheResynchro.PlayerCountdown[0] = 3;
  TheResynchro.ResetWaitStates();
  EXPECT_EQ(TheResynchro.PlayerCountdown[0], 40);
  EXPECT_EQ(TheResynchro.PlayerState[0], 1);
  EXPECT_EQ(TheResynchro.PlayerState[1], 2);
}

// A countdown that ran past the value that drops a player, while this machine did
// not drop (it was a guest, or a player between it and the host was still there),
// drops at the next tick rather than letting the wait go on for good.
TEST_F(Checkpoints, ACountdownPastItsDropValueDropsAtTheNextTick) {
  struct Case {
    const char* name;
    int local, silent, left;  // this machine, the silent player, the player gone
  };
  const Case cases[] = {
      {"a new host, the old host's drop of a guest never came", 1, 2, 0},
      {"a guest, the player between it and the silent host gone", 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (int i = 0; i < 16; ++i) TheResynchro.PlayerState[i] = 1;
    TheResynchro.ResetWaitStates();
    Table(3, c.local, c.local == 1 ? 1 : 0);
    passMs = 100;
    Time.SetMotionStep(30);
    reseau->Players[c.left].dwId = 0;
    TheResynchro.PlayerState[c.left] = 2;
    TheResynchro.PlayerState[c.silent] = 0;
    TheResynchro.PlayerCountdown[c.silent] = -3;
    const DWORD start = clock.tickCount;
    // Should the drop never come, the silent player reports after a minute so that the
    // test ends.
    onPass = [&] {
      if (clock.tickCount - start != 60000) return;
      const bool fromHost = c.silent == reseau->iHostIndex;
      Deliver(c.silent, Message(NETMSG_CHECKPOINT, 30, fromHost ? Ints(std::vector<int32_t>(16, 1)) : Ints({})));
    };
    TheResynchro.WaitPlayers();
    EXPECT_LT(clock.tickCount - start, 1500u) << "the drop came at the first countdown tick";
    EXPECT_EQ(reseau->Players[c.silent].dwId, 0u) << "dropped";
    EXPECT_EQ(TheResynchro.PlayerState[c.silent], 2);
  }
}

// Closing the program during a wait (Ctrl+C, the close button) ends the wait at once
// and leaves the close to the main loop; the silent player is not dropped for it.
TEST_F(Checkpoints, AClosingProgramStopsWaiting) {
  Table(2, 0, 0);
  Time.SetMotionStep(10);
  TheResynchro.PlayerState[1] = 0;
  onPass = [&] {
    if (passes == 3) PostQuitMessage(0);
  };
  TheResynchro.WaitPlayers();
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(reseau->Players[1].dwId, 11u);
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "left for the main loop";
  ClearMessageQueue();
}

// Every other network wait ends too, within a few passes of the close request, and
// fails: the barriers and the start's exchanges, on the host and on a guest.
TEST_F(Checkpoints, AClosingProgramStopsEveryNetworkWait) {
  const struct {
    const char* name;
    bool host;
    bool (*wait)();
  } cases[] = {
      {"straightsynch1, host", true, straightsynch1},
      {"straightsynch1, guest", false, straightsynch1},
      {"straightsynch2, host", true, straightsynch2},
      {"straightsynch2, guest", false, straightsynch2},
      {"RoundSynch", false, RoundSynch},
      {"DistributionNumero, host", true, DistributionNumero},
      {"DistributionNumero, guest", false, DistributionNumero},
      {"ExchangeLevelName, guest", false, ExchangeLevelName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(2, c.host ? 0 : 1, 0);
    reseau->Players[0].bServerPlayer = 1;
    reseau->bNetworkSession = 1;
    passes = 0;
    onPass = [&] {
      if (passes == 3) PostQuitMessage(0);
    };
    const DWORD start = clock.tickCount;
    EXPECT_FALSE(c.wait());
    EXPECT_LE(passes, 4);
    EXPECT_LT(clock.tickCount - start, 2000u);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "left for the main loop";
    ClearMessageQueue();
  }
  szMissionName[0] = 0;
}

// A resynchronisation requested before or during a checkpoint wait ends it: the
// machine that asked stopped before this checkpoint and reports none, so waiting on
// would drop it while it waits at the resynchronisation's barrier.
TEST_F(Checkpoints, AResynchronisationRequestEndsTheWait) {
  struct Case {
    const char* name;
    DWORD requestAt;  // ms into the wait; 0: requested before it
    DWORD tookAtLeast, tookBelow;
  } cases[] = {{"requested before the wait", 0, 0, 200}, {"a request during the wait", 2000, 2000, 2300}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Fresh();
    Table(2, 0, 0);
    reseau->bGameStarted = 1;
    passMs = 100;
    Time.SetMotionStep(10);
    TheResynchro.PlayerState[1] = 0;
    TheResynchro.PlayerCountdown[1] = CHECKPOINT_COUNTDOWN;
    TheResynchro.bRequested = t.requestAt == 0;
    const DWORD start = clock.tickCount;
    onPass = [&] {
      if (t.requestAt && clock.tickCount - start == t.requestAt) Deliver(1, Message(NETMSG_RESYNCHRO_REQUEST));
    };
    TheResynchro.WaitPlayers();
    const DWORD took = clock.tickCount - start;
    EXPECT_GE(took, t.tookAtLeast);
    EXPECT_LT(took, t.tookBelow);
    EXPECT_EQ(TheResynchro.bRequested, 1);
    EXPECT_EQ(reseau->Players[1].dwId, 11u) << "not dropped";
    EXPECT_NE(TheResynchro.PlayerState[1], 2);
    TheResynchro.bRequested = 0;
    bEndOfGame = 0;
  }
}

// A run that shortens its network waits shortens the countdowns with them.
TEST_F(Checkpoints, TheWaitScaleShortensTheCountdown) {
  Table(2, 0, 0);
  passMs = 50;
  SetNetworkWaitScale(4);
  Time.SetMotionStep(10);
  TheResynchro.PlayerState[1] = 0;
  const DWORD start = clock.tickCount;
  TheResynchro.WaitPlayers();
  const DWORD took = clock.tickCount - start;
  EXPECT_GE(took, 10000u);
  EXPECT_LT(took, 10500u);
  EXPECT_EQ(reseau->Players[1].dwId, 0u);
}

// A silent host is dropped by the first player after it; the one after that waits
// another whole countdown, in case the first is alive and drops it.
TEST_F(Checkpoints, ASilentHostIsDroppedByTheFirstPlayerAfterIt) {
  struct Case {
    const char* name;
    int local;
    bool firstGuestDrops;  // guest 1 is alive and drops the host after 40 s
    DWORD dropAfter;       // when this machine sees the host go
    bool dropsItself;
  };
  const Case cases[] = {
      {"the first after the host", 1, false, 40000, true},
      {"the second, the first alive", 2, true, 40000, false},
      {"the second, the first silent too", 2, false, 80000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(3, c.local, 0);
    passMs = 100;
    Time.SetMotionStep(10);
    TheResynchro.iCheckpointStep = 0;
    for (int i = 0; i < 3; ++i) {
      TheResynchro.PlayerState[i] = 0;
      TheResynchro.PlayerCountdown[i] = 40;
    }
    const DWORD start = clock.tickCount;
    bool delivered = false;
    onPass = [&] {
      if (c.firstGuestDrops && !delivered && clock.tickCount - start >= 40000) {
        Deliver(1, Message(NETMSG_DROP_PLAYER, 0));
        delivered = true;
      }
      // Once the host is gone, the new host hears the others, or tells this machine.
      if (reseau->Players[0].dwId == 0) {
        if (reseau->bHost)
          Deliver(3 - c.local, Message(NETMSG_CHECKPOINT, 0));
        else
          Deliver(reseau->iHostIndex,
                  Message(NETMSG_CHECKPOINT, 0, Ints({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})));
      }
    };
    TheResynchro.WaitPlayers();
    const DWORD took = clock.tickCount - start;
    EXPECT_GE(took, c.dropAfter);
    EXPECT_LT(took, c.dropAfter + 2000);
    EXPECT_EQ(reseau->Players[0].dwId, 0u);
    EXPECT_EQ(reseau->iHostIndex, 1);
    EXPECT_EQ(reseau->bHost, c.local == 1);
    bool sent = false;
    for (const S_NETMESSAGE& m : Pending(3 - c.local)) sent = sent || m.sType == NETMSG_DROP_PLAYER;
    EXPECT_EQ(sent, c.dropsItself);
  }
}

// A host that keeps reporting, if only an older checkpoint, is behind, not silent:

// The host (0) and the other guest go, in every order and at several moments of the
// host's reports, and this machine is left alone: it becomes the host within the
// countdowns of the players before it, at every checkpoint from then on, however
// late the host's last messages come (a report sent before the host dropped a player
// may arrive after that drop).
TEST_F(Checkpoints, AMemberLeftAloneBecomesTheHost) {
  struct FromHost {
    DWORD at, until;  // first delivery, and the last one of a report repeated every 500 ms
    int drop;         // the player the host drops; -1: a checkpoint report of `states`
    std::vector<int32_t> states;
  };
  struct Case {
    const char* name;
    int local;
    std::vector<FromHost> host;
    DWORD aloneFrom, aloneBy;  // ms since the first checkpoint
  };
  const Case cases[] = {
      {"guest 2 goes, the host drops it, then goes",
       1,
       {{1000, 1000, -1, {1, 0, 0}}, {2000, 2000, 2, {}}, {2500, 2500, -1, {1, 1, 2}}},
       42000,
       45000},
      {"the host's report from before its drop of guest 2 comes after the drop",
       1,
       {{1000, 1000, 2, {}}, {1500, 1500, -1, {1, 0, 0}}},
       41000,
       44000},
      {"the host's report from before guest 2 went comes after the drop",
       1,
       {{1000, 1000, 2, {}}, {1500, 1500, -1, {1, 1, 1}}},
       41000,
       44000},
      {"the host goes while it waits for guest 2, gone before", 1, {{1000, 10000, -1, {1, 0, 0}}}, 50000, 53000},
      {"the host and guest 2 go together", 1, {}, 40000, 83000},
      {"guest 1 goes, the host drops it, then goes",
       2,
       {{1000, 1000, 1, {}}, {1500, 1500, -1, {1, 2, 1}}},
       41000,
       44000},
      {"the host goes while it waits for guest 1, gone before", 2, {{1000, 10000, -1, {1, 0, 1}}}, 90000, 93000},
      {"the host and guest 1 go together", 2, {}, 80000, 123000},
  };
  const DWORD giveUpMs = 200000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(3, c.local, 0);
    passMs = 100;
    TheResynchro.iCheckpointStep = 0;
    for (int i = 0; i < 16; ++i) {
      TheResynchro.PlayerState[i] = 1;
      TheResynchro.PlayerCountdown[i] = CHECKPOINT_COUNTDOWN;
    }
    for (int i = 0; i < 3; ++i) TheResynchro.PlayerState[i] = 0;
    const DWORD start = clock.tickCount;
    std::vector<DWORD> next;
    for (const FromHost& h : c.host) next.push_back(h.at);
    // The host's messages whose time has come, while it is still in the table.
    auto deliverDue = [&] {
      for (size_t k = 0; k < c.host.size(); ++k) {
        const FromHost& h = c.host[k];
        while (next[k] <= h.until && next[k] <= clock.tickCount - start && reseau->HoldsPlayer(0)) {
          if (h.drop >= 0) {
            Deliver(0, Message(NETMSG_DROP_PLAYER, h.drop));
          } else {
            std::vector<int32_t> states = h.states;
            states.resize(16, 1);
            Deliver(0, Message(NETMSG_CHECKPOINT, TheResynchro.iCheckpointStep, Ints(states)));
          }
          next[k] += 500;
        }
      }
    };
    auto alone = [&] {
      int held = 0;
      for (int i = 0; i < 3; ++i) held += reseau->HoldsPlayer(i);
      return held == 1 && reseau->bHost;
    };
    // A wait that never ends is ended by a close request, so that the case fails.
    onPass = [&] {
      deliverDue();
      if (clock.tickCount - start > giveUpMs) PostQuitMessage(0);
    };
    DWORD aloneAt = 0;
    for (int step = 10; !aloneAt && clock.tickCount - start <= giveUpMs; step += 10) {
      Time.SetMotionStep(step);
      deliverDue();
      TheResynchro.DispatchLocal();
      TheResynchro.WaitPlayers();
      if (alone()) aloneAt = clock.tickCount - start;
      clock.Advance(500);
    }
    ClearMessageQueue();
    if (!aloneAt) {
      ADD_FAILURE() << "still waiting after " << giveUpMs << " ms";
      continue;
    }
    EXPECT_GE(aloneAt, c.aloneFrom) << "nobody is dropped before its countdown";
    EXPECT_LE(aloneAt, c.aloneBy);
    EXPECT_EQ(reseau->iHostIndex, c.local);
    EXPECT_FALSE(bEndOfGame);
    // Alone, it passes each checkpoint at once.
    const DWORD before = clock.tickCount;
    for (int k = 0; k < 3; ++k) {
      Time.SetMotionStep(Time.MotionStep + 10);
      TheResynchro.WaitPlayers();
    }
    EXPECT_LT(clock.tickCount - before, 1000u);
  }
}
// its guest waits on without counting it down.
TEST_F(Checkpoints, AHostThatReportsIsNotCountedDown) {
  Table(2, 1, 0);
  passMs = 100;
  Time.SetMotionStep(30);
  TheResynchro.iCheckpointStep = 20;
  TheResynchro.PlayerState[0] = TheResynchro.PlayerState[1] = 0;
  const DWORD start = clock.tickCount;
  onPass = [&] {
    const DWORD at = clock.tickCount - start;
    if (at % 500 == 0 && at < 45000)
      Deliver(0, Message(NETMSG_CHECKPOINT, 10, Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    if (at == 45000) Deliver(0, Message(NETMSG_CHECKPOINT, 20, Ints(std::vector<int32_t>(16, 1))));
  };
  TheResynchro.WaitPlayers();
  EXPECT_GE(clock.tickCount - start, 45000u);
  EXPECT_EQ(reseau->Players[0].dwId, 10u) << "not dropped";
  EXPECT_EQ(TheResynchro.PlayerCountdown[0], 40);
}

// A guest that reports an older checkpoint than the host's last is let go at once.
TEST_F(Checkpoints, ABehindGuestGetsTheAllReportedAnswer) {
  Table(2, 0, 0);
  TheResynchro.iCheckpointStep = 20;
  TheResynchro.PlayerState[0] = 0;
  TheResynchro.PlayerState[1] = 0;
  Deliver(1, Message(NETMSG_CHECKPOINT, 10));
  TheResynchro.DispatchLocal();
  EXPECT_EQ(TheResynchro.PlayerState[0], 1);
  ASSERT_EQ(Pending(1).size(), 1u);
  EXPECT_EQ(Pending(1)[0].iParam, 30);
  EXPECT_EQ(Pending(1)[0].Data, Ints(std::vector<int32_t>(16, 1)));

  // The guest's side: that answer ends its wait at once.
  Fresh();
  Table(2, 1, 0);
  Time.SetMotionStep(20);
  TheResynchro.iCheckpointStep = 10;
  TheResynchro.PlayerState[0] = TheResynchro.PlayerState[1] = 0;
  passes = 0;
  onPass = [&] {
    if (passes == 1) Deliver(0, Message(NETMSG_CHECKPOINT, 30, Ints(std::vector<int32_t>(16, 1))));
  };
  TheResynchro.WaitPlayers();
  EXPECT_LE(passes, 2) << "no waiting beyond the answer";
  EXPECT_EQ(TheResynchro.iCheckpointStep, 20);
}

// The waiting screen comes after 2 s of waiting, once per wait, with a line for each
// player still in the game: its name, whether it is awaited and its countdown.
TEST_F(Checkpoints, TheWaitingScreenShowsFromTwoSeconds) {
  cInstalled<cRecordingNetworkScreen> screen;
  Table(3, 0, 0);
  TheResynchro.PlayerState[1] = 0;
  TheResynchro.PlayerState[2] = 2;  // left
  TheResynchro.PlayerCountdown[1] = 37;
  passMs = 50;
  const DWORD start = clock.tickCount;
  DWORD firstShown = 0;
  onPass = [&] {
    if (!screen.waitingScreens.empty() && !firstShown) firstShown = clock.tickCount - start;
    if (clock.tickCount - start == 3000) Deliver(1, Message(NETMSG_CHECKPOINT, 0));
  };
  TheResynchro.WaitPlayers();
  EXPECT_GT(firstShown, 2000u);
  EXPECT_LE(firstShown, 2100u);
  EXPECT_EQ(TheResynchro.bScreenCaptured, 0) << "the next wait captures again";
  ASSERT_FALSE(screen.waitingScreens.empty());
  const cRecordingNetworkScreen::WaitingScreen& shown = screen.waitingScreens.front();
  EXPECT_TRUE(shown.host);
  ASSERT_EQ(shown.players.size(), 2u) << "the player who left has no line";
  EXPECT_EQ(shown.players[0].iIndex, 0);
  EXPECT_EQ(shown.players[0].szName, "p0");
  EXPECT_EQ(shown.players[0].iState, 1);
  EXPECT_EQ(shown.players[1].iIndex, 1);
  EXPECT_EQ(shown.players[1].szName, "p1");
  EXPECT_EQ(shown.players[1].iState, 0);
  EXPECT_EQ(shown.players[1].iCountdown, 35) << "counted down each second from 2 s on";

  // A record without a player has no line either.
  reseau->Players[1].dwId = 0;
  const std::vector<S_WAITING_PLAYER> players = WaitingScreenPlayers();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].iIndex, 0);
}

// --- The dispatcher: what each message does, and forgeries that change nothing.

TEST_F(Dispatch, HostOnlyMessagesFromAGuestChangeNothing) {
  struct Case {
    const char* name;
    int from;
    S_NETMESSAGE message;
    bool acts;
  };
  const std::vector<uint8_t> states = Ints({1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const Case cases[] = {
      {"go 1 from the host", 0, Message(NETMSG_GO1), true},
      {"go 1 from a guest", 2, Message(NETMSG_GO1), false},
      {"go 2 from a guest", 2, Message(NETMSG_GO2), false},
      {"states from the host", 0, Message(NETMSG_CHECKPOINT, 50, states), true},
      {"states from a guest", 2, Message(NETMSG_CHECKPOINT, 50, states), false},
      {"states out of range", 0, Message(NETMSG_CHECKPOINT, 50, Ints(std::vector<int32_t>(16, 7))), false},
      {"drop from the host", 0, Message(NETMSG_DROP_PLAYER, 2), true},
      {"drop of this machine by a guest", 2, Message(NETMSG_DROP_PLAYER, 3), false},
      {"drop of a guest by a guest", 1, Message(NETMSG_DROP_PLAYER, 2), false},
      {"drop of the host by the guest after it", 1, Message(NETMSG_DROP_PLAYER, 0), true},
      {"drop of the host by a guest after a live one", 2, Message(NETMSG_DROP_PLAYER, 0), false},
      {"drop naming nobody", 0, Message(NETMSG_DROP_PLAYER, 9), false},
      {"drop naming a negative index", 0, Message(NETMSG_DROP_PLAYER, -1), false},
      {"departure naming its sender", 2, Message(NETMSG_PLAYER_LEFT, 12), true},
      {"departure naming another", 2, Message(NETMSG_PLAYER_LEFT, 11), false},
      {"refresh from a guest", 2, Message(NETMSG_REFRESH), false},
      {"settings from a guest", 2, Message(NETMSG_GAME_SETTINGS, 0, Settings("MAP2")), false},
      {"settings from the host", 0, Message(NETMSG_GAME_SETTINGS, 0, Settings("MAP2")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(4, 3, 0);
    reseau->bInLobby = 1;
    menus.active = true;
    for (int i = 0; i < 4; ++i) TheResynchro.PlayerState[i] = 0;
    TheResynchro.PlayerState[1] = 1;  // heard from: alive
    TheResynchro.PlayerState[3] = 1;  // this machine
    TheResynchro.iCheckpointStep = 40;
    menus.launches = menus.refreshes = 0;
    Deliver(c.from, c.message);
    TheResynchro.DispatchLocal();
    const bool changed = reseau->bGo1 || reseau->bGo2 || TheResynchro.PlayerState[0] != 0 ||
                         TheResynchro.PlayerState[2] != 0 || reseau->Players[0].dwId == 0 ||
                         reseau->Players[2].dwId == 0 || reseau->Players[1].dwId == 0 || bEndOfGame ||
                         menus.launches != 0 || menus.refreshes != 0;
    EXPECT_EQ(changed, c.acts);
    EXPECT_EQ(reseau->lpLocalHead, nullptr);
  }
  szMissionName[0] = 0;
}

// Messages that reach the menus, and the menus' answers to a departure.
TEST_F(Dispatch, TheMenusHearTheSignalsAndDepartures) {
  Table(3, 1, 0);
  reseau->bInLobby = 1;
  menus.exist = true;
  Deliver(0, Message(NETMSG_MENU_SIGNAL));
  const std::vector<uint8_t> settings = Settings("MAP2");
  Deliver(0, Message(NETMSG_GAME_SETTINGS, 0, settings));
  std::vector<uint8_t> unsafe = settings;
  std::memcpy(&unsafe[132], "..\\\\", 4);
  Deliver(0, Message(NETMSG_GAME_SETTINGS, 0, unsafe));
  TheResynchro.DispatchLocal();
  EXPECT_EQ(menus.resumes, 1);
  EXPECT_EQ(menus.refreshes, 1) << "a level name that is not one folder is refused";
  EXPECT_EQ(menus.slotIds[2], 12);
  EXPECT_STREQ(szMissionName, "MAP2");
  szMissionName[0] = 0;

  // A departure in the menus over a game: removed at once; the host tells the
  // others to resume when it was the player who ended the game.
  struct Case {
    const char* name;
    bool active, gameBelow, host;
    int gameOverPlayer;
    bool removed, resumeSent;
  };
  const Case cases[] = {
      {"in game", false, true, false, -1, false, false},
      {"menus over the game", true, true, false, -1, true, false},
      {"host, the one who ended", true, true, true, 2, true, true},
      {"menus alone", true, false, false, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(3, c.host ? 0 : 1, 0);
    menus.active = c.active;
    iGameOverPlayer = c.gameOverPlayer;
    ResetStateMachine();
    PushState(STATE_MENU);
    if (c.gameBelow) PushState(STATE_MENU);
    TheResynchro.PlayerState[2] = 0;
    Deliver(2, Message(NETMSG_PLAYER_LEFT, 12));
    TheResynchro.DispatchLocal();
    EXPECT_EQ(reseau->Players[2].dwId == 0, c.removed);
    EXPECT_EQ(TheResynchro.PlayerState[2] == 2, c.active);
    bool resume = false;
    for (const S_NETMESSAGE& m : Pending(1)) resume = resume || m.sType == NETMSG_MENU_SIGNAL;
    EXPECT_EQ(resume, c.resumeSent);
    ResetStateMachine();
  }
}

// A dropped player leaves the table as soon as the drop is heard, which differs from
// machine to machine, but its camp's groups are given up at the step the drop names:
// the same step everywhere; a machine that heard of it too late gives them up at once
// and asks for a resynchronisation.
TEST_F(Dispatch, ADroppedPlayersCampIsGivenUpAtTheStepTheDropNames) {
  const struct {
    const char* name;
    int heardAt, named, givenUpAt;
    bool resynchronised;
  } cases[] = {
      {"heard before its step", 100, 140, 140, false},
      {"heard at its step", 140, 140, 140, false},
      {"heard late", 150, 140, 150, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(3, 1, 0);
    reseau->bGameStarted = 1;
    TheResynchro.bRequested = 0;
    bEndOfGame = 0;
    S_NETMESSAGE drop = Message(NETMSG_DROP_PLAYER, 2);
    drop.iTurn = c.named;
    Time.SetMotionStep(c.heardAt);
    Deliver(0, drop);
    int givenUpAt = -1;
    for (int step = c.heardAt; step <= 160 && givenUpAt < 0; ++step) {
      Time.SetMotionStep(step);
      TheResynchro.DispatchLocal();
      EXPECT_EQ(reseau->Players[2].dwId, 0u) << "out of the table at once";
      if (reseau->bCampGivenUp[2]) givenUpAt = step;
    }
    EXPECT_EQ(givenUpAt, c.givenUpAt);
    EXPECT_EQ(TheResynchro.bRequested, c.resynchronised);
    EXPECT_EQ(bEndOfGame, c.resynchronised);
    bool asked = false;
    for (const S_NETMESSAGE& m : Pending(0)) asked = asked || m.sType == NETMSG_RESYNCHRO_REQUEST;
    EXPECT_EQ(asked, c.resynchronised) << "the others are asked too";
    // Another path reporting the same departure changes nothing more.
    reseau->RemovePlayer(2);
    EXPECT_EQ(reseau->NbArrived1, 1);
    EXPECT_EQ(reseau->NbRoundArrived, 1);
    EXPECT_EQ(reseau->GiveUpStep[2], -1);
    TheResynchro.PlayerState[2] = 1;
    TheResynchro.bRequested = 0;
    reseau->bGameStarted = 0;
  }
}

// A machine that finds itself dropped ends its game on the disconnection page.
TEST_F(Dispatch, ADroppedMachineEndsItsGame) {
  Table(2, 1, 0);
  Deliver(0, Message(NETMSG_DROP_PLAYER, 1));
  TheResynchro.DispatchLocal();
  EXPECT_EQ(bEndOfGame, 1);
  EXPECT_EQ(iNextPage, DisconnectedPage);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(TheResynchro.PlayerState[i], 2);
  EXPECT_EQ(reseau->Players[1].dwId, 11u);
}

// The refresh signal launches a guest's game from the lobby, once.
TEST_F(Dispatch, TheRefreshSignalLaunchesTheGuestFromTheLobby) {
  Table(2, 1, 0);
  reseau->Players[0].bServerPlayer = 1;
  reseau->iHostIndex = 1;  // not numbered yet: the server player is the host
  reseau->bInLobby = 1;
  Deliver(0, Message(NETMSG_REFRESH));
  Deliver(0, Message(NETMSG_REFRESH));
  TheResynchro.DispatchLocal();
  EXPECT_EQ(menus.launches, 1);
  EXPECT_EQ(reseau->bGameStarted, 1);
  EXPECT_EQ(reseau->bInLobby, 0);
}

}  // namespace
}  // namespace lockstep_test
