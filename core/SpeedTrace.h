// The speed of a run without a profiler: frames a second and milliseconds of the wall
// clock a motion step, over periods of a few seconds.
#pragma once
#include <cstdint>
#include <string>

class cSpeedTrace {
 public:
  explicit cSpeedTrace(double periodSeconds) : fPeriod(periodSeconds) {}
  // One frame at `now` (seconds of a steady clock) with the game's motion step then.
  // Once a period has passed since the last line, the line of that period:
  // "Speed : F frames a second, M ms a step (step S)", or "..., no step (step S)" when
  // the game did not move on; empty otherwise. A step lower than the last one (a new
  // mission) counts from 0.
  std::string Frame(double now, int32_t step);

 private:
  double fPeriod;
  bool bStarted = false;
  double fStart = 0;
  int64_t iFrames = 0;
  int64_t iSteps = 0;
  int32_t iLastStep = 0;
};

// The period SARVEK_SPEED_TRACE asks for, in seconds: its value when it is a positive
// number, else 5; 0 when the variable is not set (no trace).
double SpeedTracePeriod(const char* value);
