// The features of an anthill room (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_ROOM_FEATURES {
 public:
  virtual ~C_AH_ROOM_FEATURES() = default;
  // Floor height at a point in the place's local coordinates.
  virtual float GetGroundHeight(float lx, float ly);

  // Grid steps of the floor.
  float sx = 1.0f;
  float sy = 1.0f;
  // -0.9 x junc0_y (junc0_y read with default -60).
  float Radius = 54.0f;
  // NbConstructionSamples / 10.
  int32_t ConstructionSamples = 0;
  // The three openings of the room model, room-local.
  float junc0_x = 0.0f, junc0_y = 0.0f;
  float junc1_x = 0.0f, junc1_y = 0.0f;
  float junc2_x = 0.0f, junc2_y = 0.0f;
};
