/*
 * Follows a batch of eggs from its creation until its heaps, queen and workers are given back. A
 * cycle claims one heap in the egg room and one in the hatching room by writing its id on them,
 * and its state rises as these fill. State changes re-sort the camp's list, so the furthest
 * advanced cycle comes first. Removal runs Release while the cycle can still be looked up, then
 * drops the id from the order, then frees the slot.
 */
#include "anthill/LayCycle.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/Room.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "world/GroupOfWorkers.h"
#include "world/ObjetMonde.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

namespace {

// Kind of a carried egg in a worker's load.
const int32_t CARRIED_EGG = 80;

// Null when there is no anthill or the built place is not a room with heaps, so callers test only
// the result.
C_AH_ROOM_WITH_HEAPS* RoomWithHeaps(const C_AH_ANTHILL* anthill, int32_t index) {
  return anthill ? dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltPlace(index)) : nullptr;
}

void JoinRoom(const C_AH_ANTHILL* anthill, int32_t index, int32_t id) {
  if (C_AH_ROOM_WITH_HEAPS* room = RoomWithHeaps(anthill, index)) room->LayCyclesOfRoom.push_back(id);
}

}  // namespace

// 0 when the type table is absent or does not know the type.
int32_t GroupSizeOfType(int32_t type) {
  const C_INSECT_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetFeatures(type) : nullptr;
  return features ? features->MaxUnit : 0;
}

// The strip shows while the units panel is open (interface mode 1).
void RefreshLayingStrip(int32_t camp) {
  if (camp == CampJoueur) PlayerPanels->RefreshLayingList();
}

C_AH_ANTHILL* C_AH_LAY_CYCLE::GetAnthill() const { return lpTheAnthills ? lpTheAnthills->GetAnthill(iCamp) : nullptr; }

// The id on the heap is compared because a slot number alone does not prove ownership: a heap
// marked for another cycle gives null and is left alone.
C_AH_HEAP* C_AH_LAY_CYCLE::GetOwnHeap(int32_t room, int32_t slot) const {
  C_AH_ROOM_WITH_HEAPS* r = RoomWithHeaps(GetAnthill(), room);
  C_AH_HEAP* heap = r && slot != -1 ? r->GetHeap(slot) : nullptr;
  return heap && heap->iLayCycle == iId ? heap : nullptr;
}

// iState is set directly, not through ChangeState, because the id joins the owner's order only
// after this returns; no sort runs here.
void C_AH_LAY_CYCLE::Init(C_AH_THE_LAY_CYCLES* owner, int32_t type, int32_t queenRoom, int32_t eggsRoom,
                          int32_t hatchingRoom, int32_t eggsHeap, int32_t hatchingHeap, int32_t id, int32_t camp) {
  lpOwner = owner;
  iType = type;
  iRoomOfQueen = queenRoom;
  iRoomOfEggs = eggsRoom;
  iRoomOfHatching = hatchingRoom;
  iEggsHeap = eggsHeap;
  iHatchingHeap = hatchingHeap;
  iId = id;
  iCamp = camp;
  iState = STATE_CREATED;
  iNbEggs = GroupSizeOfType(type);
  dwStartTime = static_cast<uint32_t>(Time.GetElapsed());
  dwEndTime = 0;
  EggsOfCycle.clear();
  WorkersOfCycle.clear();
  const C_AH_ANTHILL* anthill = GetAnthill();
  JoinRoom(anthill, queenRoom, id);
  JoinRoom(anthill, eggsRoom, id);
  JoinRoom(anthill, hatchingRoom, id);
  C_AH_ROOM_WITH_HEAPS* eggs = RoomWithHeaps(anthill, eggsRoom);
  C_AH_ROOM_WITH_HEAPS* hatching = RoomWithHeaps(anthill, hatchingRoom);
  if (C_AH_HEAP* heap = eggs ? eggs->GetHeap(eggsHeap) : nullptr) heap->iLayCycle = id;
  if (C_AH_HEAP* heap = hatching ? hatching->GetHeap(hatchingHeap) : nullptr) heap->iLayCycle = id;
}

// A positive count becomes the new target of both heaps; zero or less gives them back.
void C_AH_LAY_CYCLE::SetNbEggs(int32_t n) {
  iNbEggs = n;
  const C_AH_ANTHILL* anthill = GetAnthill();
  const int32_t rooms[2] = {iRoomOfEggs, iRoomOfHatching};
  const int32_t slots[2] = {iEggsHeap, iHatchingHeap};
  for (int32_t i = 0; i < 2; ++i) {
    C_AH_HEAP* heap = GetOwnHeap(rooms[i], slots[i]);
    if (!heap) continue;
    if (n > 0) {
      heap->iNumberElementsToBeFull = n;
      // A smaller target can complete a heap without any egg arriving, so the state is worked out
      // again.
      UpdateState();
    } else {
      RoomWithHeaps(anthill, rooms[i])->ReleaseHeap(slots[i]);
    }
  }
}

// Eggs in the load leave the cycle's total: with 10 eggs and 3 carried, both heaps now aim for 7.
void C_AH_LAY_CYCLE::RemoveEggsCarriedBy(const GroupOfWorkers& group) {
  int32_t carried = 0;
  for (int32_t i = 0; i < group.Job.iNbLoad && i < S_AH_WORKER_JOB::MAX_LOAD; ++i)
    if (group.Job.Load[i] == CARRIED_EGG) ++carried;
  SetNbEggs(iNbEggs - carried);
}

void C_AH_LAY_CYCLE::ChangeState(int32_t state) {
  if (state == iState) return;
  iState = state;
  if (lpOwner) lpOwner->SortByPriority();
}

// Never lowers the state; a smaller value changes nothing and triggers no sort.
void C_AH_LAY_CYCLE::RaiseState(int32_t s) { ChangeState(std::max(iState, s)); }

// States up to 3 watch the egg heap, 4 to 6 the hatching heap, and later ones are not driven by
// heaps. An empty heap leaves the state as it is.
void C_AH_LAY_CYCLE::UpdateState() {
  bool onEggs;
  C_AH_HEAP* heap;
  if (iState <= 3) {
    onEggs = true;
    heap = GetOwnHeap(iRoomOfEggs, iEggsHeap);
  } else if (iState <= 6) {
    onEggs = false;
    heap = GetOwnHeap(iRoomOfHatching, iHatchingHeap);
  } else {
    return;
  }
  if (!heap) return;
  const int32_t count = heap->GetCount();
  const int32_t capacity = heap->iNumberElementsToBeFull;
  // Rounded up: for a capacity of 5 the half is 3, so 1 or 2 eggs give state 2 (5 when hatching),
  // and 3 or 4 give state 3 (6 when hatching).
  const int32_t half = (capacity + 1) / 2;  // ceil(capacity x 0.5)
  int32_t state = iState;
  if (heap->IsFull())
    state = std::max(iState, onEggs ? 4 : 7);
  else if (count == 0)
    return;
  else if (count < half) {
    if (onEggs && iState <= 1) state = 2;
    if (!onEggs && iState <= 4) state = 5;
  } else {
    state = std::max(iState, onEggs ? 3 : 6);
  }
  ChangeState(state);
}

// Gives back the heaps first, then stops the queen, removes the eggs and frees the workers. The
// cycle must still be in its owner's list, since ids are matched against it throughout.
void C_AH_LAY_CYCLE::Release() {
  // Loading and closing a mission take the rooms down in their own order.
  if (GetCurrentState() == STATE_MISSION) return;
  C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return;
  const int32_t rooms[2] = {iRoomOfEggs, iRoomOfHatching};
  const int32_t slots[2] = {iEggsHeap, iHatchingHeap};
  for (int32_t i = 0; i < 2; ++i)
    if (GetOwnHeap(rooms[i], slots[i])) RoomWithHeaps(anthill, rooms[i])->ReleaseHeap(slots[i]);

  auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(iRoomOfQueen));
  if (queen && queen->iCurrentLayCycleForQueen == iId) {
    C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill->CThePreferencesOfLaying;
    const int32_t position = laying ? laying->CurrentLayingPosition : -1;
    const int32_t size = queen->iNbEggsToLayInGroup;
    if (position != -1 && size > 0) {
      // The eggs of the batch that will never be laid count as laid.
      const int32_t n = size - laying->GetLaidCount(position) % size;
      if (n > 0) laying->SelectLayPreference(iType, n);
    }
    // Every camp's queen stops the batch, so that she starts another.
    queen->StopLaying(anthill);
    queen->iCurrentLayCycleForQueen = -1;
  }

  if (queen) {
    // The walk uses a copy, so it stays valid if removing an egg changes the cycle's own list; the
    // same holds for the workers below.
    const std::vector<int32_t> eggs = EggsOfCycle;
    for (int32_t slot : eggs) {
      const S_EGGS* egg = queen->GetEgg(slot);
      if (egg && egg->iLayCycle == iId) queen->RemoveEgg(slot);
    }
  }

  const std::vector<int32_t> workers = WorkersOfCycle;
  for (int32_t id : workers) {
    auto* group = dynamic_cast<GroupOfWorkers*>(GetGroupFromWorldId(id));
    // A group that has since taken a job for another cycle keeps it.
    if (group && group->Job.iLayCycle == iId) AbandonJob(*group);
  }
}

// Returns the slot id, or -1 when no slot could be had. The new cycle goes last until the next
// state change sorts the list.
int32_t C_AH_THE_LAY_CYCLES::AddLayCycle(int32_t type, int32_t queenRoom, int32_t eggsRoom, int32_t hatchingRoom,
                                         int32_t eggsHeap, int32_t hatchingHeap) {
  const int32_t id = Cycles.InsertElement();
  if (id == -1) return -1;
  Cycles.C_SLOTLIST_GetPointeurOnSlot(id)->Init(this, type, queenRoom, eggsRoom, hatchingRoom, eggsHeap, hatchingHeap,
                                                id, iCamp);
  Order.push_back(id);
  return id;
}

void C_AH_THE_LAY_CYCLES::RemoveLayCycle(int32_t id) {
  C_AH_LAY_CYCLE* cycle = GetLayCycle(id);
  if (!cycle) return;
  cycle->Release();
  // The id must leave the order before its slot is freed, because SortByPriority uses each
  // looked-up cycle without a null test.
  Order.erase(std::remove(Order.begin(), Order.end(), id), Order.end());
  Cycles.DeleteElement(id);
}

void C_AH_THE_LAY_CYCLES::SetLayCycleCount(int32_t count, int32_t id) {
  C_AH_LAY_CYCLE* cycle = GetLayCycle(id);
  if (!cycle) return;
  cycle->SetNbEggs(count);
  // The cycle pointer must not be used after this removal.
  if (count <= 0) RemoveLayCycle(id);
}

// Exchange sort, highest state first: states 2, 5, 3 become 5, 3, 2.
void C_AH_THE_LAY_CYCLES::SortByPriority() {
  const size_t n = Order.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (GetLayCycle(Order[j])->iState > GetLayCycle(Order[i])->iState) std::swap(Order[i], Order[j]);
  if (iCamp == CampJoueur) RefreshLayingStrip(iCamp);
}

int32_t C_AH_THE_LAY_CYCLES::GetLayCycleAt(int32_t position) const {
  if (position < 0 || position >= GetNbLayCycles()) return -1;
  return Order[static_cast<size_t>(position)];
}

// A group without a live cycle is ignored. When its load takes the last eggs, the whole cycle is
// removed.
void C_AH_THE_LAY_CYCLES::OnEggsTaken(const GroupOfWorkers& group) {
  C_AH_LAY_CYCLE* cycle = GetLayCycle(group.Job.iLayCycle);
  if (!cycle) return;
  cycle->RemoveEggsCarriedBy(group);
  if (cycle->iNbEggs <= 0) RemoveLayCycle(cycle->iId);
}
