// The general AI of a computer camp (least form until the computer players are built).
#pragma once
#include <cstdint>

class C_AH_IA_GENERALE {
 public:
  explicit C_AH_IA_GENERALE(int32_t camp);
  ~C_AH_IA_GENERALE();
  C_AH_IA_GENERALE(const C_AH_IA_GENERALE&) = delete;
  C_AH_IA_GENERALE& operator=(const C_AH_IA_GENERALE&) = delete;

  // Run every frame, after the camp's anthill AI.
  void Update();

  int32_t iCamp;
  // Intruders currently known in the anthill, 0 none.
  int32_t iNbIntruders = 0;
};
