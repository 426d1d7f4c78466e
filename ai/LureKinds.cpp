/*
 * Runs two kinds of objectives of a computer camp through propose, launch and manage calls.
 * Proposing scans the groups and fills an objective with a target or a point, launching decides
 * whether it goes ahead, and repeated manage calls advance objective->state while the groups carry
 * out orders at LEVEL_OBJECTIVE. The objective holds what must survive between calls: state, pass,
 * target, groups and score. Groups are kept as world indexes and looked up again on each manage
 * call, since one may have died in between.
 */
#include "ai/LureKinds.h"

#include <cmath>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/FighterChoice.h"
#include "ai/Initiative.h"
#include "ai/KindTools.h"
#include "core/Maths.h"
#include "insects/InsectFeatures.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/ObjetMonde.h"

using namespace kinds;

namespace {

enum { LURE = 7, REACTION = 11, DEFENCE_OF_INTRUDERS = 9 };
// The states of each kind while it is managed.
// A lure approaches the beast, provokes it until it chases the group, leads it to the
// enemy anthill, and ends, successful or not.
enum { LURE_APPROACH = S_ARMY_OBJECTIVE::RUNNING, LURE_PROVOKE = 4, LURE_END = 6, LURE_LEAD = 8 };
// A reaction gives its moves, then waits until they are over.
enum { REACTION_MOVE = S_ARMY_OBJECTIVE::RUNNING, REACTION_WAIT = 4 };
// The cap on beasts also bounds the work of Ranks, which compares each pair of entries: 2048
// beasts make about 4 million comparisons for one list of keys.
enum { CASTE_BEAST = 9, MAX_BEASTS = 2048 };
// Approaches of the lure that only walk up to the beast before it starts biting.
constexpr int32_t APPROACHES_BEFORE_ATTACK = 2;

// A group's current order is an attack on that world index.
bool IsAttacking(GroupeDravonel* group, int32_t target) {
  const cCodedAction* order = group ? group->CurrentCodedAction() : nullptr;
  // The order carries its target's world index in the float a, so it is cast back before the
  // comparison.
  return order && order->code == ORDER_ATTACK && static_cast<int32_t>(order->a) == target;
}

// The target of a group's current attack, -1 when it is not attacking.
int32_t AttackTarget(GroupeDravonel* group) {
  const cCodedAction* order = group ? group->CurrentCodedAction() : nullptr;
  return order && order->code == ORDER_ATTACK ? static_cast<int32_t>(order->a) : -1;
}

// The lure has finished its step: gone, untagged, or its objective's order is done.
bool IsLureDone(int32_t id) {
  GroupeDravonel* group = LiveGroup(id);
  return !group || group->iObjectiveKind != LURE || IsOrderEmptyOrIdle(group, LEVEL_OBJECTIVE);
}

// Each entry's rank among the keys: the smaller keys plus the earlier equal ones.
std::vector<int32_t> Ranks(const std::vector<float>& keys) {
  // Equal keys are split by position, so the ranks run from 0 to n-1 without ties: keys 5, 3, 5
  // give ranks 1, 0, 2.
  std::vector<int32_t> ranks(keys.size(), 0);
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = 0; j < keys.size(); ++j)
      if (keys[j] < keys[i] || (keys[j] == keys[i] && j < i)) ++ranks[i];
  return ranks;
}

}  // namespace

// --- Lure ---

void ProposeLure(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const C_CAMP_CIVILIZED* own = CivilizedCamp(initiative->iCamp);
  if (!own || initiative->IsListFull(LURE)) return;
  std::vector<int32_t> beasts;
  std::vector<float> distances, strengths;
  for (int32_t id = 0; id < NB_WORLD_IDS && static_cast<int32_t>(beasts.size()) < MAX_BEASTS; ++id) {
    GroupeDravonel* group = LiveGroup(id);
    if (!group || group->iCaste != CASTE_BEAST) continue;
    const C_INSECT_FEATURES* features = group->LeaderFeatures();
    // Beasts that a lure of this camp already targets are left out, and so are those whose
    // position lies off the level.
    if (!features || features->GenericPower < BEAST_MIN_STRENGTH || initiative->IsTargetOfKind(LURE, id) ||
        !IsCellOnMap(group->GetQspX(), group->GetQspY()))
      continue;
    const float dx = static_cast<float>(MapCell(group->GetQspX()) - own->iMapX);
    const float dy = static_cast<float>(MapCell(group->GetQspY()) - own->iMapY);
    beasts.push_back(id);
    distances.push_back(std::sqrt(dx * dx + dy * dy));
    strengths.push_back(static_cast<float>(group->iFriendStrength));
  }
  if (beasts.empty()) return;
  // Adding ranks instead of raw values puts distance and strength on one scale, and near, weak
  // beasts win. A beast ranked 0 by distance and 3 by strength sums to 3 and loses to one ranked 1
  // and 1; on equal sums the lower world index stays.
  const std::vector<int32_t> byDistance = Ranks(distances), byStrength = Ranks(strengths);
  size_t best = 0;
  for (size_t i = 1; i < beasts.size(); ++i)
    if (byDistance[i] + byStrength[i] < byDistance[best] + byStrength[best]) best = i;
  S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, LURE);
  if (!objective) return;
  const GroupeDravonel* beast = LiveGroup(beasts[best]);
  objective->target = beasts[best];
  objective->x = beast->GetQspX();
  objective->y = beast->GetQspY();
}

void LaunchLure(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  C_ARMY_MANAGER* manager = initiative->lpArmyManager;
  // Set first so that the early returns below leave the objective abandoned; the last line alone
  // turns it into a launched one.
  objective->state = S_ARMY_OBJECTIVE::ABANDONED;
  if (!manager || !manager->LaunchChance(LURE)) return;
  const GroupeDravonel* beast = LiveGroup(objective->target);
  if (!beast) return;
  int32_t chosen[MAX_CHOSEN_FIGHTERS];
  // By speed: the slowest group that can do it comes first.
  const int32_t n = manager->ChooseFighters(chosen, 0.0f, 1, static_cast<int32_t>(objective->x),
                                            static_cast<int32_t>(objective->y), LURE, 1, 1.0f);
  GroupeCombattantesDravonel* group = n > 0 ? LiveFighter(chosen[0]) : nullptr;
  // A beast faster than the lure would catch it on the way.
  if (!group || beast->fSpeed > group->fSpeed) return;
  AddGroupToObjective(objective, group->Id);
  // A group of the anthill defence is listed in the objective but keeps its tag and is not moved
  // to the engaged list here.
  if (group->iObjectiveKind != TAG_DEFENCE) {
    group->params_army->value = ARMY_GATHERING;
    EngageForObjective(manager, group, LURE);
  }
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
}

void ManageLure(C_ARMY_MANAGER_INITIATIVE* initiative, S_ARMY_OBJECTIVE* objective) {
  const int32_t id = objective->nbGroups > 0 ? objective->groups[0] : -1;
  GroupeCombattantesDravonel* group = LiveFighter(id);
  GroupeDravonel* beast = LiveGroup(objective->target);
  switch (objective->state) {
    case LURE_APPROACH: {
      if (!group) {
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
        return;
      }
      if (!beast) {
        objective->state = LURE_END;
        return;
      }
      // A beast inside an anthill cannot be approached, so no order is given. LURE_PROVOKE sends
      // control back here once the lure is idle, as long as the beast lives and is not attacking
      // it.
      if (!IsOnMap(beast->GetQspX())) {
        objective->state = LURE_PROVOKE;
        return;
      }
      float x = beast->GetQspX(), y = beast->GetQspY();
      ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
      group->params_army->value = ARMY_GATHERING;
      // Counting from 0, the approaches at pass 0, 1 and 2 walk to free ground by the beast, and
      // from pass 3 on the lure attacks it, until LURE_PROVOKE resets the count.
      if (objective->pass <= APPROACHES_BEFORE_ATTACK)
        OrderMove(group, LEVEL_OBJECTIVE, x, y);
      else
        OrderAttack(group, LEVEL_OBJECTIVE, beast->Id);
      ++objective->pass;
      objective->state = LURE_PROVOKE;
      return;
    }
    case LURE_PROVOKE: {
      // Nothing is decided while the lure's order is running. A dead group counts as done, so the
      // wait cannot hang on it.
      if (!IsLureDone(id)) return;
      if (!beast) {
        objective->state = LURE_END;
      } else if (!IsAttacking(beast, id)) {
        // The beast has not reacted, so the lure goes up to it again with the higher pass count.
        objective->state = LURE_APPROACH;
      } else {
        // The beast is chasing: lead it home to the enemy.
        objective->pass = 0;
        if (group) {
          float x = 0.0f, y = 0.0f;
          AnthillPosition(objective->targetCamp, &x, &y);
          ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
          OrderMove(group, LEVEL_OBJECTIVE, x, y);
        }
        objective->state = LURE_LEAD;
      }
      return;
    }
    case LURE_LEAD: {
      if (group && beast) {
        // While the beast attacks the lure itself (prey equals id), the march goes on. No prey, or
        // a prey outside the target camp, means the beast was lost on the way and must be provoked
        // again.
        const int32_t prey = AttackTarget(beast);
        if (prey == -1) {
          objective->state = LURE_APPROACH;
        } else if (prey != id) {
          const GroupeDravonel* other = LiveGroup(prey);
          if (other && other->Camp == objective->targetCamp) {
            objective->score = 100;
            objective->state = LURE_END;
          } else {
            objective->state = LURE_APPROACH;
          }
        }
      } else if (!beast) {
        objective->state = LURE_END;
      }
      // This test comes last and overrides a return to LURE_APPROACH set just above: a lure that
      // has arrived, lost its tag or died ends here even if the beast has let go.
      if (IsLureDone(id)) objective->state = LURE_END;
      return;
    }
    case LURE_END:
      // A living lure goes back to the pool with the score as it stands; a lost one sets 20, even
      // over the 100 of a success.
      if (group)
        ReturnToPool(initiative->lpArmyManager, group);
      else
        objective->score = 20;
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    default: return;
  }
}

// --- Skirmish reactions ---

void ProposeReactions(C_ARMY_MANAGER_INITIATIVE* initiative) {
  const C_CAMP_CIVILIZED* own = CivilizedCamp(initiative->iCamp);
  const C_CAMP_CIVILIZED* enemy = CivilizedCamp(initiative->iTargetCamp);
  if (!own || !enemy) return;
  struct Candidate {
    GroupeCombattantesDravonel* own;
    GroupeCombattantesDravonel* enemy;
    bool underAttack;
  };
  std::vector<Candidate> candidates;
  for (GroupeCombattantesDravonel* a = own->GetFirstFighterGroup(); a; a = own->GetNextFighterGroup(a)) {
    if (a->iSituation != 0 || a->iObjectiveKind == TAG_DEFENCE || a->iObjectiveKind == DEFENCE_OF_INTRUDERS ||
        a->bIsInBloodLust)
      continue;
    const float localA = static_cast<float>(a->iFriendStrength);
    for (GroupeCombattantesDravonel* e = enemy->GetFirstFighterGroup(); e; e = enemy->GetNextFighterGroup(e)) {
      // With a local strength of 200, an enemy threatens from just above 300; a berserk one, or
      // one in the threatening state, does so at any strength.
      const bool threatens =
          static_cast<float>(e->iFriendStrength) > 1.5f * localA || e->bIsInBloodLust || e->iState == STATE_THREATENING;
      if (!threatens) continue;
      const float dx = e->GetQspX() - a->GetQspX(), dy = e->GetQspY() - a->GetQspY();
      // Distances are compared squared: 40000 is 200 units (two map cells), 900 is 30 units and
      // 400 is 20 units.
      const float d2 = dx * dx + dy * dy;
      const bool considered =
          (a->iObjectiveKind != TAG_DEFENCE || e->bIsInBloodLust) &&
          (!IsCurrentOrderAtLevel(a, LEVEL_OBJECTIVE) || AttackTarget(e) != -1 || AttackTarget(a) != -1) &&
          d2 < 40000.0f;
      if (!considered) continue;
      bool handled = false;
      // An enemy that another own group is attacking is left to that group, and the search goes on
      // to the next enemy.
      for (GroupeCombattantesDravonel* other = own->GetFirstFighterGroup(); other && !handled;
           other = own->GetNextFighterGroup(other))
        handled = other != a && IsAttacking(other, e->Id);
      if (handled) continue;
      const bool underAttack = IsAttacking(e, a->Id);
      // The attacker has come within 20 units. The group goes berserk only against one not much
      // faster than itself: with a walking speed of 10, the attacker's must be below 12.
      if (underAttack && d2 < 400.0f && !e->bIsInBloodLust && !a->bAirborne) {
        const float speed = e->bAirborne ? e->fFlyingSpeed : e->fWalkingSpeed;
        if (speed < 1.2f * a->fWalkingSpeed && a->iState != STATE_PRINCESS) a->DoStartBloodLust();
      }
      // Within 30 units no objective is made, but the break below applies either way: a group
      // reacts to the first enemy that passes the tests and gives at most one candidate.
      if (d2 > 900.0f) candidates.push_back({a, e, underAttack});
      break;
    }
  }
  for (const Candidate& c : candidates) {
    S_ARMY_OBJECTIVE* objective = NewObjectiveOfKind(initiative, REACTION);
    if (!objective) return;
    AddGroupToObjective(objective, c.own->Id);
    const cCodedAction* order = c.own->CurrentCodedAction();
    // A group that is attacked or not on a move seeks a friendly group, whose index goes into
    // target. The side step stores a point and sets target to -1, and ManageReaction picks its
    // order by that.
    if (c.underAttack || !order || order->code != ORDER_MOVE) {
      objective->target = initiative->NearestOwnFighterGroup(c.own->GetQspX(), c.own->GetQspY(), c.own->Id);
    } else {
      // A side step: around the enemy, on the side nearer to where the group goes.
      const float toX = order->a, toY = order->b;
      // The route turned by 90 degrees and cut to 200 units gives one point on either side of the
      // enemy. From (0, 0) towards (1000, 0) with an enemy at (150, 50), these are (150, 250) and
      // (150, -150); the second is nearer to the goal and wins.
      float vx = -(toY - c.own->GetQspY()), vy = toX - c.own->GetQspX();
      SetLength2D(&vx, &vy, 200.0f);
      const float ex = c.enemy->GetQspX(), ey = c.enemy->GetQspY();
      const float d1 = (ex + vx - toX) * (ex + vx - toX) + (ey + vy - toY) * (ey + vy - toY);
      const float d2 = (ex - vx - toX) * (ex - vx - toX) + (ey - vy - toY) * (ey - vy - toY);
      objective->target = -1;
      objective->x = d1 <= d2 ? ex + vx : ex - vx;
      objective->y = d1 <= d2 ? ey + vy : ey - vy;
    }
    objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
  }
}

void LaunchReaction(C_ARMY_MANAGER_INITIATIVE*, S_ARMY_OBJECTIVE* objective) {
  objective->state = S_ARMY_OBJECTIVE::LAUNCHED;
}

void ManageReaction(C_ARMY_MANAGER_INITIATIVE*, S_ARMY_OBJECTIVE* objective) {
  const int32_t id = objective->nbGroups > 0 ? objective->groups[0] : -1;
  GroupeDravonel* group = LiveGroup(id);
  switch (objective->state) {
    case REACTION_MOVE: {
      if (!group) {
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
        return;
      }
      if (objective->target == -1) {
        float x = objective->x, y = objective->y;
        ToFreeGround(&x, &y, group->GetQspX(), group->GetQspY());
        OrderMove(group, LEVEL_OBJECTIVE, x, y);
      } else if (GroupeDravonel* friendly = LiveGroup(objective->target)) {
        // Both groups are told to join each other, so they close in from both sides. The friendly
        // group is not added to the objective, and the wait below does not look at it.
        group->GiveOrder(ORDER_JOIN, LEVEL_OBJECTIVE, static_cast<float>(friendly->Id), 0.0f, 1);
        friendly->GiveOrder(ORDER_JOIN, LEVEL_OBJECTIVE, static_cast<float>(group->Id), 0.0f, 1);
      } else {
        objective->state = S_ARMY_OBJECTIVE::FINISHED;
        return;
      }
      objective->state = REACTION_WAIT;
      return;
    }
    case REACTION_WAIT: {
      for (int32_t i = 0; i < objective->nbGroups; ++i) {
        GroupeDravonel* g = LiveGroup(objective->groups[i]);
        if (g && !IsOrderEmptyOrIdle(g, LEVEL_OBJECTIVE)) return;
      }
      objective->state = S_ARMY_OBJECTIVE::FINISHED;
      return;
    }
    default: return;
  }
}
