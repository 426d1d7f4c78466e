// The features of an anthill room (least form until the anthill is built).
#pragma once

class C_AH_ROOM_FEATURES {
 public:
  virtual ~C_AH_ROOM_FEATURES() = default;
  // Floor height at a point in the place's local coordinates.
  virtual float GetGroundHeight(float lx, float ly);

  // Grid steps of the floor.
  float sx = 1.0f;
  float sy = 1.0f;
};
