// The queen's room: she lays batches of eggs on its floor, one egg at a time, while
// an eggs room and a hatching room have a free heap for the batch; she eats from the
// room's food at every lunch, and stops laying when too many lunches found nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/Room.h"

class C_AH_THE_LAY_CYCLES;
class GroupOfQueen;
class GroupOfWorkers;

// One egg on the queen's floor.
struct S_EGGS {
  uint32_t dwFlags = 0;
  int32_t iCamp = -1;
  int32_t iIndexedFile = 1;  // OEUF1.O3D
  float vPosition[4] = {};
  float fScale = 2.0f;
  ObjetSarvek3D* lpObject = nullptr;  // only while shown
  float fAssiette = 0.0f, fInclinaison = 0.0f, fAngleZ = 0.0f;
  int32_t iLayCycle = -1;
  int32_t iSlotInROQEggsList = -1;
  int32_t TypeHeapEggs = -1;
  int32_t WorkerID = -1;  // the group taking it, -1 when free

  // Saved games: the egg's 14 fields; loading checks its slot field against `slot`
  // (-1: not checked).
  static int S_EGGS__SaveLoad(C_FILE_CHUNKED* stream, S_EGGS* egg, int32_t slot = -1);
};

class C_AH_ROOM_OF_QUEEN : public C_AH_ROOM_WITH_HEAPS {
 public:
  // Happiness tests, every 6 s.
  enum { HAPPINESS_TEST_PERIOD = 6000, ABSENT_ACTION_TIME = 1000000000 };
  // The queen's animations: laying loops, 2 and 3 are never interrupted.
  enum { ANIM_LAYING = 4 };
  // Her spot on the floor, where no egg falls.
  static constexpr float QUEEN_X = -5.5f, QUEEN_Y = -9.0f;

  ~C_AH_ROOM_OF_QUEEN() override;

  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  // The room's pace slowed by the unsatisfied lunches; the lay duration of each type
  // of the race follows it.
  int32_t ComputeActionTime() override;
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
  int32_t GetFoodPercentage() override;

  int32_t GetQueenHappiness() const;
  V3E_VECTOR GetQueenPosition() const;
  // The queen came into the room, or left it.
  void QueenArrives(GroupOfQueen* queen);
  void QueenLeaves();
  // 1 when the queen can lay an egg now.
  int32_t IsReadyToLay() const;
  // An egg of the type on the floor: its slot, -1 when the floor is full.
  int32_t LayEgg(int32_t type);
  void RemoveEgg(int32_t slot);
  // The first egg, in laying order, no worker takes; -1 when none.
  int32_t GetFirstFreeEgg() const;
  S_EGGS* GetEgg(int32_t slot) const {
    return lpManageObjectEggs ? lpManageObjectEggs->C_SLOTLIST_GetPointeurOnSlot(slot) : nullptr;
  }
  int32_t GetNbEggs() const { return static_cast<int32_t>(EggOrder.size()); }
  void StopLaying(C_AH_ANTHILL* anthill);
  void OnLoaded() {}

  // The batch, the egg step, the lunch and the happiness test.
  void ManageLaying(C_AH_ANTHILL* anthill, int32_t ms);

  // Saved games: the header, the base without heaps, the laying state and the eggs
  // on the floor.
  static int C_AH_ROOM_OF_QUEEN__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t DtLunch = 0;
  float FoodForLunch = 0.0f;
  int32_t QueenStopsLayingThreshold = 0;
  float fAvailableFood = 0.0f;
  int32_t iNbOfUnsatisfiedLunches = 0;
  int32_t TimeSinceLastLunch = 0;
  int32_t TimeSinceLastHappinessTest = 1000000;
  float PenaltyPerUnsatisfiedLunch = 0.0f;
  int32_t iCurrentLayCycleForQueen = -1;
  int32_t iLastROE = -1;
  int32_t iLastROH = -1;
  uint8_t bRoomMissingToLay = 0;
  uint8_t bQueenReallyLaying = 0;
  int32_t iNbEggsToLayInGroup = 0;
  int32_t iNbEggsDoneInThisGroup = -1;
  int32_t DtBetweenTwoEggs = 0;
  int32_t TimeSinceLastEgg = 0;
  int32_t InsecTypeToLay = -1;
  C_AH_THE_LAY_CYCLES* lpLayCycles = nullptr;  // the anthill's
  // The eggs on the floor, owned.
  C_SLOTLIST<S_EGGS>* lpManageObjectEggs = nullptr;
  std::vector<int32_t> EggOrder;
  uint8_t bIsQueenPresent = 0;
  uint8_t bLayingAsked = 0;
  uint8_t QueenTooUnhappyToLay = 0;

 private:
  bool CanLay() const;
  void StartBatch(C_AH_ANTHILL* anthill);
  void CountEgg(int32_t type);
  void SetCurrentCartridgeAvailable(C_AH_ANTHILL* anthill, bool available) const;
};

// The computer camp's laying planner: the type its queen lays next (-1: none); one
// more egg laid; n insects of the type hatched. Nothing for a camp without one.
int32_t LayingPlannerChooseType(int32_t camp);
void LayingPlannerCountEgg(int32_t camp, int32_t type);
void LayingPlannerCountHatched(int32_t camp, int32_t type, int32_t n);
// The egg's 3D object, made by the anthill's view.
void MakeEggObject(S_EGGS* egg);
