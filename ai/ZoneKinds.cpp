/*
 * Proposes, launches and manages three kinds of army objective: storming a resource zone,
 * harassing one, and guarding an own zone or the anthill. The Propose functions fill the
 * initiative's lists from the observers' zone rankings, the Launch functions choose fighters and
 * leave the objective LAUNCHED or ABANDONED, and the Manage functions advance it step by step,
 * giving orders, until it is FINISHED. Groups are kept by id and may die or be given another
 * iObjectiveKind meanwhile, so ids go through LiveFighter before use and many loops also compare
 * the tag.
 */
#include "ai/ZoneKinds.h"

#include <algorithm>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/FighterChoice.h"
#include "ai/Initiative.h"
#include "ai/KindTools.h"
#include "ai/Observator.h"
#include "ai/ResourceZones.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"

using namespace kinds;

namespace {

// The same number names the kind in the initiative's lists, in LaunchChance and ChooseFighters,
// and in a group's iObjectiveKind, so these must stay in step.
enum { CONQUEST = 1, GUERRILLA = 2, GUARD = 10 };
// The states of each kind while it is managed.
// A conquest gathers, waits until every group is there (twice), then storms the zone.
enum { CONQUEST_GATHER = S_ARMY_OBJECTIVE::RUNNING, CONQUEST_WAIT = 4, CONQUEST_ASSAULT = 8 };
// A guerrilla gathers and waits (twice), holds the zone, and hides while the enemy is
// too strong there.
enum { GUERRILLA_GATHER = S_ARMY_OBJECTIVE::RUNNING, GUERRILLA_WAIT = 4, GUERRILLA_HOLD = 6, GUERRILLA_HIDDEN = 7 };
// A guard is sent to its post, is on its way until it arrives, then patrols there.
enum { GUARD_SEND = S_ARMY_OBJECTIVE::RUNNING, GUARD_ON_THE_WAY = 4, GUARD_PATROL = 9 };
// GUERRILLA_CANDIDATES bounds how many zones have their power computed; GUERRILLA_SELECTION is the
// number of weak ones kept from them.
enum { GUERRILLA_SELECTION = 5, GUERRILLA_CANDIDATES = 20 };
// In world units, where a cell is 100 wide.
constexpr float PATROL_RADIUS = 10.0f;
// How long a guerrilla holds its zone, and how long after the last attack it saw.
constexpr uint32_t HOLD_MS = 20000;
constexpr uint32_t HOLD_AFTER_ATTACK_MS = 10000;

const C_AH_IA_OBSERVATOR* ObserverOf(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  return c ? c->IA_Observator : nullptr;
}

// A missing observer counts as zero zones, so callers can loop without a null test. The clamp
// keeps the index within RankedZones.
int32_t NbRanked(const C_AH_IA_OBSERVATOR* observer) {
  return observer ? std::clamp<int32_t>(observer->iNbRankedZones, 0, C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES) : 0;
}

bool IsRanked(const C_AH_IA_OBSERVATOR* observer, int32_t zone) {
  for (int32_t i = 0; i < NbRanked(observer); ++i)
    if (observer->RankedZones[i].zone == zone) return true;
  return false;
}

// The camp's worker groups sent to the zone since its observer ranked the zones.
int32_t WorkersSentTo(const C_AH_IA_OBSERVATOR* observer, int32_t zone) {
  // A zone that is no longer ranked gives 0, the same as one without workers; ManageGuard ends a
  // zone's guard on either.
  for (int32_t i = 0; i < NbRanked(observer); ++i)
    if (observer->RankedZones[i].zone == zone) return observer->RankedZones[i].nbSent;
  return 0;
}

// The gathering of a conquest or a guerrilla: the first pass meets halfway between the
// first group (the own anthill when it is inside one) and the zone, a little aside;
// later passes meet at the objective's point. Only the groups carrying the tag move.
void Gather(C_ARMY_MANAGER_INITIATIVE* initiative, const S_ARMY_OBJECTIVE* objective, int32_t tag) {
  float x = objective->x, y = objective->y;
  // On the first pass, a group at x 2000 and an objective at x 6000 meet near x 4000. With no live
  // group on the map, the anthill's position is the starting end.
  if (objective->pass == 0) {
    float fromX = 0.0f, fromY = 0.0f;
    const GroupeCombattantesDravonel* first = FirstLiveGroup(objective);
    if (first && IsOnMap(first->GetQspX()))
      fromX = first->GetQspX(), fromY = first->GetQspY();
    else
      AnthillPosition(initiative->iCamp, &fromX, &fromY);
    x = (fromX + objective->x) * 0.5f;
    y = (fromY + objective->y) * 0.5f;
    initiative->RandomPointAround(&x, &y);
  }
  for (int32_t i = 0; i < objective->nbGroups; ++i) {
    GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
    // A group retagged since the launch belongs to another task and must not be called back.
    if (!group || group->iObjectiveKind != tag) continue;
    group->params_army->value = ARMY_GATHERING;
    // x and y are shared by the whole loop, so a correction made for one group is the starting
    // point for the next.
    ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
    OrderMove(group, LEVEL_ARMY_AI, x, y);
  }
}

bool AllLiveGroupsGone(const S_ARMY_OBJECTIVE* objective) { return !AnyGroupLives(objective); }

bool AnyLiveGroupTagged(const S_ARMY_OBJECTIVE* objective, int32_t tag) {
  for (int32_t i = 0; i < objective->nbGroups; ++i)
    if (const GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        group && group->iObjectiveKind == tag)
      return true;
  return false;
}

// Gives each live group tagged as the guerrilla an order of that code with the
// arguments of its current order (hiding keeps where it was going).
void ReorderTagged(const S_ARMY_OBJECTIVE* objective, int32_t code) {
  for (int32_t i = 0; i < objective->nbGroups; ++i) {
    GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
    // The tag is compared only for ORDER_MOVE; another code goes to every live group of the
    // objective.
    if (!group || (code == ORDER_MOVE && group->iObjectiveKind != GUERRILLA)) continue;
    // The arguments are copied out before GiveOrder is called, so the new order does not depend on
    // the current one still being there. Without a current order they are 0.
    const cCodedAction* current = group->CurrentCodedAction();
    const float a = current ? current->a : 0.0f, b = current ? current->b : 0.0f;
    const uint8_t c = current ? current->c : 0;
    group->GiveOrder(code, LEVEL_ARMY_AI, a, b, c);
  }
}

}  // namespace

// --- Conquest ---

void ProposeConquest(C_ARMY_MANAGER_INITIATIVE* initiative) {
  // Candidates are zones ranked by both camps' observers, not owned by this camp, not settled and
  // not already the target of a conquest. At most three become objectives per call, fewer when the
  // list has no room.
  const C_AH_IA_OBSERVATOR* theirs = ObserverOf(initiative->iTargetCamp);
  const C_AH_IA_OBSERVATOR* ours = ObserverOf(initiative->iCamp);
  const C_CAMP_CIVILIZED* own = CivilizedCamp(initiative->iCamp);
  if (!theirs || !ours || !own) return;
  struct Candidate {
    S_AI_RESOURCE_ZONE zone;
    float key;
  };
  std::vector<Candidate> candidates;
  // Converts the anthill's cell into the units of the zone centres, 100 to a cell.
  const float ownX = static_cast<float>(own->iMapX) * 100.0f;
  for (int32_t i = 0; i < NbRanked(theirs); ++i) {
    S_AI_RESOURCE_ZONE zone;
    const int32_t index = theirs->RankedZones[i].zone;
    if (!GetResourceZone(index, &zone) || !IsRanked(ours, index) || initiative->IsTargetOfKind(CONQUEST, index) ||
        zone.owner == initiative->iCamp || zone.settled)
      continue;
    const float dx = zone.centreX - ownX;
    candidates.push_back({zone, dx * dx});
  }
  // Being stable, the sort leaves zones with equal keys in the order of the target camp's ranking.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
  for (size_t i = 0; i < candidates.size() && i < 3; ++i) {
    S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, CONQUEST);
    if (!objective) return;
    objective->target = candidates[i].zone.index;
    // For a conquest, required is a fighting strength; for a guerrilla the same field is a number
    // of groups.
    objective->required = initiative->ZonePower(candidates[i].zone.index);
    objective->x = candidates[i].zone.centreX;
    objective->y = candidates[i].zone.centreY;
  }
}

void LaunchConquest(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  // Set first, so that each early return below leaves the objective abandoned; only the last line
  // makes it LAUNCHED.
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager) return;
  // Drawn before the alert is looked at, so LaunchChance is called even when the alert alone would
  // allow the launch.
  const bool dice = manager->LaunchChance(CONQUEST);
  // A zone where the own side is at least as strong is never attacked.
  if (!(dice || manager->ALERT_DEFENSE_ANTHILL) || objective->required <= 0) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  const int32_t n =
      manager->ChooseFighters(chosen, static_cast<float>(objective->required), 0, static_cast<int32_t>(objective->x),
                              static_cast<int32_t>(objective->y), CONQUEST, 0, 1.0f);
  int64_t strength = 0;
  for (int32_t i = 0; i < n; ++i)
    if (const GroupeCombattantesDravonel* group = LiveFighter(chosen[i])) strength += group->GetStrength();
  // The choice may fall short of what was asked, so the live strength is summed again: against a
  // required 300, three groups of 90 make 270 and the conquest is dropped, four make 360 and it
  // starts. Nothing has been engaged yet at this point, so giving up needs no undoing.
  if (n <= 0 || strength < objective->required) return;
  // A single group needs no army; the objective's army then keeps the value it had.
  if (n > 1) objective->army = NewArmy();
  for (int32_t i = 0; i < n; ++i) {
    AddGroupToObjective(objective, chosen[i]);
    GroupeCombattantesDravonel* group = LiveFighter(chosen[i]);
    if (!group) continue;
    AddToArmy(objective->army, group);
    group->params_army->value = ARMY_GATHERING;
    EngageForObjective(manager, group, CONQUEST);
  }
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
}

// The normal course is gather, wait, gather again with pass at 1, wait, assault, finished, with
// one change of state per call. The first gathering is halfway and the second at the zone.
void ManageConquest(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  switch (objective->state) {
    case CONQUEST_GATHER:
      // A slot that is filled but whose group is dead means a loss. The objective then goes to the
      // assault state without the attack posture or the move into the zone: that state only waits
      // for the groups to be done and returns them.
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (objective->groups[i] != -1 && !LiveFighter(objective->groups[i])) {
          objective->state = CONQUEST_ASSAULT;
          return;
        }
      Gather(initiative, objective, CONQUEST);
      objective->state = CONQUEST_WAIT;
      return;
    case CONQUEST_WAIT:
      if (!AreAllGroupsDone(objective, CONQUEST)) return;
      // Going back to the gathering state with pass at 1 makes Gather aim at the objective's own
      // point instead of the midpoint.
      if (objective->pass == 0) {
        objective->pass = 1;
        objective->state = CONQUEST_GATHER;
        return;
      }
      // The assault: the groups walk into the zone ready to fight whatever holds it. An
      // attack order would take the zone's index for a world index and strike whatever
      // object happens to bear it.
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) {
          group->params_army->value = ARMY_ATTACKING;
          // Set before the move, so the groups already have this posture when they walk into the
          // zone.
          group->SetAgressivite(100.0f);
          OrderMove(group, LEVEL_ARMY_AI, objective->x, objective->y);
        }
      objective->state = CONQUEST_ASSAULT;
      return;
    case CONQUEST_ASSAULT:
      if (!AreAllGroupsDone(objective, CONQUEST)) return;
      // The groups go back before the objective is marked finished, while its list of ids is still
      // at hand.
      ReturnAllToPool(initiative->lpArmyManager, objective);
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    default: return;
  }
}

// --- Guerrilla ---

void ProposeGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const C_AH_IA_OBSERVATOR* theirs = ObserverOf(initiative->iTargetCamp);
  if (!theirs) return;
  struct Candidate {
    S_AI_RESOURCE_ZONE zone;
    int32_t power;
  };
  std::vector<Candidate> candidates;
  // The ranking is read in order and stops at 20 candidates, so zones ranked further down are not
  // considered even if they are weaker.
  for (int32_t i = 0; i < NbRanked(theirs) && static_cast<int32_t>(candidates.size()) < GUERRILLA_CANDIDATES; ++i) {
    S_AI_RESOURCE_ZONE zone;
    const int32_t index = theirs->RankedZones[i].zone;
    // A guerrilla needs something to harass: a zone with stock left, to which the target camp has
    // sent at least one worker group.
    if (initiative->IsTargetOfKind(GUERRILLA, index) || !GetResourceZone(index, &zone) || zone.quantity == 0 ||
        theirs->RankedZones[i].nbSent < 1)
      continue;
    candidates.push_back({zone, 0});
  }
  // Computed only now, for the zones that passed the cheaper tests.
  for (Candidate& c : candidates) c.power = initiative->ZonePower(c.zone.index);

  // The five weakest places, roughly: a later candidate weaker than the strongest
  // selected one takes the place of every selected one stronger than itself.
  int32_t selection[GUERRILLA_SELECTION];
  for (int32_t i = 0; i < GUERRILLA_SELECTION; ++i) selection[i] = i < static_cast<int32_t>(candidates.size()) ? i : -1;
  // With powers 5, 9, 7, 3, 4 selected, a later 6 is below the highest, 9, and replaces both 9 and
  // 7, leaving 5, 6, 6, 3, 4. One candidate can therefore fill several places.
  for (size_t later = GUERRILLA_SELECTION; later < candidates.size(); ++later) {
    // This loop runs only with more than five candidates, so each place holds a real index and
    // none is -1.
    int32_t highest = candidates[static_cast<size_t>(selection[0])].power;
    for (int32_t s : selection) highest = std::max(highest, candidates[static_cast<size_t>(s)].power);
    const int32_t power = candidates[later].power;
    if (power >= highest) continue;
    for (int32_t& s : selection)
      if (candidates[static_cast<size_t>(s)].power > power) s = static_cast<int32_t>(later);
  }

  float ax = 0.0f, ay = 0.0f;
  AnthillPosition(initiative->iCamp, &ax, &ay);
  int32_t chosen = -1;
  float nearest = 0.0f;
  for (int32_t i = 1; i < GUERRILLA_SELECTION; ++i) {
    if (selection[i] == -1) continue;
    const Candidate& c = candidates[static_cast<size_t>(selection[i])];
    if (c.power >= 25000) continue;
    const float dx = c.zone.centreX - ax, dy = c.zone.centreY - ay;
    // Squared distances are enough for a comparison and spare the square root.
    const float d2 = dx * dx + dy * dy;
    if (chosen == -1 || d2 < nearest) chosen = selection[i], nearest = d2;
  }
  if (chosen == -1) return;
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, GUERRILLA);
  if (!objective) return;
  const Candidate& c = candidates[static_cast<size_t>(chosen)];
  // Whole cells across the zone plus one: 150 by 50 units gives 2 by 1, so 2 groups are wanted;
  // 150 by 250 gives 2 by 3, which the cap brings down to 5.
  const int32_t cx = static_cast<int32_t>((c.zone.fXMax - c.zone.fXMin) * 0.01f + 1.0f);
  const int32_t cy = static_cast<int32_t>((c.zone.fYMax - c.zone.fYMin) * 0.01f + 1.0f);
  objective->target = c.zone.index;
  objective->required = std::min<int64_t>(5, static_cast<int64_t>(cx) * cy);
  objective->x = c.zone.centreX;
  objective->y = c.zone.centreY;
  ToFreeTerrain(&objective->x, &objective->y, 0.0f, 0.0f);
  // Each point of enemy power costs a quarter point: 102 gives 100 - 25 = 75, and 242 gives 100 -
  // 60 = 40. LaunchGuerrilla wants more than 50, so the second would be abandoned.
  objective->launchValue = 100 - static_cast<int32_t>(static_cast<float>(c.power) * 100.0f * 0.0025f);
  objective->guerrillaValue = 20000;
}

void LaunchGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager || objective->launchValue <= 50 || !manager->LaunchChance(GUERRILLA)) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  const int32_t n = manager->ChooseFighters(chosen, 0.0f, objective->required, static_cast<int32_t>(objective->x),
                                            static_cast<int32_t>(objective->y), GUERRILLA, 1, 1.0f);
  // Half the wanted groups are enough; none is not a guerrilla.
  if (n <= 0 || n < objective->required / 2) return;
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
  SendChatToAlly(initiative, 5, objective->targetCamp);
  objective->score = 0;
  for (int32_t i = 0; i < n; ++i) {
    AddGroupToObjective(objective, chosen[i]);
    GroupeCombattantesDravonel* group = LiveFighter(chosen[i]);
    // A group on defence is listed in the objective but keeps its tag, so Gather and the holding
    // loops pass over it.
    if (!group || group->iObjectiveKind == TAG_DEFENCE) continue;
    group->params_army->value = ARMY_GATHERING;
    EngageForObjective(manager, group, GUERRILLA);
  }
}

// Two rounds of gathering and waiting lead to the hold, which ends on a time mark. While waiting,
// too much enemy power in the zone sends the objective into hiding, from where it comes back to
// waiting. The score rises on the way: 10 gathering, 30 holding, 70 once an attack is seen.
void ManageGuerrilla(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  const uint32_t now = Now();
  switch (objective->state) {
    case GUERRILLA_GATHER:
      Gather(initiative, objective, GUERRILLA);
      objective->score = 10;
      objective->state = GUERRILLA_WAIT;
      return;
    case GUERRILLA_WAIT: {
      // With nobody left there is nothing to wait for; the hold state finds the same on the next
      // call and finishes the objective.
      if (AllLiveGroupsGone(objective)) {
        objective->state = GUERRILLA_HOLD;
        return;
      }
      // Tested before the arrivals, so a zone that has become too strong stops the groups even
      // when all are in place.
      if (initiative->ZonePower(objective->target) > GUERRILLA_HIDING_POWER) {
        objective->state = GUERRILLA_HIDDEN;
        ReorderTagged(objective, ORDER_IDLE);
        return;
      }
      // Every group is looked at even after one is found missing, because on the first pass those
      // already there are put in position while the others walk.
      bool all = true;
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        if (objective->groups[i] == -1) continue;
        if (!IsGroupDone(objective->groups[i], GUERRILLA)) {
          all = false;
        } else if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
                   group && objective->pass == 0) {
          group->params_army->value = ARMY_IN_POSITION;
          group->SetAgressivite(100.0f);
        }
      }
      if (!all) return;
      if (objective->pass == 0) {
        objective->pass = 1;
        objective->state = GUERRILLA_GATHER;
      } else {
        objective->state = GUERRILLA_HOLD;
        objective->score = 30;
        objective->timeMark = now + HOLD_MS;
      }
      return;
    }
    case GUERRILLA_HOLD: {
      // This ends without the final 50 or 100, so the score stays at what was last set.
      if (AllLiveGroupsGone(objective)) {
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
        return;
      }
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (!group || group->iObjectiveKind != GUERRILLA) continue;
        group->SetAgressivite(100.0f);
        // An attack resets the mark rather than adding to it. Seen 2 s into the hold, it moves the
        // end from 20 s to 12 s; as long as the order lasts, each call pushes it on again.
        if (IsCurrentOrderCode(group, ORDER_ATTACK)) {
          objective->score = 70;
          objective->timeMark = now + HOLD_AFTER_ATTACK_MS;
        } else if (!IsCurrentOrderCode(group, ORDER_FLEE)) {
          const float dx = group->GetQspX() - objective->x, dy = group->GetQspY() - objective->y;
          // The 2500 is 50 squared, so a group is called back once it is more than half a cell
          // from the point. Groups that are attacking or fleeing are left alone.
          if (dx * dx + dy * dy > 2500.0f) OrderMove(group, LEVEL_ARMY_AI, objective->x, objective->y);
        }
      }
      if (now < objective->timeMark) return;
      // The value 70 serves as the memory that an attack took place: such a hold ends at 100, a
      // quiet one at 50.
      objective->score = objective->score == 70 ? 100 : 50;
      // The groups leave the zone's centre free again: their last order takes them
      // there, then they are the pool's.
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (!group || group->iObjectiveKind != GUERRILLA) continue;
        group->SetAgressivite(100.0f);
        OrderMove(group, LEVEL_ARMY_AI, objective->x, objective->y);
        ReturnToPool(initiative->lpArmyManager, group);
      }
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    }
    case GUERRILLA_HIDDEN:
      // For whole numbers this is the exact opposite of the test that led into hiding, so the two
      // states cannot both claim the same power.
      if (initiative->ZonePower(objective->target) < GUERRILLA_HIDING_POWER + 1) {
        objective->state = GUERRILLA_WAIT;
        ReorderTagged(objective, ORDER_MOVE);
      }
      // Comes after the change above and overrides it: with no live group still tagged, the
      // objective goes to the hold state even if the zone has become weak enough.
      if (!AnyLiveGroupTagged(objective, GUERRILLA)) objective->state = GUERRILLA_HOLD;
      return;
    default: return;
  }
}

// --- Guards ---

void ProposeGuards(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  // No new guard is proposed once the winter state is above 0.
  if (manager && manager->iWinterState > 0) return;
  const C_AH_IA_OBSERVATOR* ours = ObserverOf(initiative->iCamp);
  for (int32_t i = 0; i < NbRanked(ours); ++i) {
    S_AI_RESOURCE_ZONE zone;
    const int32_t index = ours->RankedZones[i].zone;
    // Only an own zone with at least one worker group sent to it gets a guard.
    if (!GetResourceZone(index, &zone) || zone.owner != initiative->iCamp || ours->RankedZones[i].nbSent < 1) continue;
    // Tested before both branches below, which use the new objective without a null test.
    if (initiative->IsListFull(GUARD)) return;
    // A zone without a guard objective gets one. A zone that has one gives the occasion to propose
    // the anthill's guard, target -1, if there is none yet; so that guard is proposed only after
    // some zone has its own.
    if (!initiative->IsTargetOfKind(GUARD, index)) {
      S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, GUARD);
      objective->target = index;
      objective->x = zone.centreX;
      objective->y = zone.centreY;
    } else if (!initiative->IsTargetOfKind(GUARD, -1)) {
      S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, GUARD);
      objective->target = -1;
      AnthillPosition(initiative->iCamp, &objective->x, &objective->y);
    }
  }
}

// Makes an anthill guard out of a group already known, so it skips LaunchGuard: the group is
// tagged here and the objective starts as LAUNCHED. Returns false, with the group untouched, when
// no objective could be made.
bool NewAnthillGuard(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t id) {
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, GUARD);
  if (!objective) return false;
  objective->target = -1;
  AnthillPosition(initiative->iCamp, &objective->x, &objective->y);
  AddGroupToObjective(objective, id);
  if (GroupeCombattantesDravonel* group = LiveFighter(id)) group->iObjectiveKind = GUARD;
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
  return true;
}

void LaunchGuard(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  // As in the other launches, abandoned unless a live group is found; the anthill's alert also
  // prevents the launch.
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager || manager->ALERT_DEFENSE_ANTHILL) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  // A zone guard is a rescue: it may take a guard of another zone.
  const int32_t n = manager->ChooseFighters(chosen, 0.0f, 1, static_cast<int32_t>(objective->x),
                                            static_cast<int32_t>(objective->y), GUARD, objective->target != -1, 1.0f);
  GroupeCombattantesDravonel* group = n > 0 ? LiveFighter(chosen[0]) : nullptr;
  if (!group) return;
  AddGroupToObjective(objective, group->Id);
  group->params_army->value = ARMY_GATHERING;
  EngageForObjective(manager, group, GUARD);
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
}

// A guard goes from sending to travelling to patrolling. During the winter withdrawal or an
// anthill alert it returns at once, leaving the state as it is, so the guard resumes from there
// afterwards.
void ManageGuard(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  const C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  if (manager && (manager->iWinterState == C_ARMY_MANAGER::WINTER_WITHDRAWN || manager->ALERT_DEFENSE_ANTHILL)) return;
  const bool anthillGuard = objective->target == -1;
  switch (objective->state) {
    case GUARD_SEND: {
      // If a group was lost before leaving, the sending and the patrol order are skipped, and the
      // patrol state decides when to release what remains.
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (objective->groups[i] != -1 && !LiveFighter(objective->groups[i])) {
          objective->state = GUARD_PATROL;
          return;
        }
      float x = objective->x, y = objective->y;
      // The anthill's position is asked for again at each order instead of relying on the point
      // stored when the objective was made.
      if (anthillGuard) AnthillPosition(initiative->iCamp, &x, &y);
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) {
          group->params_army->value = ARMY_GATHERING;
          OrderMove(group, LEVEL_ARMY_AI, x, y);
        }
      objective->state = GUARD_ON_THE_WAY;
      return;
    }
    case GUARD_ON_THE_WAY: {
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        // A group still carrying an order of the army's level is taken as travelling, and one such
        // group keeps the whole guard waiting. A group that has been retagged no longer holds it
        // up.
        if (group && IsCurrentOrderAtLevel(group, LEVEL_ARMY_AI) && group->iObjectiveKind == GUARD) return;
      }
      float x = objective->x, y = objective->y;
      if (anthillGuard) AnthillPosition(initiative->iCamp, &x, &y);
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (!group || group->iObjectiveKind != GUARD) continue;
        group->params_army->value = ARMY_ATTACKING;
        // Set before the patrol order is given, so the radius is already in place when the patrol
        // starts.
        group->fWanderRadius = PATROL_RADIUS;
        group->GiveOrder(ORDER_PATROL, LEVEL_ARMY_AI, x, y, 0);
      }
      objective->state = GUARD_PATROL;
      return;
    }
    case GUARD_PATROL: {
      const C_AH_IA_OBSERVATOR* ours = ObserverOf(initiative->iCamp);
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (!group) continue;
        // A zone's guard is over when the observer counts no worker group sent there. The
        // anthill's guard has no workers to follow, so it lasts until its group loses its
        // army-level order or its tag.
        const bool done = anthillGuard ? !IsCurrentOrderAtLevel(group, LEVEL_ARMY_AI) || group->iObjectiveKind != GUARD
                                       : WorkersSentTo(ours, objective->target) == 0;
        // One group not yet done keeps all of them. Dead groups were skipped above, so a guard
        // with no survivor goes on to finish.
        if (!done) return;
      }
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) {
          group->params_army->value = ARMY_FREE;
          // A group listed among the engaged fighters is released through its place in that list;
          // -1 means it is not listed and there is nothing to release.
          if (group->IdInNotFreeFightersListInExt != -1 && initiative->lpArmyManager)
            initiative->lpArmyManager->ReleaseGroup(group->IdInNotFreeFightersListInExt);
        }
      objective->score = 50;
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    }
    default: return;
  }
}
