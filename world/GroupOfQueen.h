// The queen group of an anthill: made by the anthill in its queen room, she never
// chooses an order nor walks; the queen room drives the laying.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfQueen : public GroupeDravonel {
 public:
  // Unless a save is loaded, her height is the floor of the anthill place under the
  // record's point (the record's own when the camp has no anthill or no place there).
  explicit GroupOfQueen(const S_GROUP_CREATION* record);

  void SpecificHook() override {}
  // Her members, turned to the place's rotation - pi/2, without idle animation.
  void CreateMembers(S_GROUP_CREATION* record) override;
  void Evaluate() override {}
  void SetDefaultAction() override {}
};
