// The gourds of an anthill: they do not walk. A gourd holds raw food that ripens
// into honeydew units counted in its room's and its anthill's honeydew stock.
#pragma once

#include "world/GroupeDravonel.h"

class GroupOfGourds : public GroupeDravonel {
 public:
  explicit GroupOfGourds(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
    SetKindFlag(KIND_GOURDS);
    fWalkingSpeed = 0.0f;
  }

  // Binds the gourd to its room; the current scale becomes 1.0.
  void SetStorage(int32_t slot, int32_t roomPlace, int32_t rawFill, int32_t units);
  // Fill percent from the units and raw food, and the abdomen's scale.
  void UpdateFillScale();
  // Raw food of a resource type's value; refused (false) when full.
  bool AddFood(int32_t type);
  // Turns raw food into one honeydew unit; false without enough raw food.
  bool StoreUnit();
  // One honeydew unit leaves the gourd; false when it holds none.
  bool TakeUnit();

  float fFillPercent = 0.0f;
  int32_t iRawFill = 0;
  int32_t iStoredUnits = 0;
  int32_t iRoomPlace = -1;
  float fCurrentScale = 0.0f;
  float fEmptyScale = 1.5f;
  float fFullScale = 6.0f;
  int32_t iIndiceInRoomList = -1;
};
