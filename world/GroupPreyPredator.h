// The wild prey and predator groups and their common base.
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

class GroupPredator : public GroupPreyPredator {
 public:
  explicit GroupPredator(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupPreyPredator(record) {
    SetKindFlag(KIND_PREDATORS);
  }
};

class GroupPrey : public GroupPreyPredator {
 public:
  explicit GroupPrey(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupPreyPredator(record) {
    SetKindFlag(KIND_PREY);
  }
};
