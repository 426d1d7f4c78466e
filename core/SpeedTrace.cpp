/*
 * Counts frames and motion steps between reports; Frame adds to the counts on each call and
 * returns a line only when the period has run out, then restarts them.
 */
#include "core/SpeedTrace.h"

#include <cstdio>
#include <cstdlib>

std::string cSpeedTrace::Frame(double now, int32_t step) {
  if (!bStarted) {
    // The first frame opens the first period; its own time is not measured.
    bStarted = true;
    fStart = now;
    iLastStep = step;
    return {};
  }
  ++iFrames;
  // After step 900, step 3 adds 3, not -897.
  iSteps += step >= iLastStep ? step - iLastStep : step;
  iLastStep = step;
  // Rates divide by the time really elapsed, which may exceed fPeriod.
  const double span = now - fStart;
  if (span < fPeriod) return {};
  char line[160];
  if (iSteps > 0)
    std::snprintf(line, sizeof(line), "Speed : %.1f frames a second, %.3f ms a step (step %d)\n",
                  static_cast<double>(iFrames) / span, span * 1000.0 / static_cast<double>(iSteps), step);
  else
    std::snprintf(line, sizeof(line), "Speed : %.1f frames a second, no step (step %d)\n",
                  static_cast<double>(iFrames) / span, step);
  fStart = now;
  iFrames = 0;
  iSteps = 0;
  return line;
}

double SpeedTracePeriod(const char* value) {
  if (!value || !*value) return 0;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  // "2s" is refused for its tail and gives 5.
  return end != value && *end == 0 && seconds > 0 && seconds < 1e6 ? seconds : 5;
}
