// The creation record of a group.
#pragma once
#include <cstdint>

struct S_GROUP_CREATION {
  int32_t camp = -1;
  float x = 0.0f;
  float y = 0.0f;
  int32_t count = 0;
  int32_t id = -1;     // wanted world id, -1 for the next free one
  int32_t place = -1;  // place index inside an anthill, -1 on the surface
  uint8_t reserved[12] = {};
  char className[48] = {};
  char classEngineName[48] = {};
  char classElementName[48] = {};
  const void* lpModel = nullptr;  // the class's model definition
};
