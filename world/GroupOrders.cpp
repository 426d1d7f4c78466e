// A group's orders: storing them at their levels, choosing the level to carry out,
// running the chosen order, and the two reflexes (flee, attack what is perceived).
#include <algorithm>
#include <cmath>

#include "ai/GeneraleIA.h"
#include "anthill/Anthill.h"
#include "anthill/Jobs.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "net/Reseau.h"
#include "world/CampCivilized.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"

namespace {

// Stores a group's orders, picks the one to carry out and runs it. Actions holds one order per
// level, and SetCodedAction is the way in on this machine. ExecuteCodedAction has
// ChooseCurrentAction pick a level and steps that order; it clears the level when the step reports
// the end, and otherwise starts the order if it differs from LastActionDone. Evaluate feeds the
// same store: it compares Stress and Agressivite with the group's limits and puts a flight or an
// attack at LEVEL_REFLEX, which ChooseCurrentAction weighs against the other levels.
bool IsJobCode(int32_t code) { return code >= ORDER_FIRST_JOB && code <= ORDER_LAST_JOB; }

// The order a group has chosen to carry out.
const cCodedAction& ChosenOrder(const GroupeDravonel* g) {
  const int32_t level = g->iCurrentAction >= 0 && g->iCurrentAction < NB_ORDER_LEVELS ? g->iCurrentAction : 0;
  return g->Actions[level];
}

// Left squared, so the limits are squares too: 225 stands for 15 units and 900 for 30.
float BarycentreDistance2(const GroupeDravonel* a, const GroupeDravonel* b) {
  const float dx = a->Barycentre[0] - b->Barycentre[0];
  const float dy = a->Barycentre[1] - b->Barycentre[1];
  return dx * dx + dy * dy;
}

// The event of a fighter group of the local player that takes flight.
constexpr int32_t EVENT_OWN_GROUP_FLEES = 0x40023;

GroupOfWorkers* AsWorkers(GroupeDravonel* g) { return g->IsWorkerGroup() ? dynamic_cast<GroupOfWorkers*>(g) : nullptr; }

}  // namespace

void GroupeDravonel::GiveOrder(int32_t code, int32_t level, float a, float b, uint8_t c) {
  // The refusal holds for orders given here; the reflexes and the idle order call SetCodedAction
  // directly and are not held back by it.
  if (!bCodeActionAllowed) return;
  if (IsNetworkGame() && (level == LEVEL_COLONY || level == LEVEL_ARMY_AI || level == LEVEL_PLAYER)) {
    // Stored on every machine at the message's execution turn.
    SendOrderMessage(code, level, a, b, c);
    return;
  }
  SetCodedAction(code, level, a, b, c);
}

// The level is used unchecked, so the caller tests it first. The field extra goes back to 0, so a
// caller that needs it must fill it in afterwards.
cCodedAction& GroupeDravonel::StoreOrder(int32_t code, int32_t level, float a, float b, uint8_t c) {
  bNewOrder = 1;
  cCodedAction& order = Actions[level];
  order.code = code;
  order.time = Time.MotionTime;
  order.level = level;
  order.a = a;
  order.b = b;
  order.c = c;
  order.extra = 0;
  return order;
}

void GroupeDravonel::TakeKindAndPlace(int32_t kindBit, const S_GROUP_CREATION* record) {
  SetKindFlag(kindBit);
  if (const C_INSECT_FEATURES* f = LeaderFeatures())
    MaxUnitInGroup = std::clamp<int32_t>(f->MaxUnit, 0, MAX_GROUP_MEMBERS);
  if (record) {
    Position[0] = record->x;
    Position[1] = record->y;
    SetPosition(record->x, record->y);
  }
}

void GroupeDravonel::SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c) {
  if (level < 0 || level >= NB_ORDER_LEVELS) return;
  if (level == LEVEL_ARMY_AI && LevelHolds(LEVEL_COLONY, ORDER_SPECIFIC)) return;
  if (code == ORDER_SPECIFIC && level == LEVEL_COLONY) {
    // The job is given up before its order is cleared: AbandonJob undoes the job's registrations,
    // which clearing the level alone would leave behind.
    if (GroupOfWorkers* workers = AsWorkers(this); workers && IsJobCode(Actions[LEVEL_ARMY_AI].code))
      workers->AbandonJob();
    ClearLevel(LEVEL_ARMY_AI);
  }
  cCodedAction& order = StoreOrder(code, level, a, b, c);
  // Has to follow StoreOrder, which sets extra to 0.
  if (code == ORDER_JOIN_TIMED) order.extra = Time.GetElapsed();
  if (code == ORDER_HOLD) iLevelOfOrder7 = level;
  if (code == ORDER_PRINCESS_TO_QUEEN) ClearLevel(LEVEL_PLAYER);
  // A player's order to fighters wipes the colony and worker room orders, so they do not come back
  // into force when the player's order ends.
  if (level == LEVEL_PLAYER && IsFighterGroup()) {
    ClearLevel(LEVEL_COLONY);
    ClearLevel(LEVEL_WORKER_ROOM);
  }
  if (GroupOfWorkers* workers = level == LEVEL_SCENARIO ? AsWorkers(this) : nullptr) workers->UnregisterFree();
}

void GroupeDravonel::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_IDLE, LEVEL_IDLE, 0.0f, 0.0f, 1);
}

void GroupeDravonel::ClearLevel(int32_t level) {
  if (level < 0 || level >= NB_ORDER_LEVELS) return;
  // Only code and level are reset; a, b and c keep their old values, so the code has to be checked
  // before the parameters mean anything.
  Actions[level].code = ORDER_NONE;
  Actions[level].level = 0;
}

void GroupeDravonel::ClearAllCodedActions() {
  // A job under way is given up first, as when its code alone is cleared: its counts
  // fall and the group is filed free again.
  if (GroupOfWorkers* workers = AsWorkers(this);
      workers && IsJobCode(Actions[LEVEL_COLONY].code) && (workers->Job.iJobCode != 0 || workers->Job.iJobStep != 0))
    workers->AbandonJob();
  // A trip home to eat goes with the orders too.
  if (auto* beetles = HasKindFlag(KIND_BEETLES) ? dynamic_cast<GroupOfBeetles*>(this) : nullptr)
    beetles->ForgetTripHome();
  if (auto* gnats = HasKindFlag(KIND_GNATS) ? dynamic_cast<GroupOfGnats*>(this) : nullptr) gnats->ForgetTripHome();
  // Comes last because the job test above still reads the code stored at LEVEL_COLONY.
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) ClearLevel(level);
}

void GroupeDravonel::ClearCurrentCodedAction() { ClearLevel(iCurrentAction); }

void GroupeDravonel::ClearCodedActionCode(int32_t code) {
  for (int32_t level = 0; level < NB_ORDER_LEVELS; ++level) {
    if (Actions[level].code != code) continue;
    if (GroupOfWorkers* workers = AsWorkers(this); workers && IsJobCode(code)) workers->AbandonJob();
    ClearLevel(level);
  }
}

void GroupeDravonel::ClearArmyAndPlayerOrders() {
  ClearLevel(LEVEL_ARMY);
  ClearLevel(LEVEL_PLAYER);
}

cCodedAction* GroupeDravonel::GetCodedAction(int32_t level) {
  return level >= 0 && level < NB_ORDER_LEVELS ? &Actions[level] : nullptr;
}

// Wandering, guarding and holding are ordered anew round WanderCentre; in another state the
// current order is dropped. UpdateTarget falls back on this when the target has gone where the
// group cannot follow.
void GroupeDravonel::ReissueMove() {
  switch (iState) {
    case STATE_WANDER: WanderAt(WanderCentre[0], WanderCentre[1]); break;
    case STATE_GUARD: GuardAt(WanderCentre[0], WanderCentre[1]); break;
    case STATE_HOLD:
      if (lpFighterPart) lpFighterPart->HoldAt(WanderCentre[0], WanderCentre[1]);
      break;
    default: ClearCurrentCodedAction();
  }
}

bool GroupeDravonel::IsSameReflexOrder(const cCodedAction& order) const {
  const cCodedAction& reflex = Actions[LEVEL_REFLEX];
  return reflex.code == order.code && reflex.a == order.a && reflex.b == order.b;
}

// A dead or missing target is stale at once. A live one that is the last attacker does not go
// stale; another does once more than REFLEX_MEMORY_STEPS have passed since the last hit.
bool GroupeDravonel::IsTargetStale(int32_t id) const {
  if (!GetLiveGroup(id)) return true;
  return id != iLastAttacker && Time.MotionStep - iLastHitStep > REFLEX_MEMORY_STEPS;
}

// The first matching test decides, so their order is the priority. Some branches also clear
// orders, so a call can change Actions and not just read it.
int32_t GroupeDravonel::ChooseCurrentAction() {
  const int32_t panic = GetPanicLevel();
  const int32_t attack = GetAttackLevel();
  const bool reflexAttack = LevelHolds(LEVEL_REFLEX, ORDER_ATTACK);

  if (LevelHolds(LEVEL_PLAYER, ORDER_BOARD) || LevelHolds(LEVEL_PLAYER, ORDER_UNBOARD)) return LEVEL_PLAYER;
  if (Stress > static_cast<float>(panic) && LevelSet(LEVEL_REFLEX) && !LevelSet(LEVEL_OBJECTIVE)) return LEVEL_REFLEX;
  const bool aggressive = Agressivite > static_cast<float>(attack);
  if (aggressive && LevelSet(LEVEL_REFLEX) &&
      (LevelHolds(LEVEL_PLAYER, ORDER_PATROL) || LevelHolds(LEVEL_PLAYER, ORDER_HOLD)))
    return LEVEL_REFLEX;
  if (aggressive && LevelSet(LEVEL_REFLEX) &&
      (LevelHolds(LEVEL_SCENARIO, ORDER_MOVE_REACT) || LevelHolds(LEVEL_SCENARIO, ORDER_JOIN_TIMED)))
    return LEVEL_REFLEX;

  // The reflex attack carries its target's world id in a. The target is null when the reflex is no
  // attack or that group no longer lives.
  GroupeDravonel* target = reflexAttack ? GetLiveGroup(static_cast<int32_t>(Actions[LEVEL_REFLEX].a)) : nullptr;
  const bool targetAttacks = target && ChosenOrder(target).code == ORDER_ATTACK;

  // On the surface a distant attacker does not draw the group from the anthill AI's order: at 20
  // units 400 exceeds 225 and the AI's order stays, at 10 units 100 does not and the reflex wins.
  // The reflex also wins when the target is not attacking.
  if (LevelSet(LEVEL_ANTHILL_AI) && reflexAttack && iSituation == 0)
    return targetAttacks && BarycentreDistance2(this, target) > 225.0f ? LEVEL_ANTHILL_AI : LEVEL_REFLEX;
  if (LevelSet(LEVEL_OBJECTIVE) && LevelSet(LEVEL_ANTHILL_AI)) return LEVEL_ANTHILL_AI;

  if (aggressive && IsFighterGroup()) {
    if (LevelSet(LEVEL_OBJECTIVE) && reflexAttack && targetAttacks) {
      // An attacker beyond 30 units is left alone for the objective. For a nearer one the move and
      // join orders are removed from every level, so the group does not take them up again after
      // the fight.
      if (BarycentreDistance2(this, target) > 900.0f || target->iObjectiveKind == 7) return LEVEL_OBJECTIVE;
      ClearCodedActionCode(ORDER_MOVE);
      ClearCodedActionCode(ORDER_JOIN);
      return LEVEL_REFLEX;
    }
    const bool objectiveKind45 = iObjectiveKind == 4 || iObjectiveKind == 5;
    if ((LevelSet(LEVEL_ARMY_AI) || objectiveKind45) && reflexAttack) {
      if (target && target->iRace == 9) {
        const cCodedAction& its = ChosenOrder(target);
        // A target of race 9 is fought only when its own chosen order is an attack on this very
        // group; otherwise the army AI's level stands.
        return its.code == ORDER_ATTACK && static_cast<int32_t>(its.a) == Id ? LEVEL_REFLEX : LEVEL_ARMY_AI;
      }
      if (target && target->iRace == 8) return LEVEL_ARMY_AI;
      if (objectiveKind45) {
        if (!target || !target->IsWorkerGroup()) return LEVEL_REFLEX;
        ClearCodedActionCode(ORDER_ATTACK);
        return LEVEL_ARMY_AI;
      }
    }
  }

  // The plain rule when no special case applied: the highest filled level wins.
  for (int32_t level = NB_ORDER_LEVELS - 1; level >= 0; --level)
    if (LevelSet(level)) return level;
  return LEVEL_IDLE;
}

// True means the order is finished and its level can be cleared; false keeps it for the next call.
// A code that is neither listed nor a job does not finish here.
bool GroupeDravonel::RunStep(cCodedAction* action) {
  switch (action->code) {
    case ORDER_ATTACK: return StepAttack(action);
    case ORDER_FLEE: return StepFlee(action);
    case ORDER_MOVE: return StepMoveTo(action);
    case ORDER_GO_TO_PLACE: return StepGoToPlace(action);
    case ORDER_GUARD: return StepGuard(action);
    case ORDER_PATROL: return StepPatrol(action);
    case ORDER_HOLD: return lpFighterPart ? lpFighterPart->StepHold(action) : false;
    case ORDER_JOIN: return StepJoin(action);
    case ORDER_IDLE: return StepIdle(action);
    case ORDER_SPECIFIC: return StepSpecificAction(action);
    case ORDER_BOARD: return StepBoard(action);
    case ORDER_UNBOARD: return StepUnboard(action);
    case ORDER_MOVE_REACT: return StepMoveToReact(action);
    case ORDER_JOIN_TIMED: return StepJoinTimed(action);
    default: return IsJobCode(action->code) && RunWorkerJob(dynamic_cast<GroupOfWorkers*>(this), action);
  }
}

// False for codes without a start action, such as guard, hold and the jobs; those work through
// RunStep alone and do not become LastActionDone.
bool GroupeDravonel::RunStart(cCodedAction* action) {
  switch (action->code) {
    case ORDER_ATTACK: StartAttack(action); return true;
    case ORDER_FLEE: StartFlee(action); return true;
    case ORDER_MOVE: StartMoveTo(action); return true;
    case ORDER_GO_TO_PLACE: StartGoToPlace(action); return true;
    case ORDER_PATROL: StartPatrol(action); return true;
    case ORDER_JOIN: StartJoin(action); return true;
    case ORDER_IDLE: StartIdle(action); return true;
    case ORDER_SPECIFIC: StartSpecificAction(action); return true;
    case ORDER_BOARD: StartBoard(action); return true;
    case ORDER_UNBOARD: StartUnboard(action); return true;
    case ORDER_MOVE_REACT: StartMoveToReact(action); return true;
    case ORDER_JOIN_TIMED: StartJoinTimed(action); return true;
    default: return false;
  }
}

cCodedAction* GroupeDravonel::NextOrderToStart(const cCodedAction* action, bool done) {
  if (done) {
    iLastCodeDone = action->code;
    ClearLevel(iCurrentAction);
    return nullptr;
  }
  iCurrentAction = ChooseCurrentAction();
  cCodedAction* next = &Actions[iCurrentAction];
  return *next == LastActionDone ? nullptr : next;
}

void GroupeDravonel::ExecuteCodedAction() {
  iCurrentAction = ChooseCurrentAction();
  if (iCurrentAction == LEVEL_IDLE && Actions[LEVEL_IDLE].IsEmpty()) SetDefaultAction();
  cCodedAction* action = &Actions[iCurrentAction];
  // Stepping comes before starting: a new order is stepped once, and it is started only if that
  // step did not finish it.
  if (RunStep(action)) {
    // Copied because action points into Actions, where ClearLevel resets the code.
    const int32_t code = action->code;
    iLastCodeDone = code;
    iLastAttacker = WORLD_ID_NONE;
    iLastHitStep = 0;
    ClearLevel(iCurrentAction);
    if (code == ORDER_ATTACK)
      for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = Members.Get(slot)) m->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
    if (camp && camp->IsComputer() && camp->IA_General_AH) camp->IA_General_AH->OnGuardOrderEnded(lpFighterPart);
    return;
  }
  if (*action != LastActionDone && RunStart(action)) LastActionDone = *action;
}

void GroupeDravonel::Evaluate() {
  // Both reflexes write to LEVEL_REFLEX, so after a new flight the attack is skipped; it could
  // overwrite the flight.
  if (CheckFlee()) return;
  ReflexAttack();
}

bool GroupeDravonel::CheckFlee() {
  float limit = static_cast<float>(GetPanicLevel());
  if (iState == STATE_WANDER) limit *= IniVariables.STRESS_PANIC_LEVEL_PATROL_FACTOR;
  // No flight without a perceived enemy. A flight already stored is not stored again, which would
  // also repeat the event and the map message below.
  if (!(Stress > limit) || iClosestEnemy == WORLD_ID_NONE || LevelHolds(LEVEL_REFLEX, ORDER_FLEE)) return false;
  // iSituation is the anthill's index plus one, so camp 2 is at home in situation 3; a group does
  // not flee inside its own anthill.
  if (iSituation > 0 && iSituation == Camp + 1) return false;
  float a = 0.0f, b = 0.0f;
  if (iSituation > 0) {
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(iSituation - 1) : nullptr;
    // In another camp's anthill the flight leads to a surface point round it, 50 units off plus a
    // random part. The angle is drawn in hundredths of a radian, 628 being about a full turn. For
    // a group on the surface a and b stay 0.
    const float length = 50.0f + static_cast<float>(RandomModulo(10));
    const float angle = static_cast<float>(RandomModulo(628)) / 100.0f;
    const float cx = anthill ? static_cast<float>(anthill->iMapX * 100) : 0.0f;
    const float cy = anthill ? static_cast<float>(anthill->iMapY * 100) : 0.0f;
    a = cx + length * std::cos(angle);
    b = cy + length * std::sin(angle);
  }
  SetCodedAction(ORDER_FLEE, LEVEL_REFLEX, a, b, 0);
  if (IsFighterGroup() && Camp == CampJoueur) {
    if (lpSender) {
      S_EVENEMENTSENT event = {EVENT_OWN_GROUP_FLEES, Camp, 0};
      lpSender->Send(&event);
    }
    PlayerMessages->AddMapEvent(0, static_cast<int32_t>(Position[0]), static_cast<int32_t>(Position[1]));
  }
  return true;
}

void GroupeDravonel::ReflexAttack() {
  const int32_t enemy = iClosestEnemy;
  if (enemy == WORLD_ID_NONE) return;
  const bool inOwnAnthill = iSituation > 0 && iSituation == Camp + 1;
  // A group in its own anthill, or one that is wandering, attacks however low its aggressiveness
  // is.
  if (!(Agressivite > static_cast<float>(GetAttackLevel())) && !inOwnAnthill && iState != STATE_WANDER) return;
  const float a = static_cast<float>(enemy);
  if (LevelHolds(LEVEL_REFLEX, ORDER_ATTACK) && Actions[LEVEL_REFLEX].a == a && Actions[LEVEL_REFLEX].b == 3.0f) return;
  if (GetLiveGroup(enemy) && (enemy == iLastAttacker || Time.MotionStep - iLastHitStep <= REFLEX_MEMORY_STEPS)) return;
  SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, a, 3.0f, 0);
}
