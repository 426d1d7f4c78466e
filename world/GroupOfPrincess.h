// Princess groups.
#pragma once

#include "world/GroupeCombattantesDravonel.h"

class GroupOfPrincess : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfPrincess(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_PRINCESS) {}

  // The transformation into a queen, while the camp's anthill names this group.
  void UpdateMutation(int ms);
};
