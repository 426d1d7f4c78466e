/*
 * Gives the objective kinds their shared tools: finding live groups by world index, turning
 * coordinates into map cells and free ground, looking up anthills and queens, and moving groups
 * between the army manager's pool and an objective. Objectives keep their groups as indices, which
 * may outlive the groups, so the helpers look them up again through LiveGroup or LiveFighter.
 * EngageForObjective and ReturnToPool mirror each other and should change together.
 */
#include "ai/KindTools.h"

#include <algorithm>

#include "ai/ArmyManager.h"
#include "ai/Initiative.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "core/Chronos.h"
#include "render/QspSquare.h"
#include "surface/Ground.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

namespace kinds {

// The range test comes first, so -1 and other values that name no world object give null without
// reaching the lookup.
GroupeDravonel* LiveGroup(int32_t id) { return id >= 0 && id < NB_WORLD_IDS ? GetLiveGroup(id) : nullptr; }

// Also null for a live group that has no fighter part.
GroupeCombattantesDravonel* LiveFighter(int32_t id) {
  GroupeDravonel* group = LiveGroup(id);
  return group ? group->lpFighterPart : nullptr;
}

// Cells are centred on multiples of 100, hence the 50 added before the cut: 240 gives cell 2 and
// 260 gives cell 3.
int32_t MapCell(float v) { return static_cast<int32_t>((v + 50.0f) * 0.01f); }

namespace {}  // namespace

bool IsOnMap(float x) { return x <= static_cast<float>(LevelSide()) * 100.0f; }

bool IsCellOnMap(float x, float y) {
  const int32_t n = LevelSide();
  // Far coordinates would overflow the cell's int; they are off the map anyway.
  if (!(x > -1.0e6f && x < 1.0e6f && y > -1.0e6f && y < 1.0e6f)) return false;
  const int32_t cx = MapCell(x), cy = MapCell(y);
  return cx >= 0 && cx < n && cy >= 0 && cy < n;
}

bool IsCurrentOrderAtLevel(GroupeDravonel* group, int32_t level) {
  const cCodedAction* order = group ? group->CurrentCodedAction() : nullptr;
  return order && !order->IsEmpty() && order->level == level;
}

// Unlike IsCurrentOrderAtLevel, this does not ask whether the order is empty.
bool IsCurrentOrderCode(GroupeDravonel* group, int32_t code) {
  const cCodedAction* order = group ? group->CurrentCodedAction() : nullptr;
  return order && order->code == code;
}

// Looks at the order stored at the given level, even when another level's order is the current
// one. A null group counts as idle.
bool IsOrderEmptyOrIdle(GroupeDravonel* group, int32_t level) {
  const cCodedAction* order = group ? group->GetCodedAction(level) : nullptr;
  return !order || order->IsEmpty() || order->code == ORDER_IDLE;
}

// A dead group counts as done, and so does one that has neither the kind's tag nor a current order
// at LEVEL_OBJECTIVE, since it no longer works for the objective. Otherwise the group is done once
// its LEVEL_ARMY_AI order is empty or idle. Kind 0 accepts two tags, 0 and 3.
bool IsGroupDone(int32_t id, int32_t kind) {
  GroupeDravonel* group = LiveGroup(id);
  if (!group) return true;
  const bool tagged =
      kind == 0 ? group->iObjectiveKind == 0 || group->iObjectiveKind == 3 : group->iObjectiveKind == kind;
  if (!tagged && !IsCurrentOrderAtLevel(group, LEVEL_OBJECTIVE)) return true;
  return IsOrderEmptyOrIdle(group, LEVEL_ARMY_AI);
}

// Entries of -1 are skipped, so an objective without groups counts as done.
bool AreAllGroupsDone(const S_ARMY_OBJECTIVE* objective, int32_t kind) {
  for (int32_t i = 0; i < objective->nbGroups; ++i)
    if (objective->groups[i] != -1 && !IsGroupDone(objective->groups[i], kind)) return false;
  return true;
}

GroupeCombattantesDravonel* FirstLiveGroup(const S_ARMY_OBJECTIVE* objective) {
  for (int32_t i = 0; i < objective->nbGroups; ++i)
    if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) return group;
  return nullptr;
}

bool AnyGroupLives(const S_ARMY_OBJECTIVE* objective) { return FirstLiveGroup(objective) != nullptr; }

void ToFreeGround(float* x, float* y, float fromX, float fromY) {
  if (IsPointOnGround(*x, *y)) return;
  // Seeded with the old point, so the position stays as it was if the search writes nothing.
  float fx = *x, fy = *y;
  FindFreeGroundPos(*x, *y, fromX, fromY, &fx, &fy);
  *x = fx, *y = fy;
}

void ToFreeTerrain(float* x, float* y, float fromX, float fromY) {
  if (!sol || sol->IsFreeGround(*x, *y)) return;
  float fx = *x, fy = *y;
  FindFreeGroundPos(*x, *y, fromX, fromY, &fx, &fy);
  *x = fx, *y = fy;
}

// The camp's map cell times 100, so cell 12 gives 1200. An unknown camp gives (0, 0), which
// callers cannot tell from a real position.
void AnthillPosition(int32_t camp, float* x, float* y) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  *x = c ? static_cast<float>(c->iMapX) * 100.0f : 0.0f;
  *y = c ? static_cast<float>(c->iMapY) * 100.0f : 0.0f;
}

bool HasQueenRoom(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  const C_AH_ANTHILL* anthill = c ? c->GetAnthill() : nullptr;
  return anthill && anthill->RoomOfQueenWhereQueenIs != -1;
}

// Gives the world index of the queen found in the room's register, not merely whether a room is
// set: a queen's room without a queen in it gives -1.
int32_t QueenInQueenRoom(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  const C_AH_ANTHILL* anthill = c ? c->GetAnthill() : nullptr;
  if (!anthill || anthill->RoomOfQueenWhereQueenIs == -1) return -1;
  const C_AH_PLACE* room = anthill->GetBuiltPlace(anthill->RoomOfQueenWhereQueenIs);
  const C_SLOTLIST<ObjetMonde*>* objects = room ? room->lpInsectRegister : nullptr;
  if (!objects) return -1;
  for (int32_t slot = objects->GetFirstSlot(); slot != -1; slot = objects->GetNextSlot(slot)) {
    ObjetMonde* const* entry = objects->C_SLOTLIST_GetPointeurOnSlot(slot);
    if (!entry || !*entry) return -1;
    if ((*entry)->HasKindFlag(KIND_QUEEN)) return (*entry)->Id;
  }
  return -1;
}

namespace {
// The world objects of the leaf that covers a point.
class LeafObjects : public QspBoxQuery {
 public:
  LeafObjects(float x, float y, std::vector<ObjetMonde*>* found) : QspBoxQuery(nullptr, x, y, 0.0f), lpFound(found) {
    // The leaves are half-open: the point belongs to the one that starts at it.
    fXMax += 0.001f;
    fYMax += 0.001f;
  }
  void Visit(QspItem* item) override {
    ObjetMonde* object = dynamic_cast<ObjetMonde*>(item);
    if (object && !object->mort) lpFound->push_back(object);
  }
  std::vector<ObjetMonde*>* lpFound;
};
}  // namespace

void CollectObjectsAtCell(float x, float y, std::vector<ObjetMonde*>* found) {
  // The bounds keep the cast to a cell index within the int range, and a NaN fails them too.
  if (!monde || !(x > -1.0e6f && x < 1.0e6f && y > -1.0e6f && y < 1.0e6f)) return;
  LeafObjects query(static_cast<float>(MapCell(x)) * 100.0f, static_cast<float>(MapCell(y)) * 100.0f, found);
  QspSquare::ForEachInBox(&monde->QspRoot, query);
}

// Samples six offsets on each axis, from -250 to 250 by 100, so 36 points around the anthill.
// Worker groups and the objects of camps not allied are left out.
std::vector<ObjetMonde*> AnthillDefenders(int32_t camp) {
  std::vector<ObjetMonde*> defenders;
  float ax = 0.0f, ay = 0.0f;
  AnthillPosition(camp, &ax, &ay);
  std::vector<ObjetMonde*> found;
  for (float dx = -250.0f; dx <= 250.0f; dx += 100.0f)
    for (float dy = -250.0f; dy <= 250.0f; dy += 100.0f) {
      // CollectObjectsAtCell appends, so without this the objects of earlier points would be added
      // again at each new one.
      found.clear();
      CollectObjectsAtCell(ax + dx, ay + dy, &found);
      for (ObjetMonde* object : found)
        if (!object->bIsGroupOfWorker && CampsAllied(camp, object->Camp)) defenders.push_back(object);
    }
  return defenders;
}

// Refuses the 257th group. It does not look for duplicates, so a caller that may meet a group
// twice has to check.
bool AddGroupToObjective(S_ARMY_OBJECTIVE* objective, int32_t id) {
  if (objective->nbGroups < 0 || objective->nbGroups >= S_ARMY_OBJECTIVE::NB_GROUPS) return false;
  objective->groups[objective->nbGroups++] = id;
  return true;
}

// A free-list slot of -1 means the group is not in the pool, so there is nothing to engage; the
// tag is set in either case, as IsGroupDone reads it.
void EngageForObjective(C_ARMY_MANAGER* manager, GroupeCombattantesDravonel* group, int32_t tag) {
  if (manager && group->IdInFreeFightersListInExt != -1) manager->EngageGroup(group->IdInFreeFightersListInExt);
  group->iObjectiveKind = tag;
}

void ReturnToPool(C_ARMY_MANAGER* manager, GroupeCombattantesDravonel* group) {
  group->params_army->value = ARMY_FREE;
  if (manager && group->IdInNotFreeFightersListInExt != -1) manager->ReleaseGroup(group->IdInNotFreeFightersListInExt);
  group->iObjectiveKind = TAG_NONE;
}

void ReturnAllToPool(C_ARMY_MANAGER* manager, const S_ARMY_OBJECTIVE* objective) {
  for (int32_t i = 0; i < objective->nbGroups; ++i)
    if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) ReturnToPool(manager, group);
}

// Creation reports success alone, so the new army is fetched as the first of the list; this relies
// on CreateArmy putting it there.
ArmeeDravonel* NewArmy() {
  if (!lpArmeeManager || !lpArmeeManager->CreateArmy(false)) return nullptr;
  return lpArmeeManager->GetFirstArmy();
}

void AddToArmy(ArmeeDravonel* army, GroupeDravonel* group) {
  if (army && group) army->AddGroup(group);
}

// Stamps the camp under attack at this moment, so it must run while iTargetCamp holds the intended
// enemy. Null when the kind's list is full.
S_ARMY_OBJECTIVE* NewObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind) {
  const int32_t slot = initiative->NewObjective(kind);
  S_ARMY_OBJECTIVE* objective = slot == -1 ? nullptr : initiative->GetObjective(kind, slot);
  if (objective) objective->targetCamp = initiative->iTargetCamp;
  return objective;
}

int32_t RaceOfCamp(int32_t camp) {
  const C_CAMP* c = lpTheCamps ? lpTheCamps->GetCamp(camp) : nullptr;
  return c ? c->iRace : -1;
}

// Speaks when the player's camp is an ally and is not itself the target.
void SendChatToAlly(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t message, int32_t targetCamp) {
  if (targetCamp != CampJoueur && CampsAllied(initiative->iCamp, CampJoueur))
    initiative->SendChatMessage(message, RaceOfCamp(targetCamp));
}

// Cut to 32 bits; unsigned subtraction of two readings stays right across one wrap.
uint32_t Now() { return static_cast<uint32_t>(Time.GetElapsed()); }

void OrderMove(GroupeDravonel* group, int32_t level, float x, float y) { group->GiveOrder(ORDER_MOVE, level, x, y, 0); }

void OrderAttack(GroupeDravonel* group, int32_t level, int32_t target) {
  // The target's index travels as a float, which holds whole numbers exactly up to 16,777,216.
  group->GiveOrder(ORDER_ATTACK, level, static_cast<float>(target), 3.0f, 0);
}

}  // namespace kinds
