// Group paths: the move planner, the route through an anthill's places, the walk
// along the waypoints with its tunnels and doors, the entry into and exit from an
// anthill, and the operations that put a group somewhere.
#include "world/GroupPaths.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteVolant.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "world/CampCivilized.h"
#include "world/GroupOfFlying.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

// Plans a group's way as a list of waypoints, walks it, and moves the group between the surface
// and the anthills. PlanMove turns a goal into waypoints or sets the destination outright.
// UpdateWaypoints lets StepWaypoints move the members on and, past the last point, runs a deferred
// plan, crosses into or out of an anthill, or follows the target anew. After a crossing
// ReplayLastPlan repeats the remembered plan from the new side. These steps share WayPoint, the
// plan fields and iSituation, which is 0 on the surface, the anthill's index plus one inside, and
// -2 while the group is carried.
DeplacementGroupe* lpDeplacementGroupe = nullptr;

void InitPackDeplacementGroupe(DeplacementGroupe& paths) {
  lpDeplacementGroupe = &paths;
  WriteLog("InitPackDeplacementGroupe : OK\n");
}

void ClosePackDeplacementGroupe() { lpDeplacementGroupe = nullptr; }

void TellAnthillObserver(int32_t camp, int32_t id, bool entering) {
  const C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  C_AH_IA_OBSERVATOR* observer = civilized ? civilized->IA_Observator : nullptr;
  if (!observer) return;
  if (entering)
    observer->OnEnemyEnterAnthill(id);
  else
    observer->OnEnemyLeaveAnthill(id);
}

bool IsEnemyInAnthill(const GroupeDravonel* group, const C_AH_ANTHILL* anthill) {
  // The anthill's camp comes first in AreAllied, so its view of the alliance decides and not the
  // group's.
  return group && anthill && anthill->iCamp != group->Camp && lpTheCamps &&
         lpTheCamps->GetCivilizedCamp(anthill->iCamp) && !lpTheCamps->AreAllied(anthill->iCamp, group->Camp);
}

void CountInsideAnthill(GroupeDravonel* group) {
  // Nothing is counted while a saved game loads; RecountGroupsInsideAnthills sets the counts from
  // the live groups instead.
  if (!group || group->mort || IsLoadingSavedGame()) return;
  const int32_t k = group->iSituation > 0 ? group->iSituation - 1 : -1;
  // Makes repeated calls harmless: a group already counted in this anthill is not counted twice.
  if (k == group->iCountedInAnthill) return;
  // Counted somewhere else still: that anthill lets it go first.
  UncountInsideAnthill(group);
  C_AH_ANTHILL* anthill = AnthillOfCamp(k);
  if (!anthill) return;
  group->iCountedInAnthill = k;
  // Kept on the group so that its departure is reported exactly when its entry was, even if the
  // alliances change in between.
  group->bCountedAsEnemy = IsEnemyInAnthill(group, anthill) ? 1 : 0;
  if (group->bCountedAsEnemy) TellAnthillObserver(anthill->iCamp, group->Id, true);
  if (group->Camp == CampJoueur) anthill->AddPlayerGroupInside();
}

void UncountInsideAnthill(GroupeDravonel* group) {
  if (!group || group->iCountedInAnthill < 0) return;
  C_AH_ANTHILL* anthill = AnthillOfCamp(group->iCountedInAnthill);
  const bool enemy = group->bCountedAsEnemy != 0;
  // Reset before the anthill is checked, so the group ends up uncounted even when the anthill is
  // gone.
  group->iCountedInAnthill = -1;
  group->bCountedAsEnemy = 0;
  if (!anthill) return;
  if (enemy) TellAnthillObserver(anthill->iCamp, group->Id, false);
  if (group->Camp == CampJoueur) anthill->RemovePlayerGroupInside();
}

// Builds the totals from nothing and does not add to the old ones, so counts from before the load
// cannot remain.
void RecountGroupsInsideAnthills() {
  int32_t players[C_AH_THE_ANTHILLS::NB_CAMPS] = {};
  int32_t enemies[C_AH_THE_ANTHILLS::NB_CAMPS] = {};
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* group = GetLiveGroup(id);
    if (!group) continue;
    // The load left the saved word there.
    const int32_t saved = group->bCountedAsEnemy;
    const int32_t k = group->iSituation > 0 ? group->iSituation - 1 : -1;
    const C_AH_ANTHILL* anthill = AnthillOfCamp(k);
    group->iCountedInAnthill = anthill ? k : -1;
    group->bCountedAsEnemy = 0;
    if (!anthill) continue;
    // A saved answer stands even where the present alliances would say otherwise; only an unsaid
    // one is worked out here.
    const bool enemy =
        saved == SAVED_INSIDE_AS_ENEMY || (saved == SAVED_INSIDE_UNSAID && IsEnemyInAnthill(group, anthill));
    group->bCountedAsEnemy = enemy ? 1 : 0;
    if (enemy) ++enemies[anthill->iCamp];
    if (group->Camp == CampJoueur) ++players[k];
  }
  for (int32_t k = 0; k < C_AH_THE_ANTHILLS::NB_CAMPS; ++k) {
    // Written for each anthill, zeros included, to overwrite what stood there before.
    if (C_AH_ANTHILL* anthill = AnthillOfCamp(k)) anthill->iNbPlayerGroupsInside = players[k];
    const C_CAMP_CIVILIZED* civilized = lpTheCamps ? lpTheCamps->GetCivilizedCamp(k) : nullptr;
    if (civilized && civilized->IA_Observator) civilized->IA_Observator->iNbEnemiesInAnthill = enemies[k];
  }
}

void LandMember(ElementGroupe* m) {
  if (m->lpFlyingPart) m->lpFlyingPart->Land();
  m->bFlying = 0;
}

void LeavePlace(GroupeDravonel* group) {
  C_AH_PLACE::LeaveFiledPlace(group);
  // The place is gone (or the group was never filed): nothing holds the group.
  group->iSituation_Index = -1;
  group->iSlotInPlaceGroupList = -1;
}

namespace {

// An anthill's route has at most one link per place.
enum { MAX_ROUTE_LINKS = C_AH_ANTHILL::NB_PLACES };

bool HasMemberInTunnel(GroupeDravonel* group) {
  bool inTunnel = false;
  ForEachMember(group, [&](ElementGroupe* m) { inTunnel = inTunnel || m->bInTunnel; });
  return inTunnel;
}

// The anthill whose origin lies near the point, -1 for none (and in network games).
int32_t AnthillNear(float x, float y) {
  return !IsNetworkGame() && lpTheAnthills ? lpTheAnthills->FindAnthillNear(x, y) : -1;
}

// A place's point in world coordinates.
bool PlacePoint(C_AH_ANTHILL* anthill, int32_t index, float out[3]) {
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(index) : nullptr;
  // On false the output is not touched; PlaceAt relies on that to keep its surface point.
  if (!place) return false;
  out[0] = place->x + anthill->OrigineAH[0];
  out[1] = place->y + anthill->OrigineAH[1];
  out[2] = place->z + anthill->OrigineAH[2];
  return true;
}

void AddRoutePoint(GroupeDravonel* group, C_AH_ANTHILL* anthill, const float local[3], int32_t place,
                   int32_t junction) {
  group->WayPoint.AddPlacePoint(local[0] + anthill->OrigineAH[0], local[1] + anthill->OrigineAH[1], anthill->iCamp,
                                place, junction);
}

// The anthill of the entrance block under a surface point, -1 when the cell is no
// anthill's entrance.
int32_t EntranceAnthillAt(float x, float y) {
  const Niveau* grid = lpCodageNiveau;
  // Cells are 100 units wide and centred on multiples of 100: x 1240 gives 1290 / 100, column 12,
  // while x 1260 gives column 13.
  const int32_t column = static_cast<int32_t>((x + 50.0f) / 100.0f);
  const int32_t row = static_cast<int32_t>((y + 50.0f) / 100.0f);
  const int32_t kind = grid ? grid->GetCellKind(column, row) : 0;
  if (kind < 142 || kind > 173) return -1;
  for (int32_t k = 0; k < C_AH_THE_ANTHILLS::NB_CAMPS; ++k) {
    const C_AH_ANTHILL* anthill = AnthillOfCamp(k);
    if (anthill && anthill->iMapX == column && anthill->iMapY == row) return k;
  }
  return -1;
}

bool IsAnt(const GroupeDravonel* group) { return group->iRace >= 0 && group->iRace <= 7; }

// A camera that follows the group goes with it into the view it now stands in.
void TakeTrackingCameraAlong(const GroupeDravonel* group) {
  if (PlayerView->GetTrackedObject() == group->Id) PlayerView->TrackWithCamera(group->Id);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Planning

void GroupeDravonel::PlanMove(int32_t type, float x, float y, int32_t target, int32_t approach, uint8_t flag,
                              uint8_t arriveFlag) {
  // A group inside an anthill or in a tunnel finishes the point it walks to first.
  if ((iSituation >= 1 || HasMemberInTunnel(this)) && iMoveKind == MOVE_PENDING && WayPoint.NbWayPoints > 0) {
    // The new plan waits in DeferredPlan and the old path is cut after the point being walked to:
    // with point 2 aimed at out of 7, three entries stay. RunDeferredPlan takes the plan up once
    // that point is passed. The arrive flag is not kept; the deferred plan runs with 0.
    DeferredPlan.type = type;
    DeferredPlan.x = x;
    DeferredPlan.y = y;
    DeferredPlan.target = target;
    DeferredPlan.approach = approach;
    DeferredPlan.flag = flag;
    bPlanDeferred = 1;
    // The cut path no longer leads to the entrance, so it must not end in a crossing.
    bPathEndsInTransition = 0;
    if (WayPoint.NextWayPoint >= 0 && WayPoint.NextWayPoint + 1 < WayPoint.NbWayPoints) {
      WayPoint.Entries.resize(static_cast<size_t>(WayPoint.NextWayPoint) + 1);
      WayPoint.NbWayPoints = WayPoint.NextWayPoint + 1;
    }
    if (WayPoint.NextWayPoint >= 0) return;
    // No point is being walked to, so there is nothing to finish and the plan goes ahead now.
    bPlanDeferred = 0;
  }

  // Where the goal lies: on the surface (-1) or in which anthill.
  GroupeDravonel* targetGroup = target != WORLD_ID_NONE ? GetLiveGroup(target) : nullptr;
  const int32_t near = AnthillNear(x, y);
  int32_t goal = -1;
  if (near >= 0) {
    if (targetGroup) {
      // A live target's own situation decides, not the point. When group and target are in
      // different anthills the goal stays -1: the group walks out first and the plan is repeated
      // from the surface. A plain point in another anthill is handled the same way below.
      const bool targetInside = targetGroup->iSituation >= 1;
      const bool bothInsideApart = iSituation >= 1 && targetInside && targetGroup->iSituation != iSituation;
      if (targetInside && !bothInsideApart) goal = targetGroup->iSituation - 1;
    } else if (!(iSituation >= 1 && near != iSituation - 1)) {
      goal = near;
    }
  }
  // Only ants go into any anthill; other groups into their own camp's, or as the
  // local player's. A refused plan keeps the path the group had.
  if (iSituation < 1 && goal >= 0 && !IsAnt(this) && goal != Camp && Camp != CampJoueur) return;
  C_AH_ANTHILL* goalAnthill = goal >= 0 ? AnthillOfCamp(goal) : nullptr;
  if (iSituation < 1 && goal >= 0 && !goalAnthill) goal = -1;

  // Remembered because ReplayLastPlan, OnMoveFinished and UpdateWaypoints carry the plan on after
  // the path.
  iPlanApproach = approach;
  iPlanType = type;
  PlanX = x;
  PlanY = y;
  iPlanTarget = target;
  bPlanFlag = flag;
  bPathStarted = 0;
  bPathEndsInTransition = 0;
  WayPoint.Clear(false);

  if (iSituation < 1) {
    if (goal < 0) {
      // On the surface no waypoints are laid: a target is followed directly, guard, wander and
      // hold take up their state at once, and another plan gets its destination.
      if (targetGroup)
        FollowWaypoints(approach);
      else if (type == PLAN_GUARD || type == PLAN_WANDER || type == PLAN_HOLD)
        OnMoveFinished();
      else
        SetDestination(x, y, arriveFlag, 0);
      return;
    }
    // The only waypoint is the middle of the entrance cell, so cell 12 gives 1200. Passing it
    // triggers the entry, and the way inside is planned only after that.
    bPathEndsInTransition = 1;
    WayPoint.AddPoint(static_cast<float>(goalAnthill->iMapX) * 100.0f, static_cast<float>(goalAnthill->iMapY) * 100.0f);
    return;
  }

  C_AH_ANTHILL* anthill = AnthillOfCamp(iSituation - 1);
  if (!anthill) return;
  const bool goingOut = goal < 0;
  int32_t goalPlace = -1;
  if (goingOut) {
    // The way out ends at the entrance place, where the flag makes UpdateWaypoints call
    // LeaveAnthill.
    goalPlace = anthill->InAndOutPlaceID;
    bPathEndsInTransition = 1;
  } else {
    if (targetGroup) {
      x = targetGroup->Position[0];
      y = targetGroup->Position[1];
    }
    // Places are looked up relative to the anthill's origin, so it is taken off the world point. A
    // point that lies in no place leaves the group without a path.
    goalPlace = lpTheAnthills->GetPlaceIndexFromPos(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1]);
    if (goalPlace < 0) {
      bPathEndsInTransition = 0;
      return;
    }
  }
  // The group already stands in the goal's place, so no route is searched and only the last
  // stretch is set.
  if (goalPlace == iSituation_Index) {
    float entry[3];
    if (goingOut) {
      if (PlacePoint(anthill, goalPlace, entry))
        WayPoint.AddPlacePoint(entry[0], entry[1], anthill->iCamp, goalPlace, -1);
    } else if (targetGroup) {
      FollowWaypoints(approach);
    } else {
      WayPoint.AddPoint(x, y);
    }
    return;
  }
  S_ANTHILL_ROUTE route;
  // A failed search can still offer a direct passage, which BuildAnthillRoute lays as its junction
  // points.
  if (!FindAnthillRoute(anthill, iSituation_Index, goalPlace, bIsGroupOfWorker != 0, &route) && !route.bDirect) {
    bPathEndsInTransition = 0;
    return;
  }
  BuildAnthillRoute(anthill, route);
  // Going out, the entrance place is the end of the path; otherwise the exact goal follows the
  // route.
  if (goingOut) return;
  WayPoint.AddPoint(x, y);
}

// Lays the start junction if there is one, then the entry and exit of the places along the links,
// then the end junction. The start place gets no entry point, since the group is already in it,
// and the goal place gets no exit point.
void GroupeDravonel::BuildAnthillRoute(C_AH_ANTHILL* anthill, const S_ANTHILL_ROUTE& route) {
  if (!anthill) return;
  const int32_t n = static_cast<int32_t>(route.Places.size());
  if (!route.bFound) {
    // No route, but a direct passage: the junction points at both ends.
    if (route.bDirect) {
      if (route.iStartJunction >= 0) AddRoutePoint(this, anthill, route.StartJunctionPoint, -1, route.iStartJunction);
      if (route.iEndJunction >= 0) AddRoutePoint(this, anthill, route.EndJunctionPoint, -1, route.iEndJunction);
    }
    return;
  }
  if (route.iStart < 0 || route.iStart >= n) return;
  const S_ANTHILL_ROUTE_PLACE& start = route.Places[static_cast<size_t>(route.iStart)];
  if (route.iStartJunction >= 0)
    AddRoutePoint(this, anthill, route.StartJunctionPoint, start.place, route.iStartJunction);
  // The places from start to goal; a broken chain of links ends after one per place.
  const float* lastExit = nullptr;
  int32_t index = route.iStart;
  for (int32_t links = 0; index >= 0 && index < n && links <= MAX_ROUTE_LINKS; ++links) {
    const S_ANTHILL_ROUTE_PLACE& step = route.Places[static_cast<size_t>(index)];
    const bool isStart = index == route.iStart;
    const bool isGoal = step.next < 0;
    if (!isStart) {
      if (lastExit) {
        // Five points on the straight line from the last exit to this entry.
        for (int k = 1; k <= 5; ++k) {
          // With the exit at 0 and the entry at 60 the points lie at 10, 20, 30, 40 and 50. The
          // two ends are left out because they are waypoints of their own.
          const float t = static_cast<float>(k) / 6.0f;
          const float local[3] = {lastExit[0] + (step.entry[0] - lastExit[0]) * t,
                                  lastExit[1] + (step.entry[1] - lastExit[1]) * t,
                                  lastExit[2] + (step.entry[2] - lastExit[2]) * t};
          WayPoint.AddPoint(local[0] + anthill->OrigineAH[0], local[1] + anthill->OrigineAH[1]);
        }
      }
      AddRoutePoint(this, anthill, step.entry, step.place, -1);
    }
    if (!isGoal && !(isStart && route.bStartLeft)) {
      AddRoutePoint(this, anthill, step.exit, step.place, step.junction);
      lastExit = step.exit;
    } else if (!isGoal) {
      // No exit point was laid for this place, so the next entry gets no line of points leading to
      // it.
      lastExit = nullptr;
    }
    if (isGoal) break;
    index = step.next;
  }
  if (route.iEndJunction >= 0) AddRoutePoint(this, anthill, route.EndJunctionPoint, -1, route.iEndJunction);
}

void GroupeDravonel::SetDestination(float x, float y, uint8_t, uint8_t keepTargets) {
  Destination[0] = x;
  Destination[1] = y;
  iMoveKind = MOVE_PENDING;
  iState = STATE_NONE;
  // UpdateWaypoints passes 1 when it starts a path, which keeps the group's targets. A fleeing
  // group keeps them in either case.
  if (!keepTargets) {
    iStuckCounter = 2;
    const cCodedAction* chosen = CurrentCodedAction();
    if (!chosen || chosen->code != ORDER_FLEE) ClearTargets();
  }
  bPathStarted = 1;
  const bool alone = GetMemberCount() == 1;
  ForEachMember(this, [&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    m->SavedTarget[0] = x;
    m->SavedTarget[1] = y;
    if (alone) {
      m->iPauseTimer = 0;
      m->Destination[0] = x;
      m->Destination[1] = y;
      m->SteerTarget[0] = m->x;
      m->SteerTarget[1] = m->y;
      m->status = STATE_MOVING;
      m->iSavedState = STATE_IDLE;
    } else {
      // Each chooses its own spot round the destination when its pause ends.
      m->iPauseTimer = 1;
      m->iSavedState = STATE_MOVING;
    }
    m->dwInsectCible = nullptr;
    m->bNewMove = 1;
  });
}

void GroupeDravonel::OnMoveFinished() {
  WayPoint.Clear(false);
  // Turns the remembered plan into its final state without laying a new path. PlanMove comes here
  // at once for guard, wander and hold plans on the surface.
  switch (iPlanType) {
    case PLAN_FOLLOW: FollowWaypoints(iPlanApproach); break;
    case PLAN_GO: SetDestination(PlanX, PlanY, bPlanFlag, 0); break;
    case PLAN_GUARD: SetGuardState(PlanX, PlanY); break;
    case PLAN_WANDER: SetIdleWander(PlanX, PlanY); break;
    case PLAN_HOLD:
      if (lpFighterPart) lpFighterPart->SetHoldState(PlanX, PlanY);
      break;
    default: break;
  }
}

void GroupeDravonel::ReplayLastPlan() {
  // Needs a path meant to cross and a group that was put somewhere, as EnterAnthill and
  // LeaveAnthill note in bPlaced. Both flags are cleared before the plan is repeated, so one
  // crossing causes one replay.
  if (!bPathEndsInTransition || !bPlaced) return;
  WayPoint.Clear(false);
  bPlaced = 0;
  bPathEndsInTransition = 0;
  bNewOrder = 1;
  iMoveKind = 0;
  switch (iPlanType) {
    case PLAN_FOLLOW: FollowTarget(iPlanApproach, bPlanFlag); break;
    case PLAN_GO: MoveTo(PlanX, PlanY, bPlanFlag); break;
    case PLAN_GUARD: GuardAt(PlanX, PlanY); break;
    case PLAN_WANDER: WanderAt(PlanX, PlanY); break;
    case PLAN_HOLD:
      if (lpFighterPart) lpFighterPart->HoldAt(PlanX, PlanY);
      break;
    default: break;
  }
}

bool GroupeDravonel::RunDeferredPlan() {
  if (!bPlanDeferred || HasMemberInTunnel(this)) return false;
  // Cleared before PlanMove, which may defer the plan again and set the flag anew.
  bPlanDeferred = 0;
  PlanMove(DeferredPlan.type, DeferredPlan.x, DeferredPlan.y, DeferredPlan.target, DeferredPlan.approach,
           DeferredPlan.flag, 0);
  return true;
}

// ---------------------------------------------------------------------------------
// Following the path

void GroupeDravonel::UpdateTarget() {
  GroupeDravonel* target = GetLiveGroup(iTargetID);
  if (!target) return;
  const cCodedAction* order = CurrentCodedAction();
  const int32_t approach = order ? static_cast<int32_t>(order->b) : 0;
  const uint8_t flag = order ? order->c : 0;
  const int32_t s = target->iSituation;
  const int32_t m = iSituation;
  if (s != 0 && m == 0) {
    // A carried target cannot be walked to, so the group falls back on its standing state.
    if (s == -2) {
      ReissueMove();
    } else if (!bPathEndsInTransition) {
      // Ants follow into any anthill, other groups only into their own camp's.
      if (IsAnt(this) || s - 1 == Camp)
        FollowTarget(approach, flag);
      else
        ReissueMove();
    }
  } else if (s >= 1 && s == m) {
    if (target->iSituation_Index == iSituation_Index) {
      // In the target's place and without waypoints the group is already on its last walk, which
      // must not be restarted at each call.
      if (WayPoint.NbWayPoints == 0 && iMoveKind == MOVE_PENDING) return;
      WayPoint.Clear(false);
      FollowWaypoints(approach);
    } else if (WayPoint.NbWayPoints == 0) {
      FollowTarget(approach, flag);
      // The path is cut one point short; once the group is in the target's place, the branch above
      // follows the target itself.
      if (WayPoint.NbWayPoints > 0) WayPoint.PopLast();
    }
  } else if (s == 0 && m >= 1) {
    // A set flag means the group is already on its way out.
    if (!bPathEndsInTransition) FollowTarget(approach, flag);
  }
}

// Moves each living member's own aim along the path and returns the lowest index still aimed at,
// which tells UpdateWaypoints whether a straggler remains. When no member has an aim the result is
// NO_WAYPOINT_AIMED.
int32_t GroupeDravonel::StepWaypoints() {
  int32_t next = -1;
  if (WayPoint.GetNextWayPoint(&next)) iMoveKind = MOVE_PENDING;
  int32_t lowest = NO_WAYPOINT_AIMED;
  const cCodedAction* chosen = CurrentCodedAction();
  const bool attacking = chosen && chosen->code == ORDER_ATTACK;
  ForEachMember(this, [&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    if (m->iWayPointIndex == -1 && m->bNewMove) {
      m->iWayPointIndex = next;
      m->bNewMove = 0;
    }
    float px = 0.0f, py = 0.0f;
    if (WayPoint.GetPoint(m->iWayPointIndex, &px, &py)) {
      const float dx = std::fabs(m->x - px), dy = std::fabs(m->y - py);
      // A point counts as reached within 4 units: offsets of 3 and 2 give 13, which is below 16.
      if (dx * dx + dy * dy < 16.0f) {
        // The flag flips at each tunnel point, so one point takes the member in and the next
        // brings it out.
        if (WayPoint.IsTunnelIO(m->iWayPointIndex)) m->bInTunnel = m->bInTunnel ? 0 : 1;
        ++m->iWayPointIndex;
        if (m->iWayPointIndex >= WayPoint.NbWayPoints) {
          m->iWayPointIndex = -1;
          // At the end of the path inside an anthill a member picks a target in the place; members
          // of an attacking group do not, so their attack is not disturbed.
          if (iSituation >= 1 && !attacking) m->ChooseTargetInPlace();
        }
      }
    }
    // A member without an aim neither holds the group back nor gets a destination.
    if (!WayPoint.GetPoint(m->iWayPointIndex, &px, &py)) return;
    if (m->iWayPointIndex > HigherWayPoint) HigherWayPoint = m->iWayPointIndex;
    if (m->iWayPointIndex < lowest) lowest = m->iWayPointIndex;
    // Stands after the lowest index is taken, so a member still pausing at the start does hold
    // back the group's advance.
    if (m->iWayPointIndex == 0 && m->iPauseTimer > 0) return;
    m->status = STATE_MOVING;
    m->Destination[0] = m->SavedTarget[0] = px;
    m->Destination[1] = m->SavedTarget[1] = py;
  });
  return lowest;
}

// True ends UpdateWaypoints before the members step, so the path is not walked on in this call;
// false lets the group go on.
bool GroupeDravonel::DoorReached(const WAYPOINT* point) {
  C_AH_ANTHILL* anthill = point ? AnthillOfCamp(point->AnthillNum) : nullptr;
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(point->PlaceNum) : nullptr;
  const C_AH_JUNCTION* door = place ? place->GetJunction(point->JunctionNum) : nullptr;
  GroupeDravonel* keepers = door ? GetLiveGroup(door->GetDoorkeeperID()) : nullptr;
  // A door without keepers is open.
  if (!keepers) return false;
  // The keepers hold the door, so their camp says whom it lets through: alliances go
  // one way, and a group whose camp counts the keepers' camp as its ally while that
  // camp does not count it back is not let through.
  const bool allied = lpTheCamps && lpTheCamps->AreAllied(keepers->Camp, Camp);
  if (!allied && iFriendStrength > keepers->iFriendStrength) {
    SetCodedAction(ORDER_ATTACK, LEVEL_REFLEX, static_cast<float>(keepers->Id), 3.0f, 0);
    return true;
  }
  if (const cCodedAction* current = CurrentCodedAction()) {
    // A copy, because SetCodedAction may write into the very slot that current points to.
    const cCodedAction again = *current;
    if (!again.IsEmpty()) SetCodedAction(again.code, again.level, again.a, again.b, again.c);
  }
  return true;
}

void GroupeDravonel::UpdateWaypoints() {
  if (iMoveKind == MOVE_STILL || GetMemberCount() == 0) return;
  HigherWayPoint = -1;
  int32_t next = -1;
  if (!WayPoint.GetNextWayPoint(&next)) {
    bPathStarted = 0;
    // A plan held back because a member was still in a tunnel gets another try here on later
    // calls.
    RunDeferredPlan();
    return;
  }
  if (WayPoint.IsNextAtDoor() && DoorReached(WayPoint.GetPointRecord(next))) return;
  // Runs once per path, since SetDestination sets bPathStarted.
  if (next == 0 && !bPathStarted) {
    float x = 0.0f, y = 0.0f;
    WayPoint.GetPoint(0, &x, &y);
    // A flying group keeps its flight part's wish to land at the end of the walk.
    SetDestination(x, y, lpFlightPart ? lpFlightPart->bLandAtTarget : 0, 1);
  }
  const int32_t lowest = StepWaypoints();
  // The group's point moves on only when no member aims at it or at an earlier one. With members
  // aiming at 3, 4 and 4 and the group at 3 it waits; once the first member goes on to 4, the
  // lowest is 4 and the group advances.
  if (WayPoint.NextWayPoint >= lowest) return;
  if (WayPoint.Advance()) {
    WayPoint.GetPoint(WayPoint.NextWayPoint, &Destination[0], &Destination[1]);
    return;
  }
  bPathStarted = 0;
  // A waiting plan goes before the crossing or the following, which belong to the plan it
  // replaces.
  if (RunDeferredPlan()) return;
  if (bPathEndsInTransition) {
    if (iSituation >= 1) {
      // HideNearTunnel hid members one by one near the entrance; they are shown again before they
      // come out.
      ForEachMember(this, [](ElementGroupe* m) {
        if (m->lpModel) m->lpModel->Unhide(1);
      });
      LeaveAnthill(iSituation - 1);
    } else {
      EnterAnthillByBlock();
    }
    ReplayLastPlan();
  } else if (iPlanType == PLAN_FOLLOW) {
    FollowTarget(iPlanApproach, bPlanFlag);
    WayPoint.PopLast();
  }
}

// ---------------------------------------------------------------------------------
// Into and out of an anthill

void GroupeDravonel::EnterAnthillByBlock() {
  // The block under the group decides, not the plan's goal; when the group stands on no entrance
  // nothing happens.
  const int32_t k = EntranceAnthillAt(Position[0], Position[1]);
  C_AH_ANTHILL* anthill = AnthillOfCamp(k);
  if (!anthill) return;
  ForEachMember(this, [](ElementGroupe* m) {
    if (m->lpModel) m->lpModel->Unhide(1);
    if (m->bFlying) LandMember(m);
  });
  EnterAnthill(k, anthill->InAndOutPlaceID);
}

void GroupeDravonel::HideNearTunnel(ElementGroupe* member) {
  if (!bPathEndsInTransition || !member->lpModel || member->lpModel->bHidden) return;
  // Each member is judged where it stands itself: the group's own place follows only
  // the member that last changed place, and the first ones through the entrance place
  // hide before the group's place says so.
  if (member->iSituation >= 1) {
    C_AH_ANTHILL* anthill = AnthillOfCamp(member->iSituation - 1);
    float entry[3];
    if (!anthill || member->lpGroupLocation == nullptr) return;
    if (member->iSituation_Index != anthill->InAndOutPlaceID || !PlacePoint(anthill, anthill->InAndOutPlaceID, entry))
      return;
    // Half the spread radius inside, the whole radius on the surface: a radius of 30 gives 15 and
    // 30 units along each axis. The casts drop the fraction, so an offset of 15.9 still counts as
    // 15.
    const int32_t reach = static_cast<int32_t>(fSpreadRadius / 2.0f);
    if (std::abs(static_cast<int32_t>(member->x - entry[0])) <= reach &&
        std::abs(static_cast<int32_t>(member->y - entry[1])) <= reach)
      member->lpModel->Hide(1);
    return;
  }
  const int32_t k = EntranceAnthillAt(member->x, member->y);
  const C_AH_ANTHILL* anthill = AnthillOfCamp(k);
  if (!anthill) return;
  const int32_t reach = static_cast<int32_t>(fSpreadRadius);
  if (std::abs(static_cast<int32_t>(member->x - static_cast<float>(anthill->iMapX) * 100.0f)) <= reach &&
      std::abs(static_cast<int32_t>(member->y - static_cast<float>(anthill->iMapY) * 100.0f)) <= reach) {
    if (member->bFlying) LandMember(member);
    member->lpModel->Hide(1);
  }
}

void GroupeDravonel::EnterAnthill(int32_t anthillIndex, int32_t place) {
  // Only from the surface: a group that is carried or already in an anthill is refused.
  if (iSituation != 0) return;
  C_AH_ANTHILL* anthill = AnthillOfCamp(anthillIndex);
  float spot[3];
  if (!anthill || !PlacePoint(anthill, place, spot)) return;
  bAirborne = 0;
  const bool viewShowsIt = anthill->IsShownInView();
  ForEachMember(this, [&](ElementGroupe* m) {
    // The members are stacked on one point with their targets there too; otherwise they would
    // still have goals on the surface.
    m->Destination[0] = m->SavedTarget[0] = m->SteerTarget[0] = spot[0];
    m->Destination[1] = m->SavedTarget[1] = m->SteerTarget[1] = spot[1];
    m->status = STATE_IDLE;
    m->iPauseTimer = 0;
    m->SetPosition(spot[0], spot[1], spot[2], 0.0f);
    m->UpdateLocation();
    if (viewShowsIt) m->ShowInAnthill();
  });
  // Has to come before CountInsideAnthill, which reads iSituation.
  UpdateSituation(spot[0], spot[1]);
  Position[0] = Barycentre[0] = spot[0];
  Position[1] = Barycentre[1] = spot[1];
  Position[2] = Barycentre[2] = spot[2] + 5.0f;
  SetPosition(spot[0], spot[1]);
  vCurrentPos[2] = spot[2] + 5.0f;
  Destination[0] = spot[0];
  Destination[1] = spot[1];
  // Lets ReplayLastPlan go on with the plan that led here.
  bPlaced = 1;
  CountInsideAnthill(this);
  TakeTrackingCameraAlong(this);
  SnapPositions();
}

void GroupeDravonel::LeaveAnthill(int32_t anthillIndex) {
  if (iSituation < 1) return;
  C_AH_ANTHILL* anthill = AnthillOfCamp(anthillIndex);
  if (!anthill) return;
  UncountInsideAnthill(this);
  const float spot[2] = {static_cast<float>(anthill->iMapX) * 100.0f, static_cast<float>(anthill->iMapY) * 100.0f};
  const bool viewShowsIt = anthill->IsShownInView();
  ForEachMember(this, [&](ElementGroupe* m) {
    m->Destination[0] = m->SavedTarget[0] = m->SteerTarget[0] = spot[0];
    m->Destination[1] = m->SavedTarget[1] = m->SteerTarget[1] = spot[1];
    m->status = STATE_IDLE;
    m->iPauseTimer = 0;
    // The reverse of the entry: there members are shown after being placed, here they leave the
    // anthill's view before they are moved to the surface.
    if (viewShowsIt) m->HideFromAnthill();
    m->SetPosition(spot[0], spot[1], 0.0f, 0.0f);
    m->UpdateLocation();
  });
  UpdateSituation(spot[0], spot[1]);
  Position[0] = Barycentre[0] = Destination[0] = spot[0];
  Position[1] = Barycentre[1] = Destination[1] = spot[1];
  Position[2] = Barycentre[2] = 0.0f;
  SetPosition(spot[0], spot[1]);
  vCurrentPos[2] = 0.0f;
  bPlaced = 1;
  TakeTrackingCameraAlong(this);
  SnapPositions();
}

// ---------------------------------------------------------------------------------
// Placing

void GroupeDravonel::PlaceAt(float x, float y, int32_t place) {
  const int32_t near = AnthillNear(x, y);
  float point[3] = {x, y, 0.0f};
  // Without an anthill near, or without such a place in it, the given point is kept at height 0
  // and bAirborne stays as it was.
  if (near >= 0 && PlacePoint(AnthillOfCamp(near), place, point)) bAirborne = 0;
  Position[0] = Barycentre[0] = Destination[0] = point[0];
  Position[1] = Barycentre[1] = Destination[1] = point[1];
  Position[2] = Barycentre[2] = point[2];
  // The situation first: a point in an anthill is not clamped to the map.
  UpdateSituation(point[0], point[1]);
  SetPosition(point[0], point[1]);
  vCurrentPos[2] = point[2];
  bPlaced = 1;
  bAboard = 0;
  ShowIcon();
}

void GroupeDravonel::RemoveFromLocation() {
  // The group stands nowhere or is carried already, so a second call changes nothing.
  if (iSituation == -1 || iSituation == -2) return;
  // Carried, the group stands in no anthill: its carrier does.
  UncountInsideAnthill(this);
  // The old situation tells whether a surface square or an anthill's place holds the group, so
  // this has to be undone before iSituation changes.
  if (iSituation == 0) {
    if (lpQspOwner && lpQspOwner->lpQspSquare) QspSquare::Remove(lpQspOwner);
  } else {
    LeavePlace(this);
  }
  iSituation = -2;
  iSituation_Index = -1;
  bAboard = 1;
  HideIcon();
}
