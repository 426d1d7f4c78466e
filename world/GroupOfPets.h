// The animals an anthill raises (abstract), and the greenflies, their kind on foot.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfPets : public virtual GroupeDravonel {
 public:
  explicit GroupOfPets(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_PETS); }

  // The place of the group's breeding room in its anthill, -1 when it has none; set
  // and cleared by the room, which also keeps the two flags.
  int32_t iRoomPlace = -1;
  uint8_t bSentOut = 0;  // the room made the group leave the anthill
  uint8_t bInRoom = 0;   // home, and available to be sent out
};

class GroupOfGreenflies : public GroupOfPets {
 public:
  explicit GroupOfGreenflies(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfPets(record) {}
};
