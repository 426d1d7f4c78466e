// The lights that show the selected groups (least form until the interface is built).
#pragma once

class GroupeDravonel;

class C_SELECTION_LIGHTS {
 public:
  // Takes the group's insects out of the selection lights.
  static void ExcludeGroup(GroupeDravonel* group);
};
