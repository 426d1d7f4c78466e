/*
 * Chooses and runs the orders of groups that hold an anthill door. ExecuteCodedAction takes the
 * level picked by ChooseCurrentAction, runs that order's step, and starts the order if it is
 * neither finished nor the one started last. A door order works in two phases kept in
 * dwDoorkeeperState: its first step gives a colony-level walk, its second, after the walk, ends
 * the order. The door itself is held and opened through lpBlocking, which the group owns and which
 * points back at it.
 */
#include "world/GroupOfDoorkeepers.h"

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "insects/InsectFeatures.h"

GroupOfDoorkeepers::GroupOfDoorkeepers(const S_GROUP_CREATION* record)
    : GroupeDravonel(record),
      GroupeCombattantesDravonel(record, 1u << KIND_DOORKEEPERS),
      lpBlocking(std::make_unique<C_CORRIDOR_BLOCKING_MODE>()) {
  lpBlocking->lpGroup = this;
}

int32_t GroupOfDoorkeepers::ChooseCurrentAction() {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  const bool reflex = !Actions[LEVEL_REFLEX].IsEmpty();
  // Reflexes come first under panic, and below also for an aggressive group whose player order is
  // only to guard or patrol; other player orders are not broken off by aggression.
  if (f && Stress > static_cast<float>(f->StrPanicLevel) && reflex) return LEVEL_REFLEX;
  const int32_t player = Actions[LEVEL_PLAYER].code;
  if (f && Agressivite > static_cast<float>(f->AgrAttackLevel) && (player == ORDER_GUARD || player == ORDER_PATROL) &&
      reflex)
    return LEVEL_REFLEX;
  // The walk to the door sits at colony level and has to run ahead of a door order waiting at
  // another level. When the walk is done its level is empty, and the door order comes up again in
  // its second phase.
  if ((dwDoorkeeperState == DOORKEEPER_BLOCKING || dwDoorkeeperState == DOORKEEPER_FREEING) &&
      !Actions[LEVEL_COLONY].IsEmpty())
    return LEVEL_COLONY;
  for (int32_t level = NB_ORDER_LEVELS - 1; level > 0; --level)
    if (!Actions[level].IsEmpty()) return level;
  return LEVEL_IDLE;
}

void GroupOfDoorkeepers::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) GiveOrder(ORDER_IDLE, LEVEL_IDLE, 0.0f, 0.0f, 1);
}

void GroupOfDoorkeepers::SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c) {
  if (level < 0 || level >= NB_ORDER_LEVELS) return;
  // The wipe has to come before StoreOrder, or it would take the new order with it.
  if (level == LEVEL_PLAYER) ClearAllCodedActions();
  cCodedAction& order = StoreOrder(code, level, a, b, c);
  // A new door order starts at its first phase, even if an earlier one was left halfway.
  if (code == ORDER_BLOCK_DOOR || code == ORDER_FREE_DOOR) dwDoorkeeperState = DOORKEEPER_IDLE;
  if (code == ORDER_ATTACK) {
    const int32_t id = static_cast<int32_t>(a);
    const ObjetMonde* target = id >= 0 && id < NB_WORLD_IDS ? ObjetMondeTable[id] : nullptr;
    if (target && !target->mort)
      order.extra = target->iUniqueId;
    else
      order.code = ORDER_NONE;  // nothing to attack
  }
}

void GroupOfDoorkeepers::ExecuteCodedAction() {
  iCurrentAction = ChooseCurrentAction();
  if (iCurrentAction == LEVEL_IDLE) SetDefaultAction();
  cCodedAction* action = &Actions[iCurrentAction];
  bool done = false;
  switch (action->code) {
    case ORDER_ATTACK: done = StepAttack(action); break;
    case ORDER_MOVE: {
      // Doorkeepers never walk away from their own anthill.
      const int32_t anthill = lpTheAnthills ? lpTheAnthills->FindAnthillNear(action->a, action->b) : -1;
      // The test for a negative result stands on its own: without it, finding no anthill would
      // match a group whose Camp is -1.
      if (anthill < 0 || anthill != Camp) {
        ClearLevel(iCurrentAction);
        return;
      }
      done = StepMoveTo(action);
      break;
    }
    case ORDER_GO_TO_PLACE:
      if (static_cast<int32_t>(action->b) != Camp) {
        ClearLevel(iCurrentAction);
        return;
      }
      done = StepGoToPlace(action);
      break;
    case ORDER_IDLE: done = StepIdle(action); break;
    case ORDER_BLOCK_DOOR: done = StepBlockDoor(); break;
    case ORDER_FREE_DOOR: done = StepFreeDoor(); break;
    default: ClearLevel(iCurrentAction); return;
  }
  if (done) {
    iLastCodeDone = action->code;
    action->code = ORDER_NONE;
    Stop();
    return;
  }
  // An order that is already started goes on through its step alone; starting it again each time
  // would restart its walk or attack.
  if (*action == LastActionDone) return;
  switch (action->code) {
    case ORDER_ATTACK: StartAttack(action); break;
    case ORDER_MOVE: StartMoveTo(action); break;
    case ORDER_GO_TO_PLACE: StartGoToPlace(action); break;
    case ORDER_IDLE: StartIdle(action); break;
    default: break;
  }
  LastActionDone = *action;
  // Leaving the door: it opens first.
  if ((action->code == ORDER_MOVE || action->code == ORDER_GO_TO_PLACE) && lpBlocking->IsActive())
    lpBlocking->ReleaseGroup();
}

// Gives the points local to the anthill, with its origin apart for the caller to add. Passing null
// for across skips the place behind the door. On false some outputs may already be written and
// must not be used.
bool GroupOfDoorkeepers::DoorPoints(float door[2], float across[2], float origin[2]) const {
  const C_AH_ANTHILL* anthill = lpBlocking->GetAnthill();
  const C_AH_JUNCTION* junction = lpBlocking->GetDoor();
  if (!anthill || !lpBlocking->GetPlace() || !junction) return false;
  door[0] = junction->DoorX;
  door[1] = junction->DoorY;
  origin[0] = anthill->OrigineAH[0];
  origin[1] = anthill->OrigineAH[1];
  if (across) {
    const C_AH_PLACE* other = anthill->GetPlace(junction->Adjacent);
    if (!other) return false;
    across[0] = other->x;
    across[1] = other->y;
  }
  return true;
}

bool GroupOfDoorkeepers::StepBlockDoor() {
  switch (dwDoorkeeperState) {
    case DOORKEEPER_IDLE: {
      float door[2], across[2], origin[2];
      if (!DoorPoints(door, across, origin)) return true;
      // With the door at 100 and the centre across it at 200, the group waits at 170; an origin of
      // 1000 makes the order's x 1170.
      const float x = door[0] + WAITING_POINT * (across[0] - door[0]);
      const float y = door[1] + WAITING_POINT * (across[1] - door[1]);
      GiveOrder(ORDER_MOVE, LEVEL_COLONY, x + origin[0], y + origin[1], 0);
      dwDoorkeeperState = DOORKEEPER_BLOCKING;
      return false;
    }
    case DOORKEEPER_BLOCKING: lpBlocking->BlockWithGroup(); return true;
    default: return false;
  }
}

bool GroupOfDoorkeepers::StepFreeDoor() {
  switch (dwDoorkeeperState) {
    case DOORKEEPER_IDLE: {
      // Releasing a door that is not held would slow the insects down once more.
      if (lpBlocking->IsActive()) lpBlocking->ReleaseGroup();
      float door[2], origin[2];
      // Without a door there is nowhere to walk, so the order ends here; a held door has been
      // released by then.
      if (!DoorPoints(door, nullptr, origin)) return true;
      GiveOrder(ORDER_MOVE, LEVEL_COLONY, door[0] + origin[0], door[1] + origin[1], 0);
      dwDoorkeeperState = DOORKEEPER_FREEING;
      return false;
    }
    case DOORKEEPER_FREEING: return true;
    default: return false;
  }
}

void GroupOfDoorkeepers::ReleaseDoor() {
  // The keepers that took the doorway walk again at their own speed, as a walk away
  // from the door makes them; the door opens either way.
  if (lpBlocking->IsActive())
    lpBlocking->ReleaseGroup();
  else
    lpBlocking->Unblock();
}
