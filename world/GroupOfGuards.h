// The fighter-like kinds that keep a door or stand to be hit.
#pragma once

#include "world/GroupeCombattantesDravonel.h"

class GroupOfDoorkeepers : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfDoorkeepers(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_DOORKEEPERS) {}
};

class GroupOfPunchingBall : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfPunchingBall(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_PUNCHING_BALL) {}
};
