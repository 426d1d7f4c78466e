// Worker groups.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfWorkers : public virtual GroupeDravonel {
 public:
  explicit GroupOfWorkers(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_WORKERS);
    bIsGroupOfWorker = 1;
  }
};
