// What the cameras ask of the game: the terrain, the wheel, the players, the tracked
// group and the anthills (render/CameraServices.h), answered from the modules'
// globals, so that it can be installed before they start.
#pragma once
#include "render/CameraServices.h"

class cCameraWorld : public ICameraWorld {
 public:
  int32_t GetMapSize() override;
  int32_t GetBlockKind(int32_t column, int32_t row) override;
  float GetVisibleHeight(float x, float y) override;
  bool IsMapEditorOn() override;
  int32_t TakeWheelTurn() override;
  bool IsNetworkGame() override;
  int32_t GetGameSpeed() override;
  int32_t GetLocalPlayer() override;
  int32_t GetPlayerCount() override;
  // The menu preference LIGHTMAP as the program start read it.
  int32_t GetLightMapPreference() override;
  bool IsTracking() override;
  bool GetTrackedPosition(float position[3]) override;
  int32_t GetTrackedObject() override;
  void ResumeTracking(int32_t index) override;
  // The surface view of a loaded game shows: its camera follows again what the saved
  // one followed.
  void ApplyResumedTracking() override;
  bool AnthillsExist() override;
  bool GetAnthillOrigin(int32_t camp, float origin[4]) override;
  bool GetAnthillSurfacePoint(int32_t camp, float point[2]) override;
  // The anthill's way in and out; false without the anthill or that place.
  bool GetEntrancePosition(int32_t camp, float position[3]) override;
  int32_t FindAnthillAt(float x, float y) override;
  int32_t GetPlaceAt(float x, float y) override;
  bool IsPlaceMarkedVisible(int32_t place) override;
  void MarkVisiblePlaces(int32_t camp) override;
  // The places marked visible are shown with the insects standing in them, their
  // heaps, mushrooms and eggs, and their doors; the others are hidden with theirs.
  void ApplyPlaceVisibility(int32_t camp) override;

 private:
  int32_t iResumedTracking = -1;
};
