#include "world/ArmeeDravonel.h"

#include "core/StubCalls.h"
#include "world/GroupeDravonel.h"

ArmeeDravonel::ArmeeDravonel(const S_GROUP_CREATION* record) : ObjetMonde(record) {
  lpArmy = this;
  SetKindFlag(KIND_ARMY);
}

void ArmeeDravonel::AddGroup(GroupeDravonel* group) {
  if (!group || iNbGroups >= MAX_GROUPS) return;
  Groups[iNbGroups++] = group;
  group->iArmyID = Id;
}

void ArmeeDravonel::RemoveGroup(int32_t groupId) {
  for (int32_t i = 0; i < iNbGroups; ++i) {
    GroupeDravonel* group = Groups[i];
    if (!group || group->Id != groupId) continue;
    if (group->iArmyID != Id) return;
    group->iArmyID = WORLD_ID_NONE;
    group->ClearArmyAndPlayerOrders();
    for (int32_t j = i; j + 1 < iNbGroups; ++j) Groups[j] = Groups[j + 1];
    Groups[--iNbGroups] = nullptr;
    // The icons' hidden-in-army marks, the slowest speeds and the centre.
    NoteStubCall("ArmeeDravonel::UpdateCenter", Id);
    return;
  }
}
