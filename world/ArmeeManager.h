// The army manager (least form until the armies are built).
#pragma once
#include <cstdint>

class ArmeeManager {
 public:
  // Keeps every army up to date; once per 50 ms step.
  void Update();
  // The number of armies in the player's selection, kept by the interface.
  int32_t iNbSelectedArmies = 0;
};

// One per mission.
extern ArmeeManager* lpArmeeManager;
