// The member insect of the fighter and princess groups.
#pragma once

#include "insects/ElementGroupe.h"

class CombattanteDravonel : public virtual ElementGroupe {
 public:
  CombattanteDravonel(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  ~CombattanteDravonel() override = default;

  // Nothing for an insect already dead or without a group.
  void Die() override;
};
