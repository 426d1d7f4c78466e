// The queen group of an anthill (least form until the group kinds are built).
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfQueen : public GroupeDravonel {
 public:
  explicit GroupOfQueen(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_QUEEN); }
};
