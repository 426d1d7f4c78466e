#include "anthill/JobsBrood.h"

#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/LayCycle.h"
#include "anthill/Mycelium.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "render/Animation.h"
#include "world/CodedAction.h"
#include "world/GroupOfWorkers.h"

namespace {

// Ends the job now.
bool End(GroupOfWorkers& group) {
  group.Job.iJobStep = JOB_STEP_FINISHED;
  return FinishJob(group) == 1;
}

C_AH_ROOM_OF_MYCELIUM* MushroomRoom(const GroupOfWorkers& group, int32_t index) {
  C_AH_ANTHILL* anthill = AnthillOf(group);
  return anthill ? dynamic_cast<C_AH_ROOM_OF_MYCELIUM*>(anthill->GetBuiltPlace(index)) : nullptr;
}

// Step 0 of a job at room A: the common start, the room's counter of workers raised
// (when the job keeps one), and the way to the room; step 18 on arrival.
bool StartAtRoomA(GroupOfWorkers& group, const cCodedAction& order, int32_t C_AH_ROOM::*counter = nullptr) {
  if (!JobBegin(group, order, true, false)) return false;
  C_AH_ANTHILL* anthill = AnthillOf(group);
  if (C_AH_ROOM* room = counter && anthill ? anthill->GetBuiltRoom(group.Job.iRoomA) : nullptr) ++(room->*counter);
  JobGoToPlace(group, group.Job.iRoomA, 18);
  return false;
}

}  // namespace

bool JobWorkMycelium(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  V3E_VECTOR point{};
  switch (job.iJobStep) {
    case JOB_STEP_START: return StartAtRoomA(group, order);
    case 18: {
      C_AH_ROOM_OF_MYCELIUM* room = MushroomRoom(group, job.iRoomA);
      if (!room) return End(group);
      const int32_t slot = room->ReserveMushroom(&point, group.Id);
      if (slot == -1) {
        if (job.iNbLoad == 0) return End(group);
        job.iJobStep = 19;
        return false;
      }
      group.SetJobParam(slot);
      JobMoveTo(group, point, 2);
      return false;
    }
    case 2:
      JobStartWork(group, 0);
      PlayWorkSound(group);
      job.iJobStep = 12;
      return false;
    case 12: {
      if (!JobWorkDone(group, group.GetTimeToExtractRessource())) return false;
      C_AH_ROOM_OF_MYCELIUM* room = MushroomRoom(group, job.iRoomA);
      if (!room) return End(group);
      // The mushroom went (cut down by others) while it was being cut: another one,
      // with what is carried kept.
      if (!room->GetMushroom(job.iSlot)) {
        job.iJobStep = 18;
        return false;
      }
      room->HarvestMushroom(job.iSlot);
      group.AddCarriedItem(ITEM_MUSHROOM);
      job.iJobStep = job.iNbLoad >= group.GetMaxNbMyceliumSamplesCarried() ? 19 : 18;
      return false;
    }
    case 19: {
      C_AH_ROOM_OF_MYCELIUM* room = MushroomRoom(group, job.iRoomA);
      if (!room) return End(group);
      const int32_t heap = room->GetHeapToFill(&point, true);
      if (heap != -1) {
        group.SetJobParam(heap);
        JobMoveTo(group, point, 14);
        return false;
      }
      if (room->CountFullHeaps() == room->iMaxNbHeaps || !room->RandomPointInRoom(&point)) return End(group);
      group.SetJobParam(-1);
      JobMoveTo(group, point, 14);
      return false;
    }
    case 14: {
      C_AH_ROOM_OF_MYCELIUM* room = MushroomRoom(group, job.iRoomA);
      if (!room) return End(group);
      if (job.iSlot == -1) {
        C_AH_ANTHILL* anthill = AnthillOf(group);
        const float h = anthill->GetGroundHeight(job.iRoomA, group.Position[0], group.Position[1]);
        const V3E_VECTOR here{group.Position[0], group.Position[1], h == AH_NO_FLOOR ? group.Position[2] : h, 0.0f};
        group.SetJobParam(room->AddSampleHeap(here));
      }
      // A heap that went meanwhile: the load, kept, looks for another one.
      if (!room->GetHeap(job.iSlot)) {
        job.iJobStep = 19;
        return false;
      }
      while (job.iNbLoad > 0) {
        room->AddSampleToHeap(job.iSlot);
        group.RemoveCarriedItem();
      }
      return End(group);
    }
    default: return false;
  }
}

// The brood jobs.

namespace {

bool Abandon(GroupOfWorkers& group) {
  AbandonJob(group);
  return true;
}

template <class Room>
Room* RoomOfKind(const GroupOfWorkers& group, int32_t index) {
  C_AH_ANTHILL* anthill = AnthillOf(group);
  return anthill ? dynamic_cast<Room*>(anthill->GetBuiltPlace(index)) : nullptr;
}

V3E_VECTOR HeapPoint(const C_AH_HEAP& heap) { return {heap.vPosition[0], heap.vPosition[1], heap.vPosition[2], 0.0f}; }

// The rooms and heaps of the group's lay cycle; all -1 when it has none.
struct S_CYCLE_PLACES {
  int32_t eggsRoom = -1, hatchingRoom = -1, eggsHeap = -1, hatchingHeap = -1;
};
S_CYCLE_PLACES CyclePlaces(const GroupOfWorkers& group) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  const C_AH_LAY_CYCLE* cycle =
      anthill && anthill->LayCycles ? anthill->LayCycles->GetLayCycle(group.Job.iLayCycle) : nullptr;
  if (!cycle) return {};
  return {cycle->iRoomOfEggs, cycle->iRoomOfHatching, cycle->iEggsHeap, cycle->iHatchingHeap};
}

// The first heap of a room's waiting list that no worker has: out of the list, with
// the worker set; -1 when none.
int32_t TakeFreeHeap(C_AH_ROOM_WITH_HEAPS& room, std::vector<int32_t>& list, int32_t worker) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (C_AH_HEAP* heap = room.GetHeap(*it); heap && heap->WorkerID == -1) {
      const int32_t slot = *it;
      list.erase(it);
      heap->WorkerID = worker;
      return slot;
    }
  return -1;
}

int32_t FirstMatureHeap(const C_AH_ROOM_OF_EGGS& eggs) {
  return eggs.MatureHeaps.empty() ? -1 : eggs.MatureHeaps.front();
}

// Called at every step of the work: a member already playing the animation goes on
// with it, as starting it again would hold it on its first frame.
void PlayMembersAnimation(GroupOfWorkers& group, int32_t animation) {
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group.Members.Get(slot); member && member->GetAnimation() != animation)
      member->SetAnimation(animation, 1, ANIM_NONE);
}

// The first heap of the room's waiting list without a worker becomes the group's, the
// group works for its lay cycle and goes to it (then `next`); the end without one, the
// job given up when the cycle does not take the group.
bool GoToWaitingHeap(GroupOfWorkers& group, C_AH_ROOM_WITH_HEAPS& room, std::vector<int32_t>& waiting, int32_t next) {
  S_AH_WORKER_JOB& job = group.Job;
  group.SetJobParam(TakeFreeHeap(room, waiting, group.Id));
  const C_AH_HEAP* heap = room.GetHeap(job.iSlot);
  if (!heap) return End(group);
  if (group.ReserveRoomSlot(heap->iLayCycle) == -1) return Abandon(group);
  JobMoveTo(group, HeapPoint(*heap), next);
  return false;
}

}  // namespace

bool JobTakeEggsFromQueen(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START: return StartAtRoomA(group, order, &C_AH_ROOM::NbWorkersTakingEggs);
    case 18: {
      C_AH_ROOM_OF_QUEEN* queen = RoomOfKind<C_AH_ROOM_OF_QUEEN>(group, job.iRoomA);
      if (!queen) return End(group);
      group.SetJobParam(queen->GetFirstFreeEgg());
      S_EGGS* egg = queen->GetEgg(job.iSlot);
      if (job.iNbLoad > 0) {
        // Eggs of one cycle at a time: an egg of another waits for another trip.
        if (!egg || egg->iLayCycle != job.iLayCycle) {
          job.iJobStep = 11;
          return false;
        }
        egg->WorkerID = group.Id;
      } else {
        if (!egg) return End(group);
        egg->WorkerID = group.Id;
        if (group.ReserveRoomSlot(egg->iLayCycle) == -1) return Abandon(group);
      }
      JobMoveTo(group, V3E_VECTOR{egg->vPosition[0], egg->vPosition[1], egg->vPosition[2], 0.0f}, 12);
      return false;
    }
    case 12: {
      C_AH_ROOM_OF_QUEEN* queen = RoomOfKind<C_AH_ROOM_OF_QUEEN>(group, job.iRoomA);
      if (!queen || !queen->GetEgg(job.iSlot)) {
        if (job.iNbLoad == 0) return End(group);
        job.iJobStep = 11;
        return false;
      }
      queen->RemoveEgg(job.iSlot);
      group.AddCarriedItem(ITEM_EGG);
      group.SetJobParam(-1);
      job.iJobStep = job.iNbLoad >= group.GetMaxNbEggsCarried() ? 11 : 18;
      return false;
    }
    case 11: {
      const S_CYCLE_PLACES places = CyclePlaces(group);
      if (places.eggsRoom == -1) return Abandon(group);
      job.iRoomB = places.eggsRoom;
      JobGoToPlace(group, job.iRoomB, 19);
      return false;
    }
    case 19: {
      const S_CYCLE_PLACES places = CyclePlaces(group);
      group.SetJobParam(places.eggsHeap);
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomB);
      const C_AH_HEAP* heap = eggs ? eggs->GetHeap(job.iSlot) : nullptr;
      if (!heap || heap->iLayCycle != job.iLayCycle) return Abandon(group);
      JobMoveTo(group, HeapPoint(*heap), 14);
      return false;
    }
    case 14: {
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomB);
      if (!eggs || !eggs->GetHeap(job.iSlot)) return Abandon(group);
      eggs->FillHeap(job.iSlot);
      group.RemoveCarriedItem();
      if (job.iNbLoad > 0) return false;
      group.ClearCarriedItems();
      return End(group);
    }
    default: return false;
  }
}

bool JobNurseEggHeaps(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START: return StartAtRoomA(group, order, &C_AH_ROOM::NbWorkersOnHeaps);
    case 18: {
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomA);
      if (!eggs) return End(group);
      return GoToWaitingHeap(group, *eggs, eggs->HeapsAtThreshold, 2);
    }
    case 2:
      JobStartWork(group, 1);
      job.iJobStep = 21;
      return false;
    case 21: {
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomA);
      C_AH_HEAP* heap = eggs ? eggs->GetHeap(job.iSlot) : nullptr;
      if (!heap) return End(group);
      if (!JobWorkDone(group, group.GetTimeToNurse())) return false;
      heap->fMaturity += 1.0f;
      heap->bEggHeapOnIntermediaryThreshold = 0;
      heap->WorkerID = -1;
      heap->bIsMaturedByAWorker = 0;
      return End(group);
    }
    default: return false;
  }
}

namespace {

// Job 21's take from the heap of its slot.
bool TakeRipeEgg(GroupOfWorkers& group, C_AH_ROOM_OF_EGGS* eggs) {
  S_AH_WORKER_JOB& job = group.Job;
  if (eggs->TakeFromHeap(job.iSlot) == -1) {
    job.iJobStep = 11;
    return false;
  }
  group.AddCarriedItem(ITEM_EGG);
  if (job.iNbLoad >= group.GetMaxNbEggsCarried()) job.iJobStep = 11;
  return false;
}

}  // namespace

bool JobCarryRipeEggs(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START: return StartAtRoomA(group, order);
    case 18: {
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomA);
      const int32_t head = eggs ? FirstMatureHeap(*eggs) : -1;
      const C_AH_HEAP* heap = eggs ? eggs->GetHeap(head) : nullptr;
      if (!heap) return End(group);
      group.SetJobParam(head);
      if (group.ReserveRoomSlot(heap->iLayCycle) == -1) return Abandon(group);
      JobMoveTo(group, HeapPoint(*heap), 12);
      return false;
    }
    case 12: {
      C_AH_ROOM_OF_EGGS* eggs = RoomOfKind<C_AH_ROOM_OF_EGGS>(group, job.iRoomA);
      if (!eggs) return End(group);
      if (job.iNbLoad > 0) {
        if (!eggs->GetHeap(job.iSlot)) {
          job.iJobStep = 11;
          return false;
        }
        return TakeRipeEgg(group, eggs);
      }
      const C_AH_HEAP* head = eggs->GetHeap(FirstMatureHeap(*eggs));
      if (!head) return End(group);
      if (head->iLayCycle != job.iLayCycle) {
        group.LeaveRoomSlot();
        job.iJobStep = 18;
        return false;
      }
      // Empty-handed with its heap gone there is nothing to carry: going on to the
      // hatching room would fill its heap with an egg nobody holds.
      if (!eggs->GetHeap(job.iSlot)) return End(group);
      return TakeRipeEgg(group, eggs);
    }
    case 11: {
      const S_CYCLE_PLACES places = CyclePlaces(group);
      if (places.hatchingRoom == -1) return Abandon(group);
      job.iRoomB = places.hatchingRoom;
      JobGoToPlace(group, job.iRoomB, 19);
      return false;
    }
    case 19: {
      group.SetJobParam(CyclePlaces(group).hatchingHeap);
      C_AH_ROOM_OF_HATCHING* hatching = RoomOfKind<C_AH_ROOM_OF_HATCHING>(group, job.iRoomB);
      if (!hatching) return Abandon(group);
      const C_AH_HEAP* heap = hatching->GetHeap(job.iSlot);
      if (!heap) {
        group.ClearCarriedItems();
        return End(group);
      }
      JobMoveTo(group, HeapPoint(*heap), 14);
      return false;
    }
    case 14: {
      C_AH_ROOM_OF_HATCHING* hatching = RoomOfKind<C_AH_ROOM_OF_HATCHING>(group, job.iRoomB);
      if (!hatching) return Abandon(group);
      const C_AH_HEAP* heap = hatching->GetHeap(job.iSlot);
      // A heap gone (its cycle released) would keep the group waiting here for good.
      if (!heap) return End(group);
      if (hatching->FillHeap(job.iSlot) == -1) return Abandon(group);
      group.RemoveCarriedItem();
      // The room lists a heap it fills to the top for a nurse.
      const bool full = heap->IsFull();
      if (job.iNbLoad == 0) return End(group);
      if (!full) return false;
      return Abandon(group);
    }
    default: return false;
  }
}

bool JobTendHatchingHeaps(GroupOfWorkers& group, const cCodedAction& order) {
  S_AH_WORKER_JOB& job = group.Job;
  switch (job.iJobStep) {
    case JOB_STEP_START: return StartAtRoomA(group, order, &C_AH_ROOM::NbWorkersOnHeaps);
    case 18: {
      C_AH_ROOM_OF_HATCHING* hatching = RoomOfKind<C_AH_ROOM_OF_HATCHING>(group, job.iRoomA);
      if (!hatching || hatching->HeapsToTend.empty()) return End(group);
      return GoToWaitingHeap(group, *hatching, hatching->HeapsToTend, 21);
    }
    case 21: {
      C_AH_ROOM_OF_HATCHING* hatching = RoomOfKind<C_AH_ROOM_OF_HATCHING>(group, job.iRoomA);
      C_AH_HEAP* heap = hatching ? hatching->GetHeap(job.iSlot) : nullptr;
      if (!heap || heap->WorkerID != group.Id) return End(group);
      heap->bIsMaturedByAWorker = 1;
      PlayMembersAnimation(group, 0);
      return false;
    }
    default: return false;
  }
}
