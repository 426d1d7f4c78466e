// Burst groups (least form until the group kinds are built).
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfBurst : public GroupeDravonel {
 public:
  explicit GroupOfBurst(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_BURST); }
  // The burst timer's step.
  void UpdateBurst();
};
