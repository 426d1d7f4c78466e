// The anthill camera (least form until the anthill camera is built): which anthill
// each player's camera shows, and the view values that the anthill's visible places
// are computed from.
#pragma once
#include <cstdint>

enum { NB_WATCHING_ENTRIES = 8 };

struct S_ANTHILL_WATCHING {
  int32_t iAnthill;  // the anthill shown, -1 none
  int32_t bActive;
};

// One entry per network player (the local player's alone outside network games).
extern S_ANTHILL_WATCHING AnthillWatching[NB_WATCHING_ENTRIES];

// True when one of the first `players` entries is active and shows that anthill.
bool IsAnthillWatched(int32_t anthill, int32_t players = 1);

// The camera of the underground view; null outside it. Least form: the values that
// others read, set by whoever places the camera.
class CameraSarvekliere {
 public:
  enum { MODE_NORMAL = 0, MODE_WHOLE_ANTHILL = 1 };
  // Height of the eye: look-at height - cos(pitch) x distance.
  float GetEyeHeight() const;

  int32_t iAnthillId = -1;                     // camp of the anthill shown
  float Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // that anthill's origin
  int32_t iMode = MODE_NORMAL;
  float fLookAtHeight = 0.0f;
  float fPitch = 0.0f;
  float fDistance = 0.0f;
  float fTilt = 0.0f;
};
extern CameraSarvekliere* lpCameraSarvekliere;
