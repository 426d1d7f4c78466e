/*
 * Keeps the food held by a gourd group that does not walk, and the stock totals that depend on it.
 * Food comes in as raw fill, StoreUnit turns raw fill into honeydew units, and TakeUnit gives
 * units back out. Each change of units is mirrored in the room's stock and the anthill's totals,
 * then the fill scale is worked out again.
 */
#include "world/GroupOfGourds.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/TheAnthills.h"
#include "insects/GroundInsects.h"
#include "render/ObjetSarvek3D.h"
#include "world/PlayerMessages.h"
#include "world/StillMembers.h"
#include "world/TheCamps.h"

namespace {

enum { HONEYDEW = 79 };

// Null when the camp has no anthill or the place is not a gourd room; callers then leave the
// room's stock alone.
C_AH_ROOM_OF_GOURDS* RoomOf(const GroupOfGourds& gourd) {
  C_AH_ANTHILL* anthill = AnthillOfCamp(gourd.Camp);
  return anthill ? dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltPlace(gourd.iRoomPlace)) : nullptr;
}

// The local player's food counters on the interface.
void RefreshPlayerCounters(const GroupOfGourds& gourd) {
  if (gourd.Camp == CampJoueur) PlayerMessages->RefreshPlayerCounters();
}

}  // namespace

int32_t GourdCapacity() { return lpTheAnthills ? lpTheAnthills->MAX_RAW_IN_GOURD : 50; }
int32_t RawPerHoneydewUnit() { return lpTheAnthills ? lpTheAnthills->EQUI_MIELLAT_AND_RAW : 3; }

GroupOfGourds::GroupOfGourds(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
  TakeKindAndPlace(KIND_GOURDS, record);
  fWalkingSpeed = 0.0f;
}

void GroupOfGourds::CreateMembers(S_GROUP_CREATION* record) {
  const C_AH_ANTHILL* home = AnthillOfCamp(Camp);
  CreateStillMembers<cGourd>(*this, record, home && home->IsShownInView());
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* gourd = Members.Get(slot)) gourd->status = STATE_IDLE;
}

// Sets the gourd's own fields only: the room and anthill totals stay as they are, and the fill
// percentage waits for UpdateFillScale.
void GroupOfGourds::SetStorage(int32_t slot, int32_t roomPlace, int32_t rawFill, int32_t units) {
  iIndiceInRoomList = slot;
  iRoomPlace = roomPlace;
  iRawFill = rawFill;
  iStoredUnits = units;
  fCurrentScale = 1.0f;
}

void GroupOfGourds::UpdateFillScale() {
  // Units count at their raw worth. With the fallback values 50 and 3, 10 units and 5 raw give 35
  // / 50, so 70 percent.
  const float f = std::min(
      1.0f, static_cast<float>(iStoredUnits * RawPerHoneydewUnit() + iRawFill) / static_cast<float>(GourdCapacity()));
  fFillPercent = f * 100.0f;
  fCurrentScale = fEmptyScale + f * (fFullScale - fEmptyScale);
  const auto* leader = dynamic_cast<const cGourd*>(LeaderInsect());
  if (leader && leader->lpModel && !leader->lpModel->bHidden && lpAbdomenNode)
    V3e_Object_Set_Local_Scale(lpAbdomenNode, fCurrentScale, fCurrentScale, fCurrentScale);
}

bool GroupOfGourds::AddFood(int32_t type) {
  // Fullness is tested before adding, so the last food may pass the capacity; the raw fill keeps
  // the excess while the percentage stops at 100.
  if (type < 0 || type >= NB_RESOURCE_TYPES || fFillPercent >= 100.0f) return false;
  iRawFill += GetFoodValueOfType(type);
  UpdateFillScale();
  return true;
}

// Raw becomes a unit of equal worth, so the fill does not change: at 3 raw per unit, 7 raw become
// 1 unit and 4 raw.
bool GroupOfGourds::StoreUnit() {
  const int32_t unit = RawPerHoneydewUnit();
  if (iRawFill < unit) return false;
  iRawFill -= unit;
  ++iStoredUnits;
  const int32_t value = GetFoodValueOfType(HONEYDEW);
  if (C_AH_ROOM_OF_GOURDS* room = RoomOf(*this)) room->iStockMiellat += value;
  if (C_AH_ANTHILL* anthill = AnthillOfCamp(Camp)) {
    // The stock counts food value, while TotalMiellatSamples counts units.
    anthill->TotalMiellatStock += value;
    ++anthill->TotalMiellatSamples;
  }
  RefreshPlayerCounters(*this);
  UpdateFillScale();
  return true;
}

bool GroupOfGourds::TakeUnit() {
  if (iStoredUnits <= 0) return false;
  --iStoredUnits;
  const int32_t value = GetFoodValueOfType(HONEYDEW);
  if (C_AH_ROOM_OF_GOURDS* room = RoomOf(*this)) room->iStockMiellat -= value;
  if (C_AH_ANTHILL* anthill = AnthillOfCamp(Camp)) {
    anthill->TotalMiellatStock -= value;
    --anthill->TotalMiellatSamples;
    if (Camp == CampJoueur) anthill->AddUsedFood(value);
  }
  RefreshPlayerCounters(*this);
  UpdateFillScale();
  return true;
}

// Takes all the gourd's units out of the totals at once. iStoredUnits is not reset, so a second
// call would subtract them again.
void GroupOfGourds::ReleaseRoomSlot() {
  const int32_t value = GetFoodValueOfType(HONEYDEW) * iStoredUnits;
  C_AH_ROOM_OF_GOURDS* room = RoomOf(*this);
  if (room) room->iStockMiellat -= value;
  if (C_AH_ANTHILL* anthill = AnthillOfCamp(Camp)) {
    anthill->TotalMiellatStock -= value;
    anthill->TotalMiellatSamples -= iStoredUnits;
    if (Camp == CampJoueur) anthill->AddUsedFood(value);
  }
  // The slot is emptied only if it still holds this group, and it is not erased, which would shift
  // the indices the other gourds keep.
  if (room && iIndiceInRoomList >= 0 && iIndiceInRoomList < static_cast<int32_t>(room->Gourds.size()) &&
      room->Gourds[static_cast<size_t>(iIndiceInRoomList)] == this)
    room->Gourds[static_cast<size_t>(iIndiceInRoomList)] = nullptr;
}
