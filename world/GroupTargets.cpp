// A group's target lists, its choice of the best target, merging two groups and
// taking a group out of the world.
#include <cstdint>

#include "ai/ArmyManager.h"
#include "ai/GeneraleIA.h"
#include "render/QspSquare.h"
#include "world/ArmeeDravonel.h"
#include "world/CampCivilized.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPaths.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"

namespace {

constexpr int32_t CASTE_ALWAYS_ENEMY = 22;

int32_t TargetRank(const GroupeDravonel* target, int32_t selfId) {
  if (target->HasKindFlag(KIND_PREY)) return 0;
  if (target->HasKindFlag(KIND_WORKERS)) return 1;
  if (target->HasKindFlag(KIND_PREDATORS)) return 2;
  if (target->iTargetID == selfId) return 4;
  return 3;
}

}  // namespace

bool GroupeDravonel::AddToList(C_SLOTLIST<int32_t>* list, int32_t id, bool skipCurrentTarget) {
  if (!list) return false;
  if (const ArmeeDravonel* army = GetArmyFromWorldId(id)) {
    for (int32_t i = 0; i < army->GetNbGroups(); ++i)
      if (const GroupeDravonel* g = army->GetGroup(i)) AddToList(list, g->Id, skipCurrentTarget);
    return true;
  }
  if (skipCurrentTarget && id == iTargetID) return false;
  if (list->iNb_Slot_Inserted >= TARGET_LIST_SIZE) return false;
  const int32_t slot = list->InsertElement();
  if (slot == -1) return false;
  *list->C_SLOTLIST_GetPointeurOnSlot(slot) = id;
  return true;
}

void GroupeDravonel::AddTarget(int32_t id) { AddToList(lpslTargetID.get(), id, true); }
void GroupeDravonel::AddOrderTarget(int32_t id) { AddToList(lpslOrderTargetID.get(), id, false); }

void GroupeDravonel::ClearTargets() {
  iTargetID = WORLD_ID_NONE;
  lpslTargetID = std::make_unique<C_SLOTLIST<int32_t>>(TARGET_LIST_SIZE);
  bRetarget = 1;
}

void GroupeDravonel::ClearOrderTargets() {
  lpslOrderTargetID = std::make_unique<C_SLOTLIST<int32_t>>(TARGET_LIST_SIZE);
}

int32_t GroupeDravonel::FindBestTarget() {
  int32_t best = WORLD_ID_NONE;
  int32_t bestRank = -1;
  int64_t bestDistance = 0;
  for (int32_t slot = lpslTargetID->GetFirstSlot(); slot != -1; slot = lpslTargetID->GetNextSlot(slot)) {
    const int32_t* id = lpslTargetID->C_SLOTLIST_GetPointeurOnSlot(slot);
    const GroupeDravonel* g = id ? GetLiveGroup(*id) : nullptr;
    if (!g) continue;
    if (!g->IsEnemyOf(Camp) && g->iCaste != CASTE_ALWAYS_ENEMY && iCaste != CASTE_ALWAYS_ENEMY) continue;
    const int32_t rank = TargetRank(g, Id);
    // Anthills lie far off the map: the squares need 64 bits.
    const int64_t dx = static_cast<int64_t>(g->Position[0] - Position[0]);
    const int64_t dy = static_cast<int64_t>(g->Position[1] - Position[1]);
    const int64_t distance = dx * dx + dy * dy;
    if (best == WORLD_ID_NONE || rank > bestRank || (rank == bestRank && distance < bestDistance)) {
      best = g->Id;
      bestRank = rank;
      bestDistance = distance;
    }
  }
  return best;
}

void GroupeDravonel::RemoveFromWorld() {
  if (mort) return;
  // Beetles that leave the world alive (merged into others, taken out by a script) set
  // their riders down first; dying ones took them along already.
  if (auto* beetles = HasKindFlag(KIND_BEETLES) ? dynamic_cast<GroupOfBeetles*>(this) : nullptr)
    beetles->PutCargoDown();
  // Doorkeepers merged away or taken out leave the door they hold open behind them.
  if (auto* keepers = HasKindFlag(KIND_DOORKEEPERS) ? dynamic_cast<GroupOfDoorkeepers*>(this) : nullptr)
    keepers->ReleaseDoor();
  DeleteIcon();
  PlayerSelection->ForgetSelectedGroup(Id);
  if (auto* workers = IsWorkerGroup() ? dynamic_cast<GroupOfWorkers*>(this) : nullptr) {
    // Whatever the job held (a greenfly, eggs, a heap, the work counts) goes back before
    // the group leaves the lists its finished job would file it in again.
    workers->AbandonJob();
    workers->LeaveWorkerLists();
  }
  if (auto* pets = dynamic_cast<GroupOfPets*>(this)) pets->LeaveHomeRoom();
  // Dying or merged away inside an anthill is leaving it, for a group of any kind: its
  // camp's defenders stop counting the group, and the player's map stops showing that
  // anthill for it.
  UncountInsideAnthill(this);
  if (IsFighterGroup()) {
    C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
    // A computer camp's army manager lets the group go: engaged, then in its pool.
    if (camp && camp->IA_General_AH) camp->IA_General_AH->OnGroupDestroyed(lpFighterPart);
    if (C_ARMY_MANAGER* ai = camp ? camp->IA_Manager : nullptr; ai && lpFighterPart) {
      ai->ReleaseGroup(lpFighterPart->IdInNotFreeFightersListInExt);
      ai->RemoveFromPool(lpFighterPart->IdInFreeFightersListInExt);
    }
    if (lpFighterPart && camp && camp->lpFightersList && lpFighterPart->IdInFightersList >= 0) {
      SlotList_release(camp->lpFightersList, lpFighterPart->IdInFightersList);
      lpFighterPart->IdInFightersList = -1;
    }
    if (ArmeeDravonel* army = GetArmy()) army->RemoveGroup(Id);
  }
  if (iSituation > 0) LeavePlace(this);
  if (auto* carrier = bAboard ? dynamic_cast<GroupOfBeetles*>(GetLiveGroup(iCarrierID)) : nullptr)
    carrier->SetCarriedGroup(-1);
  if (lpQspSquare) QspSquare::Remove(this);
  if (monde) monde->ScheduleDelete(this);
  mort = 1;
}
