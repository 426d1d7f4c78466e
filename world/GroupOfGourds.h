// The gourds of an anthill: they do not walk.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfGourds : public GroupeDravonel {
 public:
  explicit GroupOfGourds(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_GOURDS);
    fWalkingSpeed = 0.0f;
  }
};
