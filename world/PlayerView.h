// What the simulation asks of the player's view: which view is shown, the fog of war,
// the maps' pictures and the camera.
#pragma once

#include <cstdint>

#include "core/Service.h"

class Niveau;

class IPlayerView {
 public:
  virtual ~IPlayerView() = default;

  virtual bool IsSurfaceViewShown() = 0;
  // Whether the fog of war hides a world point from the player.
  virtual bool IsUnexplored(float x, float y) = 0;
  // How many of the 8 x 4 fog cells of the ground block at (column, row) the fog hides,
  // asked at each cell's middle.
  virtual int32_t CountUnexploredInBlock(int32_t column, int32_t row) {
    const float left = static_cast<float>(column) * 100.0f - 50.0f;
    const float bottom = static_cast<float>(row) * 100.0f - 50.0f;
    int32_t unexplored = 0;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 8; ++i)
        if (IsUnexplored(left + 6.25f + 12.5f * static_cast<float>(i), bottom + 12.5f + 25.0f * static_cast<float>(j)))
          ++unexplored;
    return unexplored;
  }
  virtual void BuildMinimapImage(const Niveau& level) = 0;
  // The minimap's frame animation; `seasonFlags` are what the seasons' update of that
  // frame returned.
  virtual void AnimateMinimap(int32_t ms, int32_t seasonFlags) = 0;
  virtual void PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) = 0;
  // Makes the camera follow the object, switching to the view that shows it.
  virtual void TrackWithCamera(int32_t objectId) = 0;
  virtual void StopCameraTracking() = 0;
  // The world index of the object the camera follows, -1 when none.
  virtual int32_t GetTrackedObject() = 0;
  virtual void ShowInterface(bool shown) = 0;
  // The mouse buttons work again (a script may have switched them off).
  virtual void EnableMouseButtons() = 0;
};

extern cServiceSlot<IPlayerView> PlayerView;
