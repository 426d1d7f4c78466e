// The wind of the surface view: a direction and a strength that drift toward targets
// a gust now and then moves, and the gust period the swaying plants read (the shorter
// the period, the harder they sway: in rain and storm it stays short).
#pragma once
#include <cstdint>

class Vent {
 public:
  enum { START_PERIOD = 1500 };
  // One frame: maybe a gust, then the strength and direction ease toward their targets.
  void Update(int32_t ms);
  int32_t GetPeriod() const { return iPeriod; }

  float fWindX = 0.0f;
  float fWindY = 0.0f;
  float fSway = 0.0f;  // the wind's sway value, derived each update
  float fDirection = 0.0f;
  float fTargetDirection = 0.0f;
  float fStrength = 0.0f;
  float fTargetStrength = 0.0f;
  float fOscillation = 0.0f;  // -0.01 .. 0.01
  bool bOscillationUp = false;
  int32_t iPeriod = START_PERIOD;  // ms
};

// The wind, while the surface view is shown.
extern Vent* lpVent;

void InitPackVent();
void ClosePackVent();
// One surface frame of the wind (no wind: nothing).
void UpdateVent(int32_t ms);
