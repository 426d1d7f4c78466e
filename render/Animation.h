// One A3D animation played on one model at a fixed frame period of 33 ms, the last
// frame held for a number of extra frames: a room at work, a landslide, a zone
// effect, a menu decoration.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class ObjetSarvek3D;
class C_AH_PLACE;

class C_ANIMATION {
 public:
  enum { FRAME_PERIOD = 33, MAX_RANDOM_DRAWS = 64 };

  // Loads base + ".o3d" as an own model and animation base + ".a3d".
  C_ANIMATION(const char* model, const char* animation, int32_t holdFrames);
  // Only the animation, for a model that the caller owns.
  C_ANIMATION(ObjetSarvek3D* model, const char* animation, int32_t holdFrames);
  // A new copy of the other's model playing the other's (shared) animation.
  C_ANIMATION(const C_ANIMATION& other);
  C_ANIMATION& operator=(const C_ANIMATION&) = delete;

  void SetInPlace(C_AH_PLACE* place);
  void SetRandomPosInPlace(C_AH_PLACE* place, float radiusFactor, float minSquaredDistance);
  void SetPosition(const V3E_VECTOR* position, C_AH_PLACE* place);
  // True when a non-looping animation has ended.
  bool Animate(int32_t ms, bool loop);
  void Release();

  V3E_ANIMATION* lpAnimation = nullptr;
  float Position[4] = {0, 0, 0, 0};
  int32_t iNbFrames = 0;
  int32_t iHoldFrames = 0;
  int32_t iCurrentFrame = 0;  // 0: not started
  int32_t iFramePeriod = FRAME_PERIOD;
  int32_t iTime = 0;
  uint8_t bOwnsAnimation = 1;
  uint8_t bOwnsModel = 0;
  ObjetSarvek3D* lpModel = nullptr;

 private:
  void ApplyFrame(int32_t frame);
  void PutUnderLight(C_AH_PLACE* place);
  void MoveAndShow();
};
