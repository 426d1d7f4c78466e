// The 640 x 480 screen and the sprite layer as the program starts them, headless, for
// the fuzz targets that draw what they read.
#pragma once
#include <cstdlib>

#include "platform/display/V3a.h"
#include "render/Screen.h"
#include "render/Sprite.h"

namespace fuzz {

inline void StartHeadlessScreen() {
  setenv("SARVEK_HEADLESS", "1", 1);
  ResetV3aHost();
  InitPackScreen(nullptr);
  lpScreen->iResolution = 0;
  lpScreen->InitModeEcran();
  InitPackSprite();
}

}  // namespace fuzz
