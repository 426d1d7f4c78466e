#include "platform/win/Time.h"

#include <chrono>

namespace {
ManualClock* g_manual = nullptr;

// The host's counter runs at 10 MHz, like the usual hardware counter, so that
// count x 1000 stays within 64 bits for decades of uptime.
const LONGLONG HOST_FREQUENCY = 10000000;

LONGLONG HostNanoseconds() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SetManualClock(ManualClock* clock) { g_manual = clock; }

void AdvanceManualClock(DWORD ms) {
  if (g_manual) g_manual->Advance(ms);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = g_manual ? g_manual->counter : HostNanoseconds() / (1000000000 / HOST_FREQUENCY);
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  if (g_manual) {
    frequency->QuadPart = g_manual->frequencyOk ? g_manual->frequency : 0;
    return g_manual->frequencyOk;
  }
  frequency->QuadPart = HOST_FREQUENCY;
  return TRUE;
}

DWORD GetTickCount() {
  if (g_manual) return g_manual->tickCount;
  return static_cast<DWORD>(HostNanoseconds() / 1000000);
}
