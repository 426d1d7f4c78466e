// The animals an anthill raises (abstract), and the greenflies, their kind on foot.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfPets : public virtual GroupeDravonel {
 public:
  explicit GroupOfPets(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_PETS); }
};

class GroupOfGreenflies : public GroupOfPets {
 public:
  explicit GroupOfGreenflies(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfPets(record) {}
};
