// The game clock: one millisecond time source and the global clock `Time`, which
// gives each frame its elapsed time, the mission its game time ("now") and the
// fixed-rate simulation its count of 50 ms motion steps.
#pragma once
#include <cstdint>

#include "core/Service.h"
#include "platform/win/Win.h"

// Time source. InitPackSynchro chooses the performance counter when its frequency
// can be read and fits in 32 bits, else the tick count.
void InitPackSynchro();
void ClosePackSynchro();
// Milliseconds from an arbitrary origin, without the time the window spent paused;
// only differences matter, taken as unsigned 32-bit values (they survive the wrap).
DWORD GetTimeMs();

// The main window stops the clock when it loses the focus in a one-player game and
// starts it again when the focus returns: time spent inactive is left out of
// GetTimeMs, so the game resumes where it stopped instead of catching up.
void PauseClock();
void ResumeClock();

class cChronos {
 public:
  enum { MOTION_STEP_MS = 50 };

  cChronos();

  void StartFrame();
  int32_t GetFrameDelta();
  DWORD GetNow() const { return dwCurrent; }
  int32_t GetElapsed() const { return static_cast<int32_t>(dwCurrent - dwBegin); }
  void Restart();
  void NextMotionStep();
  void SetMotionStep(int32_t n);
  void SyncToMotionTime();
  // Game time becomes the motion time, the frame's readings left as they are: a
  // network game's step reads the same time on every machine.
  void AlignOnMotionTime() { dwBegin = dwCurrent - static_cast<DWORD>(MotionTime); }
  int32_t GetSavedElapsed() const { return dwSavedElapsed; }
  void SetSavedElapsed(int32_t ms) { dwSavedElapsed = ms; }

  BYTE bFirstFrame;
  DWORD dwPrevious;
  DWORD dwCurrent;
  DWORD dwBegin;
  int32_t MotionStep;
  int32_t MotionTime;
  int32_t dwSavedElapsed;
  int32_t dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad;
};

extern cChronos Time;

// Whether the save/load object is reading a saved game, a memory state or a network
// state: while it is, Restart leaves the frame reading alone. The save games sit
// above the clock, so they answer through this service.
class ISaveLoadState {
 public:
  virtual ~ISaveLoadState() = default;
  virtual bool IsLoading() const = 0;
};
extern cServiceSlot<ISaveLoadState> SaveLoadState;

// Set when the menu that covered the game is left: the next in-game frame rebases
// the clock on the game time saved when the menu opened.
extern int32_t bRestartClock;

// Frames per second, smoothed over the last frames (the interface measures it each
// frame); what moves once a frame divides its motion by it.
extern float fSmoothedFrameRate;
