// The army manager (least form until the armies are built).
#pragma once

class ArmeeManager {
 public:
  // Keeps every army up to date; once per 50 ms step.
  void Update();
};

// One per mission.
extern ArmeeManager* lpArmeeManager;
