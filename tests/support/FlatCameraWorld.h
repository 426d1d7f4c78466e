// What the cameras ask of the game, for tests: one flat level of 64 blocks, nothing
// tracked, one player, no anthill places; whether the anthills exist is the test's.
#pragma once
#include <cstdint>

#include "render/CameraServices.h"

struct FlatCameraWorld : ICameraWorld {
  explicit FlatCameraWorld(bool anthills = false) : bAnthills(anthills) {}
  int32_t GetMapSize() override { return 64; }
  int32_t GetBlockKind(int32_t, int32_t) override { return 0; }
  float GetVisibleHeight(float, float) override { return 0.0f; }
  bool IsMapEditorOn() override { return false; }
  int32_t TakeWheelTurn() override { return 0; }
  bool IsNetworkGame() override { return false; }
  int32_t GetGameSpeed() override { return 1; }
  int32_t GetLocalPlayer() override { return 0; }
  int32_t GetPlayerCount() override { return 1; }
  int32_t GetLightMapPreference() override { return 0; }
  bool IsTracking() override { return false; }
  bool GetTrackedPosition(float[3]) override { return false; }
  bool AnthillsExist() override { return bAnthills; }
  bool GetAnthillOrigin(int32_t, float[4]) override { return false; }
  bool GetEntrancePosition(int32_t, float[3]) override { return false; }
  bool GetAnthillSurfacePoint(int32_t, float[2]) override { return false; }
  int32_t FindAnthillAt(float, float) override { return -1; }
  int32_t GetPlaceAt(float, float) override { return -1; }
  bool IsPlaceMarkedVisible(int32_t) override { return false; }
  void MarkVisiblePlaces(int32_t) override {}
  void ApplyPlaceVisibility(int32_t) override {}

  bool bAnthills;
};
