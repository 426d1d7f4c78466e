// Timers and counters: the high-resolution performance counter and the tick count.
//
// Both read the host's monotonic clock. A test may put a clock of its own in front of
// them and step it by hand; the game then sees only the times the test chose.
#pragma once
#include "platform/win/Win.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Milliseconds since an arbitrary origin; wraps round after about 49.7 days.
DWORD GetTickCount();

// A clock stepped by hand. While one is installed the counter returns `counter`, the
// frequency query returns `frequency` (and fails when `frequencyOk` is FALSE), and the
// tick count returns `tickCount`.
struct ManualClock {
  LONGLONG counter = 0;
  LONGLONG frequency = 1000;
  BOOL frequencyOk = TRUE;
  DWORD tickCount = 0;

  // Moves both the counter and the tick count on by `ms` milliseconds.
  void Advance(DWORD ms) {
    counter += static_cast<LONGLONG>(ms) * frequency / 1000;
    tickCount += ms;
  }
};

// Installs a hand-stepped clock (null goes back to the host's clock). The caller
// keeps the object alive while it is installed.
void SetManualClock(ManualClock* clock);
// Moves an installed hand-stepped clock on by `ms`; nothing without one.
void AdvanceManualClock(DWORD ms);
