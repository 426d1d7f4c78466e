// Gourd-nurse groups.
#pragma once

#include "world/GroupeCombattantesDravonel.h"

class GroupOfGourdNurse : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfGourdNurse(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_GOURD_NURSE) {}
  // The nurse's healing step (least body until the gourd nurses are built).
  void UpdateNurse();
};
