/*
 * Runs the two stages of a brood: eggs ripen as heaps in the eggs rooms, and in the hatching rooms
 * tended heaps mature until they turn into a group of insects or a gourd. Each Manage waits for
 * ActionTimer to reach the pace set by ActionTime, then takes every heap one step further. The
 * lists of slots (ripe, at a threshold, to tend) follow the heaps, so a slot must leave them
 * whenever its heap is released, which the ReleaseHeap overrides see to. Filling, emptying and
 * releasing go through the base class first, then adjust size, light and lists. Hatch ends the
 * path: it closes the lay cycle, removes the heap and only then creates what was born.
 */
#include "anthill/RoomOfEggs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Seasons.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfWorkers.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { EVENT_GOURD_LOST = 0x40010, EVENT_WORKERS_HATCHED = 0x4001c, EVENT_GROUP_HATCHED = 0x4001d };
// The birth counter of a camp's statistics.
const int32_t STATISTIC_BIRTHS = 2;
// How far the holes of a room spread their heaps, as a share of its radius.
const float OEU1_HOLE_FACTORS[4] = {0.178f, 0.171f, 0.149f, 0.215f};
const float OEU2_HOLE_FACTORS[7] = {0.165f, 0.092f, 0.110f, 0.098f, 0.120f, 0.115f, 0.139f};
enum { CODE_OEU2 = 1, CODE_ECL2 = 4 };

// Removes every occurrence of the slot; a slot that isn't listed changes nothing.
void Erase(std::vector<int32_t>& list, int32_t slot) {
  list.erase(std::remove(list.begin(), list.end(), slot), list.end());
}

// The lay cycle of a heap follows the heap's filling.
void UpdateCycleOf(const C_AH_ROOM_WITH_HEAPS& room, const C_AH_HEAP& heap) {
  const C_AH_ANTHILL* anthill = room.GetAnthill();
  C_AH_THE_LAY_CYCLES* cycles = anthill ? anthill->LayCycles.get() : nullptr;
  if (C_AH_LAY_CYCLE* cycle = cycles ? cycles->GetLayCycle(heap.iLayCycle) : nullptr) cycle->UpdateState();
}

// The base fill, the heap's size, the light on a full heap, the cycle's state.
int32_t FillEggHeap(C_AH_ROOM_WITH_HEAPS& room, int32_t slot, int32_t filled) {
  // A refused fill is passed on unchanged, and after a successful one the slot is known to hold a
  // heap.
  if (filled != 1) return filled;
  C_AH_HEAP* heap = room.GetHeap(slot);
  room.SetHeapScale(heap, EggHeapScale(heap->GetCount()));
  // A full heap refuses further elements, so this is reached once per filling, by the element that
  // completes it.
  if (heap->IsFull()) room.IncludeHeapInLight(slot);
  UpdateCycleOf(room, *heap);
  return filled;
}

// Gives 0 when the id names no such group or its class has no worker features, so the heap then
// matures at the plain rate.
float NursePercent(int32_t workerId) {
  const auto* nurse = dynamic_cast<const GroupeDravonel*>(GetGroupFromWorldId(workerId));
  const int32_t slot = nurse ? C_THE_INSECT_TYPES::GetWorkerIndex(nurse->iClassIndex) : -1;
  const C_WORKER_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetWorkerFeatures(slot) : nullptr;
  return features ? features->PourcentNurse : 0.0f;
}

}  // namespace

// Linear in the count: 1 egg gives 0.19, 10 eggs give 0.55.
float EggHeapScale(int32_t count) { return static_cast<float>(count) * 0.04f + 0.15f; }

void CountCampStatisticEvent(int32_t camp, int32_t counter) {
  C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  if (civilized && civilized->lpStatistiques) civilized->lpStatistiques->AddValue(counter, 1);
}

// Eggs rooms.

void C_AH_ROOM_OF_EGGS::InitHeaps() {
  // The base comes first, as it replaces the heap list; the slot lists cleared below would
  // otherwise refer to heaps that are gone.
  C_AH_ROOM_WITH_HEAPS::InitHeaps();
  const C_AH_ROOM_TYPES* values = RaceValues(race);
  const bool seven = PlaceType == CODE_OEU2;
  iNbEggSpots = seven ? 7 : 4;
  for (int32_t i = 0; i < iNbEggSpots; ++i) {
    // Without values for the race, the holes all fall on the local origin.
    EggSpots[i][0] = values ? (seven ? values->OEU2Centres[i][0] : values->OEU1Centres[i][0]) : 0.0f;
    EggSpots[i][1] = values ? (seven ? values->OEU2Centres[i][1] : values->OEU1Centres[i][1]) : 0.0f;
  }
  for (int32_t& n : iHeapsInHole) n = 0;
  MatureHeaps.clear();
  HeapsAtThreshold.clear();
}

int32_t C_AH_ROOM_OF_EGGS::FillHeap(int32_t slot) {
  return FillEggHeap(*this, slot, C_AH_ROOM_WITH_HEAPS::FillHeap(slot));
}

// The base call leaves an emptied heap in its slot, so the pointer read afterwards is still valid.
int32_t C_AH_ROOM_OF_EGGS::TakeFromHeap(int32_t slot) {
  const int32_t taken = C_AH_ROOM_WITH_HEAPS::TakeFromHeap(slot);
  if (taken != 1) return taken;
  C_AH_HEAP* heap = GetHeap(slot);
  // The emptied heap goes: workers take from the head of the ripe heaps, and releasing
  // any other heap than the one emptied would drop eggs still lying on it.
  if (heap->GetCount() > 0)
    SetHeapScale(heap, EggHeapScale(heap->GetCount()));
  else
    ReleaseHeap(slot);
  return taken;
}

// Picks a hole at random, counts it as used, then draws a point around its centre within the
// hole's share. The point is left untouched when there is no anthill or no hole.
void C_AH_ROOM_OF_EGGS::GetDropPoint(V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || iNbEggSpots <= 0) return;
  const int32_t hole = GetRandomModulo(iNbEggSpots);
  ++iHeapsInHole[hole];
  const float factor = iNbEggSpots == 7 ? OEU2_HOLE_FACTORS[hole] : OEU1_HOLE_FACTORS[hole];
  V3E_VECTOR local{};
  float height = 0.0f;
  anthill->GetRandomAHPos(INT_ID, &local, EggSpots[hole][0], EggSpots[hole][1], factor, &height);
  *point = anthill->LocalToWorld(local);
}

// A freed slot can be given to a new heap, which would count as ripe or waiting if the old entries
// stayed.
void C_AH_ROOM_OF_EGGS::ReleaseHeap(int32_t slot) {
  C_AH_ROOM_WITH_HEAPS::ReleaseHeap(slot);
  Erase(MatureHeaps, slot);
  Erase(HeapsAtThreshold, slot);
}

// Each pass adds 1 to the maturity of the full heaps that aren't held at a threshold. With
// thresholds 4 and 12 and a ripe value of 12, a heap stops at 4 while its flag is set, and once
// the flag is cleared goes on to 12.
void C_AH_ROOM_OF_EGGS::Manage(C_AH_ANTHILL*, int32_t) {
  if (ActionTimer < ActionTime || !lpHeapManager || !lpTheAnthills) return;
  ActionTimer = 0;
  const int32_t ripe = lpTheAnthills->MAX_EGG_MURISSEMENT;
  const int32_t nbThresholds = lpTheAnthills->NB_SEUIL_MURISSEMENT;
  const int32_t* thresholds = lpTheAnthills->RipeningThresholds.get();
  for (int32_t slot = 0; slot < lpHeapManager->lpSlotlist.iCapacity; ++slot) {
    C_AH_HEAP* heap = GetHeap(slot);
    if (!heap || !heap->IsFull() || heap->bEggHeapOnIntermediaryThreshold ||
        !(heap->fMaturity < static_cast<float>(ripe)))
      continue;
    // Maturity starts at 0 and grows by whole steps, which is why the exact comparisons with the
    // thresholds and the ripe value below can work.
    heap->fMaturity += 1.0f;
    for (int32_t i = 0; thresholds && i < nbThresholds; ++i)
      if (heap->fMaturity == static_cast<float>(thresholds[i])) {
        // A threshold equal to the ripe value doesn't hold the heap; it goes to MatureHeaps
        // instead.
        if (thresholds[i] != ripe) {
          heap->bEggHeapOnIntermediaryThreshold = 1;
          HeapsAtThreshold.push_back(slot);
        }
        break;
      }
    // Added once only, since a heap at the ripe value no longer passes the test at the top of the
    // loop.
    if (heap->fMaturity == static_cast<float>(ripe)) MatureHeaps.push_back(slot);
  }
}

// Hatching rooms.

void C_AH_ROOM_OF_HATCHING::InitHeaps() {
  C_AH_ROOM_WITH_HEAPS::InitHeaps();
  const C_AH_ROOM_TYPES* values = RaceValues(race);
  const bool twenty = PlaceType == CODE_ECL2;
  iNbHatchPoints = twenty ? 20 : 12;
  for (int32_t i = 0; i < iNbHatchPoints; ++i) {
    HatchPoints[i][0] = values ? (twenty ? values->ECL2Points[i][0] : values->ECL1Points[i][0]) : 0.0f;
    HatchPoints[i][1] = values ? (twenty ? values->ECL2Points[i][1] : values->ECL1Points[i][1]) : 0.0f;
  }
  iHeapInDrain1 = iHeapInDrain2 = iHeapInDrain3 = iHeapInDrain4 = iHeapInDrain5 = 0;
  LastRoomOfGourds = -1;
  HeapsToTend.clear();
}

int32_t C_AH_ROOM_OF_HATCHING::FillHeap(int32_t slot) {
  const int32_t filled = FillEggHeap(*this, slot, C_AH_ROOM_WITH_HEAPS::FillHeap(slot));
  const C_AH_HEAP* heap = filled == 1 ? GetHeap(slot) : nullptr;
  // A heap can be full again after elements were taken from it, so the search keeps its slot from
  // being listed twice.
  if (heap && heap->IsFull() && std::find(HeapsToTend.begin(), HeapsToTend.end(), slot) == HeapsToTend.end())
    HeapsToTend.push_back(slot);
  return filled;
}

void C_AH_ROOM_OF_HATCHING::GetDropPoint(V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill || iNbHatchPoints <= 0) return;
  const int32_t i = GetRandomModulo(iNbHatchPoints);
  V3E_VECTOR local{};
  float height = 0.0f;
  anthill->GetGroundPoint(INT_ID, HatchPoints[i][0], HatchPoints[i][1], &local, &height);
  *point = anthill->LocalToWorld(local);
}

void C_AH_ROOM_OF_HATCHING::ReleaseHeap(int32_t slot) {
  C_AH_ROOM_WITH_HEAPS::ReleaseHeap(slot);
  Erase(HeapsToTend, slot);
}

// A heap arrives with maturity 0 and is first raised to the value at which eggs are ripe. It then
// advances only while full and tended, by 1 plus the nurse's percentage. From 12 to 20, a nurse of
// 50 % adds 1.5 a pass and needs 6 passes instead of 8.
void C_AH_ROOM_OF_HATCHING::Manage(C_AH_ANTHILL*, int32_t) {
  if (ActionTimer <= ActionTime || !lpHeapManager || !lpTheAnthills) return;
  ActionTimer = 0;
  const float start = static_cast<float>(lpTheAnthills->MAX_EGG_MURISSEMENT);
  const float hatched = static_cast<float>(lpTheAnthills->MAX_MURISSEMENT);
  for (int32_t slot = 0; slot < lpHeapManager->lpSlotlist.iCapacity; ++slot) {
    C_AH_HEAP* heap = GetHeap(slot);
    if (!heap) continue;
    if (heap->fMaturity == 0.0f) heap->fMaturity = start;
    if (heap->IsFull() && heap->bIsMaturedByAWorker && heap->fMaturity < hatched)
      heap->fMaturity += static_cast<float>(1.0 + 0.01 * static_cast<double>(NursePercent(heap->WorkerID)));
    if (heap->fMaturity >= hatched) {
      // Hatch can free the heap, so the pointer must not be used after this call.
      Hatch(heap->iFutureType, slot);
      bFull = 0;
    }
  }
}

// Takes the gourd rooms in turn, starting after the one that last received a gourd, or at the
// first if that place is no longer a gourd room. The search ends when it comes back to its start.
bool C_AH_ROOM_OF_HATCHING::FindGourdRoomWithSpace() {
  const C_AH_ANTHILL* anthill = GetAnthill();
  if (!anthill) return false;
  const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
  const int32_t first = LastRoomOfGourds != -1 && built.GetType(LastRoomOfGourds) == MULTICLASS_ROOM_OF_GOURDS
                            ? built.GetNextOfKindCyclic(LastRoomOfGourds)
                            : built.FindKind(MULTICLASS_ROOM_OF_GOURDS);
  int32_t room = first;
  do {
    if (room == -1) return false;
    auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltPlace(room));
    // AddGourd both tests and stores: when it succeeds, the gourd is already in the room.
    if (gourds && gourds->AddGourd()) {
      LastRoomOfGourds = room;
      return true;
    }
    room = built.GetNextOfKindCyclic(room);
  } while (room != first);
  return false;
}

void C_AH_ROOM_OF_HATCHING::Hatch(int32_t type, int32_t slot) {
  C_AH_ANTHILL* anthill = GetAnthill();
  C_AH_HEAP* heap = GetHeap(slot);
  if (!anthill || !heap) return;
  // Count and position are copied now, because the heap is removed before the group is created.
  const int32_t n = heap->GetCount();
  const float atX = heap->vPosition[0], atY = heap->vPosition[1];
  C_AH_THE_LAY_CYCLES* cycles = anthill->LayCycles.get();
  C_AH_LAY_CYCLE* cycle = cycles ? cycles->GetLayCycle(heap->iLayCycle) : nullptr;
  if (cycle) {
    cycle->dwEndTime = static_cast<uint32_t>(Time.GetElapsed());
    // The average time per insect: a cycle of 60000 ms for 12 gives 5000. The test on n prevents a
    // division by zero.
    if (n > 0) anthill->AddLayCycleDuration(static_cast<int32_t>(cycle->dwEndTime - cycle->dwStartTime) / n);
  }
  // Counts one birth per heap, whatever the number of insects in it.
  CountCampStatisticEvent(iCamp, STATISTIC_BIRTHS);
  if (cycle)
    cycles->RemoveLayCycle(cycle->iId);
  else
    ReleaseHeap(slot);

  if (type == TYPE_GOURD_ANT) {
    // A hatched batch of gourd ants becomes one gourd, or is lost.
    if (!FindGourdRoomWithSpace()) SendCampEvent(EVENT_GOURD_LOST, iCamp);
    return;
  }
  const bool computer = IsComputerCamp(iCamp);
  // Done before the return for an empty heap, so the planner is told of that case too.
  if (computer) LayingPlannerCountHatched(iCamp, type, n);
  if (n <= 0) return;
  S_GROUP_CREATION record;
  record.camp = iCamp;
  record.x = atX;
  record.y = atY;
  record.count = n;
  record.place = INT_ID;
  DefObjet3D* model = nullptr;
  // The range test guards the index into the class table; outside it the model stays null.
  if (lpGlobals && lpS3DEngine && type >= 0 && type < NB_INSECT_CLASSES)
    lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[type][S_CLASS_TABLE::MODEL], &model);
  record.lpModel = model;
  GroupeDravonel* group = CreateGroup(GroupCodeOfClass(type), type, &record);
  if (!group) return;
  if (auto* workers = dynamic_cast<GroupOfWorkers*>(group)) {
    workers->Job.ClearCarriedItems();
    SendCampEvent(EVENT_WORKERS_HATCHED, iCamp);
    return;
  }
  SendCampEvent(EVENT_GROUP_HATCHED, iCamp);
  // Groups of computer camps get no order here, nor does the type that stays inside.
  if (type == TYPE_STAYS_INSIDE || computer) return;
  // Once the winter counter has started, the group is sent to the entrance place instead of out
  // onto the map.
  if (lpSeasons && lpSeasons->bWinterCounterStarted) {
    const C_AH_PLACE* entrance = anthill->GetBuiltPlace(anthill->InAndOutPlaceID);
    if (entrance) group->GiveOrder(ORDER_MOVE, LEVEL_COLONY, entrance->fXWorld, entrance->fYWorld, 0);
    return;
  }
  // The group heads for a point 60 to 74 units from the anthill's centre, within a quarter turn (0
  // to 1.56 radians). For map cell 20, 30 and draws of 5 and 100, the distance is 65 and the angle
  // 1, so the target is about 2035, 3055.
  const float distance = 60.0f + static_cast<float>(group->RandomModulo(15));
  const float angle = static_cast<float>(group->RandomModulo(157)) * 0.01f;
  const float cx = static_cast<float>(anthill->iMapX) * 100.0f, cy = static_cast<float>(anthill->iMapY) * 100.0f;
  group->GiveOrder(ORDER_MOVE, LEVEL_COLONY, cx + distance * std::cos(angle), cy + distance * std::sin(angle), 0);
}
