// The start and step operations of the base group's orders, the movement entries they
// end in, and the attack's targets: perceiving them, pruning the list, pairing the
// members with enemy insects, the approach and the members' fights.
#include <algorithm>
#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/IniVariables.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/Projectile.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/CampCivilized.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupPaths.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// Orders carry their arguments as floats, so the anthill and place limits are floats too, and both
// are inclusive. The boarding distance is a square, 17 * 17 = 289, compared with dx * dx + dy * dy
// so that no root is needed.
constexpr float MAX_ANTHILL = 15.0f, MAX_PLACE = 318.0f, BOARDING_DISTANCE2 = 289.0f;
constexpr float FLEE_DISTANCE = 50.0f;
// A quarter of pi, 45 degrees: the step by which Flee turns away from its first direction.
constexpr float EIGHTH_TURN = 0.78539816f;
constexpr int32_t FLEE_REFRESH_MS = 3000;
constexpr int32_t JOIN_REFRESH_MS = 2500;

// The visit has no early exit, so the result is accumulated: once one member is found in a tunnel
// the flag stays set. A group with no member to visit gives false.
bool AnyMemberInTunnel(GroupeDravonel* group) {
  bool inTunnel = false;
  ForEachMember(group, [&](ElementGroupe* m) { inTunnel = inTunnel || m->bInTunnel; });
  return inTunnel;
}

// A live object that is not shown as removed, by its world index (a float in orders).
ObjetMonde* ShownObject(float id) {
  // The range is tested before the cast, since converting an out-of-range float to an integer is
  // undefined. Written as a negated "inside" test, it also turns away a NaN, which fails both
  // comparisons. WORLD_ID_NONE itself is out of range.
  if (!(id >= 0.0f && id <= static_cast<float>(WORLD_ID_NONE - 1))) return nullptr;
  ObjetMonde* object = GetObjetMonde(static_cast<int32_t>(id));
  return object && !object->mort ? object : nullptr;
}

// The place index of the object's group, or -1 when there is no object or it has no group.
int32_t PlaceOf(const ObjetMonde* object) {
  const GroupeDravonel* g = object ? object->lpGroup : nullptr;
  return g ? g->iSituation_Index : -1;
}

// Whether units may stand at a surface point: free ground of the terrain, not water.
// Anthill place grids are the anthill's own.
bool IsDryFreeGround(float x, float y) {
  // With no terrain loaded, or a terrain without a grid, there is nothing to refuse the point, so
  // it is accepted; a missing cell in an existing grid refuses it.
  if (!sol) return true;
  if (!sol->IsFreeGround(x, y)) return false;
  const Niveau* grid = sol->lpNiveau;
  if (!grid) return true;
  // Cells are 100 units wide and centred on multiples of 100, hence the added half cell: x = 149
  // gives 1.99 and column 1, x = 150 gives column 2.
  const int32_t column = static_cast<int32_t>((x + 50.0f) / 100.0f);
  const int32_t row = static_cast<int32_t>((y + 50.0f) / 100.0f);
  const NiveauCell* cell = grid->GetCell(column, row);
  return cell && !IsWaterKind(cell->kind) && !IsFlowingWaterKind(cell->kind);
}

bool OrderOlderThan(cCodedAction* action, int32_t ms) { return Time.MotionTime - action->time > ms; }

}  // namespace

// ---------------------------------------------------------------------------------
// Movement entries

void GroupeDravonel::MoveTo(float x, float y, uint8_t c) { PlanMove(PLAN_GO, x, y, WORLD_ID_NONE, 0, c, 0); }
void GroupeDravonel::WanderAt(float x, float y) { PlanMove(PLAN_WANDER, x, y, WORLD_ID_NONE, 0, 0, 0); }
void GroupeDravonel::GuardAt(float x, float y) { PlanMove(PLAN_GUARD, x, y, WORLD_ID_NONE, 0, 0, 0); }

// Expects iTargetID to be set already, as StepAttack does. A target that is no longer live plans
// nothing: the members just lose their insect targets. Otherwise the target's current place is
// noted and the move is planned to where it stands now, with its id so that it can be followed.
void GroupeDravonel::FollowTarget(int32_t approach, uint8_t c) {
  GroupeDravonel* target = GetLiveGroup(iTargetID);
  if (!target) {
    ResetMemberTargets();
    return;
  }
  iTargetPlace = target->iSituation_Index;
  PlanMove(PLAN_FOLLOW, target->Position[0], target->Position[1], target->Id, approach, c, 0);
}

// Drops the path, the group's targets and each living member's fight, and makes the group's own
// barycentre its destination, so that nothing is left to pull it away.
void GroupeDravonel::Stop() {
  WayPoint.Clear(false);
  iBlockingCell = -1;
  iStuckCounter = 2;
  Destination[0] = Barycentre[0];
  Destination[1] = Barycentre[1];
  iMoveKind = 0;
  iState = STATE_NONE;
  ClearTargets();
  ForEachMember(this, [&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    // On the surface a member is pinned to its own spot by setting both its steering point and its
    // destination. Inside an anthill it picks a point of its place instead, unless it was idle
    // already. The test reads the old status, so it has to come before the status is set to idle
    // below.
    if (m->iSituation == 0) {
      m->SteerTarget[0] = m->Destination[0] = m->x;
      m->SteerTarget[1] = m->Destination[1] = m->y;
    } else if (m->status != STATE_IDLE) {
      m->ChooseTargetInPlace();
    }
    m->status = STATE_IDLE;
    m->iSavedState = STATE_IDLE;
    m->iPauseTimer = 0;
    m->dwInsectCible = nullptr;
  });
}

// On the surface the group runs a fixed distance straight away from the enemy's centre, and when
// that ground is refused it tries other directions around it. Inside an anthill a straight line
// means nothing, so it goes to the point held by the reflex order.
void GroupeDravonel::Flee() {
  if (iSituation >= 1) {
    MoveTo(Actions[LEVEL_REFLEX].a, Actions[LEVEL_REFLEX].b, 1);
    return;
  }
  float dx = Position[0] - EnemyCentre[0];
  float dy = Position[1] - EnemyCentre[1];
  float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) {
    // The enemy stands on the group's point: away along the group's heading.
    dx = std::cos(fHeading);
    dy = std::sin(fHeading);
    length = 1.0f;
  }
  // Scales the direction to the flee distance: an offset of (3, 4) has length 5 and becomes (30,
  // 40).
  dx *= FLEE_DISTANCE / length;
  dy *= FLEE_DISTANCE / length;
  if (IsDryFreeGround(Position[0] + dx, Position[1] + dy)) {
    MoveTo(Position[0] + dx, Position[1] + dy, 1);
    return;
  }
  // One draw decides which side is tried first, so groups do not all turn the same way. The loop
  // then widens the angle on both sides: 45 degrees to one side, 45 to the other, then 90, 135 and
  // 180, stopping at the first dry free point.
  const float side = (Random() & 1) ? 1.0f : -1.0f;
  const float base = std::atan2(dy, dx);
  for (int32_t n = 1; n <= 4; ++n) {
    for (const float sign : {side, -side}) {
      const float angle = base + static_cast<float>(n) * sign * EIGHTH_TURN;
      const float x = Position[0] + FLEE_DISTANCE * std::cos(angle);
      const float y = Position[1] + FLEE_DISTANCE * std::sin(angle);
      if (IsDryFreeGround(x, y)) {
        MoveTo(x, y, 1);
        return;
      }
    }
  }
  // No free point: the group stays; the order is retried when its time is refreshed.
}

// ---------------------------------------------------------------------------------
// Starts

void GroupeDravonel::StartMoveTo(cCodedAction* action) { MoveTo(action->a, action->b, action->c); }
void GroupeDravonel::StartMoveToReact(cCodedAction* action) { StartMoveTo(action); }
// The order's b is the approach, numbered as in ChooseApproach: 0 walk, 1 charge, 2 fire.
// FollowWaypoints also takes 3, which makes it call ChooseApproach itself.
void GroupeDravonel::StartAttack(cCodedAction* action) { FollowTarget(static_cast<int32_t>(action->b), action->c); }
void GroupeDravonel::StartFlee(cCodedAction*) { Flee(); }
void GroupeDravonel::StartPatrol(cCodedAction* action) { WanderAt(action->a, action->b); }
void GroupeDravonel::StartIdle(cCodedAction*) { Stop(); }
void GroupeDravonel::StartSpecificAction(cCodedAction*) { DoSpecificAction(); }
// Nothing to prepare: StepUnboard does the whole set-down in one step.
void GroupeDravonel::StartUnboard(cCodedAction*) {}
void GroupeDravonel::StartJoinTimed(cCodedAction* action) { StartJoin(action); }

// The place is in a and its anthill in b. Both are checked as floats before they are cast to
// indices, and an anthill or place that does not exist leaves the group without a new plan.
void GroupeDravonel::StartGoToPlace(cCodedAction* action) {
  const float anthillIndex = action->b, placeIndex = action->a;
  // An anthill or place out of range is refused.
  if (!(anthillIndex >= 0.0f && anthillIndex <= MAX_ANTHILL && placeIndex >= 0.0f && placeIndex <= MAX_PLACE)) return;
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(static_cast<int32_t>(anthillIndex)) : nullptr;
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(static_cast<int32_t>(placeIndex)) : nullptr;
  if (!place) return;
  // A place's coordinates are relative to its anthill, so the anthill's origin is added to get the
  // point to walk to.
  PlanMove(PLAN_GO, place->x + anthill->OrigineAH[0], place->y + anthill->OrigineAH[1], WORLD_ID_NONE, 0, 1, 0);
}

// Heads for where the carrier stands at this moment; StepBoard then takes the members in as they
// come near, without planning another move.
void GroupeDravonel::StartBoard(cCodedAction* action) {
  const ObjetMonde* object = ShownObject(action->a);
  const GroupeDravonel* carrier = object ? object->lpGroup : nullptr;
  if (carrier) MoveTo(carrier->Barycentre[0], carrier->Barycentre[1], 0);
}

// The object joined may be a group or an army. A group is met at its barycentre; an army at its
// own position, provided it has a first group. An object that is neither plans nothing.
void GroupeDravonel::StartJoin(cCodedAction* action) {
  ObjetMonde* object = ShownObject(action->a);
  if (!object) return;
  GroupeDravonel* target = object->lpGroup;
  float x = 0.0f, y = 0.0f;
  if (target) {
    x = target->Barycentre[0];
    y = target->Barycentre[1];
  } else if (ArmeeDravonel* army = object->lpArmy) {
    if (!army->GetGroup(0)) return;
    x = army->vCurrentPos[0];
    y = army->vCurrentPos[1];
  } else {
    return;
  }
  // Besides leaving beetles out, the two coordinate tests keep the length above zero, which the
  // division below depends on.
  if (!HasKindFlag(KIND_BEETLES) && target && x != Barycentre[0] && y != Barycentre[1]) {
    // Stop short of the joined group: both bodies need room.
    const ElementGroupe* theirs = target->LeaderInsect();
    const ElementGroupe* ours = LeaderInsect();
    // The room needed is each leader's size times its group's member count, summed. With 10
    // insects of size 2 joined by 6 of size 1 that is 26; from 100 units away t is 0.26 and the
    // goal moves 26 units back toward this group.
    const float pull = (theirs ? theirs->fSize : 0.0f) * static_cast<float>(target->GetMemberCount()) +
                       static_cast<float>(GetMemberCount()) * (ours ? ours->fSize : 0.0f);
    const float dx = Barycentre[0] - x, dy = Barycentre[1] - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Capping at the length keeps t at 1 or less: when the two groups are already closer than the
    // room they need, the goal becomes this group's own barycentre rather than a point behind it.
    const float t = std::min(pull, length) / length;
    x += dx * t;
    y += dy * t;
  }
  PlanMove(PLAN_GO, x, y, WORLD_ID_NONE, 0, lpFlightPart ? 0 : action->c, action->b != 0.0f ? 1 : 0);
}

// ---------------------------------------------------------------------------------
// Steps

bool GroupeDravonel::StepMoveTo(cCodedAction*) {
  // The first step after a new order only clears the flag. Without it, movement fields still at
  // rest could be taken for an arrival before the move has begun.
  if (bNewOrder) {
    bNewOrder = 0;
    return false;
  }
  return iMoveKind == 0 && !bPlanDeferred && WayPoint.NbWayPoints == 0;
}

bool GroupeDravonel::StepGoToPlace(cCodedAction* action) {
  if (action->a < 0.0f) return true;
  if (iSituation_Index != static_cast<int32_t>(action->a)) return false;
  WayPoint.Clear(true);
  return true;
}

// The flight ends when no enemy is near or when stress no longer exceeds the panic level. Until
// then it goes on, and on the surface its time is renewed once it is more than three seconds old.
bool GroupeDravonel::StepFlee(cCodedAction* action) {
  if (iClosestEnemy == WORLD_ID_NONE || !(Stress > static_cast<float>(GetPanicLevel()))) return true;
  if (iSituation >= 1) return false;
  if (OrderOlderThan(action, FLEE_REFRESH_MS)) action->time = Time.MotionTime;
  return false;
}

bool GroupeDravonel::StepJoin(cCodedAction* action) {
  ObjetMonde* object = ShownObject(action->a);
  if (!object) return true;
  if (bNewOrder) {
    bNewOrder = 0;
    return false;
  }
  // With c set, the join ends on arrival, like a plain move. With c zero it does not end by itself
  // while the object is shown: the group keeps accompanying it, and the order's time is renewed
  // only while the joined group has something other than idling to do.
  if (action->c) {
    if (OrderOlderThan(action, JOIN_REFRESH_MS)) action->time = Time.MotionTime;
    return iMoveKind == 0 && !bPlanDeferred && WayPoint.NbWayPoints == 0;
  }
  GroupeDravonel* target = object->lpGroup;
  if (!target && object->lpArmy) target = object->lpArmy->GetGroup(0);
  if (target && target->iCurrentAction != LEVEL_IDLE && OrderOlderThan(action, JOIN_REFRESH_MS))
    action->time = Time.MotionTime;
  return false;
}

bool GroupeDravonel::StepJoinTimed(cCodedAction* action) {
  if (StepJoin(action)) return true;
  // Here extra is the starting time and b the duration, in the clock's own units: started at 10000
  // with b = 5000, the order ends once the clock reads 15000. StartJoin also reads b, as a flag
  // for its plan, so a nonzero duration sets that flag.
  return static_cast<float>(Time.GetElapsed() - action->extra) >= action->b;
}

bool GroupeDravonel::StepBoard(cCodedAction* action) {
  const ObjetMonde* object = ShownObject(action->a);
  GroupeDravonel* carrier = object ? object->lpGroup : nullptr;
  if (!carrier) {
    // The members already aboard carriers that left the world step down again.
    const int32_t gone = action->a >= 0.0f && action->a < static_cast<float>(WORLD_ID_NONE)
                             ? static_cast<int32_t>(action->a)
                             : WORLD_ID_NONE;
    // Only members marked with the vanished carrier's index are shown again and unmarked; an index
    // outside the valid range matches nobody.
    ForEachMember(this, [gone](ElementGroupe* m) {
      if (gone == WORLD_ID_NONE || m->iBeetleID != gone) return;
      if (m->lpModel) m->lpModel->Unhide(1);
      m->iBeetleID = -1;
    });
    ShowIcon();
    return true;
  }
  const int32_t carrierId = carrier->Id;
  int32_t aboard = 0, count = 0;
  // Boarding is spread over several steps: each one hides and marks the members that have come
  // within reach, and counts those marked earlier. The carrier's index in iBeetleID is what
  // remembers them between steps.
  ForEachMember(this, [&](ElementGroupe* m) {
    ++count;
    if (m->iBeetleID == carrierId) {
      ++aboard;
      return;
    }
    const float dx = m->x - carrier->Barycentre[0], dy = m->y - carrier->Barycentre[1];
    // The limit itself is excluded: an offset of (15, 8) gives exactly 289 and the member waits,
    // (15, 7) gives 274 and it boards.
    if (dx * dx + dy * dy < BOARDING_DISTANCE2) {
      if (m->lpModel) m->lpModel->Hide(1);
      m->iBeetleID = carrierId;
      ++aboard;
    }
  });
  // The group leaves the world's places only once everybody is aboard; until then it stays filed
  // where it is, with part of its members hidden. The members leave their places before the group
  // leaves its location.
  if (aboard < count) return false;
  ForEachMember(this, [](ElementGroupe* m) { m->RemoveFromPlace(); });
  RemoveFromLocation();
  iCarrierID = carrierId;
  // The link is kept on both sides: the group holds its carrier's index, and a carrier that is a
  // beetle group holds its passenger's. StepUnboard undoes both.
  if (auto* beetles = dynamic_cast<GroupOfBeetles*>(carrier)) beetles->SetCarriedGroup(Id);
  return true;
}

bool GroupeDravonel::StepUnboard(cCodedAction* action) {
  const ObjetMonde* object = ShownObject(action->a);
  GroupeDravonel* carrier = object ? object->lpGroup : nullptr;
  if (!carrier) {
    ShowIcon();
    return true;
  }
  // A group that is not aboard has nothing to undo, so the order is finished at once.
  if (!bAboard) return true;
  // The carrier's point and place are read once, so the group and its members are all set down at
  // the same spot, in the same place.
  const float x = carrier->Barycentre[0], y = carrier->Barycentre[1];
  const int32_t place = carrier->iSituation_Index;
  PlaceAt(x, y, place);
  iCarrierID = -1;
  ForEachMember(this, [&](ElementGroupe* m) {
    m->PutAt(x, y, place);
    m->iBeetleID = -1;
  });
  // Set down inside an anthill, the group stands there from now on: counted once its
  // members have filed it in its place.
  CountInsideAnthill(this);
  if (auto* beetles = dynamic_cast<GroupOfBeetles*>(carrier)) beetles->SetCarriedGroup(-1);
  return true;
}

bool GroupeDravonel::StepAttack(cCodedAction* action) {
  if (bNewOrder) {
    // An order that names one object replaces the target list with that object alone.
    // ORDER_TARGET_LIST keeps the list as it was filled before the order started.
    if (action->a != ORDER_TARGET_LIST) {
      const ObjetMonde* target = ShownObject(action->a);
      if (!target) {
        action->code = ORDER_NONE;
        return true;
      }
      // World indices are reused, so the object's unique id is remembered beside its index; a
      // later step compares them to notice that the index now belongs to something else.
      action->extra = target->iUniqueId;
      ClearTargets();
      AddTarget(target->Id);
    }
    // With the list the giver filled, the best of it.
    iTargetID = FindBestTarget();
    bNewOrder = 0;
    return false;
  }
  const ObjetMonde* target = ShownObject(action->a);
  if (target && iTargetID != WORLD_ID_NONE && iMoveKind != 0) {
    // The world index was given to a new object.
    if (target->iUniqueId != action->extra) return true;
    // An attack given at another level goes on as long as its target stands. A reflex attack also
    // needs the target in sight, and the group either aggressive enough or inside an anthill.
    if (action->level != LEVEL_REFLEX) return false;
    const bool keen = Agressivite >= static_cast<float>(GetAttackLevel()) || iSituation >= 1;
    return !(CanSeeTarget(target->Id) && keen);
  }
  // The current target is lost: the next best one.
  for (int32_t slot = lpslTargetID->GetFirstSlot(); slot != -1; slot = lpslTargetID->GetNextSlot(slot)) {
    const int32_t* id = lpslTargetID->C_SLOTLIST_GetPointeurOnSlot(slot);
    // The lost target leaves the list before the next is sought, or FindBestTarget could return it
    // again. The loop stops right after the deletion, so it does not advance from a deleted slot.
    if (id && *id == iTargetID) {
      lpslTargetID->DeleteElement(slot);
      break;
    }
  }
  PruneTargets();
  iTargetID = FindBestTarget();
  iTargetPlace = -1;
  if (iTargetID == WORLD_ID_NONE) return true;
  const ObjetMonde* next = GetObjetMonde(iTargetID);
  // The order is rewritten to name the new target, with its unique id and a fresh time, so that
  // the next step's identity check compares the right pair.
  action->a = static_cast<float>(static_cast<int32_t>(iTargetID));
  action->extra = next ? next->iUniqueId : 0;
  action->time = Time.MotionTime;
  iTargetPlace = PlaceOf(next);
  return false;
}

// ---------------------------------------------------------------------------------
// Targets

void GroupeDravonel::PruneTargets() {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  const int64_t range = f ? f->VisibilityRange : 0;
  // The following slot is read before the current one may be deleted, so the walk does not depend
  // on a slot that is gone.
  for (int32_t slot = lpslTargetID->GetFirstSlot(); slot != -1;) {
    const int32_t next = lpslTargetID->GetNextSlot(slot);
    const int32_t* id = lpslTargetID->C_SLOTLIST_GetPointeurOnSlot(slot);
    const GroupeDravonel* g = id ? GetLiveGroup(*id) : nullptr;
    bool keep = g && g->iSituation == iSituation;
    if (keep) {
      // The distance is compared squared in 64-bit integers, so large coordinates do not overflow.
      // Without leader features the range is 0, which keeps only targets on the same whole-number
      // position.
      const int64_t dx = static_cast<int64_t>(g->Position[0]) - static_cast<int64_t>(Position[0]);
      const int64_t dy = static_cast<int64_t>(g->Position[1]) - static_cast<int64_t>(Position[1]);
      keep = dx * dx + dy * dy <= range * range;
    }
    // A group tied to a spot also drops targets far from that spot, however near they are to
    // itself: with a radius of 300, a wandering group keeps those within 600 of the centre, a
    // holding one those within 300.
    if (keep && (iState == STATE_WANDER || iState == STATE_HOLD)) {
      const float limit = iState == STATE_WANDER ? 2.0f * fWanderRadius : fWanderRadius;
      const float dx = g->Position[0] - WanderCentre[0], dy = g->Position[1] - WanderCentre[1];
      keep = dx * dx + dy * dy <= limit * limit;
    }
    if (!keep) lpslTargetID->DeleteElement(slot);
    slot = next;
  }
}

bool GroupeDravonel::CanSeeTarget(int32_t id) {
  GroupeDravonel* target = GetLiveGroup(id);
  if (!target) return false;
  // Situation n is the inside of camp n - 1's anthill, so an intruder in the group's own anthill
  // is seen at any distance.
  if (target->iSituation >= 1 && target->iSituation - 1 == Camp) return true;
  const C_INSECT_FEATURES* f = LeaderFeatures();
  const float range = f ? static_cast<float>(f->VisibilityRange) : 0.0f;
  if (target->iSituation == iSituation) {
    const float dx = target->Barycentre[0] - Barycentre[0], dy = target->Barycentre[1] - Barycentre[1];
    return dx * dx + dy * dy < range * range;
  }
  // Across an anthill's entrance. Wild animals keep to their side, and a computer
  // camp's groups see only what stands on their side.
  if (HasKindFlag(KIND_PREY_PREDATOR) || target->HasKindFlag(KIND_PREY_PREDATOR)) return false;
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
  if (camp && camp->IsComputer()) return false;
  if (target->iSituation >= 1) {
    // Inside: only from the places joined to the entrance.
    const C_AH_ANTHILL* anthill = AnthillOfSituation(target->iSituation);
    const C_AH_PLACE* entrance = anthill ? anthill->GetPlace(anthill->InAndOutPlaceID) : nullptr;
    // One junction is as far as sight goes: a target two places away from the entrance stays
    // hidden. The visibility range plays no part here.
    if (!entrance || target->iSituation_Index < 0) return false;
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
      const C_AH_JUNCTION* junction = entrance->GetJunction(i);
      if (junction && junction->Adjacent == target->iSituation_Index && anthill->GetPlace(junction->Adjacent))
        return true;
    }
    return false;
  }
  // What is left is a watcher inside and a target on the surface.
  if (target->iSituation != 0 || iSituation < 1) return false;
  // Outside: from inside, around the anthill's way out.
  const C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  if (!anthill) return false;
  // The anthill's map position is in cells, 100 units each: cell 12 is at 1200.
  const float dx = target->Barycentre[0] - static_cast<float>(anthill->iMapX * 100);
  const float dy = target->Barycentre[1] - static_cast<float>(anthill->iMapY * 100);
  return dx * dx + dy * dy <= range * range;
}

// Compares the damage the two leaders would do and get the approach from it; the rest of either
// group is not looked at. With no live target or a missing leader it falls back to walking.
int32_t GroupeDravonel::ChooseApproach() {
  enum { WALK = 0, CHARGE = 1, FIRE = 2 };
  const GroupeDravonel* target = GetLiveGroup(iTargetID);
  if (!target) return WALK;
  ElementGroupe* leader = LeaderInsect();
  ElementGroupe* enemy = target->LeaderInsect();
  if (!leader || !enemy) return WALK;
  const C_INSECT_FEATURES* f = leader->GetFeatures();
  const bool canFire = f && f->competence_tirer;
  // A flying enemy is shot at whatever the distance and the damage, provided the leader can fire.
  if (enemy->bFlying && canFire) return FIRE;
  const int32_t melee = leader->ComputeDamage(ATTACK_MELEE, enemy);
  const int32_t charge = leader->ComputeDamage(ATTACK_CHARGE, enemy);
  const int32_t fire = leader->ComputeDamage(ATTACK_FIRE, enemy);
  const float dx = target->Position[0] - Position[0], dy = target->Position[1] - Position[1];
  const float d = dx * dx + dy * dy;
  const float minimal = static_cast<float>(IniVariables.MINIMAL_FIRE_DISTANCE);
  const bool far = d > minimal * minimal;
  // Ties go to fire, but it needs distance and the ability to shoot. Past this line a charge must
  // at least equal both others: melee 10, charge 12, fire 8 gives a charge when far and a walk
  // when near.
  if (fire >= melee && fire >= charge && far && canFire) return FIRE;
  if (charge < fire || charge < melee) return WALK;
  if (IsNetworkGame()) return far ? CHARGE : WALK;
  // Outside network games height counts too: a group 15 units or more below its target walks
  // instead of charging uphill.
  return far && Position[2] - target->Position[2] > -15.0f ? CHARGE : WALK;
}

void GroupeDravonel::ResetMemberTargets() {
  // Giving up takes three things together: an empty list, no current target and a follow still
  // under way. Otherwise members lose their insect target but keep their status, since another
  // target may come.
  const bool giveUp = lpslTargetID->GetFirstSlot() == -1 && iTargetID == WORLD_ID_NONE && iMoveKind == MOVE_FOLLOW;
  if (giveUp) {
    Destination[0] = Position[0];
    Destination[1] = Position[1];
  }
  ForEachMember(this, [&](ElementGroupe* m) {
    m->dwInsectCible = nullptr;
    // Dead members are left alone, and so are those in the moving state, whose destination must
    // not be replaced by the spot they are crossing.
    if (m->status == STATE_DEAD || m->status == STATE_MOVING) return;
    m->Destination[0] = m->SavedTarget[0] = m->x;
    m->Destination[1] = m->SavedTarget[1] = m->y;
    if (giveUp) {
      m->status = STATE_IDLE;
      m->SteerTarget[0] = m->x;
      m->SteerTarget[1] = m->y;
    }
  });
  bRetarget = 0;
}

void GroupeDravonel::AssignMemberTargets() {
  const cCodedAction* chosen = GetCodedAction(ChooseCurrentAction());
  if (!chosen || chosen->code != ORDER_ATTACK || AnyMemberInTunnel(this)) return;
  if (iTargetID == WORLD_ID_NONE) return;
  GroupeDravonel* target = GetLiveGroup(iTargetID);
  if (!target || target == this || AnyMemberInTunnel(target)) {
    ResetMemberTargets();
    return;
  }
  // The group's destination follows the target only in a shared place; across places the
  // coordinates would not lead there, and the planned path stays in charge.
  if (target->iSituation == iSituation && target->iSituation_Index == iSituation_Index) {
    Destination[0] = target->Barycentre[0];
    Destination[1] = target->Barycentre[1];
  }
  ElementGroupe* enemies[MAX_GROUP_MEMBERS];
  int32_t count = 0;
  ForEachMember(target, [&](ElementGroupe* m) { enemies[count++] = m; });
  if (count == 0) return;
  int32_t turn = 0;
  ForEachMember(this, [&](ElementGroupe* m) {
    // Members with a living opponent keep it. The others are dealt the enemies in turn: five
    // members in need against three enemies get numbers 0, 1, 2, 0, 1. The turn advances only for
    // members that take a new one.
    if (m->dwInsectCible && m->dwInsectCible->status != STATE_DEAD) return;
    ElementGroupe* enemy = enemies[turn++ % count];
    m->dwInsectCible = enemy;
    m->Destination[0] = enemy->x;
    m->Destination[1] = enemy->y;
    m->SteerTarget[0] = NO_STEER_TARGET;
  });
}

void GroupeDravonel::UpdateMemberFights() {
  // A separate pass, because the next one returns early for many members, who would otherwise keep
  // a hold from an earlier step.
  ForEachMember(this, [](ElementGroupe* m) { m->bHold = 0; });
  ForEachMember(this, [&](ElementGroupe* m) {
    Insecte* target = m->dwInsectCible;
    if (!IsAlive(m) || m->bInTunnel || !target) return;
    if (target->status == STATE_DEAD) {
      m->Destination[0] = m->SteerTarget[0] = m->x;
      m->Destination[1] = m->SteerTarget[1] = m->y;
      m->iPauseTimer = 0;
      m->dwInsectCible = nullptr;
      return;
    }
    const float dx = target->x - m->x, dy = target->y - m->y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A shooter turns to melee when a grounded enemy is too close, or whenever it is inside an
    // anthill. The status test that follows then ends its step, so it does not also fire.
    if (m->status == STATE_SHOOTING &&
        ((distance <= static_cast<float>(IniVariables.MINIMAL_FIRE_DISTANCE) && !target->bFlying) ||
         m->iSituation >= 1))
      m->status = STATE_MELEE;
    if (m->status != STATE_SHOOTING) return;
    m->iAvoidSide = 0;
    float reach = 0.8f * static_cast<float>(m->iScaledFireRange);
    if (!IsNetworkGame()) {
      // Height scales the reach from half to one and a half: 30 units or more below gives 0.5,
      // level gives 1, 30 or more above gives 1.5. A range of 100 thus reaches 40, 80 or 120.
      const float dz = std::clamp(m->z - target->z, -30.0f, 30.0f);
      reach *= (dz + 30.0f) / 60.0f + 0.5f;
    }
    const C_INSECT_FEATURES* f = m->GetFeatures();
    const float nearest = f ? static_cast<float>(f->portee_tir_min) * IniVariables.Outdoor : 0.0f;
    if (distance < nearest || distance > reach) return;
    // A shooter within reach stands still even while its weapon is cooling down.
    m->bHold = 1;
    if (m->Cooldowns[ATTACK_FIRE] == 0) {
      m->SetAnimation(4, 0, ANIM_NONE);
      if (lpProjectile) lpProjectile->Fire(m, target->x, target->y, target->z, 50);
      // The random 0 to 15 added to the firing delay keeps shooters from falling into step with
      // each other.
      m->Cooldowns[ATTACK_FIRE] = (m->Random() & 15) + (f ? f->tir_vitesse : 0);
    }
  });
}

// ---------------------------------------------------------------------------------
// The members after the target

void GroupeDravonel::FollowWaypoints(int32_t approach) {
  GroupeDravonel* target = GetLiveGroup(iTargetID);
  if (!target) return;
  WayPoint.Clear(false);
  if (iSituation == 0 && target->iSituation == 0) {
    Destination[0] = target->Position[0];
    Destination[1] = target->Position[1];
  }
  iPendingState = bPlanFlag ? iState : 0;
  iState = STATE_NONE;
  bRetarget = 1;
  iMoveKind = MOVE_FOLLOW;
  iBlockingCell = -1;
  iStuckCounter = 2;
  bPathStarted = 1;
  if (approach == 3) approach = ChooseApproach();
  const float w = static_cast<float>(static_cast<int32_t>(fSpreadRadius * 1.4084507f));
  ForEachMember(this, [&](ElementGroupe* m) {
    if (!IsAlive(m)) return;
    m->bNewMove = 1;
    m->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
    m->iPauseTimer = 1;
    m->dwInsectCible = nullptr;
    const C_INSECT_FEATURES* f = m->GetFeatures();
    const bool canFire = f && f->competence_tirer;
    // The approach is the group's, but the state is each member's: one that cannot fire goes to
    // melee when the group was told to shoot. Melee members return here because they get no aiming
    // point of their own.
    m->iSavedState = approach == 1 ? STATE_CHARGING : approach == 2 && canFire ? STATE_SHOOTING : STATE_MELEE;
    if (m->iSavedState == STATE_MELEE) return;
    // The size of the area around the target: 25 for a charge, or 60 percent of the firing range
    // cut to a whole number, so 101 gives 60.
    const float e = m->iSavedState == STATE_CHARGING
                        ? 25.0f
                        : static_cast<float>(static_cast<int32_t>(0.6f * static_cast<float>(f ? f->portee_tir : 0)));
    float vx = m->x - target->Position[0], vy = m->y - target->Position[1];
    const float length = std::sqrt(vx * vx + vy * vy);
    // The offset from target to member is cut to half that size, 12.5 for a charge. A member
    // exactly on the target keeps a zero offset instead of dividing by zero.
    if (length > 0.0f) {
      vx *= e / 2.0f / length;
      vy *= e / 2.0f / length;
    }
    float tx = target->vCurrentPos[0], ty = target->vCurrentPos[1];
    if (iSituation == 0 && target->iSituation == 0 && !IsNetworkGame() && sol) {
      float hx = tx, hy = ty;
      if (sol->FindHighestPoint(&hx, &hy, e)) tx = hx, ty = hy;
    }
    if (m->iSavedState == STATE_SHOOTING) {
      // Shooters spread over a square of side w around the chosen point; a span of zero would make
      // the remainder undefined, so it gives no spread.
      const int32_t span = static_cast<int32_t>(w);
      m->SavedTarget[0] = tx + static_cast<float>(span > 0 ? Random() % span : 0) - w / 2.0f;
      m->SavedTarget[1] = ty + static_cast<float>(span > 0 ? Random() % span : 0) - w / 2.0f;
    } else {
      // Subtracting the offset puts the point beyond the target: charging from x = 100 at a target
      // at 0, the member aims for -12.5 and runs through it.
      m->SavedTarget[0] = target->Position[0] - vx;
      m->SavedTarget[1] = target->Position[1] - vy;
    }
  });
}
