// Gourd-nurse groups (least form until the group kinds are built).
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfGourdNurse : public GroupeDravonel {
 public:
  explicit GroupOfGourdNurse(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_GOURD_NURSE); }
  // The nurse's healing step.
  void UpdateNurse();
};
