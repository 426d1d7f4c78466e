/*
 * Routes objectives to the functions of their kind and itself carries out the attacks on one enemy
 * group, kinds 0, 6, 8 and 9. Such an attack is proposed by ranking candidate groups, launched by
 * choosing fighters to match the target's local strength, then managed over repeated calls that
 * gather, wait and fight until the groups are scored and released. The table kAttacks holds what
 * differs between the four kinds. Launching and managing kinds 8 and 9 stop while the manager's
 * ALERT_DEFENSE_ANTHILL is set, and a kind 9 proposal that finds no intruder clears it.
 */
#include "ai/ObjectiveKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/FighterChoice.h"
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "ai/LureKinds.h"
#include "ai/RaidKinds.h"
#include "ai/Territoire.h"
#include "ai/ZoneKinds.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "surface/Ground.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

bool OnMap(float x) { return x <= static_cast<float>(LevelSide()) * 100.0f; }
int32_t LocalStrength(const GroupeDravonel* g) { return g->iFriendStrength; }
float Distance2(const GroupeDravonel* a, const GroupeDravonel* b) {
  const float dx = a->vCurrentPos[0] - b->vCurrentPos[0], dy = a->vCurrentPos[1] - b->vCurrentPos[1];
  return dx * dx + dy * dy;
}
// A live fighter group of the camp: a world index given back and handed out again
// may name another camp's group.
GroupeCombattantesDravonel* Fighter(int32_t id, int32_t camp) {
  // A slot holds -1 once its group has been handed to a blitz (see ATTACK_FIGHT), so -1 counts as
  // no group.
  GroupeDravonel* g = id == -1 ? nullptr : GetLiveGroup(id);
  return g && g->Camp == camp ? g->lpFighterPart : nullptr;
}
bool InTerritory(const C_CAMP_CIVILIZED* camp, float x, float y) {
  // A missing camp or territory counts as outside.
  return camp && camp->lpTerritoire && camp->lpTerritoire->IsInside(FloorMapCell(x), FloorMapCell(y));
}
int32_t RaceOf(int32_t camp) {
  const C_CAMP* c = lpTheCamps ? lpTheCamps->GetCamp(camp) : nullptr;
  return c ? c->iRace : -1;
}
// The computer camp tells a human ally about an attack it launches.
bool InformsAlly(const C_CAMP_CIVILIZED* own, int32_t targetCamp) {
  return own && targetCamp != CampJoueur && const_cast<C_CAMP_CIVILIZED*>(own)->IsAllied(CampJoueur);
}

// The states of an attack on one enemy group while it is managed: the groups gather
// near the target, wait until every one has arrived and attack the target when it is
// within reach (gathering again when it is not), then fight until the target is gone
// or they give up.
enum { ATTACK_GATHER = S_ARMY_OBJECTIVE::RUNNING, ATTACK_WAIT = 4, ATTACK_FIGHT = 8 };

// What differs between the four kinds of attacks on one enemy group.
struct S_GROUP_ATTACK {
  int32_t kind;
  bool strongestFirst;     // ranking by local strength descending
  int32_t howMany;         // objectives per proposal, 0 for every candidate
  float factor;            // of the fighter choice
  bool army;               // an army at launch for more than one group
  float strengthFactor;    // the target's local strength must stay below this x required
  bool strengthInclusive;  // ... or equal to it
  // Squared like the results of Distance2: 93750 is about 306 units, 375 about 19.
  float endDistance2;      // beyond it a fighting group gives up
  float scoreLoss;         // the score lost with every group, over the group count
};
// Kinds 0 and 6 take three targets per proposal and may form an army at launch, while 8 and 9 take
// every candidate. Kind 6 alone prefers the strongest target, and its groups give up a fight at a
// much shorter distance.
const S_GROUP_ATTACK kAttacks[] = {
    {0, false, 3, 1.2f, true, 2.0f, false, 93750.0f, 50.0f},
    {6, true, 3, 2.0f, true, 2.0f, false, 375.0f, 100.0f},
    {8, false, 0, 1.2f, false, 1.0f, false, 93750.0f, 50.0f},
    {9, false, 0, 1.2f, false, 1.0f, true, 93750.0f, 50.0f},
};
const S_GROUP_ATTACK& AttackOf(int32_t kind) {
  for (const S_GROUP_ATTACK& a : kAttacks)
    if (a.kind == kind) return a;
  // An unlisted kind falls back on the row of kind 0, so the returned reference is valid for every
  // argument.
  return kAttacks[0];
}

// A possible target as it stood at the time of the proposal. The distance is squared and in map
// cells, or 0 for an intruder inside an anthill, and serves for ranking alone.
struct S_CANDIDATE {
  int32_t id;
  int32_t strength;
  int64_t distance;
};

// Rank of a key: candidates with a smaller key, plus earlier ones with an equal key.
template <class Key>
std::vector<int32_t> Ranks(const std::vector<S_CANDIDATE>& c, Key key) {
  // Ranks run from 0 without ties: keys 7, 4, 7 give 1, 0, 2. Each pair is compared, so the cost
  // grows with the square of the number of candidates.
  std::vector<int32_t> rank(c.size(), 0);
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = 0; j < c.size(); ++j)
      if (key(c[j]) < key(c[i]) || (key(c[j]) == key(c[i]) && j < i)) ++rank[i];
  return rank;
}

void RankCandidates(std::vector<S_CANDIDATE>& c, bool strongestFirst) {
  // The two ranks are added and the smallest sum comes first. Take A (strength 100, distance 9), B
  // (50, 25) and C (300, 1): with the strongest first the sums are 2, 4 and 0, so the order is C,
  // A, B. With the weakest first each sums to 2 and the stable sort keeps A, B, C.
  const std::vector<int32_t> byDistance = Ranks(c, [](const S_CANDIDATE& x) { return x.distance; });
  const std::vector<int32_t> byStrength = Ranks(c, [strongestFirst](const S_CANDIDATE& x) {
    // Widened to 64 bits before the sign changes, so that even the lowest 32-bit value can be
    // negated.
    return strongestFirst ? -static_cast<int64_t>(x.strength) : static_cast<int64_t>(x.strength);
  });
  std::vector<size_t> order(c.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return byDistance[a] + byStrength[a] < byDistance[b] + byStrength[b]; });
  std::vector<S_CANDIDATE> sorted;
  for (size_t i : order) sorted.push_back(c[i]);
  c.swap(sorted);
}

int64_t CellDistance2(const C_ARMY_MANAGER* manager, const GroupeDravonel* g) {
  // Measured from the manager's PosSarvekliere cell: 3 cells across and 4 down give 25.
  const int64_t dx = FloorMapCell(g->vCurrentPos[0]) - manager->PosSarvekliereX;
  const int64_t dy = FloorMapCell(g->vCurrentPos[1]) - manager->PosSarvekliereY;
  return dx * dx + dy * dy;
}

// The target camp's fighter groups outside the own territory (kinds 0 and 6).
std::vector<S_CANDIDATE> EnemyFighters(C_ARMY_MANAGER_INITIATIVE* ini, int32_t kind) {
  std::vector<S_CANDIDATE> found;
  const C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
  const C_CAMP_CIVILIZED* target = CivilizedCamp(ini->iTargetCamp);
  if (!own || !target || !ini->lpArmyManager) return found;
  for (GroupeCombattantesDravonel* g = target->GetFirstFighterGroup(); g; g = target->GetNextFighterGroup(g)) {
    if (LocalStrength(g) <= 0) break;
    // Groups on the own territory are left out because kind 9 repels them there.
    if (ini->IsTargetOfKind(kind, g->Id) || !OnMap(g->vCurrentPos[0]) ||
        InTerritory(own, g->vCurrentPos[0], g->vCurrentPos[1]))
      continue;
    found.push_back({g->Id, LocalStrength(g), CellDistance2(ini->lpArmyManager, g)});
  }
  return found;
}

// The groups of the world that a kind 8 (allies' ground) or 9 (own ground) repels.
std::vector<S_CANDIDATE> Intruders(C_ARMY_MANAGER_INITIATIVE* ini, int32_t kind) {
  std::vector<S_CANDIDATE> found;
  C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
  if (!own || !ini->lpArmyManager) return found;
  // Kind 8 protects the ground of allies, so without an allied camp the scan of the world is
  // skipped.
  if (kind == 8) {
    bool allies = false;
    for (int32_t c = 0; c < 16; ++c) allies = allies || (c != ini->iCamp && CivilizedCamp(c) && own->IsAllied(c));
    if (!allies) return found;
  }
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetLiveGroup(id);
    if (!g || g->mort || g->iCaste == 8 || g->Camp == ini->iCamp || ini->IsTargetOfKind(kind, id)) continue;
    const bool enemy = g->IsEnemyOf(ini->iCamp);
    // The conditional covers the whole test: both kinds leave out groups that are not enemies,
    // kind 8 also those with a flight part, kind 9 also those without strength.
    if (kind == 8 ? !enemy || g->lpFlightPart : !enemy || g->GetStrength() <= 0) continue;
    // Caste 9 is the beast of LureKinds.cpp. It counts as an intruder only through its victim: for
    // kind 9 that must be a group of the own camp, for kind 8 also one that is no enemy of it.
    if (g->iCaste == 9) {
      const GroupeDravonel* victim = GetLiveGroup(g->iTargetID);
      const bool ownVictim = victim && victim->Camp == ini->iCamp;
      if (kind == 8 ? !(ownVictim || (victim && !victim->IsEnemyOf(ini->iCamp))) : !ownVictim) continue;
    }
    const float x = g->vCurrentPos[0], y = g->vCurrentPos[1];
    // -1 means that the group stands on no ground this kind protects; such a group is dropped at
    // the end of the loop.
    int64_t distance = -1;
    if (OnMap(x)) {
      bool inside = false;
      if (kind == 9) {
        inside = InTerritory(own, x, y);
      } else {
        for (int32_t c = 0; c < 16 && !inside; ++c)
          if (c != ini->iCamp && own->IsAllied(c)) inside = InTerritory(CivilizedCamp(c), x, y);
      }
      if (inside) distance = CellDistance2(ini->lpArmyManager, g);
    } else {
      // Off the map, iSituation is the anthill's camp plus 1, so 3 means the anthill of camp 2.
      // The distance 0 ranks an intruder there as the nearest possible.
      const int32_t anthill = g->iSituation - 1;
      if (kind == 9 ? anthill == ini->iCamp : anthill >= 0 && anthill != ini->iCamp && own->IsAllied(anthill))
        distance = 0;
    }
    if (distance >= 0) found.push_back({id, LocalStrength(g), distance});
  }
  return found;
}

void ProposeGroupAttacks(C_ARMY_MANAGER_INITIATIVE* ini, int32_t kind, bool everyCandidate) {
  const S_GROUP_ATTACK& a = AttackOf(kind);
  std::vector<S_CANDIDATE> c = kind == 0 || kind == 6 ? EnemyFighters(ini, kind) : Intruders(ini, kind);
  RankCandidates(c, a.strongestFirst);
  C_ARMY_MANAGER* manager = ini->lpArmyManager;
  if (kind == 9) {
    // With no intruder left the alert ends, and kinds 8 and 9 can be launched and managed again.
    if (c.empty()) manager->ALERT_DEFENSE_ANTHILL = 0;
    bool fromPlayer = false;
    for (const S_CANDIDATE& x : c) fromPlayer = fromPlayer || (GetLiveGroup(x.id)->Camp == CampJoueur);
    // FinishGroupAttack stores this time after repelling the player's groups. Within 10000 clock
    // units, the first proposal with no group of the player among the intruders uses the mark up;
    // the message goes out only if the player is no ally and the top candidate's strength is above
    // 5000.
    if (!fromPlayer && ini->uiRepelledAttackTime != 0 && ini->uiGameTime - ini->uiRepelledAttackTime < 10000u) {
      ini->uiRepelledAttackTime = 0;
      ini->iRepelledAttackCamp = 99;
      C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
      if (own && !own->IsAllied(CampJoueur) && !c.empty() && c[0].strength > 5000)
        ini->SendChatMessage(9, RaceOf(CampJoueur));
    }
  }
  // With 5 candidates kind 0 takes 3, or 5 when everyCandidate is set; kind 9, whose howMany is 0,
  // takes 5.
  const size_t limit = everyCandidate || a.howMany == 0 ? c.size() : std::min<size_t>(c.size(), a.howMany);
  for (size_t i = 0; i < limit && !ini->IsListFull(kind); ++i) {
    S_ARMY_OBJECTIVE* o = ini->GetObjective(kind, ini->NewObjective(kind));
    const GroupeDravonel* g = GetLiveGroup(c[i].id);
    if (!o || !g) continue;
    o->target = c[i].id;
    // This is the initiative's current target camp. An intruder of kind 8 or 9 may belong to
    // another one, so code that needs its camp reads it from the group.
    o->targetCamp = ini->iTargetCamp;
    // The local strength at this moment becomes the yardstick: the launch must gather at least as
    // much, and TargetHolds compares later strengths with it.
    o->required = c[i].strength;
    o->x = g->vCurrentPos[0];
    o->y = g->vCurrentPos[1];
  }
}

void LaunchGroupAttack(C_ARMY_MANAGER_INITIATIVE* ini, S_ARMY_OBJECTIVE* o) {
  const S_GROUP_ATTACK& a = AttackOf(o->kind);
  C_ARMY_MANAGER* manager = ini->lpArmyManager;
  C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
  if (!manager || !own) {
    o->state = S_ARMY_OBJECTIVE::ABANDONED;
    return;
  }
  // Kinds 0 and 6 depend on a launch chance, which a general attack, a food shortage or a forced
  // objective overrides. Kinds 8 and 9 do not depend on it.
  if ((o->kind == 0 || o->kind == 6) && !manager->LaunchChance(0) && !ini->bGeneralAttack && !ini->bFoodShortage &&
      !o->forced) {
    o->state = S_ARMY_OBJECTIVE::ABANDONED;
    return;
  }
  const GroupeDravonel* target = GetLiveGroup(o->target);
  bool go = target != nullptr;
  if (go && o->kind == 0) go = static_cast<int64_t>(target->GetStrength()) < 10LL * LocalStrength(target);
  // With 1000 required, the target's own strength must be below 200 and it must stand outside an
  // anthill. The 64-bit factors here and above keep the products from overflowing.
  if (go && o->kind == 6) go = target->iSituation == 0 && 5LL * target->GetStrength() < o->required;
  if (go && (o->kind == 8 || o->kind == 9)) go = !manager->ALERT_DEFENSE_ANTHILL;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  const int32_t n = go ? manager->ChooseFighters(chosen, static_cast<float>(o->required), 0, static_cast<int32_t>(o->x),
                                                 static_cast<int32_t>(o->y), o->kind, 0, a.factor)
                       : 0;
  int64_t strength = 0;
  // The objective has room for NB_GROUPS groups and surplus choices are cut, so the strength is
  // summed from the groups kept and tested again below.
  o->nbGroups = std::min<int32_t>(n, S_ARMY_OBJECTIVE::NB_GROUPS);
  for (int32_t i = 0; i < o->nbGroups; ++i) {
    o->groups[i] = chosen[i];
    if (const GroupeDravonel* g = GetLiveGroup(chosen[i])) strength += g->GetStrength();
  }
  // No fighter was found for a live intruder, or the alert was already on. Raising it holds back
  // kinds 8 and 9 until a proposal finds no intruder.
  if (o->kind == 9 && o->nbGroups == 0 && target) manager->ALERT_DEFENSE_ANTHILL = 1;
  if (!target || o->nbGroups == 0 || strength < o->required) {
    if (o->kind == 9 && !target) manager->ALERT_DEFENSE_ANTHILL = 1;
    // The chosen groups have not been tagged or moved yet, so emptying the list is enough to let
    // them go.
    o->nbGroups = 0;
    o->state = S_ARMY_OBJECTIVE::ABANDONED;
    return;
  }
  // The new army is read back as the first of the manager's list, so this relies on CreateArmy
  // putting it in front. A single group goes without an army.
  if (a.army && o->nbGroups > 1 && lpArmeeManager && lpArmeeManager->CreateArmy(false))
    o->army = lpArmeeManager->GetFirstArmy();
  for (int32_t i = 0; i < o->nbGroups; ++i) {
    GroupeCombattantesDravonel* g = Fighter(o->groups[i], ini->iCamp);
    // Groups of the anthill defence (tag 12) stay listed in the objective but are neither retagged
    // nor moved to the engaged list.
    if (!g || g->iObjectiveKind == 12) continue;
    if (o->army) o->army->AddGroup(g);
    g->params_army->value = 1;
    manager->EngageGroup(g->IdInFreeFightersListInExt);
    // During a general attack the groups of kind 0 carry the tag 3, which GroupDone accepts as
    // kind 0's own.
    g->iObjectiveKind = o->kind == 0 && ini->bGeneralAttack ? 3 : o->kind;
  }
  if (o->kind == 0 && ini->bGeneralAttack) o->attackKind = 3;
  if (o->kind == 6 && InformsAlly(own, o->targetCamp)) ini->SendChatMessage(4, RaceOf(o->targetCamp));
  o->state = S_ARMY_OBJECTIVE::LAUNCHED;
}

bool TargetHolds(const S_ARMY_OBJECTIVE* o, const GroupeDravonel* t, int32_t camp) {
  if (!t || !t->IsEnemyOf(camp)) return false;
  const S_GROUP_ATTACK& a = AttackOf(o->kind);
  // The target may have gained support since the proposal. With 400 required, kind 0 holds on
  // while the local strength is below 800, kind 9 up to and including 400.
  const float local = static_cast<float>(LocalStrength(t)), limit = a.strengthFactor * static_cast<float>(o->required);
  return a.strengthInclusive ? local <= limit : local < limit;
}

bool GroupDone(const S_ARMY_OBJECTIVE* o, GroupeDravonel* g) {
  if (!g) return true;
  // A group that carries another tag has left this attack and must not hold it up, unless its
  // current order is one of the objective level.
  const bool ownTag = g->iObjectiveKind == o->kind || (o->kind == 0 && g->iObjectiveKind == 3);
  const cCodedAction* current = g->CurrentCodedAction();
  if (!ownTag && !(current && current->level == LEVEL_OBJECTIVE)) return true;
  const cCodedAction* order = g->GetCodedAction(LEVEL_ARMY_AI);
  return !order || order->IsEmpty() || order->code == ORDER_IDLE;
}

void FinishGroupAttack(C_ARMY_MANAGER_INITIATIVE* ini, S_ARMY_OBJECTIVE* o, const GroupeDravonel* target) {
  const S_GROUP_ATTACK& a = AttackOf(o->kind);
  int32_t lost = 0;
  for (int32_t i = 0; i < o->nbGroups; ++i) {
    // A slot emptied for a blitz is not a loss.
    if (o->groups[i] == -1) continue;
    GroupeCombattantesDravonel* g = Fighter(o->groups[i], ini->iCamp);
    if (!g) {
      ++lost;
      continue;
    }
    g->params_army->value = 0;
    ini->lpArmyManager->ReleaseGroup(g->IdInNotFreeFightersListInExt);
    g->iObjectiveKind = -1;
  }
  const float n = static_cast<float>(std::max(1, o->nbGroups)), w = static_cast<float>(lost);
  // A target still alive halves the base, except for kind 6. Kind 0 with the target gone and 1 of
  // 2 groups lost scores 100 - 1 * 50 / 2 = 75; kind 6 with 1 of 4 lost scores 125 - 25 = 100.
  const float base = o->kind == 6 ? 125.0f : target ? 50.0f : 100.0f;
  o->score = static_cast<int32_t>(base - w * a.scoreLoss / n);
  // Starts the time mark that ProposeGroupAttacks reads. At most half the groups may be lost: 1 of
  // 3 passes, 2 of 3 does not. The time is raised to at least 1 because 0 means no mark.
  if (o->kind == 9 && !target && 2 * lost <= o->nbGroups && ini->iRepelledAttackCamp == CampJoueur)
    ini->uiRepelledAttackTime = std::max(1u, ini->uiGameTime);
  o->state = S_ARMY_OBJECTIVE::FINISHED;
}

// The meeting point near the target, and the move of every group there.
void Gather(C_ARMY_MANAGER_INITIATIVE* ini, S_ARMY_OBJECTIVE* o) {
  const C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
  const GroupeDravonel* t = GetLiveGroup(o->target);
  GroupeDravonel* first = nullptr;
  for (int32_t i = 0; i < o->nbGroups && !first; ++i) first = Fighter(o->groups[i], ini->iCamp);
  bool holds;
  if (o->kind == 9) {
    // Its strength is tested when attacking; on the map it must stand on the own ground.
    holds = t && t->IsEnemyOf(ini->iCamp);
    if (holds && OnMap(t->vCurrentPos[0]) && FloorMapCell(t->vCurrentPos[0]) >= 1 && t->iCaste != 8 && t->iCaste != 9)
      holds = InTerritory(own, t->vCurrentPos[0], t->vCurrentPos[1]);
  } else {
    holds = TargetHolds(o, t, ini->iCamp);
  }
  if (!holds || !first) {
    // ATTACK_FIGHT is also the way out: when the target is no longer an enemy or is too far away,
    // it clears the groups' orders and closes the attack.
    o->state = ATTACK_FIGHT;
    return;
  }
  if (o->kind != 9 && !OnMap(t->vCurrentPos[0])) {
    // The target is inside an anthill, so no move is given and the wait state looks at it again on
    // a later call.
    o->state = ATTACK_WAIT;
    return;
  }
  float home[2] = {0.0f, 0.0f};
  GetAnthillPosition(ini->iCamp, &home[0], &home[1]);
  const float tx = t->vCurrentPos[0], ty = t->vCurrentPos[1];
  float px, py;
  if (o->kind == 9) {
    // ArmyExists looks the stored pointer up in the manager's list before it is used again, as the
    // army may be gone since an earlier pass.
    if (o->pass > 0 && o->nbGroups > 1 && !ArmyExists(o->army) && lpArmeeManager && lpArmeeManager->CreateArmy(false)) {
      o->army = lpArmeeManager->GetFirstArmy();
      for (int32_t i = 0; i < o->nbGroups; ++i)
        if (GroupeDravonel* g = Fighter(o->groups[i], ini->iCamp)) o->army->AddGroup(g);
    }
    if (t->iCaste == 8 || t->iCaste == 9 || !OnMap(tx)) {
      px = tx, py = ty;
    } else if (o->pass == 0) {
      // The first meeting point lies 40% of the way from home to the target: from x 1000 to 2000
      // it is 1400. A later pass takes the midpoint between the first group and the target, 1700
      // for a group at 1400, so the band closes in step by step.
      px = 0.6f * home[0] + 0.4f * tx, py = 0.6f * home[1] + 0.4f * ty;
    } else if (OnMap(first->vCurrentPos[0])) {
      px = (first->vCurrentPos[0] + tx) * 0.5f, py = (first->vCurrentPos[1] + ty) * 0.5f;
    } else {
      px = 0.4f * home[0] + 0.6f * tx, py = 0.4f * home[1] + 0.6f * ty;
    }
  } else {
    if (OnMap(first->vCurrentPos[0]))
      px = (first->vCurrentPos[0] + tx) * 0.5f, py = (first->vCurrentPos[1] + ty) * 0.5f;
    else
      px = (home[0] + tx) * 0.5f, py = (home[1] + ty) * 0.5f;
    ini->RandomPointAround(&px, &py);
  }
  for (int32_t i = 0; i < o->nbGroups; ++i) {
    GroupeCombattantesDravonel* g = Fighter(o->groups[i], ini->iCamp);
    if (!g) continue;
    g->params_army->value = 1;
    // The free ground found for one group becomes the meeting point of the next ones.
    if (!IsPointOnGround(px, py)) {
      float gx = px, gy = py;
      FindFreeGroundPos(px, py, g->vCurrentPos[0], g->vCurrentPos[1], &gx, &gy);
      px = gx, py = gy;
    }
    g->GiveOrder(ORDER_MOVE, LEVEL_ARMY_AI, px, py, 0);
  }
  o->state = ATTACK_WAIT;
}

void ManageGroupAttack(C_ARMY_MANAGER_INITIATIVE* ini, S_ARMY_OBJECTIVE* o) {
  C_ARMY_MANAGER* manager = ini->lpArmyManager;
  if (!manager) return;
  // Returning here freezes the state and leaves the orders as they are, but pass still counts up
  // in ManageObjectiveOfKind.
  if ((o->kind == 8 || o->kind == 9) &&
      (manager->iWinterState == C_ARMY_MANAGER::WINTER_WITHDRAWN || manager->ALERT_DEFENSE_ANTHILL))
    return;
  const S_GROUP_ATTACK& a = AttackOf(o->kind);
  const C_CAMP_CIVILIZED* own = CivilizedCamp(ini->iCamp);
  GroupeDravonel* t = GetLiveGroup(o->target);
  switch (o->state) {
    case ATTACK_GATHER: Gather(ini, o); break;
    case ATTACK_WAIT: {
      bool all = true;
      for (int32_t i = 0; i < o->nbGroups; ++i) all = all && GroupDone(o, Fighter(o->groups[i], ini->iCamp));
      if (!all) break;
      bool holds = TargetHolds(o, t, ini->iCamp);
      if (holds && o->kind == 9)
        holds = OnMap(t->vCurrentPos[0]) && InTerritory(own, t->vCurrentPos[0], t->vCurrentPos[1]);
      if (!holds) {
        o->state = ATTACK_FIGHT;
        break;
      }
      // Remembered for FinishGroupAttack, which sets its time mark only when the player was the
      // one attacked.
      if (o->kind == 9 && t->Camp == CampJoueur) ini->iRepelledAttackCamp = CampJoueur;
      bool attacked = false;
      for (int32_t i = 0; i < o->nbGroups; ++i) {
        GroupeCombattantesDravonel* g = Fighter(o->groups[i], ini->iCamp);
        // 62500 is 250 units squared, two and a half map cells. Groups farther away get no attack
        // order.
        if (!g || !(Distance2(g, t) < 62500.0f)) continue;
        g->params_army->value = 2;
        g->GiveOrder(ORDER_ATTACK, LEVEL_ARMY_AI, static_cast<float>(t->Id), 3.0f, 0);
        attacked = true;
      }
      // One group in reach is enough to start the fight; with none, the gathering starts again
      // from the current positions.
      o->state = attacked ? ATTACK_FIGHT : ATTACK_GATHER;
      break;
    }
    case ATTACK_FIGHT: {
      const bool enemy = t && t->IsEnemyOf(ini->iCamp);
      if (o->forced) {
        C_CAMP_CIVILIZED* targetCamp = CivilizedCamp(o->targetCamp);
        C_AH_ANTHILL* anthill = targetCamp ? targetCamp->GetAnthill() : nullptr;
        GroupOfQueen* queen = anthill && anthill->RoomOfQueenWhereQueenIs != -1 ? anthill->lpQueenGroup : nullptr;
        if (queen && queen->IsEnemyOf(ini->iCamp)) {
          for (int32_t i = 0; i < o->nbGroups; ++i) {
            GroupeDravonel* g = Fighter(o->groups[i], ini->iCamp);
            const cCodedAction* current = g ? g->CurrentCodedAction() : nullptr;
            // A group still busy with an army-AI order is passed over and tried again on the next
            // call, since the state stays ATTACK_FIGHT while the queen is there.
            if (!g || (current && current->level == LEVEL_ARMY_AI) || ini->IsListFull(4)) continue;
            S_ARMY_OBJECTIVE* blitz = ini->GetObjective(4, ini->NewObjective(4));
            if (!blitz) continue;
            blitz->target = queen->Id;
            blitz->targetCamp = o->targetCamp;
            blitz->x = static_cast<float>(targetCamp->iMapX * 100);
            blitz->y = static_cast<float>(targetCamp->iMapY * 100);
            blitz->groups[0] = g->Id;
            blitz->nbGroups = 1;
            // Set up as already launched with its one group, the blitz needs no choice of
            // fighters.
            blitz->state = S_ARMY_OBJECTIVE::LAUNCHED;
            // The blitz owns the group from here on; -1 keeps this objective from ordering it
            // about or counting it as lost.
            o->groups[i] = -1;
          }
          break;
        }
        for (int32_t i = 0; i < o->nbGroups; ++i)
          if (GroupeCombattantesDravonel* g = Fighter(o->groups[i], ini->iCamp)) {
            g->params_army->value = 0;
            manager->ReleaseGroup(g->IdInNotFreeFightersListInExt);
          }
        o->score = 50;
        o->state = S_ARMY_OBJECTIVE::FINISHED;
        break;
      }
      bool all = true;
      for (int32_t i = 0; i < o->nbGroups; ++i) {
        GroupeDravonel* g = Fighter(o->groups[i], ini->iCamp);
        if (!g) continue;
        if (o->kind == 9 && i == 0 && enemy && InformsAlly(own, t->Camp)) ini->SendChatMessage(0, RaceOf(t->Camp));
        // A group whose orders are cleared here leaves the flag unchanged, so it no longer holds
        // up the end of the attack.
        if (!enemy || Distance2(g, t) > a.endDistance2) {
          g->ClearAllCodedActions();
          continue;
        }
        all = all && GroupDone(o, g);
      }
      if (all) FinishGroupAttack(ini, o, t);
      break;
    }
    default: break;
  }
}

}  // namespace

bool ArmyExists(const ArmeeDravonel* army) {
  // Compares addresses alone and does not follow the given pointer, which may therefore be stale.
  // A null army or a missing manager gives false.
  for (const ArmeeDravonel* a = lpArmeeManager && army ? lpArmeeManager->GetFirstArmy() : nullptr; a; a = a->lpNextArmy)
    if (a == army) return true;
  return false;
}

// Lets the caller set everyCandidate, which ProposeObjectivesOfKind ties to the general attack's
// flag.
void ProposeGroupAttacksOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind, bool everyCandidate) {
  if (initiative) ProposeGroupAttacks(initiative, kind, everyCandidate);
}

void ProposeObjectivesOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, int32_t kind) {
  switch (kind) {
    case 0:
    case 6:
    case 8:
    case 9:
      // The general attack asks kind 0 for every candidate while its flag is set.
      ProposeGroupAttacks(initiative, kind, kind == 0 && initiative && initiative->bGeneralAttack);
      break;
    case 1: ProposeConquest(initiative); return;
    case 2: ProposeGuerrilla(initiative); return;
    case 3: ProposeGeneralAttack(initiative); return;
    case 4: ProposeBlitzOnQueen(initiative); return;
    case 5: ProposeMassiveAttack(initiative); return;
    case 7: ProposeLure(initiative); return;
    case 10: ProposeGuards(initiative); return;
    case 11: ProposeReactions(initiative); return;
    // Kind 12 (the groups the camp AI keeps for its defence) has no proposal.
    default: return;
  }
}

void LaunchObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  // A null objective becomes kind -1 and falls through to the default, so it is ignored.
  switch (objective ? objective->kind : -1) {
    case 0:
    case 6:
    case 8:
    case 9: LaunchGroupAttack(initiative, objective); break;
    case 1: LaunchConquest(initiative, objective); return;
    case 2: LaunchGuerrilla(initiative, objective); return;
    case 3: LaunchGeneralAttack(initiative, objective); return;
    case 4: LaunchBlitzOnQueen(initiative, objective); return;
    case 5: LaunchMassiveAttack(initiative, objective); return;
    case 7: LaunchLure(initiative, objective); return;
    case 10: LaunchGuard(initiative, objective); return;
    case 11: LaunchReaction(initiative, objective); return;
    // Kind 12 is never launched.
    default: return;
  }
}

void ManageObjectiveOfKind(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  switch (objective ? objective->kind : -1) {
    case 0:
    case 6:
    case 8:
    case 9:
      ManageGroupAttack(initiative, objective);
      // pass counts managing calls, not meetings, and includes calls that returned early. Gather
      // uses the value 0 for its first meeting point near home.
      if (objective->kind == 8 || objective->kind == 9) ++objective->pass;
      break;
    case 1: ManageConquest(initiative, objective); return;
    case 2: ManageGuerrilla(initiative, objective); return;
    case 3: ManageGeneralAttack(initiative, objective); return;
    case 4: ManageBlitzOnQueen(initiative, objective); return;
    case 5: ManageMassiveAttack(initiative, objective); return;
    case 7: ManageLure(initiative, objective); return;
    case 10: ManageGuard(initiative, objective); return;
    case 11: ManageReaction(initiative, objective); return;
    // Kind 12 is never managed.
    default: return;
  }
}

void AddToAnthillDefence(int32_t camp, GroupeCombattantesDravonel* group) {
  C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  C_AH_IA_GENERALE* defence = civilized ? civilized->IA_General_AH : nullptr;
  if (!defence || !group) return;
  // Call this once per group: a second call for the same group would add its strength and count it
  // again.
  defence->iDefencePower += group->GetStrength();
  ++defence->iNbDefenceGroups;
}
