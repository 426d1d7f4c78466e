#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "platform/win/Time.h"

namespace {

// The save games' answer, as the test wants it.
struct FakeSaveLoad : ISaveLoadState {
  bool IsLoading() const override { return loading; }
  bool loading = false;
};
FakeSaveLoad saveLoad;

class ChronosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock goes in before InitPackSynchro, which picks the counter or the tick count from the
    // clock it finds installed.
    SetManualClock(&clock);
    InitPackSynchro();
  }
  void TearDown() override {
    // saveLoad is shared by the whole file, so a flag left set would reach the next test.
    saveLoad.loading = false;
    // The clock is a member of the fixture and dies with it, so its pointer is taken out first and
    // the time source chosen again.
    SetManualClock(nullptr);
    InitPackSynchro();
  }
  ManualClock clock;
  cScopedService<ISaveLoadState> saveLoadService{SaveLoadState, &saveLoad};
};

struct ClockCase {
  const char* name;
  // Prepares the hand-stepped clock before the time source is chosen.
  std::function<void(ManualClock&)> setup;
  // Drives a clock built after the choice; returns the value to check.
  std::function<int64_t(ManualClock&, cChronos&)> run;
  int64_t expected;
};

TEST_F(ChronosTest, EdgeCases) {
  const std::vector<ClockCase> cases = {
      {"the first frame delta is 0", nullptr,
       [](ManualClock& c, cChronos& t) {
         c.Advance(300);
         return t.GetFrameDelta();
       },
       0},
      {"later frame deltas measure the frame", nullptr,
       [](ManualClock& c, cChronos& t) {
         t.GetFrameDelta();
         c.Advance(37);
         return t.GetFrameDelta();
       },
       37},
      {"game time changes only with a frame reading", nullptr,
       [](ManualClock& c, cChronos& t) {
         t.Restart();
         t.StartFrame();
         c.Advance(120);
         t.StartFrame();
         int first = t.GetElapsed();
         c.Advance(15);
         // -1 cannot pass for the expected 120, so one number checks both the value and that the
         // later 15 ms go unseen.
         return first == t.GetElapsed() ? first : -1;
       },
       120},
      {"the menu's saved time plus 200 ms after its close", nullptr,
       [](ManualClock& c, cChronos& t) {
         c.Advance(9000);
         t.SetSavedElapsed(5000);
         // Restart counts this difference as time already played: 5000 + 200 = 5200, whatever the
         // 9000 ms on the clock.
         t.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = t.GetSavedElapsed() + 200;
         t.Restart();
         t.StartFrame();
         return t.GetElapsed();
       },
       5200},
      {"restart clears the difference it restored", nullptr,
       [](ManualClock&, cChronos& t) {
         t.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = 700;
         t.Restart();
         return t.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad;
       },
       0},
      {"restart during a load leaves the frame reading alone", nullptr,
       [](ManualClock& c, cChronos& t) {
         t.StartFrame();
         c.Advance(1000);
         saveLoad.loading = true;
         t.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = 400;
         // The begin moves to 1000 - 400 = 600 ms after the old frame reading, which stays, hence
         // -600.
         t.Restart();
         saveLoad.loading = false;
         return t.GetElapsed();  // the last reading is 1000 ms before the new begin + 400
       },
       -600},
      {"motion step 7 is 350 ms of motion time", nullptr,
       [](ManualClock&, cChronos& t) {
         t.SetMotionStep(7);
         return t.MotionTime;
       },
       350},
      {"each motion step adds 50 ms", nullptr,
       [](ManualClock&, cChronos& t) {
         t.SetMotionStep(7);
         t.NextMotionStep();
         // Packs both fields into one number: step 8 and 8 * 50 = 400 ms give 8400.
         return t.MotionStep * 1000 + t.MotionTime;
       },
       8400},
      {"sync to motion time makes game time the motion time", nullptr,
       [](ManualClock& c, cChronos& t) {
         c.Advance(12345);
         t.SetMotionStep(30);
         t.SyncToMotionTime();
         return t.GetElapsed();
       },
       1500},
      {"a counter frequency beyond 32 bits gives way to the tick count",
       [](ManualClock& c) {
         // Cut to 32 bits this would pass for a plausible 1000, so the high half has to be looked
         // at.
         c.frequency = (int64_t(1) << 32) + 1000;
         c.tickCount = 777;
         c.counter = int64_t(1) << 40;
       },
       [](ManualClock&, cChronos&) { return int64_t(GetTimeMs()); }, 777},
      {"a failed frequency query gives way to the tick count",
       [](ManualClock& c) {
         c.frequencyOk = FALSE;
         c.tickCount = 4242;
       },
       [](ManualClock&, cChronos&) { return int64_t(GetTimeMs()); }, 4242},
      {"the counter is turned into milliseconds in 64 bits",
       [](ManualClock& c) {
         c.frequency = 3579545;
         // The 5,000,000,000 ms come back as 705,032,704, the part that fits 32 bits.
         c.counter = int64_t(3579545) * 5000000;  // 5,000,000 s: beyond 32 bits once x 1000
       },
       [](ManualClock&, cChronos&) { return int64_t(GetTimeMs()); }, int64_t(uint32_t(uint64_t(5000000) * 1000))},
      {"frame deltas survive the wrap of the 32-bit time",
       [](ManualClock& c) {
         c.frequencyOk = FALSE;
         c.tickCount = 0xFFFFFF00u;
       },
       [](ManualClock& c, cChronos& t) {
         t.GetFrameDelta();
         // The tick count wraps to 0x100; the unsigned difference is still 0x200.
         c.Advance(0x200);
         return t.GetFrameDelta();
       },
       0x200},
      {"game time survives the wrap of the 32-bit time",
       [](ManualClock& c) {
         c.frequencyOk = FALSE;
         c.tickCount = 0xFFFFF000u;
       },
       [](ManualClock& c, cChronos& t) {
         t.Restart();
         c.Advance(0x2000);
         t.StartFrame();
         return t.GetElapsed();
       },
       0x2000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Assigned in place, because the installed pointer refers to this very object.
    clock = ManualClock();
    clock.counter = 1000000;
    clock.tickCount = 1000;
    if (k.setup) k.setup(clock);
    InitPackSynchro();
    cChronos t;
    EXPECT_EQ(k.run(clock, t), k.expected);
  }
}

// The window's inactivity is left out of the time: the game stands still while the
// window has no focus and goes on where it stopped.
TEST_F(ChronosTest, TimeStandsStillWhileThePauseLasts) {
  cChronos t;
  t.Restart();
  t.StartFrame();
  clock.Advance(400);
  EXPECT_EQ(t.GetFrameDelta(), 400);

  clock.Advance(30);
  PauseClock();
  clock.Advance(60000);
  EXPECT_EQ(t.GetFrameDelta(), 30);  // a reading during the pause sees the pause's start
  clock.Advance(5000);
  // Moving the pause's start here would count the 65000 ms already spent in it.
  PauseClock();  // a second pause changes nothing
  clock.Advance(5000);
  ResumeClock();
  ResumeClock();  // nor does a second resume
  clock.Advance(20);
  EXPECT_EQ(t.GetFrameDelta(), 20);
  // 400 + 30 + 20, without the 70000 ms of the pause. No StartFrame came since the first, so
  // GetFrameDelta takes the frame reading too.
  EXPECT_EQ(t.GetElapsed(), 450);
}

TEST_F(ChronosTest, ThePauseIsLeftOutOfEveryLaterReading) {
  DWORD before = GetTimeMs();
  PauseClock();
  clock.Advance(10000);
  ResumeClock();
  PauseClock();
  clock.Advance(2500);
  ResumeClock();
  clock.Advance(7);
  // The pauses add up: forgetting the first would give 10007.
  EXPECT_EQ(GetTimeMs() - before, 7u);
}

}  // namespace
