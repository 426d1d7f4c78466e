// The gourds of an anthill: one honey pot stored in a gourd room. It holds raw food
// that ripens into honeydew units counted in its room's and its anthill's honeydew
// stock, and its abdomen grows with the fill. It never chooses an order nor walks.
#pragma once

#include "world/GroupeDravonel.h"

struct V3E_OBJECT;

class GroupOfGourds : public GroupeDravonel {
 public:
  explicit GroupOfGourds(const S_GROUP_CREATION* record);

  void SpecificHook() override {}
  // Its gourd, shown in the anthill view when the view shows its camp.
  void CreateMembers(S_GROUP_CREATION* record) override;
  void Evaluate() override {}
  void SetDefaultAction() override {}

  // Binds the gourd to its room; the current scale becomes 1.0.
  void SetStorage(int32_t slot, int32_t roomPlace, int32_t rawFill, int32_t units);
  // Fill percent from the units and raw food, and the abdomen's scale.
  void UpdateFillScale();
  // Raw food of a resource type's value (0 to 87); refused (false) when full or for
  // a value that is no type.
  bool AddFood(int32_t type);
  // Turns raw food into one honeydew unit; false without enough raw food.
  bool StoreUnit();
  // One honeydew unit leaves the gourd; false when it holds none.
  bool TakeUnit();
  // The gourd dies: its honeydew leaves the stocks and its room slot is free.
  void ReleaseRoomSlot();

  int32_t iReserved0 = 0;
  float fFillPercent = 0.0f;
  int32_t iRawFill = 0;
  int32_t iStoredUnits = 0;
  int32_t iRoomPlace = -1;
  float fCurrentScale = 0.0f;
  float fEmptyScale = 1.5f;
  float fFullScale = 6.0f;
  int32_t iReserved1 = 0;
  // The "gour_abd" node of its insect's model, set by the insect.
  V3E_OBJECT* lpAbdomenNode = nullptr;
  int32_t iIndiceInRoomList = -1;
};

// The anthills' raw points per gourd and per honeydew unit.
int32_t GourdCapacity();
int32_t RawPerHoneydewUnit();
