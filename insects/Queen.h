// The member insect of a queen group: the queen of an anthill, who stays in her room.
#pragma once

#include "insects/ElementGroupe.h"

class cQueen : public virtual ElementGroupe {
 public:
  cQueen(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition) {}
  ~cQueen() override = default;
};
