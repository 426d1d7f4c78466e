// The base of the wild prey and predator groups (least form until the group kinds
// are built).
#pragma once
#include <cstdint>

#include "world/GroupeDravonel.h"

class GroupPreyPredator : public virtual GroupeDravonel {
 public:
  explicit GroupPreyPredator(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_PREY_PREDATOR);
  }

  // The group's slot in its wild camp's group list, -1 when none.
  int32_t iCampSlot = -1;
};
