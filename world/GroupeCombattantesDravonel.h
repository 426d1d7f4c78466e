// Fighter groups (least form until the group kinds are built).
#pragma once
#include <cstdint>

#include "world/GroupeDravonel.h"

class GroupeCombattantesDravonel : public virtual GroupeDravonel {
 public:
  explicit GroupeCombattantesDravonel(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_FIGHTERS);
  }

  // The group's slot in its camp's list of fighter groups, -1 when none.
  int32_t IdInFightersList = -1;
};
