// What the simulation asks of the player's view: which view is shown, the fog of war,
// the maps' pictures and the camera.
#pragma once

#include <cstdint>

class Niveau;

class IPlayerView {
 public:
  virtual ~IPlayerView() = default;

  virtual bool IsSurfaceViewShown() = 0;
  // Whether the fog of war hides a world point from the player.
  virtual bool IsUnexplored(float x, float y) = 0;
  virtual void BuildMinimapImage(const Niveau& level) = 0;
  // The minimap's frame animation; `seasonFlags` are what the seasons' update of that
  // frame returned.
  virtual void AnimateMinimap(int32_t ms, int32_t seasonFlags) = 0;
  virtual void PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) = 0;
  virtual void TrackWithCamera(int32_t objectId) = 0;
  virtual void StopCameraTracking() = 0;
  virtual void ShowInterface(bool shown) = 0;
  // The mouse buttons work again (a script may have switched them off).
  virtual void EnableMouseButtons() = 0;
};
