#include "world/GroupOfGourds.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/TheAnthills.h"
#include "world/TheCamps.h"

namespace {

enum { HONEYDEW = 79 };

C_AH_ANTHILL* AnthillOfCamp(int32_t camp) { return lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr; }

C_AH_ROOM_OF_GOURDS* RoomOf(const GroupOfGourds& gourd) {
  C_AH_ANTHILL* anthill = AnthillOfCamp(gourd.Camp);
  return anthill ? dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltPlace(gourd.iRoomPlace)) : nullptr;
}

}  // namespace

void GroupOfGourds::SetStorage(int32_t slot, int32_t roomPlace, int32_t rawFill, int32_t units) {
  iIndiceInRoomList = slot;
  iRoomPlace = roomPlace;
  iRawFill = rawFill;
  iStoredUnits = units;
  fCurrentScale = 1.0f;
}

void GroupOfGourds::UpdateFillScale() {
  const int32_t capacity = lpTheAnthills ? lpTheAnthills->MAX_RAW_IN_GOURD : 50;
  const int32_t unit = lpTheAnthills ? lpTheAnthills->EQUI_MIELLAT_AND_RAW : 3;
  const float f =
      capacity > 0 ? std::min(1.0f, static_cast<float>(iStoredUnits * unit + iRawFill) / static_cast<float>(capacity))
                   : 1.0f;
  fFillPercent = f * 100.0f;
  fCurrentScale = fEmptyScale + (fFullScale - fEmptyScale) * f;
}

bool GroupOfGourds::AddFood(int32_t type) {
  if (fFillPercent >= 100.0f) return false;
  iRawFill += GetFoodValueOfType(type);
  UpdateFillScale();
  return true;
}

bool GroupOfGourds::StoreUnit() {
  const int32_t unit = lpTheAnthills ? lpTheAnthills->EQUI_MIELLAT_AND_RAW : 3;
  if (iRawFill < unit) return false;
  iRawFill -= unit;
  ++iStoredUnits;
  const int32_t value = GetFoodValueOfType(HONEYDEW);
  if (C_AH_ROOM_OF_GOURDS* room = RoomOf(*this)) room->iStockMiellat += value;
  if (C_AH_ANTHILL* anthill = AnthillOfCamp(Camp)) {
    anthill->TotalMiellatStock += value;
    ++anthill->TotalMiellatSamples;
  }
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
  UpdateFillScale();
  return true;
}
