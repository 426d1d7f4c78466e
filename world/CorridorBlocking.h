// A door of an anthill place blocked by the bodies of a doorkeeper group.
// Least body until the interface's door blocking is built: looking up the door is
// real, while blocking, releasing and unblocking only note their calls and keep the
// active flag.
#pragma once
#include <cstdint>

class C_AH_ANTHILL;
class C_AH_JUNCTION;
class C_AH_PLACE;
class GroupeDravonel;

class C_CORRIDOR_BLOCKING_MODE {
 public:
  C_CORRIDOR_BLOCKING_MODE() = default;

  // The anthill, the place inside it and the door the ids name; null when unset.
  C_AH_ANTHILL* GetAnthill() const;
  C_AH_PLACE* GetPlace() const;
  C_AH_JUNCTION* GetDoor() const;
  bool IsActive() const { return bEngaged != 0; }

  // The group takes the doorway: the door and its twin are blocked.
  void BlockWithGroup();
  // The group steps aside: the door and its twin open, its insects walk at their
  // speed again.
  void ReleaseGroup();
  // The door and its twin open (the group has lost an insect).
  void Unblock();

  uint8_t bEngaged = 0;
  int32_t iAnthillID = -1;
  int32_t iPlaceID = -1;
  int32_t iJunctionID = -1;
  GroupeDravonel* lpGroup = nullptr;
};
