// The common base of the things that move in the world (world objects and insects):
// their own random stream, their location, and the slot a world object holds in the
// world manager's registry.
#pragma once
#include <cstdint>

#include "core/Random.h"
#include "world/LocatedObject.h"

template <class T>
class BagIndex : public C_SELFRANDOM, public C_LOCATED_OBJECT {
 public:
  int32_t iRegistryIndex = -1;
  int32_t* lpiRegistryCount = nullptr;
};
