// The statistics of a civilized camp (least form until the computer players are
// built).
#pragma once
#include <cstdint>

class cStatistiques {
 public:
  cStatistiques();
  ~cStatistiques();
  cStatistiques(const cStatistiques&) = delete;
  cStatistiques& operator=(const cStatistiques&) = delete;

  // One sample, every 400 ms outside network games.
  void TakeSample();
  // Adds n to a counter of the running day: 0 kills made, 1 losses.
  void AddValue(int32_t counter, int32_t n);

  int32_t iCamp = -1;
  int32_t Counters[2] = {0, 0};
};
