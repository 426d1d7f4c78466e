/*
 * Keeps a worker group's orders, job record, load and entries in its camp's lists in step with
 * each other. ExecuteCodedAction runs the current order and passes job orders to RunWorkerJob. A
 * job ends in FinishJob, which lowers the counters the job had raised, drops the load, leaves the
 * lay cycle and puts the group back on the free list. AbandonJob first gives back what a half-done
 * job still holds, then goes through FinishJob. The free functions at the end change the lay
 * cycles and zone counts that jobs share with the anthill.
 */
#include "world/GroupOfWorkers.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/JobsCarry.h"
#include "anthill/LayCycle.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/SlotList.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "save/SaveLoad.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

namespace {

enum { WORKER_ICON_TYPE = 6, NO_JOB_ICON = 10 };

C_CAMP_CIVILIZED* CampOf(const GroupeDravonel& group) {
  return lpTheCamps ? lpTheCamps->GetCivilizedCamp(group.Camp) : nullptr;
}

C_AH_ANTHILL* AnthillOf(const GroupeDravonel& group) {
  return lpTheAnthills ? lpTheAnthills->GetAnthill(group.Camp) : nullptr;
}

C_AH_ROOM* RoomAt(const GroupeDravonel& group, float place) {
  C_AH_ANTHILL* anthill = AnthillOf(group);
  return anthill ? anthill->GetBuiltRoom(JobParameter(place)) : nullptr;
}

void Lower(int32_t& counter) {
  if (counter > 0) --counter;
}

// The slot becomes -1 even when there is no list or the slot was not in use, so a second release
// does nothing.
void ReleaseSlot(T_SLOTLIST* list, int32_t& slot) {
  if (list && slot >= 0 && slot < list->ListMaxSize && SlotList_isUsed(list, slot)) SlotList_release(list, slot);
  slot = -1;
}

}  // namespace

GroupOfWorkers::GroupOfWorkers(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
  TakeKindAndPlace(KIND_WORKERS, record);
  // A group being loaded from a save joins no list here and its job is not cleared; the look and
  // the icon below are set in both cases.
  if (!IsLoadingSavedGame()) {
    iWorkerSlot = C_THE_INSECT_TYPES::GetWorkerIndex(iClassIndex);
    if (C_CAMP_CIVILIZED* camp = CampOf(*this); camp && camp->lpWorkersList)
      iAllWorkersSlot = WorldIdList_add(camp->lpWorkersList, Id);
    RegisterFree();
    bIsGroupOfWorker = 1;
    Job.Clear();
    Job.eIndiceInIconGraph = NO_JOB_ICON;
    bCounterSide = 1;
  }
  SetMembersLook(SAMPLE_TEXTURE_EMPTY);
  CreateIcon(WORKER_ICON_TYPE);
  IconType = WORKER_ICON_TYPE;
  iPosOfGreenflyInGroup = -1;
  lpGreenfly = nullptr;
}

GroupOfWorkers::~GroupOfWorkers() { LeaveWorkerLists(); }

void GroupOfWorkers::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cWorker>(record); }

void GroupOfWorkers::ExecuteCodedAction() {
  iCurrentAction = ChooseCurrentAction();
  if (iCurrentAction == LEVEL_IDLE) SetDefaultAction();
  cCodedAction* action = &Actions[iCurrentAction];
  bool done = false;
  switch (action->code) {
    case ORDER_FLEE:
    case ORDER_MOVE:
    case ORDER_GO_TO_PLACE:
    case ORDER_GUARD:
    case ORDER_PATROL:
    case ORDER_JOIN:
    case ORDER_IDLE: done = RunStep(action); break;
    default:
      if (action->code >= ORDER_FIRST_JOB && action->code <= ORDER_LAST_JOB) done = RunWorkerJob(this, action);
      // Workers never attack: any other code does nothing at all.
      else
        return;
  }
  // Worked out now, while iCurrentAction still names the level whose order was stepped;
  // RegisterFree below sets it to LEVEL_IDLE.
  const bool scenarioDone = done && iCurrentAction == LEVEL_SCENARIO;
  action = NextOrderToStart(action, done);
  // A scripted order took the group off the free list (a job keeps it off): carried
  // out, it leaves a group without a job free again.
  if (scenarioDone && !(Actions[LEVEL_COLONY].code >= ORDER_FIRST_JOB && Actions[LEVEL_COLONY].code <= ORDER_LAST_JOB))
    RegisterFree();
  if (!action) return;
  // Guard, patrol and job orders have nothing to start here, but they are still recorded as the
  // last action.
  switch (action->code) {
    case ORDER_FLEE: StartFlee(action); break;
    case ORDER_MOVE: StartMoveTo(action); break;
    case ORDER_GO_TO_PLACE: StartGoToPlace(action); break;
    case ORDER_JOIN: StartJoin(action); break;
    case ORDER_IDLE: StartIdle(action); break;
    default: break;
  }
  LastActionDone = *action;
}

// --- The load and the look. ---

int32_t GroupOfWorkers::LookOfKind(int32_t kind) {
  if (kind == -1) return SAMPLE_TEXTURE_EMPTY;
  if (kind >= 0 && kind <= 11) return 3;
  if (kind >= 12 && kind <= 78) return 0;
  if (kind == 80) return 1;
  return 5;
}

// The first item decides the look and later ones leave it alone. A refused item changes nothing.
bool GroupOfWorkers::AddCarriedItem(int32_t kind) {
  const bool wasEmpty = Job.iNbLoad == 0;
  if (!Job.AddCarriedItem(kind)) return false;
  if (wasEmpty) {
    iCarriedObject = 0;
    SetMembersLook(LookOfKind(kind));
  }
  return true;
}

int32_t GroupOfWorkers::RemoveCarriedItem() {
  if (Job.RemoveCarriedItem() == -1) return -1;
  if (Job.iNbLoad == 0) {
    iCarriedObject = 0;
    SetMembersLook(SAMPLE_TEXTURE_EMPTY);
  }
  return 1;
}

void GroupOfWorkers::ClearCarriedItems() {
  Job.ClearCarriedItems();
  iCarriedObject = 0;
  SetMembersLook(SAMPLE_TEXTURE_EMPTY);
}

// Changes what the members show without touching the load counted in Job.
void GroupOfWorkers::SetCarriedLook(int32_t kind, int32_t object) {
  iCarriedObject = object;
  SetMembersLook(LookOfKind(kind));
}

void GroupOfWorkers::SetMembersLook(int32_t look) {
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
    if (auto* worker = dynamic_cast<cWorker*>(Members.Get(slot))) worker->SetSampleTexture(look);
}

// --- The job. ---

int32_t GroupOfWorkers::IconOfJob(int32_t code, bool food) {
  switch (code) {
    case 0: return NO_JOB_ICON;
    case 13: return food ? 0 : 1;
    case 15: return 2;
    case 16: return 3;
    case 17: return 4;
    case 18:
    case 21: return 5;
    case 19:
    case 23:
    case 24: return 7;
    case 20:
    case 22: return 6;
    case 25: return 8;
    case 27:
    case 28: return 9;
    default: return -1;
  }
}

// For code 13, Job.bFood must be set before this call, because the icon is chosen from it here.
void GroupOfWorkers::SetJob(int32_t code) {
  Job.iJobCode = code;
  const int32_t icon = IconOfJob(code, Job.bFood != 0);
  if (icon != -1) Job.eIndiceInIconGraph = icon;
}

int32_t GroupOfWorkers::JoinLayCycle(int32_t layCycle) {
  // When the cycle does not exist, Job.iLayCycle is left as it was.
  if (!AddWorkerToLayCycle(Camp, layCycle, Id)) return -1;
  Job.iLayCycle = layCycle;
  return 1;
}

int32_t GroupOfWorkers::LeaveLayCycle() {
  if (Job.iLayCycle == -1) return -1;
  RemoveWorkerFromLayCycle(Camp, Job.iLayCycle, Id);
  Job.iLayCycle = -1;
  return 1;
}

// Asking for the cycle the group is already in succeeds without a change. From cycle 2 to cycle 5
// it leaves 2 first, so if 5 does not exist the group ends up in no cycle.
int32_t GroupOfWorkers::ReserveRoomSlot(int32_t layCycle) {
  if (layCycle < 0) return -1;
  if (Job.iLayCycle == layCycle) return 1;
  if (Job.iLayCycle != -1) LeaveRoomSlot();
  return JoinLayCycle(layCycle);
}

void GroupOfWorkers::LeaveRoomSlot() {
  if (Job.iLayCycle != -1) LeaveLayCycle();
}

int32_t GroupOfWorkers::FinishJob() {
  const cCodedAction order = Actions[LEVEL_COLONY];
  // Nothing to finish: no colony order, a plain move, or a job already cleared. Since finishing
  // sets both code and step to 0, a repeated call stops here and lowers no counter twice.
  if (order.IsEmpty() || order.code == ORDER_MOVE || (Job.iJobCode == 0 && Job.iJobStep == 0)) return -1;
  int32_t kind;
  // The place of the job's room is parameter b for codes 16, 19, 23, 24 and 25, and parameter a
  // for 17, 18, 20 and 22. The counter lowered must be the one that job uses, or the room would go
  // on counting a worker it no longer has.
  switch (order.code) {
    case 13:
      // A network game's camps have no zone observer to count the zone's workers.
      if (!IsNetworkGame()) LowerZoneWorkerCount(Camp, Job.iZone);
      kind = Job.bFood ? WORK_HARVEST_FOOD : WORK_HARVEST_MATERIAL;
      break;
    case 15: kind = WORK_BUILDING; break;
    case 16:
      if (C_AH_ROOM* room = RoomAt(*this, order.b)) Lower(room->NbWorkersForMaintenance);
      kind = WORK_MAINTENANCE;
      break;
    case 17:
      if (C_AH_ROOM* room = RoomAt(*this, order.a)) Lower(room->NbWorkersOnHeaps);
      // A greenfly reserved and not yet milked would stay reserved for good.
      if (Job.iGreenflySlot != -1) ReleaseGreenfly(*this);
      kind = WORK_HONEYDEW;
      break;
    case 18:
      if (C_AH_ROOM* room = RoomAt(*this, order.a)) Lower(room->NbWorkersTakingEggs);
      kind = WORK_EGGS;
      break;
    case 19:
      if (C_AH_ROOM* room = RoomAt(*this, order.b)) Lower(room->NbWorkersBringingFood);
      kind = WORK_EGGS;
      break;
    case 20:
    case 22:
      if (C_AH_ROOM* room = RoomAt(*this, order.a)) Lower(room->NbWorkersOnHeaps);
      kind = WORK_EGGS;
      break;
    case 21: kind = WORK_EGGS; break;
    case 23:
    case 24:
      if (C_AH_ROOM* room = RoomAt(*this, order.b)) Lower(room->NbWorkersBringingFood);
      kind = WORK_BREEDING;
      break;
    case 25:
      if (C_AH_ROOM* room = RoomAt(*this, order.b)) Lower(room->NbWorkersBringingFood);
      kind = WORK_HONEYDEW;
      break;
    case 27:
    case 28: kind = WORK_MYCELIUM; break;
    default: return -1;
  }
  // Comes before Job.Clear, which would wipe the bWellSuited flag needed to pick the right count.
  LowerWorkKindCount(AnthillOf(*this), kind, Job.bWellSuited != 0);
  ClearCarriedItems();
  Job.iJobStep = 0;
  Job.iJobCode = 0;
  RegisterFree();
  lpGreenfly = nullptr;
  ClearAllCodedActions();
  // The cycle is left while Job still knows its number; clearing Job first would leave the group's
  // Id in the cycle's list.
  if (Job.iLayCycle != -1) LeaveLayCycle();
  Job.Clear();
  bCounterSide = 1;
  // Job has just been cleared, so this sets the icon of a group without a job again.
  SetJob(0);
  return 1;
}

void GroupOfWorkers::AbandonJob() {
  // The greenfly the milker reserved goes back, wherever the group stands; the finish
  // below would see another order's code, or none.
  if (Job.iJobCode == 17 && Job.iGreenflySlot != -1) ReleaseGreenfly(*this);
  // iSituation is the anthill's index plus one: 3 means the group stands in anthill 2. Below 1 it
  // is in no anthill, and there is nothing to give back there.
  if (iSituation >= 1) {
    if (Job.iLayCycle != -1 && Job.iNbLoad > 0) {
      // The load goes first: a cycle left without eggs is released, and its release
      // makes its workers, this group among them, give up their jobs again.
      const int32_t eggs = Job.iNbLoad;
      ClearCarriedItems();
      DropLayCycleEggs(*this, eggs);
    }
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(iSituation - 1) : nullptr;
    switch (Job.iJobCode) {
      case 18: ReleaseJobHold(*this, 18); break;
      case 20:
      case 22: {
        auto* room = anthill ? dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(anthill->GetBuiltPlace(iSituation_Index)) : nullptr;
        // The heap names its worker, so it is let go here; otherwise it would stay taken by a
        // group that has left.
        if (C_AH_HEAP* heap = room && Job.iSlot != -1 ? room->GetHeap(Job.iSlot) : nullptr) {
          heap->WorkerID = -1;
          heap->bIsMaturedByAWorker = 0;
        }
        break;
      }
      case 27:
        if (Job.iSlot != -1 && (Job.iJobStep == 2 || Job.iJobStep == 12 || Job.iJobStep == 18))
          ReleaseJobHold(*this, 27);
        break;
      default: break;
    }
  }
  // Kept before FinishJob, which sets iCurrentAction to LEVEL_IDLE when it frees the group. The
  // level to clear is the one that was running, and it is cleared even if FinishJob found no job
  // to end.
  const int32_t level = iCurrentAction;
  FinishJob();
  ClearLevel(level);
}

int32_t GroupOfWorkers::GetJobRoomKind() const {
  switch (Job.iJobCode) {
    case 13: return Job.bFood ? WORK_HARVEST_FOOD : WORK_HARVEST_MATERIAL;
    case 15: return WORK_BUILDING;
    case 16: return WORK_MAINTENANCE;
    // Code 17 counts as breeding here, while FinishJob lowers the honeydew count for it, so the
    // two switches cannot replace each other.
    case 17:
    case 23:
    case 24: return WORK_BREEDING;
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: return WORK_EGGS;
    case 25: return WORK_HONEYDEW;
    case 27:
    case 28: return WORK_MYCELIUM;
    default: return -1;
  }
}

// --- The camp's lists. ---

void GroupOfWorkers::RegisterFree() {
  // A group already free keeps its slots: a second registration would leak them.
  if (bFree) {
    iCurrentAction = LEVEL_IDLE;
    return;
  }
  C_CAMP_CIVILIZED* camp = CampOf(*this);
  if (camp && camp->lpFreeWorkersList) iFreeSlot = WorldIdList_add(camp->lpFreeWorkersList, Id);
  // Only the castes of the race with castes (worker slots 5 to 8) have a list each.
  const int32_t caste = iWorkerSlot - FIRST_WORKER_CASTE;
  if (camp && camp->lpFreeWorkersListByCaste && caste >= 0 && caste < NB_WORKER_CASTES &&
      camp->lpFreeWorkersListByCaste[caste]) {
    iCasteFreeSlot = WorldIdList_add(camp->lpFreeWorkersListByCaste[caste], Id);
    // The list is remembered with the slot, because a slot number means nothing without the list
    // it was taken from.
    iCasteFreeList = caste;
  }
  bFree = 1;
  iCurrentAction = LEVEL_IDLE;
}

void GroupOfWorkers::UnregisterFree() {
  C_CAMP_CIVILIZED* camp = CampOf(*this);
  // If the camp no longer exists the list is null, and the slot is simply forgotten.
  ReleaseSlot(camp ? camp->lpFreeWorkersList : nullptr, iFreeSlot);
  T_SLOTLIST* casteList = camp && camp->lpFreeWorkersListByCaste && iCasteFreeList >= 0
                              ? camp->lpFreeWorkersListByCaste[iCasteFreeList]
                              : nullptr;
  ReleaseSlot(casteList, iCasteFreeSlot);
  iCasteFreeList = -1;
  bFree = 0;
}

void GroupOfWorkers::LeaveWorkerLists() {
  // The lists hold this group's Id, so the destructor comes through here to keep them from naming
  // a group that is gone.
  UnregisterFree();
  C_CAMP_CIVILIZED* camp = CampOf(*this);
  ReleaseSlot(camp ? camp->lpWorkersList : nullptr, iAllWorkersSlot);
}

GroupOfWorkers* GroupOfWorkers::GetNextWorkerGroup() const {
  const C_CAMP_CIVILIZED* camp = CampOf(*this);
  T_SLOTLIST* list = camp ? camp->lpWorkersList : nullptr;
  if (!list || iAllWorkersSlot < 0 || iAllWorkersSlot >= list->ListMaxSize || !SlotList_isUsed(list, iAllWorkersSlot))
    return nullptr;
  // The search starts after this group's own slot and does not wrap round: the last group gets
  // null. Ids with no live worker group behind them are passed over.
  for (int32_t slot = SlotList_next(list, iAllWorkersSlot); slot != -1; slot = SlotList_next(list, slot))
    if (auto* next = dynamic_cast<GroupOfWorkers*>(GetLiveGroup(WorldIdList_get(list, slot)))) return next;
  return nullptr;
}

// --- The worker caste's features. ---

const C_WORKER_FEATURES* GroupOfWorkers::WorkerFeatures() const {
  return lpInsecteTypes ? lpInsecteTypes->GetWorkerFeatures(iWorkerSlot) : nullptr;
}

// Each getter gives 0 when the caste's features cannot be found, so a caller that divides by a
// value or loops up to it must allow for 0.
#define WORKER_FEATURE(type, getter, name) \
  type GroupOfWorkers::getter() const { return WorkerFeatures() ? WorkerFeatures()->name : type(0); }
WORKER_FEATURE(int32_t, GetTimeToRepairRoom, TimeToRepairRoom)
WORKER_FEATURE(int32_t, GetTimeToExtractRessource, TimeToExtractRessource)
WORKER_FEATURE(int32_t, GetTimeToNurse, TimeToNurse)
WORKER_FEATURE(float, PourcentNurse, PourcentNurse)
WORKER_FEATURE(int32_t, GetMaxNbFoodSamplesCollectOnce, MaxNbFoodSamplesCollectOnce)
WORKER_FEATURE(int32_t, GetMaxNbMaterialSamplesCollectOnce, MaxNbMaterialSamplesCollectOnce)
WORKER_FEATURE(int32_t, GetMaxNbFoodSamplesCarried, MaxNbFoodSamplesCarried)
WORKER_FEATURE(int32_t, GetMaxNbMaterialSamplesCarried, MaxNbMaterialSamplesCarried)
WORKER_FEATURE(int32_t, GetMaxNbEggsCarried, MaxNbEggsCarried)
WORKER_FEATURE(int32_t, GetMaxNbMyceliumSamplesCarried, MaxNbMyceliumSamplesCarried)
WORKER_FEATURE(int32_t, GetMaxNbMiellatSamplesCarried, MaxNbMiellatSamplesCarried)
#undef WORKER_FEATURE

// --- The lay cycles' workers. ---

namespace {

C_AH_LAY_CYCLE* LayCycleOf(int32_t camp, int32_t layCycle) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  return anthill && anthill->LayCycles ? anthill->LayCycles->GetLayCycle(layCycle) : nullptr;
}

}  // namespace

bool AddWorkerToLayCycle(int32_t camp, int32_t layCycle, int32_t groupId) {
  C_AH_LAY_CYCLE* cycle = LayCycleOf(camp, layCycle);
  if (!cycle) return false;
  std::vector<int32_t>& workers = cycle->WorkersOfCycle;
  // A group is listed once: adding it again changes nothing and still returns true. False means
  // that the cycle does not exist.
  if (std::find(workers.begin(), workers.end(), groupId) == workers.end()) workers.push_back(groupId);
  return true;
}

void RemoveWorkerFromLayCycle(int32_t camp, int32_t layCycle, int32_t groupId) {
  // An unknown cycle, or an Id that is not in it, changes nothing.
  if (C_AH_LAY_CYCLE* cycle = LayCycleOf(camp, layCycle))
    cycle->WorkersOfCycle.erase(std::remove(cycle->WorkersOfCycle.begin(), cycle->WorkersOfCycle.end(), groupId),
                                cycle->WorkersOfCycle.end());
}

void LowerZoneWorkerCount(int32_t camp, int32_t zone) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  // Without an anthill or its work preferences there is no count to lower, and the call does
  // nothing.
  if (anthill && anthill->m_cWorkThePreferences) anthill->m_cWorkThePreferences->LowerZoneWorkerCount(zone);
}
