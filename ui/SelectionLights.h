// The coloured flash on the insects of a group that the player selects (set 0) or
// designates as a target (set 1); the group update puts it out after a second.
//
// Least body, until the insects carry their lights: the engine lights of the two sets
// and the members' models are not touched; the group's lit flag and time are kept.
#pragma once
#include <cstdint>

class GroupeDravonel;
class ObjetMonde;

enum { SELECTION_LIGHTS_SELECTED = 0, SELECTION_LIGHTS_TARGET = 1 };

class C_SELECTION_LIGHTS {
 public:
  // A group is lit now; an army lights its groups, last first.
  static void IncludeWorldObject(int32_t set, ObjetMonde* object);
  // The group's light goes out.
  static void ExcludeGroup(GroupeDravonel* group);
};
