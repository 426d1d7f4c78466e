/*
 * Runs the defence inside a computer camp's anthill: it keeps a reserve of fighter groups, posts
 * them as guards, sends them against intruders or hands them to the army. A new group enters the
 * camp's free list; AssignGuard and SendAgainstIntruder move it to the not-free list, ReleaseGuard
 * moves it back. Each group stores its slot in these lists, so list and stored slot must change
 * together. The intruder records and the danger of each place steer where groups go. Update runs
 * the steps in order: reserve, queen's room, unhandled intruders, Balance, PostGuards.
 */
#include "ai/GeneraleIA.h"

#include <algorithm>

#include "ai/ArmyManager.h"
#include "ai/FighterList.h"
#include "ai/Initiative.h"
#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/Routes.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/TheCamps.h"

// Shared by the generals of all camps: each group handled in Update's reserve step moves it on by
// one, and it stays within 0 to NB_JUNCTIONS - 1.
int32_t iEntranceJunctionCounter = 0;

namespace {
// Sums of strengths: a group's strength saturates at the int's bounds (its features
// come from the classes file), and so do the sums of them.
void AddStrength(int32_t& sum, int64_t strength) {
  // The addition is done in 64 bits before the clamp, so INT32_MAX plus 1 stays INT32_MAX. Callers
  // that subtract widen the strength before negating it, as -INT32_MIN does not fit an int32_t.
  sum = static_cast<int32_t>(std::clamp<int64_t>(int64_t{sum} + strength, INT32_MIN, INT32_MAX));
}

// Walks a slot list, the next slot read first so that the body may free the slot.
template <class T, class F>
void ForEachSlot(const C_SLOTLIST<T>* list, F f) {
  if (!list) return;
  for (int32_t slot = list->GetFirstSlot(); slot != -1;) {
    // The body may free only the slot it is given: if it freed the next one, the walk would go on
    // from a slot no longer in the list.
    const int32_t next = list->GetNextSlot(slot);
    if (T* element = list->C_SLOTLIST_GetPointeurOnSlot(slot)) {
      // A body that returns false ends the whole walk, not just its own step.
      if (!f(slot, *element)) return;
    }
    slot = next;
  }
}
}  // namespace

// The two record lists belong to this object and are freed with it; the fighter lists are reached
// through the camp and are not freed here.
C_AH_IA_GENERALE::C_AH_IA_GENERALE(int32_t camp)
    : iCamp(camp),
      lp_slotlist_of_places_and_their_level(new C_SLOTLIST<S_place_and_level_of_danger_in_AH>(NB_PLACE_RECORDS)),
      lp_slotlist_of_id_of_opponant_group(new C_SLOTLIST<S_id_opponent_and_his_situation_index>(NB_INTRUDER_RECORDS)) {}

C_AH_IA_GENERALE::~C_AH_IA_GENERALE() {
  delete lp_slotlist_of_places_and_their_level;
  delete lp_slotlist_of_id_of_opponant_group;
}

C_CAMP_CIVILIZED* C_AH_IA_GENERALE::Camp() const { return lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr; }

C_AH_ANTHILL* C_AH_IA_GENERALE::Anthill() const {
  const C_CAMP_CIVILIZED* camp = Camp();
  return camp ? camp->GetAnthill() : nullptr;
}

// Doubles as the validity check of the methods that take a reserve slot: a non-null result also
// proves that the camp exists, which is why they use the camp pointer without testing it.
GroupeCombattantesDravonel* C_AH_IA_GENERALE::ReserveGroup(int32_t slot) const {
  const C_CAMP_CIVILIZED* camp = Camp();
  return camp ? FighterAt(camp->lpFreeFightersListForAH, slot) : nullptr;
}

// The not-free list holds the posted guards and the groups sent to attack alike; only the order of
// a group tells them apart.
GroupeCombattantesDravonel* C_AH_IA_GENERALE::Guard(int32_t slot) const {
  const C_CAMP_CIVILIZED* camp = Camp();
  return camp ? FighterAt(camp->lpNotFreeFightersListForAH, slot) : nullptr;
}

S_place_and_level_of_danger_in_AH* C_AH_IA_GENERALE::DangerOf(int32_t place) const {
  const C_AH_ANTHILL* anthill = Anthill();
  const C_AH_PLACE* built = anthill && place >= 0 ? anthill->GetBuiltPlace(place) : nullptr;
  S_place_and_level_of_danger_in_AH* record =
      built ? lp_slotlist_of_places_and_their_level->C_SLOTLIST_GetPointeurOnSlot(built->IdInListOfGeneralAH) : nullptr;
  // The place remembers the slot of its record, but that slot may be unset or hold another place's
  // record, so the record must name the place back.
  return record && record->place == place ? record : nullptr;
}

// iNbDefenceGroups and iDefencePower cover the whole defence, not just the reserve: they rise here
// and do not change when a group moves between the free and not-free lists.
int32_t C_AH_IA_GENERALE::AddDefenceGroup(GroupeCombattantesDravonel* group) {
  C_CAMP_CIVILIZED* camp = Camp();
  if (!group || !camp || group->HasKindFlag(KIND_PRINCESS)) return -1;
  const int32_t slot = AddFighter(camp->lpFreeFightersListForAH, group);
  if (slot == -1) return -1;
  group->IdInFreeFightersListInAH = slot;
  ++iNbDefenceGroups;
  AddStrength(iDefencePower, group->GetStrength());
  group->ClearAllCodedActions();
  group->iObjectiveKind = 12;
  return slot;
}

// The group joins the reserve before anything is decided, so the totals handed to the decision
// already include it: with 3 groups before, reserveGroups is 4. Any answer other than the two
// handled below leaves it in the reserve.
void C_AH_IA_GENERALE::TakeNewGroup(GroupeCombattantesDravonel* group) {
  const int32_t slot = AddDefenceGroup(group);
  const C_CAMP_CIVILIZED* camp = Camp();
  if (slot == -1 || !camp) return;
  const C_ARMY_MANAGER* army = camp->IA_Manager;
  S_DEFENCE_SITUATION s;
  s.intruders = iNbIntruders;
  s.ownPower = army ? static_cast<float>(army->OurPower) : 0.0f;
  s.reservePower = static_cast<float>(iDefencePower);
  s.enemyPower = army ? static_cast<float>(army->PowerEnnemi) : 0.0f;
  s.ownUnits = army ? army->iNbOwnGroups : 0;
  s.reserveGroups = iNbDefenceGroups;
  s.enemyUnits = army ? army->iNbEnemyGroups : 0;
  s.bothEntranceGuards = HasQueenGuards();
  s.hasQueenRoom = iQueenRoom != -1;
  switch (DecideDefenceHandOver(s)) {
    case DEFENCE_TO_ARMY: GiveGroupToArmy(slot); break;
    case DEFENCE_TO_ENTRANCE_GUARD: AddQueenGuard(AssignGuard(iQueenRoom, slot)); break;
    default: break;
  }
}

// Works on a reserve slot only; a guard has to be moved back by ReleaseGuard first, as
// OnGroupDestroyed does. An unused slot changes nothing.
void C_AH_IA_GENERALE::RemoveDefenceGroup(int32_t reserveSlot) {
  C_CAMP_CIVILIZED* camp = Camp();
  GroupeCombattantesDravonel* group = ReserveGroup(reserveSlot);
  if (!group) return;
  const int32_t strength = group->GetStrength();
  if (group->iSituation > 0)
    if (S_place_and_level_of_danger_in_AH* record = DangerOf(group->iSituation_Index))
      AddStrength(record->danger, -int64_t{strength});
  AddStrength(iDefencePower, -int64_t{strength});
  camp->lpFreeFightersListForAH->DeleteElement(reserveSlot);
  group->IdInFreeFightersListInAH = -1;
  --iNbDefenceGroups;
  group->iObjectiveKind = -1;
}

void C_AH_IA_GENERALE::GiveGroupToArmy(int32_t reserveSlot) {
  C_CAMP_CIVILIZED* camp = Camp();
  GroupeCombattantesDravonel* group = ReserveGroup(reserveSlot);
  if (!group) return;
  const int32_t slot = AddFighter(camp->lpFreeFightersListForExt, group);
  // The army's slot is obtained before the reserve's is given up, so when the army's list is full
  // the group stays in the reserve with its totals unchanged.
  if (slot == -1) return;
  camp->lpFreeFightersListForAH->DeleteElement(reserveSlot);
  group->IdInFreeFightersListInExt = slot;
  group->IdInFreeFightersListInAH = -1;
  AddStrength(iDefencePower, -int64_t{group->GetStrength()});
  --iNbDefenceGroups;
  group->iObjectiveKind = -1;
  // ReleaseGuard moves a group without touching its orders, so a former guard may still hold the
  // walk AssignGuard gave it; it must not take that into the army.
  group->ClearCodedActionCode(ORDER_GO_TO_PLACE);
}

// Returns the group's slot in the not-free list, the value AddQueenGuard expects, or -1 with the
// group still in the reserve. The place is not checked here, so callers rule out -1 beforehand.
int32_t C_AH_IA_GENERALE::AssignGuard(int32_t place, int32_t reserveSlot) {
  C_CAMP_CIVILIZED* camp = Camp();
  GroupeCombattantesDravonel* group = ReserveGroup(reserveSlot);
  if (!group) return -1;
  const int32_t slot = AddFighter(camp->lpNotFreeFightersListForAH, group);
  if (slot == -1) return -1;
  if (!group->HasKindFlag(KIND_PRINCESS))
    group->GiveOrder(ORDER_GO_TO_PLACE, LEVEL_ANTHILL_AI, static_cast<float>(place), static_cast<float>(group->Camp),
                     0);
  camp->lpFreeFightersListForAH->DeleteElement(reserveSlot);
  group->IdInFreeFightersListInAH = -1;
  group->IdInNotFreeFightersListInAH = slot;
  return slot;
}

int32_t C_AH_IA_GENERALE::SendAgainstIntruder(int32_t reserveSlot, int32_t intruder) {
  C_CAMP_CIVILIZED* camp = Camp();
  GroupeCombattantesDravonel* group = ReserveGroup(reserveSlot);
  if (!group) return -1;
  const int32_t slot = AddFighter(camp->lpNotFreeFightersListForAH, group);
  if (slot == -1) return -1;
  // The intruder's id goes into the order itself; OnGroupDestroyed and ForgetDeletedGroup read it
  // back to find which intruder has lost its attacker.
  group->GiveOrder(ORDER_ATTACK, LEVEL_ANTHILL_AI, static_cast<float>(intruder), 3.0f, 0);
  ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t, S_id_opponent_and_his_situation_index& r) {
    // A sender other than -1 marks the intruder as handled, so neither Update nor DefendPlace
    // sends a second group against it.
    if (r.opponent == intruder) r.sender = group->Id;
    return true;
  });
  camp->lpFreeFightersListForAH->DeleteElement(reserveSlot);
  group->IdInFreeFightersListInAH = -1;
  group->IdInNotFreeFightersListInAH = slot;
  return slot;
}

// Moves a guard or attacker back to the reserve. A queen guard moves only when forced; the result
// is false even then, and its entry in QueenGuards stays, so the caller has to remove that entry
// itself.
bool C_AH_IA_GENERALE::ReleaseGuard(int32_t guardSlot, bool forced) {
  C_CAMP_CIVILIZED* camp = Camp();
  GroupeCombattantesDravonel* group = Guard(guardSlot);
  if (!group) return false;
  const bool queenGuard = IsQueenGuard(guardSlot);
  if (queenGuard && !forced) return false;
  const int32_t slot = AddFighter(camp->lpFreeFightersListForAH, group);
  if (slot == -1) return false;
  camp->lpNotFreeFightersListForAH->DeleteElement(guardSlot);
  group->IdInNotFreeFightersListInAH = -1;
  group->IdInFreeFightersListInAH = slot;
  return !queenGuard;
}

void C_AH_IA_GENERALE::AddPlace(int32_t place) {
  C_AH_ANTHILL* anthill = Anthill();
  C_AH_PLACE* built = anthill ? anthill->GetBuiltPlace(place) : nullptr;
  if (!built || DangerOf(place)) return;
  const int32_t slot = lp_slotlist_of_places_and_their_level->InsertElement();
  if (slot == -1) return;
  S_place_and_level_of_danger_in_AH* record = lp_slotlist_of_places_and_their_level->C_SLOTLIST_GetPointeurOnSlot(slot);
  record->place = place;
  record->danger = 0;
  // DangerOf finds the record through this index; without it the place would look unrecorded and a
  // second call would add it again.
  built->IdInListOfGeneralAH = slot;
}

void C_AH_IA_GENERALE::AddIntruder(int32_t id) {
  ++iNbIntruders;
  const GroupeDravonel* group = GetLiveGroup(id);
  // A group that is no longer live counts with strength 0 and place -1, so it raises no danger
  // anywhere.
  const int32_t strength = group ? group->GetStrength() : 0;
  const int32_t place = group ? group->iSituation_Index : -1;
  const int32_t slot = lp_slotlist_of_id_of_opponant_group->InsertElement();
  if (slot != -1) {
    S_id_opponent_and_his_situation_index* record =
        lp_slotlist_of_id_of_opponant_group->C_SLOTLIST_GetPointeurOnSlot(slot);
    record->opponent = id;
    record->place = place;
    record->sender = -1;
  }
  if (S_place_and_level_of_danger_in_AH* danger = DangerOf(place)) AddStrength(danger->danger, strength);
  AddStrength(iIntrudersPower, strength);
  // Equal powers are enough: 30 against 30 gives 1, 30 against 31 gives 0.
  bEngage = iDefencePower >= iIntrudersPower ? 1 : 0;
}

void C_AH_IA_GENERALE::RemoveIntruder(int32_t id) {
  --iNbIntruders;
  int32_t found = -1;
  ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t slot, S_id_opponent_and_his_situation_index& r) {
    if (r.opponent != id) return true;
    found = slot;
    return false;
  });
  if (found == -1) return;
  const GroupeDravonel* group = GetLiveGroup(id);
  const int32_t strength = group ? group->GetStrength() : 0;
  AddStrength(iIntrudersPower, -int64_t{strength});
  if (group)
    if (S_place_and_level_of_danger_in_AH* danger = DangerOf(group->iSituation_Index))
      AddStrength(danger->danger, -int64_t{strength});
  lp_slotlist_of_id_of_opponant_group->DeleteElement(found);
  // What an intruder takes off as it goes is its strength then, which the fights inside
  // have lowered: a group killed inside leaves with none. Once no intruder is left, no
  // intruder power and no danger are left either, or each beaten intruder would count
  // against the defence for the rest of the game.
  if (lp_slotlist_of_id_of_opponant_group->iNb_Slot_Inserted == 0) {
    iIntrudersPower = 0;
    ForEachSlot(lp_slotlist_of_places_and_their_level, [](int32_t, S_place_and_level_of_danger_in_AH& d) {
      d.danger = 0;
      return true;
    });
  }
}

// Makes the intruder unhandled again, so that a later Update can send another group against it.
void C_AH_IA_GENERALE::ForgetIntruder(int32_t id) {
  ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t, S_id_opponent_and_his_situation_index& r) {
    if (r.opponent != id) return true;
    r.sender = -1;
    return false;
  });
}

// Accepts -1 so that the result of AssignGuard can be passed straight in. When no entry is free,
// nothing is recorded and the group stays an ordinary guard.
void C_AH_IA_GENERALE::AddQueenGuard(int32_t guardSlot) {
  if (guardSlot == -1) return;
  for (int32_t& slot : QueenGuards)
    if (slot == -1) {
      slot = guardSlot;
      return;
    }
}

// The entries are slots, not groups: one left behind after its slot is freed would turn the next
// group placed in that slot into a queen guard.
void C_AH_IA_GENERALE::RemoveQueenGuard(int32_t guardSlot) {
  for (int32_t& slot : QueenGuards)
    if (slot == guardSlot && guardSlot != -1) slot = -1;
}

bool C_AH_IA_GENERALE::IsQueenGuard(int32_t guardSlot) const {
  // Empty entries hold -1, so without the first test a slot of -1 would pass for a queen guard.
  return guardSlot != -1 && (QueenGuards[0] == guardSlot || QueenGuards[1] == guardSlot);
}

// Returns a slot of the free list. A group already in the place wins at once; otherwise the fewest
// hops win, and the first in slot order among equals: hops of 4, 2 and 2 choose the second group.
int32_t C_AH_IA_GENERALE::NearestReserveGroup(int32_t place) {
  const C_CAMP_CIVILIZED* camp = Camp();
  const FighterList* reserve = camp ? camp->lpFreeFightersListForAH : nullptr;
  if (iNbDefenceGroups == 0 || !reserve || reserve->GetFirstSlot() == -1) return -1;
  C_AH_ANTHILL* anthill = Anthill();
  int32_t chosen = -1;
  int32_t best = C_AH_ROUTE_TABLES::FAR_HOPS;
  for (int32_t slot = reserve->GetFirstSlot(); slot != -1; slot = reserve->GetNextSlot(slot)) {
    const GroupeCombattantesDravonel* group = FighterAt(reserve, slot);
    if (!group) continue;
    if (group->iSituation_Index == place) return slot;
    if (group->iSituation_Index == -1 || !anthill) continue;
    S_AH_ROUTE_REQUEST request;
    request.Init(place, group->iSituation_Index, 0, nullptr, -1, 0, 0, 0, 0);
    if (anthill->FindRoute(request)) {
      const int32_t hops = anthill->RouteTables && anthill->RouteFromRoom >= 0 && anthill->RouteToRoom >= 0
                               ? anthill->RouteTables->Entry(0, anthill->RouteFromRoom, anthill->RouteToRoom).Hops
                               : C_AH_ROUTE_TABLES::UNREACHED;
      if (hops < best) {
        best = hops;
        chosen = slot;
      }
    } else if (anthill->bDirectRoute) {
      // This case has no hop count, so best keeps its value: a later group with fewer hops than
      // best still replaces this one.
      chosen = slot;
    }
  }
  // With no group reachable, the first one is sent anyway. Callers can therefore read -1 as nobody
  // left to send, not as nobody near.
  return chosen != -1 ? chosen : reserve->GetFirstSlot();
}

// Gives -1 for a junction that is not built as well as for a missing entrance, so callers that
// rotate k simply go on to the next junction.
int32_t C_AH_IA_GENERALE::EntranceNeighbour(int32_t k) const {
  const C_AH_ANTHILL* anthill = Anthill();
  const C_AH_PLACE* entrance = anthill ? anthill->GetPlace(anthill->InAndOutPlaceID) : nullptr;
  const C_AH_JUNCTION* junction = entrance ? entrance->GetJunction(k) : nullptr;
  return junction && junction->StateTemp == C_AH_JUNCTION::STATE_BUILT ? junction->Adjacent : -1;
}

void C_AH_IA_GENERALE::OnGuardOrderEnded(GroupeCombattantesDravonel* group) {
  // The release is not forced, so a queen guard whose order has ended keeps its post.
  if (group && group->IdInNotFreeFightersListInAH != -1) ReleaseGuard(group->IdInNotFreeFightersListInAH, false);
}

// The order matters: the attack order and the queen guard entry are dealt with while the guard
// slot is still valid, then ReleaseGuard puts the group in the reserve and stores the slot that
// RemoveDefenceGroup needs.
void C_AH_IA_GENERALE::OnGroupDestroyed(GroupeCombattantesDravonel* group) {
  if (!group) return;
  const int32_t guardSlot = group->IdInNotFreeFightersListInAH;
  if (guardSlot != -1) {
    const cCodedAction* attack = group->GetCodedAction(LEVEL_ANTHILL_AI);
    if (attack && attack->code == ORDER_ATTACK) ForgetIntruder(static_cast<int32_t>(attack->a));
    RemoveQueenGuard(guardSlot);
    ReleaseGuard(guardSlot, true);
  }
  RemoveDefenceGroup(group->IdInFreeFightersListInAH);
}

void C_AH_IA_GENERALE::ForgetDeletedGroup(GroupeCombattantesDravonel* group) {
  C_CAMP_CIVILIZED* camp = Camp();
  if (!group || !camp) return;
  const int32_t guardSlot = group->IdInNotFreeFightersListInAH;
  // The slot stored in the group is believed only if the list really holds this group there;
  // otherwise another group's slot would be freed.
  if (Guard(guardSlot) == group) {
    const cCodedAction* attack = group->GetCodedAction(LEVEL_ANTHILL_AI);
    if (attack && attack->code == ORDER_ATTACK) ForgetIntruder(static_cast<int32_t>(attack->a));
    RemoveQueenGuard(guardSlot);
    camp->lpNotFreeFightersListForAH->DeleteElement(guardSlot);
    --iNbDefenceGroups;
  }
  const int32_t reserveSlot = group->IdInFreeFightersListInAH;
  if (ReserveGroup(reserveSlot) == group) {
    camp->lpFreeFightersListForAH->DeleteElement(reserveSlot);
    --iNbDefenceGroups;
  }
  group->IdInNotFreeFightersListInAH = -1;
  group->IdInFreeFightersListInAH = -1;
}

void C_AH_IA_GENERALE::Update() {
  C_CAMP_CIVILIZED* camp = Camp();
  C_AH_ANTHILL* anthill = Anthill();
  if (!camp || !anthill) return;
  FighterList* reserve = camp->lpFreeFightersListForAH;

  // 1. The reserve.
  if (iNbDefenceGroups != 0 && iDefencePower == 0) {
    // Groups remain but their total power is zero, so it is summed again from the reserve; in such
    // a pass this step posts nobody at the entrance.
    ForEachSlot(reserve, [&](int32_t, GroupeCombattantesDravonel* g) {
      AddStrength(iDefencePower, g->GetStrength());
      return true;
    });
  } else {
    ForEachSlot(reserve, [&](int32_t slot, GroupeCombattantesDravonel* g) {
      if (g->iSituation != 0) return true;
      const int32_t k = iEntranceJunctionCounter;
      // The counter moves on even when the junction leads nowhere: that group stays in the
      // reserve, and the next one tries the next junction.
      iEntranceJunctionCounter = (iEntranceJunctionCounter + 1) % NB_JUNCTIONS;
      const int32_t place = EntranceNeighbour(k);
      if (place != -1) AssignGuard(place, slot);
      return true;
    });
  }
  if (iNbIntruders != 0)
    ForEachSlot(camp->lpNotFreeFightersListForAH, [&](int32_t slot, GroupeCombattantesDravonel* g) {
      const cCodedAction* order = g->CurrentCodedAction();
      // Guards that are not attacking return to the reserve before the intruders are dealt with
      // below, so that they can be chosen there. Queen guards stay, as the release is not forced.
      if (!order || order->code != ORDER_ATTACK) ReleaseGuard(slot, false);
      return true;
    });

  // 2. The queen's room.
  if (iQueenRoom == -1) {
    iQueenRoom = anthill->RoomOfQueenWhereQueenIs;
    // The lookup is repeated on each update until a room is found, then the value is kept.
    if (iQueenRoom == -1) iQueenRoom = anthill->m_lpmclPlacesBuilt.FindKind(1);
  }

  // 3. The intruders nobody handles yet.
  if (iNbIntruders != 0)
    ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t, S_id_opponent_and_his_situation_index& r) {
      if (r.sender != -1) return true;
      const int32_t group = NearestReserveGroup(r.place);
      // The reserve is empty, so the remaining intruders could get nobody either and the walk
      // ends.
      if (group == -1) return false;
      SendAgainstIntruder(group, r.opponent);
      return true;
    });

  // Balance comes first because PostGuards relies on the dangers and flags it brings up to date,
  // and on the reserve left after a hand-over.
  Balance();
  PostGuards();
}

void C_AH_IA_GENERALE::Balance() {
  // The intruders that moved carry their danger to their new place.
  ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t, S_id_opponent_and_his_situation_index& r) {
    const GroupeDravonel* group = GetLiveGroup(r.opponent);
    if (!group) return false;
    if (group->iSituation_Index != r.place) {
      const int32_t strength = group->GetStrength();
      // An intruder of strength 20 going from place 3 to place 5 takes 20 off the danger of 3 and
      // adds 20 to that of 5.
      if (S_place_and_level_of_danger_in_AH* old = DangerOf(r.place)) AddStrength(old->danger, -int64_t{strength});
      if (S_place_and_level_of_danger_in_AH* now = DangerOf(group->iSituation_Index))
        AddStrength(now->danger, strength);
      r.place = group->iSituation_Index;
    }
    return true;
  });

  const int32_t r = iDefencePower, i = iIntrudersPower;
  if (r > 0 && i > 0) {
    bEngage = 1;
    // Integer division: intruders of 49 against a defence of 10 give 4 and 0, 50 against 10 give 5
    // and 1. The test above also keeps the divisor from being zero.
    bOverwhelmed = i / r >= 5 ? 1 : 0;
  }
  // RemoveIntruder lowers the count even for an id it has no record of, and the tests against 0
  // would read a negative count as an intrusion.
  if (iNbIntruders < 0) iNbIntruders = 0;

  // Hand-over to the army while the anthill is not threatened.
  C_CAMP_CIVILIZED* camp = Camp();
  const C_ARMY_MANAGER* army = camp->IA_Manager;
  const C_AH_ANTHILL* anthill = Anthill();
  if (!army || iNbIntruders != 0) return;
  const int32_t x = army->iNbOwnGroups + iNbDefenceGroups;
  const float x12 = static_cast<float>(x) * 1.2f;
  // All four conditions must hold. With 6 army groups and 4 in the defence, x is 10: the enemy
  // needs at least our joint power and 9 groups (9 * 1.2 is 10.8, 8 * 1.2 only 9.6), there must be
  // food in stock, and NbGroupeMax must be above 12.
  const bool threatened = static_cast<int64_t>(army->PowerEnnemi) >= static_cast<int64_t>(r) + army->OurPower &&
                          static_cast<float>(army->iNbEnemyGroups) * 1.2f >= static_cast<float>(x) &&
                          anthill->TotalFoodStock > 0 && static_cast<float>(army->NbGroupeMax) > x12;
  const bool foodShort = army->lp_manager_initiative && army->lp_manager_initiative->bFoodShortage == 1;
  if (threatened || !(army->iWinterState == C_ARMY_MANAGER::WINTER_NONE || foodShort)) return;
  // The guards go back to the reserve first so that the next walk hands them over too; queen
  // guards are not forced out and stay in the anthill.
  ForEachSlot(camp->lpNotFreeFightersListForAH, [&](int32_t slot, GroupeCombattantesDravonel*) {
    ReleaseGuard(slot, false);
    return true;
  });
  ForEachSlot(camp->lpFreeFightersListForAH, [&](int32_t slot, GroupeCombattantesDravonel*) {
    GiveGroupToArmy(slot);
    return true;
  });
}

void C_AH_IA_GENERALE::PostQueenGuards() {
  if (iQueenRoom == -1) return;
  for (int32_t t = 0; t < NB_QUEEN_GUARDS; ++t) {
    const int32_t group = NearestReserveGroup(iQueenRoom);
    if (group == -1) return;
    // Tested on each round, because the round before may have filled the last post.
    if (!HasQueenGuards()) AddQueenGuard(AssignGuard(iQueenRoom, group));
  }
}

int32_t C_AH_IA_GENERALE::FirstUnhandledIntruderIn(int32_t place) const {
  int32_t found = -1;
  ForEachSlot(lp_slotlist_of_id_of_opponant_group, [&](int32_t, S_id_opponent_and_his_situation_index& r) {
    if (r.place != place || r.sender != -1) return true;
    found = r.opponent;
    return false;
  });
  return found;
}

// Commits groups to one place until their summed strength exceeds the intruders' power, or until a
// step finds nobody to send or nobody to attack. The number of built junctions selects the pattern
// of actions.
void C_AH_IA_GENERALE::DefendPlace(int32_t place) {
  const C_AH_ANTHILL* anthill = Anthill();
  const C_AH_PLACE* built = anthill ? anthill->GetBuiltPlace(place) : nullptr;
  int32_t n = 0;
  for (int32_t k = 0; built && k < NB_JUNCTIONS; ++k)
    if (const C_AH_JUNCTION* j = built->GetJunction(k); j && j->StateTemp == C_AH_JUNCTION::STATE_BUILT) ++n;
  const int32_t r = iDefencePower, i = iIntrudersPower;
  if (n == 0 || iNbDefenceGroups == 0 || i < 0) return;
  enum { ATTACK, GUARD, QUEEN_GUARD };
  // Kept in 64 bits because the loop ends only once the sum is above i, which may itself be
  // INT32_MAX.
  int64_t s = 0;
  int32_t previous = 0;
  while (s <= i) {
    int32_t action = ATTACK;
    if (n == 2) {
      // The remainder is that of the strength sum, not of a step count. With r 50 and i 20, s of 0
      // attacks; a group of 15 makes s odd, so the next one guards; its 10 brings s to 25 and ends
      // the loop.
      action = r > i ? (s % 2 == 0 ? ATTACK : GUARD) : (s % 2 == 0 ? GUARD : QUEEN_GUARD);
    } else if (n == 3) {
      const int64_t m = s % 3;
      action = m == 0 ? ATTACK : (r > i || m == 1 ? GUARD : QUEEN_GUARD);
    }
    int32_t added = 0;
    if (action == ATTACK) {
      const int32_t intruder = FirstUnhandledIntruderIn(place);
      const int32_t group = intruder == -1 ? -1 : NearestReserveGroup(place);
      if (group == -1) return;
      // The strength has to be read before the group is sent, as the move frees its reserve slot.
      added = ReserveGroup(group)->GetStrength();
      SendAgainstIntruder(group, intruder);
    } else if (action == GUARD) {
      const int32_t group = NearestReserveGroup(place);
      if (group == -1) return;
      added = ReserveGroup(group)->GetStrength();
      AssignGuard(place, group);
    } else {
      // Without a known queen's room there is no room to guard: the place is done
      // rather than a group sent to no place.
      const int32_t group = iQueenRoom == -1 ? -1 : NearestReserveGroup(iQueenRoom);
      if (group == -1) return;
      if (HasQueenGuards()) {
        // With the queen's posts filled nobody moves, so the step counts as much as the one
        // before: after a guard of 9, s goes from 9 to 18 and the loop still advances.
        added = previous;
      } else {
        added = ReserveGroup(group)->GetStrength();
        AddQueenGuard(AssignGuard(iQueenRoom, group));
      }
    }
    // A step that adds nothing would never end the place.
    if (added <= 0) return;
    s += added;
    previous = added;
  }
}

// Assumes that the camp exists, which Update has checked.
void C_AH_IA_GENERALE::PostGuards() {
  if (iNbIntruders == 0) {
    const C_CAMP_CIVILIZED* camp = Camp();
    if (camp->lpFreeFightersListForAH->GetFirstSlot() != -1) PostQueenGuards();
  } else if (bEngage) {
    // The places by decreasing danger; of equal dangers only the first in slot order.
    bool first = true;
    int32_t bound = 0;
    for (;;) {
      int32_t place = -1, danger = 0;
      ForEachSlot(lp_slotlist_of_places_and_their_level, [&](int32_t, S_place_and_level_of_danger_in_AH& d) {
        // Each round takes the highest danger strictly below the last one, so the loop must end:
        // dangers of 30, 50, 30 and 0 give 50, then the first 30, then nothing.
        if (d.danger > 0 && (first || d.danger < bound) && (place == -1 || d.danger > danger)) {
          place = d.place;
          danger = d.danger;
        }
        return true;
      });
      if (place == -1) break;
      DefendPlace(place);
      first = false;
      bound = danger;
    }
  } else if (bOverwhelmed) {
    PostQueenGuards();
  }

  const C_CAMP_CIVILIZED* camp = Camp();
  if (!camp->IA_Manager || !camp->IA_Manager->ALERT_DEFENSE_ANTHILL) return;
  // Both divisions round down: 13 groups give 0, 14 give 1 and 28 give 2.
  const int32_t m = iNbDefenceGroups / 7 / 2;
  int32_t posted = 0, k = 0;
  ForEachSlot(camp->lpFreeFightersListForAH, [&](int32_t slot, GroupeCombattantesDravonel*) {
    if (posted >= m) return false;
    const int32_t place = EntranceNeighbour(k);
    k = (k + 1) % NB_JUNCTIONS;
    // Only a group really posted counts towards m; one that met a junction leading nowhere stays
    // in the reserve.
    if (place != -1 && AssignGuard(place, slot) != -1) ++posted;
    return true;
  });
}
