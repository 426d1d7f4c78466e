// The common base of the things that move in the world (world objects and insects):
// their own random stream and their location.
#pragma once
#include "core/Random.h"
#include "world/LocatedObject.h"

template <class T>
class BagIndex : public C_SELFRANDOM, public C_LOCATED_OBJECT {};
