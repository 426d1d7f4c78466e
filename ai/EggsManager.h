// The egg AI of a computer camp (least form until the computer players are built).
#pragma once
#include <cstdint>

class C_AH_IA_EggsManager {
 public:
  explicit C_AH_IA_EggsManager(int32_t camp);
  ~C_AH_IA_EggsManager();
  C_AH_IA_EggsManager(const C_AH_IA_EggsManager&) = delete;
  C_AH_IA_EggsManager& operator=(const C_AH_IA_EggsManager&) = delete;

  int32_t iCamp;
};
