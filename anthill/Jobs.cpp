#include "anthill/Jobs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/JobsCarry.h"
#include "anthill/LayCycle.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "core/StubCalls.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteTypes.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfWorkers.h"
#include "world/TheCamps.h"

namespace {

const float PI = 3.14159265f;

C_AH_ANTHILL* AnthillOf(const GroupOfWorkers& group) {
  return lpTheAnthills ? lpTheAnthills->GetAnthill(group.Camp) : nullptr;
}

C_AH_ROOM* RoomOf(const GroupOfWorkers& group, int32_t place) {
  C_AH_ANTHILL* anthill = AnthillOf(group);
  return anthill ? anthill->GetBuiltRoom(place) : nullptr;
}

void Lower(int32_t& counter) {
  if (counter > 0) --counter;
}

// The jobs whose own steps are not built yet: they end at once.
bool LeastJob(GroupOfWorkers& group, const cCodedAction& order) {
  NoteStubCall("GroupOfWorkers::Job", order.code);
  SetJob(group, order.code);
  group.Job.iJobStep = JOB_STEP_FINISHED;
  return FinishJob(group) == 1;
}

// Jobs 14 and 26: a group given one stays on it until another order replaces it.
bool NoJob(GroupOfWorkers&, const cCodedAction&) { return false; }

V3E_VECTOR WorldPoint(const C_AH_ANTHILL& anthill, float x, float y, float z) {
  return anthill.LocalToWorld(V3E_VECTOR{x, y, z, 0.0f});
}

}  // namespace

const JOB_OPERATION WorkerJobOperations[JOB_NB_OPERATIONS] = {
    JobGather, NoJob,    JobBuild, JobRepair, JobMilkGreenflies, LeastJob, JobFeed,  LeastJob,
    LeastJob,  LeastJob, JobFeed,  JobFeed,   JobFillGourds,     NoJob,    LeastJob, JobCarryMushrooms};

bool RunWorkerJob(GroupOfWorkers* group, const cCodedAction* order) {
  if (!group || !order || order->code < JOB_FIRST_CODE || order->code > JOB_LAST_CODE) return false;
  return RunWorkerJob(*group, *order, WorkerJobOperations[order->code - JOB_FIRST_CODE]);
}

bool RunWorkerJob(GroupOfWorkers& group, const cCodedAction& order, JOB_OPERATION operation) {
  // The order is read from a copy: finishing the job clears the group's orders.
  const cCodedAction current = order;
  if (group.Job.iJobStep == JOB_STEP_FINISHED && group.Job.iJobCode == current.code) {
    FinishJob(group);
    return true;
  }
  return operation && operation(group, current);
}

void SetJob(GroupOfWorkers& group, int32_t code) {
  S_AH_WORKER_JOB& job = group.Job;
  job.iJobCode = code;
  switch (code) {
    case 0: job.iIconIndex = 10; break;
    case 13: job.iIconIndex = job.bFood ? 0 : 1; break;
    case 15: job.iIconIndex = 2; break;
    case 16: job.iIconIndex = 3; break;
    case 17: job.iIconIndex = 4; break;
    case 18:
    case 21: job.iIconIndex = 5; break;
    case 19:
    case 23:
    case 24: job.iIconIndex = 7; break;
    case 20:
    case 22: job.iIconIndex = 6; break;
    case 25: job.iIconIndex = 8; break;
    case 27:
    case 28: job.iIconIndex = 9; break;
    default: break;
  }
}

int32_t JobParameter(float value) {
  if (!(value >= 0.0f && value <= static_cast<float>(NB_AH_PLACES - 1))) return -1;
  return static_cast<int32_t>(value);
}

bool JobBegin(GroupOfWorkers& group, const cCodedAction& order, bool needsA, bool needsB) {
  SetJob(group, order.code);
  S_AH_WORKER_JOB& job = group.Job;
  job.iRoomA = JobParameter(order.a);
  job.iRoomB = JobParameter(order.b);
  if ((needsA && job.iRoomA == -1) || (needsB && job.iRoomB == -1)) {
    job.iJobStep = JOB_STEP_FINISHED;
    return false;
  }
  return true;
}

void JobGoToPlace(GroupOfWorkers& group, int32_t place, int32_t nextStep) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  const int32_t camp = anthill ? anthill->iCamp : group.Camp;
  group.GiveOrder(ORDER_GO_TO_PLACE, LEVEL_WORKER_ROOM, static_cast<float>(place), static_cast<float>(camp), 0);
  group.Job.iJobStep = nextStep;
}

void JobMoveTo(GroupOfWorkers& group, const V3E_VECTOR& point, int32_t nextStep, uint8_t c) {
  group.GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, point.x, point.y, c);
  group.Job.iJobStep = nextStep;
}

void JobStartWork(GroupOfWorkers& group, int32_t animation) {
  group.Job.dwWorkTimer = Time.GetNow();
  group.Job.iWorkedTime = 0;
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group.Members.Get(slot)) member->SetAnimation(animation, 1, ANIM_NONE);
}

bool JobWorkDone(GroupOfWorkers& group, int32_t duration) {
  const uint32_t now = Time.GetNow();
  group.Job.iWorkedTime += static_cast<int32_t>(now - group.Job.dwWorkTimer);
  group.Job.dwWorkTimer = now;
  return group.Job.iWorkedTime >= duration;
}

int32_t FinishJob(GroupOfWorkers& group) {
  const cCodedAction order = group.Actions[LEVEL_COLONY];
  S_AH_WORKER_JOB& job = group.Job;
  if (order.IsEmpty() || order.code == ORDER_MOVE || (job.iJobCode == 0 && job.iJobStep == 0)) return -1;
  C_AH_ROOM* roomA = RoomOf(group, JobParameter(order.a));
  C_AH_ROOM* roomB = RoomOf(group, JobParameter(order.b));
  int32_t kind;
  switch (order.code) {
    case 13: kind = job.bFood ? WORK_HARVEST_FOOD : WORK_HARVEST_MATERIAL; break;
    case 15: kind = WORK_BUILDING; break;
    case 16:
      if (roomB) Lower(roomB->NbWorkersForMaintenance);
      kind = WORK_MAINTENANCE;
      break;
    case 17:
      if (roomA) Lower(roomA->NbWorkersOnHeaps);
      kind = WORK_HONEYDEW;
      break;
    case 18:
      if (roomA) Lower(roomA->NbWorkersTakingEggs);
      kind = WORK_EGGS;
      break;
    case 19:
      if (roomB) Lower(roomB->NbWorkersBringingFood);
      kind = WORK_EGGS;
      break;
    case 20:
    case 22:
      if (roomA) Lower(roomA->NbWorkersOnHeaps);
      kind = WORK_EGGS;
      break;
    case 21: kind = WORK_EGGS; break;
    case 23:
    case 24:
      if (roomB) Lower(roomB->NbWorkersBringingFood);
      kind = WORK_BREEDING;
      break;
    case 25:
      if (roomB) Lower(roomB->NbWorkersBringingFood);
      kind = WORK_HONEYDEW;
      break;
    case 27:
    case 28: kind = WORK_MYCELIUM; break;
    default: return -1;
  }
  LowerWorkKindCount(AnthillOf(group), kind, job.bWellSuited != 0);
  RegisterFreeWorker(group);
  group.ClearAllCodedActions();
  if (job.iLayCycle != -1) LeaveLayCycle(group);
  job.Clear();
  SetJob(group, 0);
  return 1;
}

void AbandonJob(GroupOfWorkers& group) {
  S_AH_WORKER_JOB& job = group.Job;
  if (group.iSituation >= 1) {
    if (job.iLayCycle != -1 && job.iNbLoad > 0) {
      DropLayCycleEggs(group, job.iNbLoad);
      job.ClearCarriedItems();
    }
    const C_AH_ANTHILL* anthill = AnthillOf(group);
    auto* room =
        anthill ? dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltPlace(group.iSituation_Index)) : nullptr;
    switch (job.iJobCode) {
      case 20:
      case 22:
        if (C_AH_HEAP* heap = room && job.iSlot != -1 ? room->GetHeap(job.iSlot) : nullptr) {
          heap->WorkerID = -1;
          heap->bIsMaturedByAWorker = 0;
        }
        break;
      case 18:
      case 27: ReleaseJobHold(group, job.iJobCode); break;
      default: break;
    }
  }
  const int32_t level = group.iCurrentAction;
  FinishJob(group);
  group.ClearLevel(level);
}

int32_t JobPointOnCircle(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place) return -1;
  const float angle = static_cast<float>(GetRandomModulo(360)) * PI / 180.0f;
  *point = WorldPoint(anthill, place->x + 10.0f * std::cos(angle), place->y + 10.0f * std::sin(angle), place->z);
  return 1;
}

int32_t JobPointAtObject(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place) return -1;
  *point = WorldPoint(anthill, place->x, place->y, place->z);
  return 1;
}

int32_t JobPointInRoom(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  if (!place || !place->IsRoom()) return -1;
  const float angle = static_cast<float>(GetRandomModulo(628)) * 0.01f;
  const float r = 0.85f * place->GetRadius();
  V3E_VECTOR local{};
  float height = 0.0f;
  anthill.GetGroundPoint(index, r * std::cos(angle), r * std::sin(angle), &local, &height);
  *point = anthill.LocalToWorld(local);
  return 1;
}

int32_t JobPointRandomAHPos(const C_AH_ANTHILL& anthill, int32_t index, int32_t code, V3E_VECTOR* point) {
  if (code != 19 || !anthill.GetPlace(index)) return -1;
  V3E_VECTOR local{};
  float height = 0.0f;
  anthill.GetGroundPoint(index, -5.0f, -15.0f, &local, &height);
  *point = anthill.LocalToWorld(local);
  return 1;
}

int32_t JobPointOnModel(const C_AH_ANTHILL& anthill, int32_t index, V3E_VECTOR* point) {
  const C_AH_PLACE* place = anthill.GetPlace(index);
  const ObjetSarvek3D* model =
      place && place->AnimationPlaceBuilding ? place->AnimationPlaceBuilding->lpModel : nullptr;
  V3E_OBJECT* node = model ? model->lpObject : nullptr;
  if (!node) return -1;
  // A room's workers spread over three nodes of its construction model.
  if (place->IsRoom()) {
    const int32_t pick = GetRandomModulo(3);
    V3E_OBJECT* child = V3e_Object_Get_First_Child(node);
    for (int32_t i = 0; child && i < pick; ++i) child = V3e_Object_Get_Next(child) ? V3e_Object_Get_Next(child) : child;
    if (child) node = child;
  }
  V3e_Object_Get_Global_Position(node, point);
  return 1;
}

void LowerWorkKindCount(C_AH_ANTHILL* anthill, int32_t kind, bool wellSuited) {
  if (anthill && anthill->lpWorkPreferences) anthill->lpWorkPreferences->LowerWorkerCount(kind, wellSuited);
}

void RegisterFreeWorker(GroupOfWorkers& group) {
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(group.Camp) : nullptr;
  if (!camp) return;
  auto add = [&group](T_SLOTLIST* list) {
    for (int32_t s = list ? list->FirstSlot : -1; s != -1; s = SlotList_next(list, s))
      if (WorldIdList_get(list, s) == group.Id) return;
    WorldIdList_add(list, group.Id);
  };
  add(camp->lpFreeWorkersList);
  const int32_t caste = C_THE_INSECT_TYPES::GetWorkerIndex(group.iClassIndex) - FIRST_WORKER_CASTE;
  if (camp->lpFreeWorkersListByCaste && caste >= 0 && caste < NB_WORKER_CASTES)
    add(camp->lpFreeWorkersListByCaste[caste]);
}

void LeaveLayCycle(GroupOfWorkers& group) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  C_AH_LAY_CYCLE* cycle =
      anthill && anthill->LayCycles ? anthill->LayCycles->GetLayCycle(group.Job.iLayCycle) : nullptr;
  if (!cycle) return;
  std::vector<int32_t>& workers = cycle->WorkersOfCycle;
  workers.erase(std::remove(workers.begin(), workers.end(), group.Id), workers.end());
}

void DropLayCycleEggs(GroupOfWorkers& group, int32_t eggs) {
  const C_AH_ANTHILL* anthill = AnthillOf(group);
  C_AH_THE_LAY_CYCLES* cycles = anthill ? anthill->LayCycles.get() : nullptr;
  C_AH_LAY_CYCLE* cycle = cycles ? cycles->GetLayCycle(group.Job.iLayCycle) : nullptr;
  if (cycle) cycles->SetLayCycleCount(cycle->iNbEggs - eggs, cycle->iId);
}
void ReleaseJobHold(GroupOfWorkers& group, int32_t code) {
  NoteStubCall("GroupOfWorkers::ReleaseJobHold", code * 1000 + group.Job.iSlot);
}
