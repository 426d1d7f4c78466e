// The member creation of the groups that stand where the anthill puts them (queens
// and gourds): the shared creation without the idle animation, each member shown in
// the anthill view when `shown`, and a walking speed of 0.
#pragma once
#include <algorithm>
#include <climits>

#include "insects/InsectFeatures.h"
#include "world/GroupeDravonel.h"

template <class T>
void CreateStillMembers(GroupeDravonel& group, S_GROUP_CREATION* record, bool shown) {
  const int32_t n = record ? record->count : 0;
  DefObjet3D* model = record ? const_cast<DefObjet3D*>(record->lpModel) : nullptr;
  float sumX = 0.0f, sumY = 0.0f;
  int32_t created = 0;
  T* last = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    T* insect = new T(record->className, &group, model);
    if (group.AddMember(insect) == GroupMemberList::NO_SLOT) {
      delete insect;
      break;
    }
    if (shown) insect->ShowInAnthill();
    sumX += insect->x;
    sumY += insect->y;
    last = insect;
    ++created;
  }
  group.fWalkingSpeed = 0.0f;
  if (!last) return;
  const C_INSECT_FEATURES* f = last->GetFeatures();
  const int64_t life = f ? static_cast<int64_t>(f->vie) * group.MaxUnitInGroup : 0;
  group.iFullLife = static_cast<int32_t>(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
  group.PlaceAtStart(sumX, sumY, created);
}
