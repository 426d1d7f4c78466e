// What the two cameras ask of the layers above the 3D layer: the terrain under the
// outdoor camera, the mouse wheel, the game's speed and players, the object that the
// camera tracks, and the anthills with their visible places. The program's start-up
// installs it (core/Service.h).
#pragma once
#include <cstdint>

#include "core/Service.h"

class ICameraWorld {
 public:
  virtual ~ICameraWorld() = default;

  // The map's side in blocks of 100 units; 0 without a level.
  virtual int32_t GetMapSize() = 0;
  // The kind of the level block at (column, row); 0 off the map.
  virtual int32_t GetBlockKind(int32_t column, int32_t row) = 0;
  // The ground height that the terrain shows at a world point.
  virtual float GetVisibleHeight(float x, float y) = 0;
  // While the block editor is on, the outdoor camera may zoom out without limit.
  virtual bool IsMapEditorOn() = 0;

  // The wheel notches turned since the last call (shared by both cameras), cleared.
  virtual int32_t TakeWheelTurn() = 0;

  virtual bool IsNetworkGame() = 0;
  // The in-game controller's integer game speed; 1 without a controller.
  virtual int32_t GetGameSpeed() = 0;
  // The local player's index and the number of players (1 outside network games).
  virtual int32_t GetLocalPlayer() = 0;
  virtual int32_t GetPlayerCount() = 0;
  // The menu preference LIGHTMAP.
  virtual int32_t GetLightMapPreference() = 0;

  // Whether the camera tracks an object.
  virtual bool IsTracking() = 0;
  // The tracked group's position when it can still be followed in the view shown;
  // otherwise the tracking stops and false.
  virtual bool GetTrackedPosition(float position[3]) = 0;
  // The tracked object's world index, -1 when none; and the index a loaded game's
  // camera follows again once its view shows, without a change of view.
  virtual int32_t GetTrackedObject() { return -1; }
  virtual void ResumeTracking(int32_t) {}
  virtual void ApplyResumedTracking() {}

  // Whether the anthill container exists.
  virtual bool AnthillsExist() = 0;
  // The origin of the camp's anthill; false for a camp without anthill.
  virtual bool GetAnthillOrigin(int32_t camp, float origin[4]) = 0;
  // Where the camp's anthill opens on the surface (the world point of its map cell);
  // false for a camp without anthill.
  virtual bool GetAnthillSurfacePoint(int32_t camp, float point[2]) = 0;
  // The anthill-local position of the camp's entrance place; false without one.
  virtual bool GetEntrancePosition(int32_t camp, float position[3]) = 0;
  // The camp of the anthill whose area holds a world point; -1 when none.
  virtual int32_t FindAnthillAt(float x, float y) = 0;
  // The lattice place under an anthill-local point; -1 when none.
  virtual int32_t GetPlaceAt(float x, float y) = 0;
  // Whether the lattice place is marked visible for the anthill now viewed.
  virtual bool IsPlaceMarkedVisible(int32_t place) = 0;
  // Marks the places of the camp's anthill that the anthill camera sees.
  virtual void MarkVisiblePlaces(int32_t camp) = 0;
  // Shows the marked places of the camp's anthill with what stands in them, and
  // hides the others.
  virtual void ApplyPlaceVisibility(int32_t camp) = 0;
};
extern cServiceSlot<ICameraWorld> CameraWorld;
