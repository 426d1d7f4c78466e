#include "ai/RaidKinds.h"

#include <vector>

#include "ai/ArmyManager.h"
#include "ai/FighterChoice.h"
#include "ai/Initiative.h"
#include "ai/KindTools.h"
#include "ai/ObjectiveKinds.h"
#include "anthill/Anthill.h"
#include "core/MultiClassList.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/TheCamps.h"

using namespace kinds;

namespace {

enum { GENERAL_ATTACK = 3, BLITZ = 4, MASSIVE_ATTACK = 5, ATTACK_GROUP = 0 };
// The states of each kind while it is managed (the general attack has none of its own:
// it does all its work in its first management).
// A blitz gathers near the anthill and waits for its groups (twice), then goes to the
// queen's room and attacks her there.
enum { BLITZ_GATHER = S_ARMY_OBJECTIVE::RUNNING, BLITZ_WAIT = 4, BLITZ_TO_QUEEN = 8 };
// A massive attack gathers just outside the anthill, waits for its groups, then splits
// into the assault.
enum { MASSIVE_GATHER = S_ARMY_OBJECTIVE::RUNNING, MASSIVE_WAIT = 4, MASSIVE_ASSAULT = 6 };
// Groups that a massive attack hands to its blitz when defenders stand around the anthill.
constexpr int32_t GROUPS_FOR_THE_BLITZ = 4;
// A blitz made by a massive attack gathers this long after the hand-over.
constexpr uint32_t BLITZ_DELAY_MS = 30000;

int32_t FighterCount(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  return c ? WorldIdList_count(c->lpFightersList) : 0;
}

bool OwnAnthillHasQueen(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  const C_AH_ANTHILL* anthill = c ? c->GetAnthill() : nullptr;
  return anthill && anthill->lpQueenGroup;
}

// The first pass of a gathering meets halfway between the first group (the own anthill
// when that group is inside an anthill) and the objective, a little aside; later passes
// meet at the objective's point.
void MeetingPoint(C_ARMY_MANAGER_INITIATIVE* initiative, const S_ARMY_OBJECTIVE* objective, float* x, float* y) {
  *x = objective->x, *y = objective->y;
  if (objective->pass > 0) return;
  float fromX = 0.0f, fromY = 0.0f;
  const GroupeCombattantesDravonel* first = FirstLiveGroup(objective);
  if (first && IsOnMap(first->GetQspX()))
    fromX = first->GetQspX(), fromY = first->GetQspY();
  else
    AnthillPosition(initiative->iCamp, &fromX, &fromY);
  *x = (fromX + objective->x) * 0.5f;
  *y = (fromY + objective->y) * 0.5f;
  initiative->RandomPointAround(x, y);
}

// Every live group moves to the point, each from where it stands.
void GatherAt(const S_ARMY_OBJECTIVE* objective, float x, float y) {
  for (int32_t i = 0; i < objective->nbGroups; ++i) {
    GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
    if (!group) continue;
    group->params_army->value = ARMY_GATHERING;
    ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
    OrderMove(group, LEVEL_ARMY_AI, x, y);
  }
}

// The queen's blitz: a kind-4 objective against her, launched, with no group yet.
S_ARMY_OBJECTIVE* NewBlitz(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t camp, int32_t queen) {
  S_ARMY_OBJECTIVE* blitz = NewObjectiveOfKind(initiative, BLITZ);
  if (!blitz) return nullptr;
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  blitz->target = queen;
  blitz->targetCamp = camp;
  blitz->x = c ? static_cast<float>(c->iMapX) * 100.0f : 0.0f;
  blitz->y = c ? static_cast<float>(c->iMapY) * 100.0f : 0.0f;
  blitz->launchValue = 100;
  blitz->state = S_ARMY_OBJECTIVE::LAUNCHED;
  return blitz;
}

void HandOver(S_ARMY_OBJECTIVE* to, GroupeCombattantesDravonel* group, int32_t tag) {
  AddGroupToObjective(to, group->Id);
  group->iObjectiveKind = tag;
}

}  // namespace

float DefenderEstimate(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  float estimate = 0.0f;
  if (c) {
    const float cx = static_cast<float>(c->iMapX) * 100.0f, cy = static_cast<float>(c->iMapY) * 100.0f;
    for (GroupeCombattantesDravonel* group = c->GetFirstFighterGroup(); group; group = c->GetNextFighterGroup(group)) {
      if (group->iSituation == camp + 1) estimate += 0.5f;
      const float dx = group->GetQspX() - cx, dy = group->GetQspY() - cy;
      if (dx * dx + dy * dy < 10000.0f) estimate += 1.0f;
    }
  }
  return estimate < 1.0f ? 1.0f : estimate;
}

// --- General attack ---

void ProposeGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative) {
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, GENERAL_ATTACK);
  if (!objective) return;
  AnthillPosition(initiative->iTargetCamp, &objective->x, &objective->y);
}

void LaunchGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  const int32_t own = FighterCount(initiative->iCamp);
  const bool dice = manager && manager->LaunchChance(GENERAL_ATTACK);
  if (dice || own > 15 || initiative->bFoodShortage) {
    const int32_t enemies = FighterCount(objective->targetCamp);
    if (own > 15 || static_cast<float>(own) > 1.2f * static_cast<float>(enemies)) {
      objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
      if (objective->targetCamp == CampJoueur && !CampsAllied(initiative->iCamp, CampJoueur))
        initiative->SendChatMessage(7, RaceOfCamp(objective->targetCamp));
      return;
    }
  }
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
}

void ManageGeneralAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  if (objective->state != S_ARMY_OBJECTIVE::RUNNING) return;
  // With the flag set, the attacks on enemy groups take every candidate, skip their
  // dice and teach this kind's modifier.
  initiative->bGeneralAttack = 1;
  ProposeObjectivesOfKind(initiative, ATTACK_GROUP);
  initiative->LaunchNewObjectives(ATTACK_GROUP);
  initiative->bGeneralAttack = 0;
  objective->score = 50;
  objective->state = S_ARMY_OBJECTIVE::FINISHED;
}

// --- Blitz on the queen ---

void ProposeBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const int32_t camp = initiative->iTargetCamp;
  const C_CAMP_CIVILIZED* target = CivilizedCamp(camp);
  C_AH_ANTHILL* anthill = target ? target->GetAnthill() : nullptr;
  if (!anthill) return;
  if (anthill->RoomOfQueenWhereQueenIs == -1) {
    const C_MULTICLASSLIST& built = anthill->m_lpmclPlacesBuilt;
    if (built.FindKind(MULTICLASS_ROOM_OF_EGGS) != -1 || built.FindKind(MULTICLASS_ROOM_OF_HATCHING) != -1 ||
        built.FindKind(MULTICLASS_ROOM_OF_STOCK) != -1)
      if (S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, BLITZ)) {
        objective->target = -1;
        AnthillPosition(camp, &objective->x, &objective->y);
      }
    return;
  }
  const int32_t queen = QueenInQueenRoom(camp);
  if (queen == -1 || initiative->IsTargetOfKind(BLITZ, queen)) return;
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, BLITZ);
  if (!objective) return;
  objective->target = queen;
  AnthillPosition(camp, &objective->x, &objective->y);
  objective->required = static_cast<int32_t>(DefenderEstimate(camp));
  const bool defended = FighterCount(camp) > 0 && OwnAnthillHasQueen(initiative->iCamp) && !initiative->bFoodShortage;
  objective->launchValue = defended ? 50 : 100;
}

void LaunchBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager || !(objective->launchValue >= 100 || manager->LaunchChance(BLITZ))) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  const int32_t n = manager->ChooseFighters(chosen, 0.0f, objective->required, static_cast<int32_t>(objective->x),
                                            static_cast<int32_t>(objective->y), BLITZ, 1, 2.0f);
  if (n < objective->required) return;
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
  for (int32_t i = 0; i < n; ++i) {
    AddGroupToObjective(objective, chosen[i]);
    GroupeCombattantesDravonel* group = LiveFighter(chosen[i]);
    if (!group || group->iObjectiveKind == TAG_DEFENCE) continue;
    group->params_army->value = ARMY_GATHERING;
    EngageForObjective(manager, group, BLITZ);
  }
  SendChatToAlly(initiative, OwnAnthillHasQueen(initiative->iCamp) ? 2 : 6, objective->targetCamp);
}

void ManageBlitzOnQueen(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  switch (objective->state) {
    case BLITZ_GATHER: {
      if (objective->forced && Now() < objective->timeMark) return;
      float x = 0.0f, y = 0.0f;
      MeetingPoint(initiative, objective, &x, &y);
      GatherAt(objective, x, y);
      objective->state = BLITZ_WAIT;
      return;
    }
    case BLITZ_WAIT: {
      if (!HasQueenRoom(objective->targetCamp)) {
        // The enemy anthill has lost its queen: the raid has nothing left to do, and its
        // groups are free again.
        ReturnAllToPool(manager, objective);
        objective->score = 80;
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
        return;
      }
      if (!AreAllGroupsDone(objective, BLITZ)) return;
      if (objective->pass == 0) {
        objective->pass = 1;
        objective->state = BLITZ_GATHER;
        return;
      }
      const C_CAMP_CIVILIZED* target = CivilizedCamp(objective->targetCamp);
      const C_AH_ANTHILL* anthill = target ? target->GetAnthill() : nullptr;
      const float room = anthill ? static_cast<float>(anthill->RoomOfQueenWhereQueenIs) : -1.0f;
      for (int32_t i = 0; i < objective->nbGroups; ++i)
        if (GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i])) {
          group->params_army->value = ARMY_ATTACKING;
          group->GiveOrder(ORDER_GO_TO_PLACE, LEVEL_ARMY_AI, room, static_cast<float>(objective->targetCamp), 0);
        }
      if (objective->target != -1) {
        objective->state = BLITZ_TO_QUEEN;
        return;
      }
      // Without a known queen the groups are left to find her on their way in.
      ReturnAllToPool(manager, objective);
      objective->score = 50;
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    }
    case BLITZ_TO_QUEEN: {
      if (!AreAllGroupsDone(objective, BLITZ)) return;
      GroupeDravonel* queen = LiveGroup(objective->target);
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (group && queen && queen->IsEnemyOf(initiative->iCamp)) {
          group->params_army->value = ARMY_ATTACKING;
          OrderAttack(group, LEVEL_ARMY_AI, queen->Id);
          objective->score = 65;
        } else {
          objective->score = 40;
        }
        // The attack order stays with the group, which goes back to the pool: left in the
        // engaged list with no objective, no choice of fighters would ever take it again.
        if (group) ReturnToPool(manager, group);
      }
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    }
    default: return;
  }
}

// --- Massive attack ---

void ProposeMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const int32_t camp = initiative->iTargetCamp;
  const C_CAMP_CIVILIZED* target = CivilizedCamp(camp);
  if (!target || initiative->IsListFull(MASSIVE_ATTACK)) return;
  const int32_t around = static_cast<int32_t>(AnthillDefenders(camp).size());
  const int32_t guards = target->lpNotFreeFightersListForAH ? target->lpNotFreeFightersListForAH->iNb_Slot_Inserted : 0;
  const int32_t reserve = target->lpFreeFightersListForAH ? target->lpFreeFightersListForAH->iNb_Slot_Inserted : 0;
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, MASSIVE_ATTACK);
  if (!objective) return;
  objective->target = camp;
  objective->forced = 1;
  objective->required = around + guards + reserve + 1;
  float tx = 0.0f, ty = 0.0f, ox = 0.0f, oy = 0.0f;
  AnthillPosition(camp, &tx, &ty);
  AnthillPosition(initiative->iCamp, &ox, &oy);
  objective->x = 0.9f * tx + 0.1f * ox;
  objective->y = 0.9f * ty + 0.1f * oy;
  ToFreeTerrain(&objective->x, &objective->y, ox, oy);
  objective->launchValue = FighterCount(camp) > 0 || initiative->bFoodShortage ? 50 : 100;
}

void LaunchMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager || !(objective->launchValue >= 100 || manager->LaunchChance(MASSIVE_ATTACK))) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  const int32_t n = manager->ChooseFighters(chosen, 0.0f, objective->required, static_cast<int32_t>(objective->x),
                                            static_cast<int32_t>(objective->y), MASSIVE_ATTACK, 0, 1.0f);
  if (n < objective->required) return;
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
  if (n > 1) objective->army = NewArmy();
  SendChatToAlly(initiative, 3, objective->targetCamp);
  for (int32_t i = 0; i < n; ++i) {
    AddGroupToObjective(objective, chosen[i]);
    GroupeCombattantesDravonel* group = LiveFighter(chosen[i]);
    if (!group || group->iObjectiveKind == TAG_DEFENCE) continue;
    AddToArmy(objective->army, group);
    group->params_army->value = ARMY_GATHERING;
    EngageForObjective(manager, group, MASSIVE_ATTACK);
  }
}

namespace {

// The assault: the gathered groups split into a blitz on the queen and attacks on the
// defenders around the anthill, or each make a blitz of its own when nobody defends.
void SplitMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  if (objective->army && lpArmeeManager) lpArmeeManager->DeleteArmy(objective->army);
  objective->army = nullptr;
  const int32_t camp = objective->target;
  const std::vector<ObjetMonde*> defenders = AnthillDefenders(camp);
  const int32_t queen = QueenInQueenRoom(camp);
  objective->score = 50;
  objective->state = S_ARMY_OBJECTIVE::FINISHED;
  if (queen == -1) {
    ReturnAllToPool(manager, objective);
    return;
  }
  S_ARMY_OBJECTIVE* blitz = nullptr;
  if (!defenders.empty()) {
    blitz = NewBlitz(initiative, camp, queen);
    if (blitz) {
      blitz->forced = 1;
      blitz->timeMark = Now() + BLITZ_DELAY_MS;
    }
  }
  size_t nextDefender = 0;
  for (int32_t i = 0; i < objective->nbGroups; ++i) {
    GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
    if (!group) continue;
    S_ARMY_OBJECTIVE* to = nullptr;
    int32_t tag = BLITZ;
    if (defenders.empty()) {
      to = NewBlitz(initiative, camp, queen);
    } else if (blitz && blitz->nbGroups < GROUPS_FOR_THE_BLITZ) {
      to = blitz;
    } else if ((to = NewObjectiveOfKind(initiative, ATTACK_GROUP))) {
      const ObjetMonde* defender = defenders[nextDefender];
      nextDefender = (nextDefender + 1) % defenders.size();
      to->target = defender->Id;
      to->targetCamp = camp;
      to->x = defender->GetQspX();
      to->y = defender->GetQspY();
      to->forced = 1;
      to->state = S_ARMY_OBJECTIVE::LAUNCHED;
      group->params_army->value = ARMY_GATHERING;
      tag = ATTACK_GROUP;
    }
    // A group that no objective could take (its list is full) is free again rather
    // than left engaged in an objective that ends.
    if (to)
      HandOver(to, group, tag);
    else
      ReturnToPool(manager, group);
    objective->groups[i] = -1;
  }
}

}  // namespace

void ManageMassiveAttack(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  switch (objective->state) {
    case MASSIVE_GATHER:
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (!group) continue;
        float x = objective->x, y = objective->y;
        initiative->RandomPointAround(&x, &y);
        ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
        group->params_army->value = ARMY_GATHERING;
        OrderMove(group, LEVEL_ARMY_AI, x, y);
      }
      objective->state = MASSIVE_WAIT;
      return;
    case MASSIVE_WAIT: {
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeCombattantesDravonel* group = LiveFighter(objective->groups[i]);
        if (group && IsGroupDone(group->Id, MASSIVE_ATTACK)) group->params_army->value = ARMY_ARRIVED;
      }
      if (!AnyGroupLives(objective)) {
        objective->score = 50;
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
      } else if (AreAllGroupsDone(objective, MASSIVE_ATTACK)) {
        objective->state = MASSIVE_ASSAULT;
      }
      return;
    }
    case MASSIVE_ASSAULT: SplitMassiveAttack(initiative, objective); return;
    default: return;
  }
}
