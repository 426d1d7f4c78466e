// The anthill AI of a computer camp (least form until the computer players are built).
#pragma once
#include <cstdint>

class C_AH_ANTHILL;

class C_AH_IA {
 public:
  explicit C_AH_IA(C_AH_ANTHILL* anthill);
  ~C_AH_IA();
  C_AH_IA(const C_AH_IA&) = delete;
  C_AH_IA& operator=(const C_AH_IA&) = delete;

  // Run every frame, before the camp's general AI.
  void Update(int ms);

  C_AH_ANTHILL* lpAnthill;
  int32_t iCamp;  // kept: the anthills close before the camps
};
