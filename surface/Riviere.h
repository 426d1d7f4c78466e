// The river of the level (least form until the surface world is built).
#pragma once

class Riviere {
 public:
  // The 50 ms step of the river's texture.
  static void AnimateTexture(Riviere* river, int ms);
};

extern Riviere* lpRiviere;

// The 50 ms step of the river's water level.
void UpdateRiviere(Riviere* river);
