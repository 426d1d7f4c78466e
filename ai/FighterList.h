// The fighter lists of a computer camp: slot lists of its fighter groups.
#pragma once
#include <cstdint>

#include "core/SlotList.h"

class GroupeCombattantesDravonel;

using FighterList = C_SLOTLIST<GroupeCombattantesDravonel*>;

// The group of a used slot, null otherwise (or without a list).
inline GroupeCombattantesDravonel* FighterAt(const FighterList* list, int32_t slot) {
  GroupeCombattantesDravonel** entry = list ? list->C_SLOTLIST_GetPointeurOnSlot(slot) : nullptr;
  return entry ? *entry : nullptr;
}

// A new slot of the list holding the group, -1 when the list is full (or missing).
inline int32_t AddFighter(FighterList* list, GroupeCombattantesDravonel* group) {
  const int32_t slot = list ? list->InsertElement() : -1;
  if (slot != -1) *list->C_SLOTLIST_GetPointeurOnSlot(slot) = group;
  return slot;
}
