// Lay cycles: each batch of eggs the queen lays, followed from her floor to a heap in
// an eggs room, then to a heap in a hatching room, until it hatches. The anthill
// keeps them in a list of 512 ordered by progress, the laying strip's order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SlotList.h"

class C_AH_ANTHILL;
class C_AH_HEAP;
class C_AH_THE_LAY_CYCLES;
class C_FILE_CHUNKED;
class GroupOfWorkers;

class C_AH_LAY_CYCLE {
 public:
  // Progress of a batch: 0 created, 1 more than half laid, 2 and 3 its eggs heap
  // under half or at least half filled, 4 that heap full, 5 to 7 the same for its
  // hatching heap.
  enum { STATE_CREATED = 0, STATE_HALF_LAID = 1, STATE_EGGS_FULL = 4, STATE_HATCHING_FULL = 7 };

  // The batch's fields; the egg count is the type's group size, the start the game
  // time. The cycle joins the lay cycles of its three rooms and owns its two heaps.
  void Init(C_AH_THE_LAY_CYCLES* owner, int32_t type, int32_t queenRoom, int32_t eggsRoom, int32_t hatchingRoom,
            int32_t eggsHeap, int32_t hatchingHeap, int32_t id, int32_t camp);
  // The eggs still alive: the heaps that still belong to the cycle take that
  // capacity, or are released when none is left.
  void SetNbEggs(int32_t n);
  // The eggs the group carries are lost.
  void RemoveEggsCarriedBy(const GroupOfWorkers& group);
  // state = max(state, s); the list re-sorted when it changed.
  void RaiseState(int32_t s);
  // The state that follows the filling of the heap the batch is on.
  void UpdateState();
  // The batch is given up: its heaps, the queen's batch, its eggs on her floor, the
  // workers on it.
  void Release();

  // The heap of the cycle in a room, null when released or taken by another cycle.
  C_AH_HEAP* GetOwnHeap(int32_t room, int32_t slot) const;
  C_AH_ANTHILL* GetAnthill() const;

  // Saved games: the record's bytes 0-43 and 48-59, then the slots of its eggs on the
  // queen's floor. Loading checks the cycle against its slot (-1: not checked) and
  // its rooms, heaps and eggs against the anthill being read.
  static int C_AH_LAY_CYCLE__SaveLoad(C_FILE_CHUNKED* stream, C_AH_LAY_CYCLE* cycle, int32_t slot = -1);

  int32_t iType = -1;
  int32_t iNbEggs = 0;
  int32_t iRoomOfQueen = -1;
  int32_t iRoomOfEggs = -1;
  int32_t iRoomOfHatching = -1;
  int32_t iEggsHeap = -1;
  int32_t iHatchingHeap = -1;
  int32_t iId = -1;
  int32_t iCamp = -1;
  int32_t iState = STATE_CREATED;
  uint32_t dwStartTime = 0;
  // The record's last word, 0 from creation: the game time the batch hatched, which
  // the mean length of a cycle is taken from.
  uint32_t dwEndTime = 0;
  std::vector<int32_t> EggsOfCycle;     // egg slots on the queen's floor
  std::vector<int32_t> WorkersOfCycle;  // world indices of the groups working for it
  C_AH_THE_LAY_CYCLES* lpOwner = nullptr;

 private:
  void ChangeState(int32_t state);
};

class C_AH_THE_LAY_CYCLES {
 public:
  enum { MAX_LAY_CYCLES = 512 };

  explicit C_AH_THE_LAY_CYCLES(int32_t camp) : iCamp(camp) {}

  // A new cycle; its id, -1 when the 512 slots are used.
  int32_t AddLayCycle(int32_t type, int32_t queenRoom, int32_t eggsRoom, int32_t hatchingRoom, int32_t eggsHeap,
                      int32_t hatchingHeap);
  // Releases the cycle and frees its slot.
  void RemoveLayCycle(int32_t id);
  // The cycle's eggs still alive; at 0 or below it is removed.
  void SetLayCycleCount(int32_t count, int32_t id);
  // Order by state, highest first.
  void SortByPriority();
  int32_t GetNbLayCycles() const { return static_cast<int32_t>(Order.size()); }
  // The id at a position of the order, -1 outside it.
  int32_t GetLayCycleAt(int32_t position) const;
  C_AH_LAY_CYCLE* GetLayCycle(int32_t id) const { return Cycles.C_SLOTLIST_GetPointeurOnSlot(id); }
  // A group carrying eggs gave up its job: its cycle loses those eggs.
  void OnEggsTaken(const GroupOfWorkers& group);

  // Saved games: the priority order, the camp and the 512-slot list of cycles.
  static int C_AH_THE_LAY_CYCLES__SaveLoad(C_FILE_CHUNKED* stream, C_AH_THE_LAY_CYCLES* cycles);

  std::vector<int32_t> Order;
  int32_t iCamp;
  C_SLOTLIST<C_AH_LAY_CYCLE> Cycles{MAX_LAY_CYCLES};
};

// The group size of an insect type: the eggs of one batch. 0 for an unknown type.
int32_t GroupSizeOfType(int32_t type);

// The interface's laying strip shows the camp's lay cycles again, when the camp is
// the local player's and the strip is shown.
void RefreshLayingStrip(int32_t camp);
