// Punching-ball groups: plain fighters whose insects start their class's zone effect
// when they die.
#pragma once
#include <cstdint>

#include "world/GroupeCombattantesDravonel.h"

class GroupOfPunchingBall : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfPunchingBall(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_PUNCHING_BALL) {}
  // Punching balls (cPunchingBall).
  void CreateMembers(S_GROUP_CREATION* record) override;

  // A member died of that cause: causes 3, 4 and 5 start the class's zone effect at
  // the group's position.
  void OnMemberDeath(int32_t cause);
};
