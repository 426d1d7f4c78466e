#include "core/Chronos.h"

#include "platform/win/Time.h"

namespace {
// The time source.
int32_t bCounterUsable = 0;
DWORD dwCounterFrequency = 0;

// The pause record.
BYTE bPaused = 0;
DWORD dwPauseStart = 0;
DWORD dwAccumulatedPause = 0;

DWORD RawTimeMs() {
  if (bCounterUsable) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<DWORD>(static_cast<uint64_t>(count.QuadPart) * 1000u / dwCounterFrequency);
  }
  return GetTickCount();
}
}  // namespace

cChronos Time;
cServiceSlot<ISaveLoadState> SaveLoadState("save/load state");
int32_t bRestartClock = 1;

void InitPackSynchro() {
  LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  if (QueryPerformanceFrequency(&frequency) && frequency.u.HighPart == 0 && frequency.u.LowPart != 0) {
    bCounterUsable = 1;
    dwCounterFrequency = frequency.u.LowPart;
  } else {
    bCounterUsable = 0;
    dwCounterFrequency = 0;
  }
  // The clock starts running: with the pause left out of the time, a clock that
  // started paused would stand still until the window first lost and regained the
  // focus.
  bPaused = 0;
  dwPauseStart = 0;
  dwAccumulatedPause = 0;
  // The game clock reads the chosen source from now on: what is born before the first
  // frame is dated by it, not by whatever source ran when the program was loaded.
  Time.dwPrevious = Time.dwCurrent = GetTimeMs();
}

void ClosePackSynchro() {}

DWORD GetTimeMs() {
  DWORD now = bPaused ? dwPauseStart : RawTimeMs();
  return now - dwAccumulatedPause;
}

void PauseClock() {
  if (bPaused) return;
  dwPauseStart = RawTimeMs();
  bPaused = 1;
}

void ResumeClock() {
  if (!bPaused) return;
  dwAccumulatedPause += RawTimeMs() - dwPauseStart;
  bPaused = 0;
}

cChronos::cChronos()
    : bFirstFrame(1),
      dwPrevious(GetTimeMs()),
      dwCurrent(dwPrevious),
      dwBegin(0),
      MotionStep(0),
      MotionTime(0),
      dwSavedElapsed(0),
      dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad(0) {}

void cChronos::StartFrame() {
  if (bFirstFrame) {
    bFirstFrame = 0;
    dwPrevious = dwCurrent = GetTimeMs();
  } else {
    dwPrevious = dwCurrent;
    dwCurrent = GetTimeMs();
  }
}

int32_t cChronos::GetFrameDelta() {
  StartFrame();
  return static_cast<int32_t>(dwCurrent - dwPrevious);
}

void cChronos::Restart() {
  dwBegin = GetTimeMs() - static_cast<DWORD>(dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad);
  dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = 0;
  if (!SaveLoadState->IsLoading()) dwCurrent = dwBegin;
}

void cChronos::NextMotionStep() {
  ++MotionStep;
  MotionTime += MOTION_STEP_MS;
}

void cChronos::SetMotionStep(int32_t n) {
  MotionStep = n;
  MotionTime = MOTION_STEP_MS * n;
}

void cChronos::SyncToMotionTime() {
  dwCurrent = GetTimeMs();
  dwBegin = dwCurrent - static_cast<DWORD>(MotionTime);
  dwPrevious = dwCurrent - MOTION_STEP_MS;
}

float fSmoothedFrameRate = 15.0f;
