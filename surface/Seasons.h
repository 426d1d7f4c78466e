// The seasons of the surface world (least form until the surface world is built).
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

class cSeasons {
 public:
  BYTE bWinterPending = 0;  // set when a year ends; the in-game frame then starts winter
  int32_t iYearCount = 0;
};

extern cSeasons* lpSeasons;

// Advances the season clock; returns what changed (1 day, 2 season, 4 year).
int UpdateSeasons(int ms);
// Stops rain and storm, shows the winter report and refreshes the zones after winter.
void StartWinter(int ms);
// Resets the sound manager and stops every sound (after the winter report).
void StopAmbientSounds();
