// The level catalogue (least form until the missions are built).
#pragma once
#include <cstdint>

class cNiveaux {
 public:
  int32_t iCurrentLevel = 0;
  // The current level's tutorial kind; 0 for a level that is no tutorial.
  int32_t iTutorial = 0;
};

extern cNiveaux* lpNiveaux;

void InitPackNiveaux();
void ClosePackNiveaux();
