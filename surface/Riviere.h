// The river of the level (least form until the surface world is built).
#pragma once

class Riviere {
 public:
  // The 50 ms step of the river's texture.
  static void AnimateTexture(Riviere* river, int ms);
  // The current water level, added to a cell's level x 30 - 30. Least body: 0, the
  // level a river starts at.
  float GetWaterLevel() const;
};

extern Riviere* lpRiviere;

// The 50 ms step of the river's water level.
void UpdateRiviere(Riviere* river);
