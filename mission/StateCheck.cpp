/*
 * Recomputes from the world's objects the counts, slots and back links that the game keeps beside
 * them, and reports where the two disagree. CheckWorldState gathers the live groups and their
 * insects once, then passes one S_CHECKER through the world's checks, the checks of each camp and
 * those added from outside, all of which append to the same list of differences. Most lists are
 * checked both ways: each entry must name a live thing that points back to it, and each thing that
 * claims a place must be found there. RunStateCheck does this at the chosen steps, logs the first
 * difference and ends in FatalError.
 */
#include "mission/StateCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "ai/ArmyManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomOfPets.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "core/SlotList.h"
#include "insects/ElementGroupe.h"
#include "render/QspSquare.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// A static inside the function is made at its first use, so a check can be added from another
// file's static initialiser, whatever order those run in.
std::vector<STATE_CHECK>& AddedChecks() {
  static std::vector<STATE_CHECK> checks;
  return checks;
}

// What the checks share. `live` answers by address alone whether a pointer taken from a list is a
// live group, so it can be asked before anything is read through that pointer.
struct S_CHECKER {
  std::vector<S_STATE_DIFFERENCE>* out;
  std::unordered_set<const GroupeDravonel*> live;
  std::vector<GroupeDravonel*> groups;  // the live groups in the order of their ids

  // Equal values leave no trace. A yes or no question is passed as 1 and 0, with the expected 1 on
  // either side, so the wording of the field tells which answer was wanted.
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
  // Works in two passes: first from the list to the groups, collecting the ids it meets, then from
  // the camp's groups back to those ids. A null list skips the first pass only, so each group that
  // belongs there is then reported as absent.
  const std::string owner = Named("camp", camp);
  std::unordered_set<int32_t> listed;
  if (list)
    for (int32_t slot = list->FirstSlot; slot != -1; slot = SlotList_next(list, slot)) {
      const int32_t id = WorldIdList_get(list, slot);
      // A group a level file wanted at a taken index stands without one (8193): it is
      // listed under that id and cannot be found by it.
      if (id == WORLD_ID_NONE) continue;
      // A live group of another class than G also gives a null member, and so fails the comparison
      // below.
      GroupeDravonel* group = GetLiveGroup(id);
      G* member = group ? dynamic_cast<G*>(group) : nullptr;
      c.Compare((std::string(field) + " entry is a live group of the camp").c_str(),
                owner + " slot " + std::to_string(slot) + " (world id " + std::to_string(id) + ")", 1,
                member && group->Camp == camp ? 1 : 0);
      // Only a missing member ends the entry here. A group of the right class but of another camp
      // has been reported, and still has its slot compared and its id marked as listed.
      if (!member) continue;
      c.Compare((std::string(field) + " slot").c_str(), Named("group", id), member->*slotField, slot);
      // The first meeting of an id gives 1 and a later one gives 2, so a group listed twice shows
      // as kept 2, recomputed 1.
      c.Compare((std::string(field) + " entries of the group").c_str(), Named("group", id), listed.count(id) ? 2 : 1,
                1);
      listed.insert(id);
    }
  // Finds the groups the list forgot: those of this camp that `belongs` accepts and whose id the
  // first pass did not meet.
  for (GroupeDravonel* group : c.groups) {
    if (group->Camp != camp || !belongs(group)) continue;
    c.Compare(field, Named("group", group->Id), listed.count(group->Id) ? 1 : 0, 1);
  }
}

bool IsWorker(GroupeDravonel* g) { return dynamic_cast<GroupOfWorkers*>(g) != nullptr; }
// Asks for the fighter part and not for the class, so the pass over the groups selects by another
// sign than the cast used on the list's entries.
bool IsFighter(GroupeDravonel* g) { return g->lpFighterPart != nullptr; }
// Goes by the slot the worker keeps. The pass over the groups therefore tests whether a claimed
// slot is real, not whether the worker ought to be free.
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
  // This list is a C_SLOTLIST of plain ids and not a T_SLOTLIST, so it needs a walk of its own
  // with the same two passes as CheckIdList.
  if (C_SLOTLIST<int32_t>* list = camp->lpListOfIDOfPrincesses) {
    int32_t count = 0;
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
      // Counted before the entries without an id are skipped, because they take up a slot and so
      // belong in the list's own count.
      ++count;
      const int32_t* pid = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      if (pid && *pid == WORLD_ID_NONE) continue;
      GroupeDravonel* group = pid ? GetLiveGroup(*pid) : nullptr;
      auto* princess = group ? dynamic_cast<GroupOfPrincess*>(group) : nullptr;
      c.Compare("princess list entry is a live princess of the camp",
                Named("camp", id) + " slot " + std::to_string(slot), 1, princess && group->Camp == id ? 1 : 0);
      // Past this line `princess` is set, which also means that `pid` is not null and may be read.
      if (!princess) continue;
      c.Compare("princess list slot", Named("group", *pid), princess->iPrincessSlot, slot);
      c.Compare("princess list entries of the group", Named("group", *pid), listed.count(*pid) ? 2 : 1, 1);
      listed.insert(*pid);
    }
    c.Compare("number of princesses", Named("camp", id), list->iNb_Slot_Inserted, count);
  }
  // Unlike CheckIdList, a camp without a list reports nothing here.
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
  // Without a list the count stays 0 and is still compared, so a camp that claims groups but has
  // no list is reported.
  if (camp->lpAllGroups)
    for (int32_t slot = camp->lpAllGroups->GetFirstSlot(); slot != -1; slot = camp->lpAllGroups->GetNextSlot(slot)) {
      ++count;
      GroupPreyPredator* group = camp->GetGroup(slot);
      // The address is looked up first; Camp, Id and iCampSlot are read only from a group found
      // among the live ones.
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
    // A negative slot means that the group claims no place in its camp's list, so its absence
    // there is no difference.
    if (!wild || wild->iCampSlot < 0 || group->Camp != camp->iCamp) continue;
    c.Compare("group list", Named("group", group->Id), listed.count(group) ? 1 : 0, 1);
  }
}

// Every army's members answer to it, and every group with an army is among its members.
void CheckArmies(S_CHECKER& c) {
  // Goes through the world ids, so an army without one is not seen here; CheckArmyManager reports
  // those that stand in the manager's list.
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    ArmeeDravonel* army = GetArmyFromWorldId(id);
    if (!army) continue;
    const std::string name = Named("army", id);
    // Clamping changes only a value out of range, so a valid count equals itself. With a table of
    // 10, a kept 12 would be recomputed as 10 and reported, and a kept -1 as 0.
    c.Compare("number of groups within its table", name, army->NbGroup,
              std::clamp<int64_t>(army->NbGroup, 0, static_cast<int64_t>(army->TabGroupID.size())));
    std::unordered_set<int32_t> members;
    // Bounded by the table as well as by the count, since a count too large has only been reported
    // and must not lead past the table's end.
    for (int32_t i = 0; i < army->NbGroup && i < static_cast<int32_t>(army->TabGroupID.size()); ++i) {
      const int32_t gid = army->TabGroupID[static_cast<size_t>(i)];
      GroupeDravonel* group = GetLiveGroup(gid);
      c.Compare("member is a live group", name + " member " + std::to_string(i), 1, group ? 1 : 0);
      if (!group) continue;
      c.Compare("army of the member", Named("group", gid), group->iArmyID, id);
      c.Compare("camp of the member", Named("group", gid), group->Camp, army->Camp);
      // As the members are collected by id, a group that fills two entries of the table is
      // reported at the second.
      c.Compare("entries of the member", name + " group " + std::to_string(gid), members.count(gid) ? 2 : 1, 1);
      members.insert(gid);
    }
  }
  // The other direction: a group that names an army must be in that army's table. If the id leads
  // to no army, the loop does not run, `member` stays false and the group is reported.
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
  // Places not yet built, and those that are no breeding room, come out of the cast as null and
  // are passed over.
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    auto* room = dynamic_cast<C_AH_ROOM_OF_GENERATION*>(anthill->GetBuiltPlace(index));
    if (!room) continue;
    const std::string name = Named("anthill", anthill->iCamp) + " room " + std::to_string(index);
    c.Compare("number of groups attached", name, room->NbOfGroupsAttachedToRoom, room->CountGroups());
    // The minimum turns "at most" into an equality: 2 present of 3 attached gives 2 and passes,
    // while 5 present of 3 gives 3 and is reported.
    c.Compare("number of groups present within those attached", name, room->NbOfGroupsPresentInRoom,
              std::min(room->NbOfGroupsPresentInRoom, room->CountGroups()));
    // A room without a list starts at -1, so the loop ends at once and its step never reads the
    // null pointer.
    for (int32_t s = room->lpGroups ? room->lpGroups->GetFirstSlot() : -1; s != -1;
         s = room->lpGroups->GetNextSlot(s)) {
      const S_AH_PET_GROUP* pet = room->GetPetGroup(s);
      if (!pet || !pet->lpGroup) continue;
      // Looked up by address before the cast below, which has to read the object.
      const bool live = c.live.count(pet->lpGroup) != 0;
      c.Compare("listed group lives", name + " slot " + std::to_string(s), live ? 1 : 0, 1);
      if (!live) continue;
      auto* pets = dynamic_cast<GroupOfPets*>(pet->lpGroup);
      // A live group of another class than GroupOfPets is given as -1, which no walked slot
      // equals, so it is reported too.
      c.Compare("room slot of the group", Named("group", pet->lpGroup->Id), pets ? pets->iRoomSlot : -1, s);
    }
  }
}

// The player's groups inside each other camp's anthill, and each computer anthill's
// enemies inside.
void CheckGroupsInside(S_CHECKER& c) {
  if (!lpTheCamps) return;
  // For each camp with an anthill, counts anew from the live groups and sets the result against
  // the counters kept by the anthill and by the camp's observer.
  for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1; id = lpTheCamps->GetNextCampId(id)) {
    C_AH_ANTHILL* anthill = AnthillOfCamp(id);
    if (!anthill) continue;
    int32_t player = 0, enemies = 0;
    for (GroupeDravonel* group : c.groups) {
      // A group's situation is 0 on the surface and the camp's number plus 1 inside that camp's
      // anthill: a group in the anthill of camp 3 has situation 4.
      if (group->iSituation != id + 1) continue;
      if (group->Camp == CampJoueur) ++player;
      // Not an alternative to the line above: a group of the player that is no ally of this camp
      // counts in both numbers. The camp's own groups and its allies' are left out.
      if (group->Camp != id && !lpTheCamps->AreAllied(id, group->Camp)) ++enemies;
    }
    // The player's own anthill is not held to the count of the player's groups.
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
    // Despite its name, lpInsectRegister holds the groups of a place; the insects are in
    // lpObjectRegister, which CheckPlaceLists walks.
    C_SLOTLIST<ObjetMonde*>* list = place ? place->lpInsectRegister : nullptr;
    if (!list) continue;
    const std::string name = Named("anthill", anthill->iCamp) + " place " + std::to_string(index);
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
      ObjetMonde* const* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      const auto* group = entry ? dynamic_cast<const GroupeDravonel*>(*entry) : nullptr;
      const bool live = group && c.live.count(group);
      c.Compare("registered group lives", name + " slot " + std::to_string(slot), live ? 1 : 0, 1);
      if (!live) continue;
      // The three values the group keeps, its slot, anthill and place, must together lead back to
      // this very entry.
      c.Compare("register slot of the group", Named("group", group->Id), group->iSlotInPlaceGroupList, slot);
      c.Compare("anthill of the registered group", Named("group", group->Id), group->iSituation, anthill->iCamp + 1);
      c.Compare("place of the registered group", Named("group", group->Id), group->iSituation_Index, index);
    }
  }
  // Starts from the groups that keep a slot and claim to be in this anthill. A place that does not
  // exist, a place without a register or an empty slot leaves `entry` null, which is reported like
  // a wrong entry.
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
  // Follows the links from army to army, and so also meets an army that the table of world ids
  // does not know.
  for (const ArmeeDravonel* army = lpArmeeManager->GetFirstArmy(); army; army = army->lpNextArmy) {
    // An army met a second time means that the links run in a circle. It is reported, and the walk
    // has to stop there or it would not end.
    if (!listed.insert(army).second) {
      c.Compare("entries of the army in the manager's list", Named("army", army->Id), 2, 1);
      break;
    }
    // HasWorldId comes first, so that an army without an id is not looked up in the table by it.
    c.Compare("listed army has its world id", Named("army", army->Id),
              army->HasWorldId() && GetArmyFromWorldId(army->Id) == army ? 1 : 0, 1);
    // One bit for each number: armies 1 and 3 give 2 + 8 = 10. Two armies with the same number set
    // the same bit and are not told apart here.
    if (army->IsNumbered()) numbers |= 1u << army->numero;
  }
  // The other direction: each army found through the world ids must have been met in the manager's
  // list.
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (const ArmeeDravonel* army = GetArmyFromWorldId(id))
      c.Compare("army in the manager's list", Named("army", id), listed.count(army) ? 1 : 0, 1);
  c.Compare("used army numbers", "the army manager", lpArmeeManager->dwUsedNumbers, numbers);
}

// A slot list's count of inserted elements against its walk, each walked slot holding
// an element.
template <class T>
int32_t CheckSlotListCount(S_CHECKER& c, const C_SLOTLIST<T>* list, const char* field, const std::string& owner) {
  // A missing list is no difference; it counts as 0 and nothing is compared.
  if (!list) return 0;
  int32_t count = 0, empty = 0;
  // The capacity bounds the walk in case the slots' links run in a circle. With a capacity of 10
  // it stops after 11 steps, a count that a full list cannot have.
  for (int32_t slot = list->GetFirstSlot(); slot != -1 && count <= list->iCapacity; slot = list->GetNextSlot(slot)) {
    ++count;
    if (!list->C_SLOTLIST_GetPointeurOnSlot(slot)) ++empty;
  }
  c.Compare(field, owner, list->iNb_Slot_Inserted, count);
  c.Compare((std::string(field) + ": walked slots without an element").c_str(), owner, empty, 0);
  return count;
}

// The members of every group: the kept count, highest slot and leader against the
// slots in use, and each member's group.
void CheckGroupMembers(S_CHECKER& c) {
  // Recomputes everything from the slots in use. A group without members gives count 0, highest
  // slot -1 and a null leader, and the list has to answer the same.
  for (GroupeDravonel* group : c.groups) {
    const std::string name = Named("group", group->Id);
    const GroupMemberList& members = group->Members;
    int32_t count = 0, highest = -1;
    ElementGroupe* leader = nullptr;
    for (int32_t slot = 0; slot <= GroupMemberList::MAX_SLOT; ++slot) {
      if (!members.IsPresent(slot)) continue;
      ++count;
      // The slots go upwards, so the last one in use leaves its number here, while the leader
      // below is taken from the first and then kept.
      highest = slot;
      ElementGroupe* member = members.Get(slot);
      if (!leader) leader = member;
      // A slot marked as present but holding no member is reported here as well.
      c.Compare("group of the member", name + " slot " + std::to_string(slot),
                member && member->lpGroup == group ? 1 : 0, 1);
    }
    c.Compare("number of members", name, members.GetCount(), count);
    c.Compare("highest member slot", name, members.GetHighestSlot(), highest);
    c.Compare("leader is the member of the first slot", name, members.Leader() == leader ? 1 : 0, 1);
  }
}

// The world manager's quadtree: the cells' links and child counts, only leaves at the
// leaf depth holding things and none of them empty but the root, each filed thing a
// live world object standing on the surface, held once by the leaf it points to, in
// a leaf that covers its position (or off the root's square), the root's grid of
// leaves; and every live group on the surface filed.
struct S_TREE_WALK {
  // The walk carries this from cell to cell: `filed` takes each live object met and so shows one
  // held twice anywhere in the tree, `leaves` serves the later comparison with the root's grid,
  // and `root` marks the one cell with rules of its own.
  S_CHECKER* c;
  std::unordered_set<const QspItem*> filed;
  std::vector<const QspSquare*> leaves;
  const QspSquare* root;
};

// Visits the tree depth first, checking each cell's links to its children before it enters them,
// and then the cell's own contents.
void WalkTreeCell(S_TREE_WALK& w, const QspSquare* cell) {
  S_CHECKER& c = *w.c;
  const std::string name = "quadtree cell at depth " + std::to_string(cell->Depth) + " (" +
                           std::to_string(static_cast<int64_t>(cell->fCentreX)) + ", " +
                           std::to_string(static_cast<int64_t>(cell->fCentreY)) + ")";
  int32_t children = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const QspSquare* child = cell->Children[k];
    if (!child) continue;
    ++children;
    c.Compare("parent of the child", name + " child " + std::to_string(k), child->lpParent == cell ? 1 : 0, 1);
    c.Compare("index in the parent", name + " child " + std::to_string(k), child->IndexInParent, k);
    c.Compare("depth of the child", name + " child " + std::to_string(k), child->Depth, cell->Depth + 1);
    // A child with a wrong parent or depth is reported but not entered. Each step down thus goes
    // exactly one level deeper, and wrong links cannot make the recursion run in a circle.
    if (child->lpParent == cell && child->Depth == cell->Depth + 1) WalkTreeCell(w, child);
  }
  c.Compare("number of children", name, cell->NbChildren, children);
  const bool root = cell == w.root;
  if (!cell->IsLeaf()) {
    c.Compare("things of a cell that is no leaf", name, static_cast<int64_t>(cell->Items.size()), 0);
    // The root may stand without children, as in an empty tree; another cell that is no leaf must
    // have at least one.
    if (!root) c.Compare("cell without a child pruned", name, children > 0 ? 1 : 0, 1);
    return;
  }
  // A root at depth 0 may itself be a leaf and is then held to 0; other leaves have to lie at
  // iQspMaxDepth.
  c.Compare("depth of the leaf", name, cell->Depth, root && cell->Depth == 0 ? 0 : iQspMaxDepth);
  if (!root) c.Compare("empty leaf pruned", name, cell->Items.empty() ? 0 : 1, 1);
  w.leaves.push_back(cell);
  for (size_t i = 0; i < cell->Items.size(); ++i) {
    const QspItem* item = cell->Items[i];
    // A filed thing that is no ObjetMonde gives null here and is reported below as not live.
    const auto* object = dynamic_cast<const ObjetMonde*>(item);
    // A group made when the world table had no index left for it (a level's units past
    // the table's end) lives on without one, filed where it stands like any other.
    const bool live = object && !object->mort && (!object->HasWorldId() || ObjetMondeTable[object->Id] == object);
    const std::string entry = name + " entry " + std::to_string(i);
    c.Compare("filed thing is a live world object", entry, live ? 1 : 0, 1);
    if (!live) continue;
    const std::string obj = Named("world object", object->Id);
    c.Compare("leaf of the filed object", obj, item->lpQspSquare == cell ? 1 : 0, 1);
    // The set spans the whole tree, so the second filing of an object is found whether it is in
    // the same leaf or in another.
    c.Compare("entries of the filed object", obj, w.filed.insert(item).second ? 1 : 2, 1);
    c.Compare("situation of the filed object", obj, object->iSituation, 0);
    const float x = item->GetQspX(), y = item->GetQspY();
    // An object off the root's square is covered by no leaf, so whichever leaf holds it is
    // accepted.
    c.Compare("filed object in the leaf that covers it", obj, cell->Contains(x, y) || !w.root->Contains(x, y) ? 1 : 0,
              1);
  }
}

void CheckWorldTree(S_CHECKER& c) {
  if (!monde) return;
  S_TREE_WALK w{&c, {}, {}, &monde->QspRoot};
  // Has to come before the loop over the groups and the grid's comparison, which read the `filed`
  // and `leaves` it fills.
  WalkTreeCell(w, w.root);
  for (GroupeDravonel* group : c.groups) {
    if (group->mort) continue;
    const bool surface = group->iSituation == 0;
    // One comparison serves both cases: a group on the surface must be filed, and a group in an
    // anthill must not be. The field's name tells in the log which of the two failed.
    c.Compare(surface ? "filed in the world quadtree" : "filed in the world quadtree off the surface",
              Named("group", group->Id), w.filed.count(group) ? 1 : 0, surface ? 1 : 0);
    // A group that was not met in the tree must not keep a pointer to a leaf.
    c.Compare("leaf pointer of an object out of the tree", Named("group", group->Id),
              !w.filed.count(group) && group->lpQspSquare ? 1 : 0, 0);
  }
  // The root's grid of leaves: each leaf at its column and row, and no other.
  const QspLeafGrid* grid = w.root->lpLeafGrid;
  // Without a grid that fits the tree there is nothing to hold the leaves against.
  if (!grid || !grid->FitsTree() || iQspMaxDepth < 1) return;
  int64_t held = 0;
  // Only filled places are counted. If this number equals that of the leaves and each leaf is at
  // its own place, the grid can hold no other leaf.
  for (const QspSquare* leaf : grid->Leaves) held += leaf ? 1 : 0;
  c.Compare("number of leaves in the root's grid", "the world quadtree", held, static_cast<int64_t>(w.leaves.size()));
  for (const QspSquare* leaf : w.leaves) {
    // The path has the column's bits in its low byte and the row's in its high byte, with level 0
    // in the lowest bit. Since level 0 is read first, it ends as the highest bit of the result: at
    // depth 3 a low byte of 3 (bits 1, 1, 0) gives column 1, then 3, then 6.
    uint16_t path = 0;
    if (!QspSquare::PathOf(leaf, &path)) continue;
    int32_t column = 0, row = 0;
    for (int32_t level = 0; level < iQspMaxDepth; ++level) {
      column = column * 2 + (path >> level & 1);
      row = row * 2 + (path >> (8 + level) & 1);
    }
    // The grid is stored row by row: with a side of 8, row 2 and column 6 give 2 * 8 + 6 = 22. The
    // comparison tests this index against the grid's size before it reads there.
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(grid->iSide) + static_cast<size_t>(column);
    c.Compare("leaf at its place in the root's grid",
              "quadtree leaf (" + std::to_string(static_cast<int64_t>(leaf->fCentreX)) + ", " +
                  std::to_string(static_cast<int64_t>(leaf->fCentreY)) + ")",
              at < grid->Leaves.size() && grid->Leaves[at] == leaf ? 1 : 0, 1);
  }
}

// The resource zones: each zone's index, its item list (the count, each item naming
// the zone and its slot, each in the resources' chain), its cells' lists, its
// exploitation flags; the chain's sections and their counts; each observer's counts
// of the food and material zones its camp exploits.
void CheckResourceZones(S_CHECKER& c) {
  if (!lpZRList) return;
  // Filled from the chain first, so that the zones' items can then be looked up by address.
  // Without lpAllResources it stays empty and the comparisons that need it are skipped.
  std::unordered_set<const cResourceInstance*> chained;
  if (lpAllResources)
    for (int32_t s = 0; s < cAllResources::NB_SECTIONS; ++s) {
      const cAllResources::S_SECTION& section = lpAllResources->Section(s);
      const std::string name = "resource section " + std::to_string(s);
      int32_t count = 0;
      const cResourceInstance* previous = nullptr;
      // The limit of about a million items ends the walk if the links run in a circle.
      for (const cResourceInstance* item = section.lpHead; item && count <= 1 << 20; item = item->lpNext) {
        ++count;
        c.Compare("section of the chained item", name + " item " + std::to_string(count - 1), item->iSection, s);
        // `previous` is null at the head, so the first item must have no previous link. After the
        // loop it is the last item walked, or null for an empty section, and the tail must equal
        // it.
        c.Compare("previous link of the chained item", name + " item " + std::to_string(count - 1),
                  item->lpPrev == previous ? 1 : 0, 1);
        chained.insert(item);
        previous = item;
      }
      c.Compare("number of items", name, section.iCount, count);
      c.Compare("last item", name, section.lpTail == previous ? 1 : 0, 1);
    }
  // Counted up while the zones are walked and compared at the end with what each camp's observer
  // keeps.
  int32_t food[NB_COLONY_CAMPS] = {}, material[NB_COLONY_CAMPS] = {};
  const C_AH_IA_OBSERVATOR* observers[NB_COLONY_CAMPS] = {};
  bool observed[NB_COLONY_CAMPS] = {};
  // Without lpTheCamps the loop does not run; every camp then stays unobserved, and its flags and
  // counts are left out below.
  for (int32_t camp = 0; camp < NB_COLONY_CAMPS && lpTheCamps; ++camp) {
    const C_CAMP_CIVILIZED* civilized = lpTheCamps->GetCivilizedCamp(camp);
    if (!civilized || !civilized->IA_Observator) continue;
    if (civilized->iCampType != CAMP_HUMAN && civilized->iCampType != CAMP_COMPUTER) continue;
    observers[camp] = civilized->IA_Observator;
    observed[camp] = true;
  }
  size_t listed = 0;
  const int32_t cells = static_cast<int32_t>(lpZRList->CellZones.size());
  for (int32_t i = 0; i < lpZRList->GetNbSlots(); ++i) {
    const cZoneRessource* zone = lpZRList->GetZone(i);
    if (!zone) continue;
    const std::string name = Named("resource zone", i);
    c.Compare("index of the zone", name, zone->iIndex, i);
    // The count must be exactly 1, so a cell that lists the zone twice is reported like one that
    // does not list it.
    for (int32_t cell : zone->Cells) {
      const std::vector<int32_t>& there = lpZRList->GetCellZones(cell);
      c.Compare("zone in the list of its cell", name + " cell " + std::to_string(cell),
                std::count(there.begin(), there.end(), i), 1);
    }
    // The rest concerns items and exploitation, which only the food and material zones have; other
    // zones are done here.
    const auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone);
    if (!fm) continue;
    int32_t count = 0;
    for (int32_t slot : fm->ItemSlots()) {
      ++count;
      const cResourceInstance* item = fm->GetItem(slot);
      const std::string entry = name + " item slot " + std::to_string(slot);
      c.Compare("item of the slot", entry, item ? 1 : 0, 1);
      if (!item) continue;
      c.Compare("zone of the item", entry, item->dwResourceZoneListID, i);
      c.Compare("slot of the item", entry, item->iSlot, slot);
      if (lpAllResources) c.Compare("item in the resources' chain", entry, chained.count(item) ? 1 : 0, 1);
      // Counts item slots over all the zones, for the comparison with the size of the chain
      // further down.
      ++listed;
    }
    c.Compare("number of items", name, fm->GetItemCount(), count);
    for (int32_t camp = 0; camp < NB_COLONY_CAMPS; ++camp) {
      // A camp's flags follow its zones once its observer ranked them; those of a camp
      // the mission has not are left as they were made.
      if (!observed[camp]) continue;
      // A zone is exploited when three things hold together: it has something in it, it is not
      // forbidden to the camp, and the camp has discovered it.
      const bool exploited = !fm->IsEmpty() && !fm->IsForbidden(camp) && fm->IsDiscovered(camp);
      c.Compare("exploited by the camp", name + " camp " + std::to_string(camp), fm->Exploited[camp],
                exploited ? 1 : 0);
      if (!fm->IsExploited(camp)) continue;
      if (zone->iType == ZONE_FOOD) ++food[camp];
      if (zone->iType == ZONE_MATERIAL) ++material[camp];
    }
  }
  // Every cell's entries name a zone that lists the cell.
  for (int32_t cell = 0; cell < cells; ++cell)
    for (int32_t i : lpZRList->CellZones[static_cast<size_t>(cell)]) {
      const cZoneRessource* zone = lpZRList->GetZone(i);
      c.Compare("listed zone covers the cell", "cell " + std::to_string(cell) + " zone " + std::to_string(i),
                zone && std::count(zone->Cells.begin(), zone->Cells.end(), cell) == 1 ? 1 : 0, 1);
    }
  // Equal totals matter beyond the check of each item: a chained item that no zone lists makes the
  // first number smaller, and an item listed in two slots makes it larger.
  if (lpAllResources)
    c.Compare("items in the resources' chain listed by their zones", "the resources", static_cast<int64_t>(listed),
              static_cast<int64_t>(chained.size()));
  for (int32_t camp = 0; camp < NB_COLONY_CAMPS; ++camp) {
    const C_AH_IA_OBSERVATOR* observer = observers[camp];
    if (!observer) continue;
    c.Compare("number of exploited food zones", Named("observer of camp", camp), observer->iNbFoodZones, food[camp]);
    c.Compare("number of exploited material zones", Named("observer of camp", camp), observer->iNbMaterialZones,
              material[camp]);
  }
}

// The places' lists: the located objects (insects: each a member of a live group,
// standing in that place of that anthill at the slot it keeps), the lights (at most
// four) and every list's count.
void CheckPlaceLists(S_CHECKER& c, C_AH_ANTHILL* anthill, const std::unordered_set<const C_LOCATED_OBJECT*>& members) {
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    const C_AH_PLACE* place = anthill->GetPlace(index);
    if (!place) continue;
    const std::string name = Named("anthill", anthill->iCamp) + " place " + std::to_string(index);
    // The counts of the three lists are checked first. The walk further down covers only the
    // insects, as CheckPlaceRegisters follows the groups.
    CheckSlotListCount(c, place->lpInsectRegister, "number of groups in the register", name);
    CheckSlotListCount(c, place->lpObjectRegister, "number of insects in the register", name);
    const int32_t lights = CheckSlotListCount(c, place->Lights, "number of lights", name);
    // Passes as long as the count is not above the limit: 3 lights give 3, while 5 give 4 and are
    // reported. The unary plus hands std::min a plain value, as it takes its arguments by
    // reference.
    c.Compare("lights within the place's four", name, lights, std::min(lights, +C_AH_PLACE::NB_LIGHTS));
    C_SLOTLIST<C_LOCATED_OBJECT*>* list = place->lpObjectRegister;
    for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot)) {
      C_LOCATED_OBJECT* const* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      const C_LOCATED_OBJECT* insect = entry ? *entry : nullptr;
      // Looked up by address among the live groups' insects, before any field of the insect is
      // read.
      const bool live = insect && members.count(insect);
      const std::string at = name + " insect slot " + std::to_string(slot);
      c.Compare("registered insect is a member of a live group", at, live ? 1 : 0, 1);
      if (!live) continue;
      c.Compare("register slot of the insect", at, insect->iSlotInPlaceList, slot);
      c.Compare("anthill of the registered insect", at, insect->iSituation, anthill->iCamp + 1);
      c.Compare("place of the registered insect", at, insect->iSituation_Index, index);
    }
  }
  // The other direction: an insect that keeps a slot and claims this anthill must be the entry at
  // that slot of its place. A missing place, list or entry is reported too.
  for (const C_LOCATED_OBJECT* insect : members) {
    if (insect->iSlotInPlaceList == -1 || insect->iSituation != anthill->iCamp + 1) continue;
    const C_AH_PLACE* place = anthill->GetPlace(insect->iSituation_Index);
    C_SLOTLIST<C_LOCATED_OBJECT*>* list = place ? place->lpObjectRegister : nullptr;
    C_LOCATED_OBJECT* const* entry = list ? list->C_SLOTLIST_GetPointeurOnSlot(insect->iSlotInPlaceList) : nullptr;
    c.Compare("insect in its place's register",
              Named("anthill", anthill->iCamp) + " place " + std::to_string(insect->iSituation_Index) + " slot " +
                  std::to_string(insect->iSlotInPlaceList),
              entry && *entry == insect ? 1 : 0, 1);
  }
}

// A fighter list of a computer camp: each entry a live fighter group of the camp at
// the slot it keeps, listed once; each group keeping a slot there listed.
void CheckFighterList(S_CHECKER& c, C_CAMP_CIVILIZED* camp, const C_SLOTLIST<GroupeCombattantesDravonel*>* list,
                      const char* field, int32_t GroupeCombattantesDravonel::*slotField) {
  // `slotField` is the member in which a group keeps its slot in this one list, so the same code
  // serves the four lists of a computer camp.
  const std::string owner = Named("camp", camp->iCamp);
  CheckSlotListCount(c, list, (std::string("number of groups in the ") + field).c_str(), owner);
  std::unordered_set<const GroupeDravonel*> listed;
  for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot)) {
    GroupeCombattantesDravonel* const* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot);
    GroupeCombattantesDravonel* group = entry ? *entry : nullptr;
    // Here the camp is part of being live, so a group of another camp is reported and then
    // dropped, not followed further as in CheckIdList.
    const bool live = group && c.live.count(group) && group->Camp == camp->iCamp;
    c.Compare((std::string(field) + " entry is a live group of the camp").c_str(),
              owner + " slot " + std::to_string(slot), live ? 1 : 0, 1);
    if (!live) continue;
    c.Compare((std::string(field) + " slot").c_str(), Named("group", group->Id), group->*slotField, slot);
    c.Compare((std::string(field) + " entries of the group").c_str(), Named("group", group->Id),
              listed.insert(group).second ? 1 : 2, 1);
  }
  // A kept slot other than -1 is a claim to stand in the list, and a group of this camp with such
  // a slot must have been met in the walk.
  for (GroupeDravonel* g : c.groups) {
    auto* fighter = g->Camp == camp->iCamp ? dynamic_cast<GroupeCombattantesDravonel*>(g) : nullptr;
    if (!fighter || fighter->*slotField == -1) continue;
    c.Compare(field, Named("group", g->Id), listed.count(g) ? 1 : 0, 1);
  }
}

// A computer camp's AI: its fighter lists, the anthill defence's count of its groups
// (reserve and guards) and of the intruders it keeps records of, and the objectives
// manager's lists, each objective's group count within its table.
void CheckComputerLists(S_CHECKER& c, C_CAMP_CIVILIZED* camp) {
  // Each list goes with its own slot field, and the pairs must match: with another list's field,
  // groups in good order would be reported.
  CheckFighterList(c, camp, camp->lpFreeFightersListForAH, "defence reserve",
                   &GroupeCombattantesDravonel::IdInFreeFightersListInAH);
  CheckFighterList(c, camp, camp->lpNotFreeFightersListForAH, "anthill guards",
                   &GroupeCombattantesDravonel::IdInNotFreeFightersListInAH);
  CheckFighterList(c, camp, camp->lpFreeFightersListForExt, "army pool",
                   &GroupeCombattantesDravonel::IdInFreeFightersListInExt);
  CheckFighterList(c, camp, camp->lpNotFreeFightersListForExt, "engaged list",
                   &GroupeCombattantesDravonel::IdInNotFreeFightersListInExt);
  const std::string owner = Named("camp", camp->iCamp);
  if (const C_AH_IA_GENERALE* defence = camp->IA_General_AH) {
    // The defence keeps one number for both lists: 3 groups in reserve and 2 on guard must give 5.
    int32_t groups = 0;
    for (const auto* list : {camp->lpFreeFightersListForAH, camp->lpNotFreeFightersListForAH})
      for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot)) ++groups;
    c.Compare("number of defence groups", owner, defence->iNbDefenceGroups, groups);
    CheckSlotListCount(c, defence->lp_slotlist_of_id_of_opponant_group, "number of intruder records", owner);
    CheckSlotListCount(c, defence->lp_slotlist_of_places_and_their_level, "number of place danger records", owner);
  }
  const C_ARMY_MANAGER* manager = camp->IA_Manager;
  // Without a manager, or with one that has no initiative, there are no objectives and the check
  // ends.
  const C_ARMY_MANAGER_INITIATIVE* initiative = manager ? manager->lp_manager_initiative.get() : nullptr;
  if (!initiative) return;
  for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind) {
    const C_SLOTLIST<S_ARMY_OBJECTIVE>* list = initiative->Lists[kind];
    const std::string name = owner + " objective kind " + std::to_string(kind);
    CheckSlotListCount(c, list, "number of objectives", name);
    for (int32_t slot = list ? list->GetFirstSlot() : -1; slot != -1; slot = list->GetNextSlot(slot)) {
      const S_ARMY_OBJECTIVE* objective = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      // An empty slot needs no report here, as CheckSlotListCount has already counted it.
      if (!objective) continue;
      c.Compare("number of groups within the objective's table", name + " slot " + std::to_string(slot),
                objective->nbGroups, std::clamp<int64_t>(objective->nbGroups, 0, S_ARMY_OBJECTIVE::NB_GROUPS));
      // The objectives are kept in one list for each kind, so the kind written in an objective
      // must be the index of the list that holds it.
      c.Compare("kind of the objective", name + " slot " + std::to_string(slot), objective->kind, kind);
    }
  }
}

}  // namespace

// Gives one line for the log, such as "State check : step 120 : number of members of group 17 :
// kept 5, recomputed 4".
std::string S_STATE_DIFFERENCE::Line(int32_t step) const {
  return "State check : step " + std::to_string(step) + " : " + szField + " of " + szObject + " : kept " +
         std::to_string(iKept) + ", recomputed " + std::to_string(iRecomputed) + "\n";
}

// Adding the same function again changes nothing, so it runs once in each check and a single
// removal is enough.
void AddStateCheck(STATE_CHECK check) {
  auto& checks = AddedChecks();
  if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

// Removing a function that was not added leaves the list as it is.
void RemoveStateCheck(STATE_CHECK check) {
  auto& checks = AddedChecks();
  checks.erase(std::remove(checks.begin(), checks.end(), check), checks.end());
}

std::vector<S_STATE_DIFFERENCE> CheckWorldState() {
  std::vector<S_STATE_DIFFERENCE> differences;
  S_CHECKER c{&differences, {}, {}};
  // Going up through the ids gives `groups` a fixed order, and with it the order in which the
  // checks that walk the groups report.
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (GroupeDravonel* group = GetLiveGroup(id)) {
      c.live.insert(group);
      c.groups.push_back(group);
    }
  // The insects of the live groups, as the places list them.
  std::unordered_set<const C_LOCATED_OBJECT*> members;
  // The casts climb to the C_LOCATED_OBJECT base by way of BagIndex<Unit3D*>. The places'
  // registers hold pointers to that base and the lookups compare addresses, so the set must hold
  // the same kind of pointer.
  for (GroupeDravonel* group : c.groups)
    for (int32_t slot = 0; slot <= GroupMemberList::MAX_SLOT; ++slot)
      if (const ElementGroupe* member = group->Members.Get(slot))
        members.insert(static_cast<const C_LOCATED_OBJECT*>(static_cast<const BagIndex<Unit3D*>*>(member)));
  // The order of the calls decides which difference comes first in the result, and that is the one
  // RunStateCheck logs.
  CheckWorldTable(c);
  CheckGroupMembers(c);
  CheckWorldTree(c);
  CheckArmies(c);
  CheckArmyManager(c);
  CheckResourceZones(c);
  if (lpTheCamps)
    for (int32_t id = lpTheCamps->GetFirstCampId(); id != -1; id = lpTheCamps->GetNextCampId(id)) {
      // A camp is tried as a civilized one first, and only otherwise as a wild one. The checks of
      // rooms and places also need an anthill, which a civilized camp may lack.
      if (C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id)) {
        CheckCampLists(c, camp);
        if (camp->IsComputer()) CheckComputerLists(c, camp);
        if (C_AH_ANTHILL* anthill = AnthillOfCamp(id)) {
          CheckPetRooms(c, anthill);
          CheckPlaceRegisters(c, anthill);
          CheckPlaceLists(c, anthill, members);
        }
      } else if (auto* wild = dynamic_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(id))) {
        CheckWildCamp(c, wild);
      }
    }
  CheckGroupsInside(c);
  // The added checks run last and append to the same list. They must not add or remove checks
  // while they run, as that would change the vector under this loop.
  for (STATE_CHECK check : AddedChecks()) check(&differences);
  return differences;
}

// The number of steps between two checks, 0 for none. SARVEK_STATE_CHECK decides when it is set
// and not empty: "10" gives every tenth step, while "0", a negative number or a text without a
// leading number gives none. Otherwise a build with NDEBUG does not check and another one checks
// at every step.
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
  // The period is tested first, which also keeps the remainder from dividing by 0. With a period
  // of 5 the check runs at steps 0, 5, 10 and so on.
  if (period <= 0 || step % period != 0) return;
  const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
  if (differences.empty()) return;
  // Only the first difference is written, even when there are more, since the run goes to
  // FatalError right after it.
  WriteLog(differences.front().Line(step).c_str());
  FatalError();
}
