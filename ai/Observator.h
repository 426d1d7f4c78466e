// The zone observer of a civilized camp (least form until the computer players are
// built).
#pragma once
#include <cstdint>

class C_AH_IA_OBSERVATOR {
 public:
  explicit C_AH_IA_OBSERVATOR(int32_t camp);
  ~C_AH_IA_OBSERVATOR();
  C_AH_IA_OBSERVATOR(const C_AH_IA_OBSERVATOR&) = delete;
  C_AH_IA_OBSERVATOR& operator=(const C_AH_IA_OBSERVATOR&) = delete;

  void Reset();
  // Every 400 ms outside network games.
  void Update(int ms);

  int32_t iCamp;
};
