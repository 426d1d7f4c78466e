// The position part of a 3D unit. The four words are saved together.
#pragma once
#include <cstdint>

class Point3D {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  int32_t iUnused = 0;
};
