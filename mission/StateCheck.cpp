#include "mission/StateCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomOfPets.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "core/SlotList.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

std::vector<STATE_CHECK>& AddedChecks() {
  static std::vector<STATE_CHECK> checks;
  return checks;
}

struct S_CHECKER {
  std::vector<S_STATE_DIFFERENCE>* out;
  std::unordered_set<const GroupeDravonel*> live;
  std::vector<GroupeDravonel*> groups;  // the live groups in the order of their ids

  void Compare(const char* field, const std::string& object, int64_t kept, int64_t recomputed) {
    if (kept != recomputed) out->push_back({field, object, kept, recomputed});
  }
};

std::string Named(const char* kind, int64_t n) { return std::string(kind) + " " + std::to_string(n); }

// The world table: each object there answers to its own id.
void CheckWorldTable(S_CHECKER& c) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (const ObjetMonde* object = ObjetMondeTable[id]) c.Compare("Id", Named("world object", id), object->Id, id);
}

// A list of world ids and the slot each listed group keeps of itself.
template <class G>
void CheckIdList(S_CHECKER& c, const T_SLOTLIST* list, int32_t camp, const char* field, int32_t G::*slotField,
                 bool (*belongs)(GroupeDravonel*)) {
  const std::string owner = Named("camp", camp);
  std::unordered_set<int32_t> listed;
  if (list)
    for (int32_t slot = list->FirstSlot; slot != -1; slot = SlotList_next(list, slot)) {
      const int32_t id = WorldIdList_get(list, slot);
      // A group a level file wanted at a taken index stands without one (8193): it is
      // listed under that id and cannot be found by it.
      if (id == WORLD_ID_NONE) continue;
      GroupeDravonel* group = GetLiveGroup(id);
      G* member = group ? dynamic_cast<G*>(group) : nullptr;
      c.Compare((std::string(field) + " entry is a live group of the camp").c_str(),
                owner + " slot " + std::to_string(slot) + " (world id " + std::to_string(id) + ")", 1,
                member && group->Camp == camp ? 1 : 0);
      if (!member) continue;
      c.Compare((std::string(field) + " slot").c_str(), Named("group", id), member->*slotField, slot);
      c.Compare((std::string(field) + " entries of the group").c_str(), Named("group", id), listed.count(id) ? 2 : 1,
                1);
      listed.insert(id);
    }
  for (GroupeDravonel* group : c.groups) {
    if (group->Camp != camp || !belongs(group)) continue;
    c.Compare(field, Named("group", group->Id), listed.count(group->Id) ? 1 : 0, 1);
  }
}

bool IsWorker(GroupeDravonel* g) { return dynamic_cast<GroupOfWorkers*>(g) != nullptr; }
bool IsFighter(GroupeDravonel* g) { return g->lpFighterPart != nullptr; }
bool IsFreeWorker(GroupeDravonel* g) {
  auto* w = dynamic_cast<GroupOfWorkers*>(g);
  return w && w->iFreeSlot >= 0;
}

// The civilized camps' lists of workers, free workers, fighters and princesses.
void CheckCampLists(S_CHECKER& c, C_CAMP_CIVILIZED* camp) {
  const int32_t id = camp->iCamp;
  CheckIdList<GroupOfWorkers>(c, camp->lpWorkersList, id, "workers list", &GroupOfWorkers::iAllWorkersSlot, IsWorker);
  CheckIdList<GroupOfWorkers>(c, camp->lpFreeWorkersList, id, "free workers list", &GroupOfWorkers::iFreeSlot,
                              IsFreeWorker);
  CheckIdList<GroupeCombattantesDravonel>(c, camp->lpFightersList, id, "fighters list",
                                          &GroupeCombattantesDravonel::IdInFightersList, IsFighter);
  // The princesses: ids in a list of their own.
  std::unordered_set<int32_t> listed;
  if (C_SLOTLIST<int32_t>* list = camp->lpListOfIDOfPrincesses) {
    int32_t count = 0;
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
      ++count;
      const int32_t* pid = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      if (pid && *pid == WORLD_ID_NONE) continue;
      GroupeDravonel* group = pid ? GetLiveGroup(*pid) : nullptr;
      auto* princess = group ? dynamic_cast<GroupOfPrincess*>(group) : nullptr;
      c.Compare("princess list entry is a live princess of the camp",
                Named("camp", id) + " slot " + std::to_string(slot), 1, princess && group->Camp == id ? 1 : 0);
      if (!princess) continue;
      c.Compare("princess list slot", Named("group", *pid), princess->iPrincessSlot, slot);
      c.Compare("princess list entries of the group", Named("group", *pid), listed.count(*pid) ? 2 : 1, 1);
      listed.insert(*pid);
    }
    c.Compare("number of princesses", Named("camp", id), list->iNb_Slot_Inserted, count);
  }
  for (GroupeDravonel* group : c.groups) {
    if (group->Camp != id || !dynamic_cast<GroupOfPrincess*>(group) || !camp->lpListOfIDOfPrincesses) continue;
    c.Compare("princess list", Named("group", group->Id), listed.count(group->Id) ? 1 : 0, 1);
  }
}

// The wild camps' lists of their groups and each group's slot in it.
void CheckWildCamp(S_CHECKER& c, C_CAMP_UNCIVILIZED* camp) {
  const std::string owner = Named("camp", camp->iCamp);
  std::unordered_set<const GroupeDravonel*> listed;
  int32_t count = 0;
  if (camp->lpAllGroups)
    for (int32_t slot = camp->lpAllGroups->GetFirstSlot(); slot != -1; slot = camp->lpAllGroups->GetNextSlot(slot)) {
      ++count;
      GroupPreyPredator* group = camp->GetGroup(slot);
      const bool live = group && c.live.count(group);
      c.Compare("group list entry is a live group of the camp", owner + " slot " + std::to_string(slot), 1,
                live && group->Camp == camp->iCamp ? 1 : 0);
      if (!live) continue;
      c.Compare("group list slot", Named("group", group->Id), group->iCampSlot, slot);
      listed.insert(group);
    }
  c.Compare("number of groups", owner, camp->GetGroupCount(), count);
  for (GroupeDravonel* group : c.groups) {
    auto* wild = dynamic_cast<GroupPreyPredator*>(group);
    if (!wild || wild->iCampSlot < 0 || group->Camp != camp->iCamp) continue;
    c.Compare("group list", Named("group", group->Id), listed.count(group) ? 1 : 0, 1);
  }
}

// Every army's members answer to it, and every group with an army is among its members.
void CheckArmies(S_CHECKER& c) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    ArmeeDravonel* army = GetArmyFromWorldId(id);
    if (!army) continue;
    const std::string name = Named("army", id);
    c.Compare("number of groups within its table", name, army->NbGroup,
              std::clamp<int64_t>(army->NbGroup, 0, static_cast<int64_t>(army->TabGroupID.size())));
    std::unordered_set<int32_t> members;
    for (int32_t i = 0; i < army->NbGroup && i < static_cast<int32_t>(army->TabGroupID.size()); ++i) {
      const int32_t gid = army->TabGroupID[static_cast<size_t>(i)];
      GroupeDravonel* group = GetLiveGroup(gid);
      c.Compare("member is a live group", name + " member " + std::to_string(i), 1, group ? 1 : 0);
      if (!group) continue;
      c.Compare("army of the member", Named("group", gid), group->iArmyID, id);
      c.Compare("camp of the member", Named("group", gid), group->Camp, army->Camp);
      c.Compare("entries of the member", name + " group " + std::to_string(gid), members.count(gid) ? 2 : 1, 1);
      members.insert(gid);
    }
  }
  for (GroupeDravonel* group : c.groups) {
    const int32_t armyId = group->iArmyID;
    if (armyId == WORLD_ID_NONE) continue;
    ArmeeDravonel* army = GetArmyFromWorldId(armyId);
    bool member = false;
    for (int32_t i = 0; army && i < army->NbGroup && i < static_cast<int32_t>(army->TabGroupID.size()); ++i)
      member = member || army->TabGroupID[static_cast<size_t>(i)] == group->Id;
    c.Compare("membership of its army", Named("group", group->Id), member ? 1 : 0, 1);
  }
}

// The breeding rooms: the attached count is the list's, each listed group lives and
// names the room, and no more groups are present than attached.
void CheckPetRooms(S_CHECKER& c, C_AH_ANTHILL* anthill) {
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    auto* room = dynamic_cast<C_AH_ROOM_OF_GENERATION*>(anthill->GetBuiltPlace(index));
    if (!room) continue;
    const std::string name = Named("anthill", anthill->iCamp) + " room " + std::to_string(index);
    c.Compare("number of groups attached", name, room->NbOfGroupsAttachedToRoom, room->CountGroups());
    c.Compare("number of groups present within those attached", name, room->NbOfGroupsPresentInRoom,
              std::min(room->NbOfGroupsPresentInRoom, room->CountGroups()));
    for (int32_t s = room->lpGroups ? room->lpGroups->GetFirstSlot() : -1; s != -1;
         s = room->lpGroups->GetNextSlot(s)) {
      const S_AH_PET_GROUP* pet = room->GetPetGroup(s);
      if (!pet || !pet->lpGroup) continue;
      const bool live = c.live.count(pet->lpGroup) != 0;
      c.Compare("listed group lives", name + " slot " + std::to_string(s), live ? 1 : 0, 1);
      if (!live) continue;
      auto* pets = dynamic_cast<GroupOfPets*>(pet->lpGroup);
      c.Compare("room slot of the group", Named("group", pet->lpGroup->Id), pets ? pets->iRoomSlot : -1, s);
    }
  }
}

// The player's groups inside each other camp's anthill, and each computer anthill's
// enemies inside.
void CheckGroupsInside(S_CHECKER& c) {
  if (!lpTheCamps) return;
  for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1; id = lpTheCamps->GetNextCampId(id)) {
    C_AH_ANTHILL* anthill = AnthillOfCamp(id);
    if (!anthill) continue;
    int32_t player = 0, enemies = 0;
    for (GroupeDravonel* group : c.groups) {
      if (group->iSituation != id + 1) continue;
      if (group->Camp == CampJoueur) ++player;
      if (group->Camp != id && !lpTheCamps->AreAllied(id, group->Camp)) ++enemies;
    }
    if (id != CampJoueur)
      c.Compare("number of player's groups inside", Named("anthill", id), anthill->iNbPlayerGroupsInside, player);
    C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id);
    if (camp && camp->IA_Observator)
      c.Compare("number of enemies inside", Named("anthill", id), camp->IA_Observator->GetNbEnemiesInAnthill(),
                enemies);
  }
}

// The places' registers of the groups in them: each entry is a live group standing in
// that place of that anthill at the slot it keeps; each group that keeps a slot is
// in its place's register there.
void CheckPlaceRegisters(S_CHECKER& c, C_AH_ANTHILL* anthill) {
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    const C_AH_PLACE* place = anthill->GetPlace(index);
    C_SLOTLIST<ObjetMonde*>* list = place ? place->lpInsectRegister : nullptr;
    if (!list) continue;
    const std::string name = Named("anthill", anthill->iCamp) + " place " + std::to_string(index);
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
      ObjetMonde* const* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      const auto* group = entry ? dynamic_cast<const GroupeDravonel*>(*entry) : nullptr;
      const bool live = group && c.live.count(group);
      c.Compare("registered group lives", name + " slot " + std::to_string(slot), live ? 1 : 0, 1);
      if (!live) continue;
      c.Compare("register slot of the group", Named("group", group->Id), group->iSlotInPlaceGroupList, slot);
      c.Compare("anthill of the registered group", Named("group", group->Id), group->iSituation, anthill->iCamp + 1);
      c.Compare("place of the registered group", Named("group", group->Id), group->iSituation_Index, index);
    }
  }
  for (const GroupeDravonel* group : c.groups) {
    if (group->iSlotInPlaceGroupList == -1 || group->iSituation != anthill->iCamp + 1) continue;
    const C_AH_PLACE* place = anthill->GetPlace(group->iSituation_Index);
    C_SLOTLIST<ObjetMonde*>* list = place ? place->lpInsectRegister : nullptr;
    ObjetMonde* const* entry = list ? list->C_SLOTLIST_GetPointeurOnSlot(group->iSlotInPlaceGroupList) : nullptr;
    c.Compare("in its place's register", Named("group", group->Id),
              entry && *entry == static_cast<const ObjetMonde*>(group) ? 1 : 0, 1);
  }
}

// The army manager's list holds every army once, and its used numbers are the
// numbered armies'.
void CheckArmyManager(S_CHECKER& c) {
  if (!lpArmeeManager) return;
  std::unordered_set<const ArmeeDravonel*> listed;
  uint32_t numbers = 0;
  for (const ArmeeDravonel* army = lpArmeeManager->GetFirstArmy(); army; army = army->lpNextArmy) {
    if (!listed.insert(army).second) {
      c.Compare("entries of the army in the manager's list", Named("army", army->Id), 2, 1);
      break;
    }
    c.Compare("listed army has its world id", Named("army", army->Id),
              army->HasWorldId() && GetArmyFromWorldId(army->Id) == army ? 1 : 0, 1);
    if (army->IsNumbered()) numbers |= 1u << army->numero;
  }
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (const ArmeeDravonel* army = GetArmyFromWorldId(id))
      c.Compare("army in the manager's list", Named("army", id), listed.count(army) ? 1 : 0, 1);
  c.Compare("used army numbers", "the army manager", lpArmeeManager->dwUsedNumbers, numbers);
}

}  // namespace

std::string S_STATE_DIFFERENCE::Line(int32_t step) const {
  return "State check : step " + std::to_string(step) + " : " + szField + " of " + szObject + " : kept " +
         std::to_string(iKept) + ", recomputed " + std::to_string(iRecomputed) + "\n";
}

void AddStateCheck(STATE_CHECK check) {
  auto& checks = AddedChecks();
  if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

void RemoveStateCheck(STATE_CHECK check) {
  auto& checks = AddedChecks();
  checks.erase(std::remove(checks.begin(), checks.end(), check), checks.end());
}

std::vector<S_STATE_DIFFERENCE> CheckWorldState() {
  std::vector<S_STATE_DIFFERENCE> differences;
  S_CHECKER c{&differences, {}, {}};
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (GroupeDravonel* group = GetLiveGroup(id)) {
      c.live.insert(group);
      c.groups.push_back(group);
    }
  CheckWorldTable(c);
  CheckArmies(c);
  CheckArmyManager(c);
  if (lpTheCamps)
    for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1; id = lpTheCamps->GetNextCampId(id)) {
      if (C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id)) {
        CheckCampLists(c, camp);
        if (C_AH_ANTHILL* anthill = AnthillOfCamp(id)) {
          CheckPetRooms(c, anthill);
          CheckPlaceRegisters(c, anthill);
        }
      } else if (auto* wild = dynamic_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(id))) {
        CheckWildCamp(c, wild);
      }
    }
  CheckGroupsInside(c);
  for (STATE_CHECK check : AddedChecks()) check(&differences);
  return differences;
}

int32_t StateCheckPeriod() {
  if (const char* value = std::getenv("SARVEK_STATE_CHECK"); value && *value)
    return std::max(0, static_cast<int32_t>(std::strtol(value, nullptr, 10)));
#ifdef NDEBUG
  return 0;
#else
  return 1;
#endif
}

void RunStateCheck(int32_t step) {
  const int32_t period = StateCheckPeriod();
  if (period <= 0 || step % period != 0) return;
  const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
  if (differences.empty()) return;
  WriteLog(differences.front().Line(step).c_str());
  FatalError();
}
