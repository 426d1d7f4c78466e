// The queen group of an anthill: she does not walk.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfQueen : public GroupeDravonel {
 public:
  explicit GroupOfQueen(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_QUEEN);
    fWalkingSpeed = 0.0f;
  }
  // Her one member, who does not walk.
  void CreateMembers(S_GROUP_CREATION* record) override;
};
