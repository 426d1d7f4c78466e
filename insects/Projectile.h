// The shots in flight (least form until the projectiles are built).
#pragma once

class Projectile {
 public:
  // Advances every shot by one 50 ms step; the models move on the frame's last step.
  void CalculeTrajectoireTirs(bool moveModels);
};

// One per mission.
extern Projectile* lpProjectile;
