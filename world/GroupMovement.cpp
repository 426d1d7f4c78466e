// Group movement: the full update on the group's turn, the group speed, the member
// step (the cheap group step or each insect's own movement), the smoothing of the
// seven steps in between, the idle, guard and hold wandering, and the recovery of a
// group blocked by water.
#include <cmath>

#include "core/IniVariables.h"
#include "core/Maths.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteVolant.h"
#include "insects/WayPoint.h"
#include "net/Reseau.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPaths.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/PlayerIcons.h"

namespace {

// A member closer than this to its steer target has reached it (squared 16).
constexpr float ARRIVAL_DISTANCE = 4.0f;
// One eighth of the way per step, so eight steps cover it whole: a member 16 units from its next
// position advances by 2 each time.
constexpr float SMOOTHING = 0.125f;

// Cells are 100 units wide and centred on multiples of 100: 49 falls in cell 0, 50 already in cell
// 1.
int32_t CellIndexOf(float coordinate) { return static_cast<int32_t>((coordinate + 50.0f) / 100.0f); }
bool IsWild(const GroupeDravonel* group) { return group->iRace == 8 || group->iRace == 9; }
// The marker is held in the first coordinate alone, so clearing a steer target means writing
// SteerTarget[0]; the second value is then meaningless.
bool HasSteerTarget(const Insecte* m) { return m->SteerTarget[0] != NO_STEER_TARGET; }
// Compares with the situation that Update recorded. When it differs, the member's coordinates no
// longer belong with the increments computed before, and the smoothing leaves it where it is.
bool SituationKept(const Insecte* m) {
  return m->iUpdateSituation == Insecte::NO_SITUATION_RECORDED || m->iSituation == m->iUpdateSituation;
}

// Walks the shared snapshot, not the live list, so f may let a member leave the group.
// CollectMembers must have been called for this same group beforehand.
template <class F>
void ForEachCollected(F f) {
  for (int32_t i = 0; i < NbCollectedMembers; ++i)
    if (ElementGroupe* m = CollectedMembers[i]) f(m);
}

// Without a terrain the point is left unchanged.
void ClampToPlayable(float* x, float* y) {
  if (!sol) return;
  V3E_VECTOR point{*x, *y, 0.0f, 0.0f};
  sol->ClampToPlayableArea(&point);
  *x = point.x;
  *y = point.y;
}

// The pace of the army's slowest walking (or flying) group, which the army keeps.
float ArmySlowest(const ArmeeDravonel* army, bool flying) {
  return flying ? army->VitesseDuGroupeLePlusLentVol : army->VitesseDuGroupeLePlusLentSol;
}

// The group's flying icon, and its army's when it is in one, carry the tunnel mark
// while a member is in a tunnel.
void MarkIconsInTunnel(GroupeDravonel* group, bool inTunnel) {
  if (group->lpIcon) PlayerIcons->SetIconTunnelMark(group->lpIcon, inTunnel);
  if (ArmeeDravonel* army = group->GetArmy())
    if (army->lpIcon) PlayerIcons->SetIconTunnelMark(army->lpIcon, inTunnel);
}

// The flight part moves an airborne member: slot 0 for the insects' own movement,
// slot 1 for the group step.
void FlyMember(GroupeDravonel* group, ElementGroupe* m, bool ownMovement) {
  GroupeInsectesVolants* flight = group->lpFlightPart;
  InsecteVolant* v = m->lpFlyingPart;
  if (!flight || !v) return;
  if (ownMovement)
    flight->UpdateFlyingMember(v, 1);
  else
    flight->StepFlyingMember(v, 0);
}

}  // namespace

// Outside an army the leader sets the pace, and an empty group gets 0. In an army its slowest
// group does, and only there does the indoor factor apply: a pace of 4, Indoor at 0.5 and a blood
// lust factor of 2 give 4 * 0.5 * 2 = 4. An army id that leads to no army leaves 0.
float GroupeDravonel::GetSpeed() const {
  float speed = 0.0f;
  if (iArmyID == WORLD_ID_NONE) {
    const ElementGroupe* leader = LeaderInsect();
    speed = leader ? leader->fSpeed : 0.0f;
  } else if (const ArmeeDravonel* army = GetArmy()) {
    speed = ArmySlowest(army, bAirborne != 0);
    if (iSituation != 0) speed *= IniVariables.Indoor;
  }
  if (bIsInBloodLust) speed *= IniVariables.BloodLustSpeedMultiplicator;
  return speed;
}

void GroupeDravonel::Update(int) {
  // A negative speed is left alone here: StepMembers uses its magnitude, and MoveMembers replaces
  // it with the normal speed once the members have moved.
  if (fSpeed >= 0.0f) fSpeed = GetSpeed();
  // Recorded before any order runs, so that a change of situation during this update shows up in
  // the smoothing.
  ForEachCollected([](ElementGroupe* m) { m->iUpdateSituation = m->iSituation; });
  AssignMemberTargets();
  const ElementGroupe* leader = LeaderInsect();
  const float s = leader ? leader->fBaseSize : 0.0f;
  // Grows with the insects' size and number: a base size of 6 with 12 members gives 6 + 12 + 6 =
  // 24.
  fSpreadRadius = std::max(4.0f, s + s * static_cast<float>(GetMemberCount()) / 6.0f + 6.0f);

  ExecuteCodedAction();
  // The order just run may have put the group aboard a carrier or taken it out of the world; the
  // rest of the update must not move it then.
  if (iSituation == SITUATION_CARRIED || mort) return;
  UpdateTarget();
  UpdateWaypoints();

  bool inTunnel = false;
  ForEachCollected([&](ElementGroupe* m) { inTunnel = inTunnel || m->bInTunnel; });
  // The icons are touched only when the tunnel state changes, and before the new value replaces
  // the old one.
  if (inTunnel != (bInTunnel != 0)) MarkIconsInTunnel(this, inTunnel);
  bInTunnel = inTunnel ? 1 : 0;

  // A move to another zone is stored after this update's order ran: it starts at the
  // group's next full update.
  if (HasKindFlag(KIND_PREY_PREDATOR))
    if (GroupPreyPredator* wild = dynamic_cast<GroupPreyPredator*>(this)) wild->UpdateMigration();

  UpdateMemberFights();
  // A pending state waits until the group has no state and no path is being prepared, then is used
  // up once.
  if (iState == STATE_NONE && iMoveKind != MOVE_PENDING && iPendingState) {
    iState = iPendingState;
    iPendingState = 0;
  }
  bBlocked = 0;
  UpdateIdleWander();
  UpdateHoldWander();

  bMembersGestionComplete = 0;
  if (NbCollectedMembers == 0) {
    iMoveKind = 0;
  } else {
    bool allArrived = true;
    ForEachCollected([&](ElementGroupe* m) {
      if (!IsAlive(m)) return;
      // One living member that is not idle, or has another state saved, keeps the group moving.
      // This is read before the member's own update, and dead members do not count.
      if (m->status != STATE_IDLE || m->iSavedState != STATE_IDLE) allArrived = false;
      m->UpdateVisibility();
      m->UpdateDrawFlag();
      UpdateMember(m);
      bMembersGestionComplete |= m->bGestionComplete;
      if (!m->bFlying) m->UpdatePause();
    });
    if (allArrived) iMoveKind = 0;
  }

  // The last waypoint before the goal: the plan's final leg starts now.
  const int32_t next = WayPoint.NextWayPoint;
  // With three waypoints this holds when the next one is number 2, unless that point is a tunnel's
  // entry or exit. A path ending in a transition just drops the earlier points; any other is
  // finished as a move.
  if (iSituation == 0 && next >= 0 && next == WayPoint.NbWayPoints - 1 && !WayPoint.IsTunnelIO(next)) {
    if (!bPathEndsInTransition) {
      bNewOrder = 1;
      OnMoveFinished();
    } else if (WayPoint.NbWayPoints > 1) {
      WayPoint.KeepLast();
    }
  }
}

void GroupeDravonel::UpdateMember(ElementGroupe* m) {
  m->ApplyScale();
  m->UpdateHiddenModel();
  m->UpdateAttackCooldowns();
  m->RegenerateLife();
  // Each full update withdraws a skip left over from before; one set afterwards costs the member
  // one group step.
  m->bSkipUpdate = 0;
  if (m->bFlying) {
    if (InsecteVolant* v = m->lpFlyingPart) v->SetVelocity(v->LastStep[0], v->LastStep[1], v->LastStep[2]);
  } else if (!IsWild(this)) {
    HideNearTunnel(m);
  }
}

// The cheap step computes only where each walking member should be next. It writes NextPosition,
// and the actual advance is spread over later steps by SmoothMembers and SmoothGroup.
void GroupeDravonel::StepMembers(int) {
  const float speed = std::fabs(fSpeed);
  const bool alone = GetMemberCount() == 1;
  ForEachCollected([&](ElementGroupe* m) {
    if (!IsAlive(m) || !m->bCanMove || (m->status == STATE_SHOOTING && m->bHold)) return;
    if (m->bSkipUpdate) {
      m->bSkipUpdate = 0;
      return;
    }
    if (m->bFlying) {
      FlyMember(this, m, false);
      return;
    }
    // An idle member may still have a steer target near its destination; without one it has
    // nowhere to go.
    if (m->status == STATE_IDLE && !HasSteerTarget(m)) return;
    if (m->iSituation == 0 && !m->bInTunnel) {
      m->AvoidObstacles();
      const C_INSECT_FEATURES* f = m->GetFeatures();
      // The result is not used: the call is made for its effect on the member, and the life test
      // after it covers a member that died in these checks.
      if (!f || !f->AMPHIBIAN) m->IsCellBlocked();
      if (!IsAlive(m)) return;
    }
    float vx = 0.0f, vy = 0.0f;
    if (HasSteerTarget(m)) {
      vx = m->SteerTarget[0] - m->x;
      vy = m->SteerTarget[1] - m->y;
      if (vx * vx + vy * vy < ARRIVAL_DISTANCE * ARRIVAL_DISTANCE) {
        m->SteerTarget[0] = NO_STEER_TARGET;
        vx = vy = 0.0f;
        // Once the steer target is reached, a walking member turns to its destination within the
        // same step instead of losing one.
        if (m->status != STATE_IDLE) {
          vx = m->Destination[0] - m->x;
          vy = m->Destination[1] - m->y;
        }
      }
    } else if (m->status != STATE_IDLE) {
      vx = m->Destination[0] - m->x;
      vy = m->Destination[1] - m->y;
    }
    const float length = std::sqrt(vx * vx + vy * vy);
    // Longer moves are cut to the speed with their direction kept: (30, 40) at speed 10 becomes
    // (6, 8). Shorter ones are taken whole, so nobody overshoots, and a zero length never reaches
    // the division.
    if (length > speed) {
      vx *= speed / length;
      vy *= speed / length;
    }
    m->Velocity[0] = vx;
    m->Velocity[1] = vy;
    m->NextPosition[0] = m->x + vx;
    m->NextPosition[1] = m->y + vy;
    // The length is the distance before the cut. A steer target this near was already dropped
    // above, so it can only be the distance to the destination.
    if (m->status == STATE_MOVING && length < ARRIVAL_DISTANCE) {
      // Arrived: a group of one stops on its destination, larger ones fan out and
      // mill about points near it.
      if (alone) {
        m->SteerTarget[0] = NO_STEER_TARGET;
      } else {
        // The mask gives 0 to 31, so each offset lies between -16 and 15.
        m->SteerTarget[0] = m->Destination[0] + static_cast<float>((Random() & 31) - 16);
        m->SteerTarget[1] = m->Destination[1] + static_cast<float>((Random() & 31) - 16);
      }
      m->status = STATE_IDLE;
    }
    if (m->iSituation >= 1)
      m->UpdatePlace(m->x, m->y);
    else
      m->NextPosition[2] = m->GetGroundHeight(m->NextPosition[0], m->NextPosition[1]);
  });
}

void GroupeDravonel::MoveMembers(int) {
  ForEachCollected([&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    if (m->bFlying) {
      FlyMember(this, m, true);
      return;
    }
    m->Move();
    m->UpdateGroundHeight();
  });
  // A negative speed ends here, after the members have used it for their move.
  if (fSpeed < 0.0f) fSpeed = GetSpeed();
}

// Turns the distance to each next position into increments for SmoothGroup, and does the same for
// the group's barycentre.
void GroupeDravonel::SmoothMembers() {
  const int32_t n = GetMemberCount();
  float sum[3] = {0.0f, 0.0f, 0.0f};
  bool changed = false;
  ForEachCollected([&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    if (SituationKept(m)) {
      m->StepIncrement[0] = (m->NextPosition[0] - m->x) * SMOOTHING;
      m->StepIncrement[1] = (m->NextPosition[1] - m->y) * SMOOTHING;
      m->StepIncrement[2] = (m->NextPosition[2] - m->z) * SMOOTHING;
    } else {
      changed = true;
    }
  });
  ForEachCollected([&](ElementGroupe* m) {
    for (int i = 0; i < 3; ++i) sum[i] += m->NextPosition[i];
  });
  if (n <= 0) return;
  for (int i = 0; i < 3; ++i) NextPosition[i] = sum[i] / static_cast<float>(n);
  // When a member changed situation the average mixes two places, so the group's step is not
  // renewed; SmoothGroup does not apply it in that case either.
  if (!changed)
    for (int i = 0; i < 3; ++i) PositionStep[i] = (NextPosition[i] - Barycentre[i]) * SMOOTHING;
}

// Advances everything by one increment. It relies on SmoothMembers having set the increments for
// the current next positions.
void GroupeDravonel::SmoothGroup() {
  bool changed = false;
  ForEachCollected([&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    if (SituationKept(m)) {
      m->x += m->StepIncrement[0];
      m->y += m->StepIncrement[1];
      m->z += m->StepIncrement[2];
    } else {
      changed = true;
    }
    if (m->iFlyerSlot < 0)
      m->StepTurn(m->fTurnRate * 50.0f);
    else if (m->bFlying && lpFlightPart && m->lpFlyingPart)
      lpFlightPart->UpdateShadow(m->lpFlyingPart);
    m->UpdateQuadtree();
  });
  // The members that kept their situation have moved by now, but the group's centre stays until
  // the next computation.
  if (changed) return;
  for (int i = 0; i < 3; ++i) {
    Barycentre[i] += PositionStep[i];
    Position[i] = Barycentre[i];
  }
  Position_a_recalculer = 1;
}

// Publishes the smoothed barycentre as the current position once per change.
// Previous_Position_a_recalculer stays set until the first call that finds nothing new.
void GroupeDravonel::UpdatePosition() {
  if (!Position_a_recalculer) {
    Previous_Position_a_recalculer = 0;
    return;
  }
  Position_a_recalculer = 0;
  Previous_Position_a_recalculer = 1;
  for (int i = 0; i < 3; ++i) vCurrentPos[i] = Barycentre[i];
  if (monde) monde->UpdateObjectCell(this);
}

// ---------------------------------------------------------------------------------
// Idle, guard and hold wandering

namespace {

// Shared start of wandering and guarding: the point becomes both destination and centre, and the
// old targets and blocking are forgotten.
void EnterWanderState(GroupeDravonel* g, float x, float y, int32_t state) {
  g->Destination[0] = g->WanderCentre[0] = x;
  g->Destination[1] = g->WanderCentre[1] = y;
  g->iMoveKind = 0;
  g->iState = state;
  g->iBlockingCell = -1;
  g->iStuckCounter = 2;
  g->bPathStarted = 1;
  g->iTurnSteps = g->Random() & 15;
  g->fTurnSign = (g->Random() & 1) ? 1.0f : -1.0f;
  g->ClearTargets();
}

}  // namespace

void GroupeDravonel::SetIdleWander(float x, float y) { EnterWanderState(this, x, y, STATE_WANDER); }
void GroupeDravonel::SetGuardState(float x, float y) { EnterWanderState(this, x, y, STATE_GUARD); }

void GroupeDravonel::UpdateIdleWander() {
  if (iState != STATE_WANDER || iSituation != 0 || iMoveKind == MOVE_PENDING) return;
  if (iWanderPause > 0) {
    // A full update stands for eight steps, hence 8: a pause of 20 goes to 12, 4 and -4, and the
    // group walks again at the fourth update.
    iWanderPause -= 8;
    return;
  }
  // Four draws in sixteen start a pause, of 16 to 47 steps.
  if ((Random() & 15) < 4) {
    iWanderPause = (Random() & 31) + 16;
    return;
  }
  iWanderPause = 0;
  // Turns by up to 15/16 of a quarter turn, in the same sense until iTurnSteps runs out, so the
  // group circles its centre for a while before the sense is drawn again.
  fHeading += static_cast<float>(Random() & 15) / 16.0f * HALF_PI_F * fTurnSign;
  if (iTurnSteps < 1) {
    iTurnSteps = Random() & 15;
    fTurnSign = (Random() & 1) ? 1.0f : -1.0f;
  } else {
    --iTurnSteps;
  }
  float distance = fWanderRadius;
  // Wild groups vary their distance between 8/16 and 23/16 of the radius; the others aim for
  // points on the circle itself.
  if (IsWild(this)) distance = static_cast<float>((Random() & 15) + 8) / 16.0f * fWanderRadius;
  float x = WanderCentre[0] + distance * std::cos(fHeading);
  float y = WanderCentre[1] + distance * std::sin(fHeading);
  ClampToPlayable(&x, &y);
  SetDestination(x, y, 0, 0);
  // Written again after SetDestination, so that the next update still finds the group wandering.
  iState = STATE_WANDER;
}

void GroupeDravonel::UpdateHoldWander() {
  if (iState != STATE_HOLD || iSituation != 0 || IsWild(this)) return;
  const cCodedAction* chosen = CurrentCodedAction();
  if (!chosen || chosen->code != ORDER_IDLE) return;
  const int32_t r = static_cast<int32_t>(fWanderRadius);
  // The draw runs from -1024 to 1023 and the shift divides by 1024: a radius of 200 gives offsets
  // from -200 to 199. Both axes are drawn apart, so the points fill a square.
  const int32_t dx = (r * ((Random() & 2047) - 1024)) >> 10;
  const int32_t dy = (r * ((Random() & 2047) - 1024)) >> 10;
  float x = WanderCentre[0] + static_cast<float>(dx);
  float y = WanderCentre[1] + static_cast<float>(dy);
  ClampToPlayable(&x, &y);
  SetDestination(x, y, 0, 0);
  iState = STATE_HOLD;
}

// ---------------------------------------------------------------------------------
// Blocked by water

void GroupeDravonel::RecoverFromBlocking() {
  bool inTunnel = false;
  ForEachCollected([&](ElementGroupe* m) { inTunnel = inTunnel || m->bInTunnel; });
  if (inTunnel) {
    iBlockingCell = -1;
    bBlockedByWater = 0;
    iBlockedCountdown = 1;
    iStuckCounter = 2;
    return;
  }
  if (iBlockingCell != -1) {
    if (bBlocked) {
      // While the group is blocked the countdown is held at 1, so the first call that finds it
      // free brings it to 0 and forgets the cell.
      iBlockedCountdown = 1;
    } else if (--iBlockedCountdown <= 0) {
      iBlockingCell = -1;
    }
  }
  const cCodedAction* chosen = CurrentCodedAction();
  if ((chosen && chosen->code == ORDER_IDLE) || iBlockingCell == -1) {
    iStuckCounter = 2;
    return;
  }
  // The counter drops only while water blocks the group. From 2, the first call waits and the
  // second goes on to Unstick.
  if (!bBlockedByWater || --iStuckCounter > 0) return;
  Unstick();
}

void GroupeDravonel::Unstick() {
  const int32_t column = CellIndexOf(Barycentre[0]), row = CellIndexOf(Barycentre[1]);
  const NiveauCell* cell = lpCodageNiveau ? lpCodageNiveau->GetCell(column, row) : nullptr;
  // Flowing water has its own way across, set when it was met.
  if (!cell || IsFlowingWaterKind(cell->kind)) return;
  const int32_t length = FindPathAroundObstacles(this, column, row, CellIndexOf(Destination[0]),
                                                 CellIndexOf(Destination[1]), !IsWild(this), true);
  // A path of at least two points is a real way round and is kept; anything shorter falls through
  // to the retreat.
  if (length != PATH_NONE && length >= 2) return;
  // No way round: back to the shore of the water the group stands in.
  WayPoint.Clear(false);
  float x = 0.0f, y = 0.0f;
  WaterCellEdgePoint(column, row, &x, &y);
  MoveTo(x, y, 1);
  // Workers sent back to the shore give up their job as well, which their old destination belonged
  // to.
  if (GroupOfWorkers* workers = IsWorkerGroup() ? dynamic_cast<GroupOfWorkers*>(this) : nullptr) workers->AbandonJob();
}
