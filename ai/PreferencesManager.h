// The laying-preference AI of a computer camp (least form until the computer players
// are built).
#pragma once
#include <cstdint>

class C_AH_IA_Preferences_Manager {
 public:
  explicit C_AH_IA_Preferences_Manager(int32_t camp);
  ~C_AH_IA_Preferences_Manager();
  C_AH_IA_Preferences_Manager(const C_AH_IA_Preferences_Manager&) = delete;
  C_AH_IA_Preferences_Manager& operator=(const C_AH_IA_Preferences_Manager&) = delete;

  int32_t iCamp;
};
