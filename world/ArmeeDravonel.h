// An army of groups (least form until the armies are built).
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
  int32_t GetNbGroups() const { return iNbGroups; }
  GroupeDravonel* GetGroup(int32_t i) const { return i >= 0 && i < iNbGroups ? Groups[i] : nullptr; }

  GroupeDravonel* Groups[MAX_GROUPS] = {};
  int32_t iNbGroups = 0;
};
