#include "world/ArmeeDravonel.h"

ArmeeDravonel::ArmeeDravonel(const S_GROUP_CREATION* record) : ObjetMonde(record) {
  lpArmy = this;
  SetKindFlag(KIND_ARMY);
}

void ArmeeDravonel::AddGroup(GroupeDravonel* group) {
  if (iNbGroups < MAX_GROUPS) Groups[iNbGroups++] = group;
}
