// Burst groups.
#pragma once

#include "world/GroupeCombattantesDravonel.h"

class GroupOfBurst : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfBurst(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_BURST) {}
  // The burst timer's step (least body until the burst groups are built).
  void UpdateBurst();
};
