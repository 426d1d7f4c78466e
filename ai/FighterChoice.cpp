/*
 * Picks fighter groups for a computer army's objectives and keeps its alert, food and winter
 * state. ChooseFighters gathers candidates from the camp's free and engaged outside groups, sorts
 * them and writes out their ids, while the groups stay in their lists. ManageAlert compares own
 * and enemy strength at intervals, and pulls groups back to the defence or puts them on guard. The
 * two share state: ManageAlert sets the food shortage flag that opens the engaged groups to
 * ChooseFighters, and both read a group's iObjectiveKind to see whether it may be used.
 */
#include "ai/FighterChoice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/FighterList.h"
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "insects/WayPoint.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/TheCamps.h"

namespace {
int32_t CountOf(const FighterList* list) { return list ? list->iNb_Slot_Inserted : 0; }

// Calls f(slot, group) for every group of a list, in its walk order; the next slot is
// read first, so f may take the group out of the list.
template <class F>
void ForEachGroup(const FighterList* list, F f) {
  if (!list) return;
  for (int32_t slot = list->GetFirstSlot(); slot != -1;) {
    const int32_t next = list->GetNextSlot(slot);
    if (GroupeCombattantesDravonel* group = FighterAt(list, slot)) f(slot, group);
    slot = next;
  }
}

bool IsTransformingPrincess(const GroupeCombattantesDravonel* group) {
  return group->HasKindFlag(KIND_PRINCESS) && group->iState == STATE_PRINCESS;
}
}  // namespace

// Cells are 100 units wide and centred on multiples of 100: 140 gives cell 1 and 160 gives cell 2.
// Floor is needed below zero, where -80 must give -1 and a plain cast would give 0.
int32_t FloorMapCell(float v) { return static_cast<int32_t>(std::floor((v + 50.0f) * 0.01f)); }

// Turns the anthill's cell into map units, 12 into 1200. On false, x and y are left as the caller
// set them; either may be null.
bool GetAnthillPosition(int32_t camp, float* x, float* y) {
  const C_AH_ANTHILL* anthill = lpTheAnthills && camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr;
  if (!anthill) return false;
  if (x) *x = static_cast<float>(anthill->iMapX * 100);
  if (y) *y = static_cast<float>(anthill->iMapY * 100);
  return true;
}

// Returns how many ids were written; 0 stands for a refusal as well as for nothing found. out
// needs room for up to MAX_CHOSEN_FIGHTERS ids.
int32_t C_ARMY_MANAGER::ChooseFighters(int32_t* out, float required, int32_t wanted, int32_t x, int32_t y, int32_t kind,
                                       int32_t bySpeed, float factor) {
  if (!out || required < 0.0f) return 0;
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  if (!camp) return 0;
  C_ARMY_MANAGER_INITIATIVE* initiative = lp_manager_initiative.get();

  const int32_t outside = CountOf(camp->lpNotFreeFightersListForExt) + CountOf(camp->lpFreeFightersListForExt);
  const C_CAMP_CIVILIZED* target = initiative ? CivilizedCamp(initiative->iTargetCamp) : nullptr;
  const int32_t enemies = target && target->lpFightersList ? WorldIdList_count(target->lpFightersList) : 0;
  const int32_t spare = std::max(0, outside - enemies);

  bool rescue = false;
  // For kind 10, bySpeed has another meaning: sorting stays by distance, and groups already on
  // kind 10 may be taken when the pool gives none.
  if (bySpeed && kind == 10) {
    bySpeed = 0;
    rescue = true;
  }

  // A point at an anthill stands for the anthill's entrance on the map.
  if (lpTheAnthills) {
    const int32_t near = lpTheAnthills->FindAnthillNear(static_cast<float>(x), static_cast<float>(y));
    float ax = 0.0f, ay = 0.0f;
    if (near != -1 && GetAnthillPosition(near, &ax, &ay)) {
      x = static_cast<int32_t>(ax);
      y = static_cast<int32_t>(ay);
    }
  }
  const bool reachable =
      FindPathAroundObstacles(nullptr, PosSarvekliereX, PosSarvekliereY, x / 100, y / 100, true, false) != PATH_NONE;

  int32_t maxGroups = 99;
  const C_AH_ANTHILL* own = camp->GetAnthill();
  if (own && own->lpQueenGroup) {
    if (kind != 9 && kind != 10) {
      const int32_t engaged = initiative ? initiative->CountEngagedGroups() : 0;
      // With 20 groups outside, 12 enemy ones, 4 for defence and 5 engaged, spare is 8 and the
      // limit 8 + 8 - 5 = 11. The limit can fall below zero, for example with 17 engaged, and the
      // loop at the end then takes nothing.
      if (engaged > spare + outside / 2) return 0;
      maxGroups = spare + (outside - NbGroupeDefense) / 2 - engaged;
    }
  } else if (kind == 10) {
    maxGroups = 0;
  }
  if (!reachable) return 0;

  std::vector<_TriFighter> candidates;
  int64_t total = 0;
  auto consider = [&](GroupeCombattantesDravonel* group) {
    if (IsTransformingPrincess(group) || candidates.size() >= MAX_CHOSEN_FIGHTERS) return;
    // A group that several lists give is one candidate.
    for (const _TriFighter& c : candidates)
      if (c.id == group->Id) return;
    _TriFighter c;
    c.id = group->Id;
    const float dx = group->Barycentre[0] - static_cast<float>(x), dy = group->Barycentre[1] - static_cast<float>(y);
    c.distance2 = dx * dx + dy * dy;
    c.strength = group->GetStrength();
    c.speed = group->lpFlightPart ? group->fFlyingSpeed : group->fWalkingSpeed;
    total += c.strength;
    candidates.push_back(c);
  };

  ForEachGroup(camp->lpFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) { consider(g); });
  // Recorded before engaged groups are added, or the next pass would change its own condition.
  const bool poolGaveNone = candidates.empty();
  ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) {
    const int32_t tag = g->iObjectiveKind;
    bool take = tag == 10;
    if (kind == 10) take = take && rescue && poolGaveNone;
    if ((kind == 5 || kind == 6) && (tag == 1 || tag == 2)) take = true;
    if (take) consider(g);
  });
  if (initiative && (initiative->bGeneralAttack || initiative->bFoodShortage))
    ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) { consider(g); });
  if (kind == 9 && candidates.empty())
    ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) {
      if (g->iObjectiveKind != 9 && g->iObjectiveKind != 2) consider(g);
    });

  // Both demands are tested on the whole candidate set, before the group limit applies, so fewer
  // groups than asked can still come back.
  if (wanted != 0 && static_cast<int32_t>(candidates.size()) < wanted) return 0;
  if (required != 0.0f && static_cast<float>(total) < required) return 0;

  // The sort is stable, so on a tie free groups stay ahead of engaged ones, which were added
  // later.
  std::stable_sort(candidates.begin(), candidates.end(), [bySpeed](const _TriFighter& a, const _TriFighter& b) {
    return bySpeed ? a.speed < b.speed : a.distance2 < b.distance2;
  });

  int32_t taken = 0;
  float strength = 0.0f;
  const int32_t n = static_cast<int32_t>(candidates.size());
  // With wanted 4 and factor 1.5 it stops at 6 groups. Without wanted, required 100 and factor 1.2
  // take groups of 50 until the sum reaches 120, which makes three; if both are 0 nothing is
  // taken.
  while (taken < maxGroups && taken < n) {
    if (wanted != 0 ? !(static_cast<float>(taken) < static_cast<float>(wanted) * factor)
                    : !(strength < required * factor))
      break;
    const _TriFighter& c = candidates[static_cast<size_t>(taken)];
    out[taken++] = c.id;
    strength += static_cast<float>(c.strength);
    if (GroupeDravonel* group = GetGroupFromWorldId(c.id)) group->ClearCodedActionCode(ORDER_PATROL);
  }
  return taken;
}

void C_ARMY_MANAGER::ManageAlert(int ms) {
  dtManageAlert += static_cast<uint32_t>(ms);
  // With an interval of 1000 and steps of 400 the work runs on the third call, at 1200; the excess
  // is dropped, not carried over.
  if (!(dtManageAlert > static_cast<uint32_t>(DtManageAlert))) return;
  dtManageAlert = 0;
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  if (!camp) return;
  C_ARMY_MANAGER_INITIATIVE* initiative = lp_manager_initiative.get();
  C_AH_ANTHILL* anthill = camp->GetAnthill();

  // Own forces outside the defence.
  int64_t ours = 0;
  iNbOwnGroups = 0;
  ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) {
    if (g->iObjectiveKind == 2 || g->iObjectiveKind == 4) return;
    ours += g->GetStrength();
    ++iNbOwnGroups;
  });
  ForEachGroup(camp->lpFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) {
    ours += g->GetStrength();
    ++iNbOwnGroups;
  });
  OurPower = static_cast<int32_t>(std::clamp<int64_t>(ours, INT32_MIN, INT32_MAX));

  // Enemy forces at the anthill: near its entrance on the map, or inside it. Both map
  // axes are compared: a group on the anthill's column but across the map is no threat
  // to it, and counting it would recall the army for nothing.
  int64_t theirs = 0;
  iNbEnemyGroups = 0;
  const int32_t side = LevelSide();
  for (int32_t c = 0; c < 16; ++c) {
    const C_CAMP_CIVILIZED* enemy = CivilizedCamp(c);
    if (!enemy || camp->IsAllied(c) || !enemy->lpFightersList) continue;
    for (GroupeCombattantesDravonel* g = enemy->GetFirstFighterGroup(); g; g = enemy->GetNextFighterGroup(g)) {
      // Columns up to side are on the map, where a group counts within one cell of the anthill on
      // both axes. Beyond that, iSituation must be this camp's number plus one: 3 for camp 2.
      const int32_t column = FloorMapCell(g->vCurrentPos[0]);
      const bool counts = column <= side ? std::abs(column - PosSarvekliereX) < 2 &&
                                               std::abs(FloorMapCell(g->vCurrentPos[1]) - PosSarvekliereY) < 2
                                         : g->iSituation == Camp + 1;
      if (!counts) continue;
      theirs += g->GetStrength();
      ++iNbEnemyGroups;
    }
  }
  PowerEnnemi = static_cast<int32_t>(std::clamp<int64_t>(theirs, INT32_MIN, INT32_MAX));

  // Food.
  const int32_t food = anthill ? anthill->TotalFoodStock : 0;
  if (initiative) {
    // Five groups need 500 food: 499 sets the flag and 500 clears it. With no groups and 1 to 99
    // food neither branch runs and the flag keeps its value.
    if (food <= 0 || static_cast<int64_t>(food) < 100LL * iNbOwnGroups)
      initiative->bFoodShortage = 1;
    else if (food >= 100)
      initiative->bFoodShortage = 0;
  }
  const bool foodShort = initiative && initiative->bFoodShortage;

  // Every outside group comes back to the defence reserve.
  auto recallEngaged = [&](bool keepBlitz) {
    ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t slot, GroupeCombattantesDravonel* g) {
      if (keepBlitz && g->iObjectiveKind == 4) return;
      g->ClearAllCodedActions();
      ReturnToDefence(ReleaseGroup(slot));
    });
  };
  auto recallPool = [&]() {
    ForEachGroup(camp->lpFreeFightersListForExt, [&](int32_t slot, GroupeCombattantesDravonel* g) {
      g->ClearAllCodedActions();
      ReturnToDefence(slot);
    });
  };

  const int32_t intruders = camp->IA_General_AH ? camp->IA_General_AH->iNbIntruders : 0;
  const float own12 = 1.2f * static_cast<float>(iNbOwnGroups);
  // With 5 own groups own12 is 6, so it takes 7 enemy groups, greater enemy strength and a
  // NbGroupeMax of at least 6.
  const bool threatened =
      PowerEnnemi > OurPower && static_cast<float>(iNbEnemyGroups) > own12 && own12 <= static_cast<float>(NbGroupeMax);
  if (food > 0 && (threatened || intruders != 0)) {
    recallEngaged(true);
    recallPool();
    OurPower = 0;
    iNbOwnGroups = 0;
    // Workers and the chat message are handled here only when the alert begins, so a lasting alert
    // does not repeat them.
    if (!ALERT_DEFENSE_ANTHILL) {
      if (anthill) anthill->KeepWorkersInAnthill();
      if (initiative && camp->IsAllied(CampJoueur)) initiative->SendChatMessage(1, camp->iRace);
    }
    ALERT_DEFENSE_ANTHILL = 1;
  } else {
    if (ALERT_DEFENSE_ANTHILL == 1 && anthill) anthill->LetWorkersOut();
    ALERT_DEFENSE_ANTHILL = 0;
  }

  // Winter.
  const int32_t left = lpSeasons ? lpSeasons->iYearTimeLeft : iWinterThreshold;
  const int32_t w = iWinterThreshold;
  // With a threshold of 400, 400 and up is no winter, 100 to 399 prepares and below 100 withdraws.
  // Without seasons, left equals the threshold and so means no winter.
  if (left >= w) {
    if (iWinterState > WINTER_NONE && anthill) anthill->LetWorkersOut();
    iWinterState = WINTER_NONE;
  } else if (left >= w / 4) {
    if (!foodShort && initiative)
      ForEachGroup(camp->lpNotFreeFightersListForExt, [&](int32_t, GroupeCombattantesDravonel* g) {
        if (g->iObjectiveKind == 10 || g->iObjectiveKind == 9) return;
        const cCodedAction* order = g->CurrentCodedAction();
        if (order && order->code == ORDER_ATTACK) return;
        g->ClearAllCodedActions();
        const int32_t slot = initiative->NewObjective(10);
        S_ARMY_OBJECTIVE* guard = initiative->GetObjective(10, slot);
        if (!guard) return;
        guard->target = -1;
        guard->targetCamp = initiative->iTargetCamp;
        guard->state = S_ARMY_OBJECTIVE::LAUNCHED;
        guard->groups[0] = g->Id;
        guard->nbGroups = 1;
        GetAnthillPosition(Camp, &guard->x, &guard->y);
        // The new tag makes the next pass skip this group, so it does not get another guard
        // objective each time.
        g->iObjectiveKind = 10;
      });
    iWinterState = WINTER_PREPARING;
  } else {
    // Here groups of kind 4 come back as well. In a food shortage the engaged groups stay out and
    // just the pool returns.
    if (!foodShort) recallEngaged(false);
    recallPool();
    if (anthill) anthill->KeepWorkersInAnthill();
    iWinterState = WINTER_WITHDRAWN;
  }
}
