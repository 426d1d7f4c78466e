// The animals an anthill raises (abstract), and the greenflies, their kind on foot:
// a greenfly group lives in its room, goes out to graze on a food zone its camp
// exploits and comes back full, for the workers to milk.
#pragma once
#include <cstdint>

#include "world/GroupeDravonel.h"

// One resource item of a zone, as a grazing trip sees it.
struct S_GRAZING_ITEM {
  float x = 0.0f, y = 0.0f;
  int32_t id = -1;
  float value = 0.0f;
  void* node = nullptr;
};

// What a grazing trip asks of its camp's zone observer and of the level's zone list
// (nothing while no list stands).
// The index of the first zone of the camp's observer list that is a food zone
// (type 2) the camp exploits; -1 when none.
int32_t FindExploitedFoodZone(int32_t camp);
// The zone's rectangle; false when the zone no longer exists.
bool GetGrazingZoneRect(int32_t zone, float* x1, float* y1, float* x2, float* y2);
// The zone's first item; false when it has none or the zone is empty.
bool GetFirstGrazingItem(int32_t zone, S_GRAZING_ITEM* item);
// Takes one point from an item; false when it had none left, or no zone holds it any
// more (the trip kept it for a while: it may have been eaten up and deleted since).
bool ExtractGrazingPoint(void* node);

class GroupOfPets : public virtual GroupeDravonel {
 public:
  explicit GroupOfPets(const S_GROUP_CREATION* record) : GroupeDravonel(record) { SetKindFlag(KIND_PETS); }

  // Nothing to start: the trip runs in its steps.
  void StartSpecificAction(cCodedAction*) override {}
  // The base's move step; a group sent away by its room loses its members where the
  // move ends. The base's result.
  bool StepMoveTo(cCodedAction* action) override;
  bool StepSpecificAction(cCodedAction* action) override { return StepGraze(action); }
  // The grazing trip, by trip state; true when it is done.
  bool StepGraze(cCodedAction* action);
  // A group leaving the world frees its place in its breeding room's list (only the
  // place that still holds this group); it has no room afterwards.
  void LeaveHomeRoom();
  GroupOfPets* AsPets() override { return this; }

  enum { TRIP_START = 0, TRIP_FIND_ZONE = 1, TRIP_TO_ITEM = 2, TRIP_EAT = 3, TRIP_HOME = 4, TRIP_IN_ROOM = 5 };
  enum { TRIP_BACK = 7, EATING_TIME_MS = 10000 };

  int32_t iReserved0 = 0;
  int32_t iTripState = TRIP_START;
  int32_t iEatingTime = 0;
  int32_t iLastClock = 0;
  int32_t iFoodZone = -1;
  int32_t iItemId = -1;
  float fItemValue = 0.0f;
  int32_t iReserved1 = 0;
  float fXToGoToEat = -1.0f;
  float fYToGoToEat = -1.0f;
  int32_t iReserved2 = 0;
  int32_t iRoomPlace = -1;
  int32_t iRoomSlot = -1;
  uint8_t bSentOut = 0;
  uint8_t bInTheRoom = 0;
  int32_t iReserved3 = 0;
  void* lpItemNode = nullptr;
};

class GroupOfGreenflies : public GroupOfPets {
 public:
  // Born where the record says (in its room), like the other kinds on foot: its
  // greenflies stand around that point.
  explicit GroupOfGreenflies(const S_GROUP_CREATION* record);
  // Its members are greenflies, all empty.
  void CreateMembers(S_GROUP_CREATION* record) override;
};
