// The worker jobs on heaps and eggs: carrying the queen's eggs to an eggs room (18),
// nursing the egg heaps (20), carrying ripe eggs to a hatching room (21), tending the
// hatching heaps (22), and working the mycelium (27).
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class GroupOfWorkers;
class cCodedAction;

// The carried item kinds of these jobs.
enum { ITEM_EGG = 80, ITEM_MUSHROOM = 81 };

bool JobTakeEggsFromQueen(GroupOfWorkers& group, const cCodedAction& order);
bool JobNurseEggHeaps(GroupOfWorkers& group, const cCodedAction& order);
bool JobCarryRipeEggs(GroupOfWorkers& group, const cCodedAction& order);
bool JobTendHatchingHeaps(GroupOfWorkers& group, const cCodedAction& order);
bool JobWorkMycelium(GroupOfWorkers& group, const cCodedAction& order);

class C_AH_ANTHILL;
class C_AH_ROOM;

// Makes the group a worker of the lay cycle and that cycle the group's: 1, or -1
// when the cycle takes no more workers (or there is none).
int32_t ReserveRoomSlot(GroupOfWorkers& group, int32_t layCycle);
// The group stops working for its lay cycle.
void LeaveRoomSlot(GroupOfWorkers& group);

// What these jobs use of the queen's eggs, the lists of heaps of the egg rooms and
// the lay cycles, which their rooms keep. Each entry starts as a least body that
// notes its call and answers "none"; the rooms' code puts its own there.
struct S_AH_BROOD_SERVICES {
  // The queen room's first egg that no worker carries, -1 none; an egg's lay cycle
  // and world position; the egg's worker (a world id); the egg taken off the floor
  // (false when it is not there).
  int32_t (*GetFirstFreeEgg)(C_AH_ROOM* queenRoom);
  int32_t (*GetEggLayCycle)(C_AH_ROOM* queenRoom, int32_t egg);
  bool (*GetEggPosition)(C_AH_ROOM* queenRoom, int32_t egg, V3E_VECTOR* point);
  void (*SetEggWorker)(C_AH_ROOM* queenRoom, int32_t egg, int32_t worker);
  bool (*RemoveEgg)(C_AH_ROOM* queenRoom, int32_t egg);
  // A lay cycle's eggs room, hatching room (lattice indices), eggs heap and hatching
  // heap (slots), each -1 when it has none; false for no such cycle.
  bool (*GetLayCycleRooms)(C_AH_ANTHILL* anthill, int32_t cycle, int32_t* eggsRoom, int32_t* hatchingRoom,
                           int32_t* eggsHeap, int32_t* hatchingHeap);
  // The group joins the cycle's workers; false when it cannot.
  bool (*AddWorkerToCycle)(C_AH_ANTHILL* anthill, int32_t cycle, GroupOfWorkers* group);
  // The eggs room's first heap waiting at a ripening threshold without a worker,
  // taken out of that list with the worker set; -1 none.
  int32_t (*TakeHeapAtThreshold)(C_AH_ROOM* eggsRoom, int32_t worker);
  // The head of the eggs room's ripe heaps, -1 when the list is empty.
  int32_t (*GetFirstMatureHeap)(C_AH_ROOM* eggsRoom);
  // The hatching room's heaps waiting for a nurse: whether there are any; the first
  // without a worker taken out of the list with the worker set (-1 none); a full heap
  // added at the end.
  bool (*HasHeapsToTend)(C_AH_ROOM* hatchingRoom);
  int32_t (*TakeHeapToTend)(C_AH_ROOM* hatchingRoom, int32_t worker);
  void (*AppendHeapToTend)(C_AH_ROOM* hatchingRoom, int32_t heap);
};
extern S_AH_BROOD_SERVICES BroodServices;
// The least bodies the table starts with.
extern const S_AH_BROOD_SERVICES LeastBroodServices;
