// An army of groups (least form until the armies are built).
#pragma once

#include "world/ObjetMonde.h"

class ArmeeDravonel : public ObjetMonde {
 public:
  explicit ArmeeDravonel(const S_GROUP_CREATION* record);
  // Armies are never placed: nothing to commit.
  void UpdatePosition() override {}
};
