// An army of groups (least form until the armies are built; RemoveGroup is whole).
#pragma once
#include <cstdint>

#include "world/ObjetMonde.h"

class ArmeeDravonel : public ObjetMonde {
 public:
  enum { MAX_GROUPS = 32 };
  explicit ArmeeDravonel(const S_GROUP_CREATION* record);
  // Armies are never placed: nothing to commit.
  void UpdatePosition() override {}

  void AddGroup(GroupeDravonel* group);
  // Takes out the group of that world id when it belongs to this army: it loses its
  // army and its army and player orders, and the later groups move down.
  void RemoveGroup(int32_t groupId);
  int32_t GetNbGroups() const { return iNbGroups; }
  GroupeDravonel* GetGroup(int32_t i) const { return i >= 0 && i < iNbGroups ? Groups[i] : nullptr; }

  GroupeDravonel* Groups[MAX_GROUPS] = {};
  int32_t iNbGroups = 0;
  // The army's idle state (9 wandering, 11 holding around a point), read by the interface.
  int32_t iOrderState = 0;
};
