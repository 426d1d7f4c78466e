/*
 * Runs groups of beetles that carry another group through the air: picking it up, setting it down,
 * or dropping burst insects on a target. Each of these orders is a small state machine kept in
 * dwBeetleState and advanced by one step per execution. To travel, a step stores a helper order at
 * LEVEL_COLONY, and ChooseCurrentAction lets that helper run ahead of the order it serves until it
 * is gone. While riders board, bCodeActionAllowed is 0, and every way out of that state has to set
 * it back to 1. The cargo is known by its world id and looked up again at each use, since it may
 * die on the way.
 */
#include "world/GroupOfBeetles.h"

#include "core/Chronos.h"
#include "insects/Beetle.h"
#include "net/Reseau.h"
#include "world/GroupOfBurst.h"
#include "world/PlayerIcons.h"
#include "world/PlayerPanels.h"

namespace {

// The class a network game never lets the beetles carry.
constexpr int32_t CLASS_NOT_CARRIED_ONLINE = 29;

// The burst group's drop: the group its insects fall on, and whether they fall now.
void SetBurstDropTarget(GroupeDravonel* burst, int32_t target, float x, float y, bool dropping) {
  // A group of another kind is silently left alone.
  if (auto* g = dynamic_cast<GroupOfBurst*>(burst)) g->SetDropTarget(target, x, y, dropping);
}
// Every insect of the burst group falls from that height.
void StartBurstFall(GroupeDravonel* burst, float height) {
  for (int32_t slot = 0; slot <= burst->Members.GetHighestSlot(); ++slot)
    if (auto* m = dynamic_cast<IBurstMember*>(burst->Members.Get(slot))) m->SetFallHeights(height);
}

cCodedAction GetOffOrder(int32_t carrier) {
  cCodedAction order;
  // The carrier's id travels in the order's float field, as the board order's does, and is
  // compared there as a float.
  order.code = ORDER_UNBOARD;
  order.level = LEVEL_PLAYER;
  order.a = static_cast<float>(carrier);
  return order;
}

}  // namespace

GroupeDravonel* LiveGroupNamedBy(float id) {
  // Written as a negated range so that NaN fails too, along with negative ids and WORLD_ID_NONE;
  // the conversion to an integer is then within range.
  if (!(id >= 0.0f && id < static_cast<float>(WORLD_ID_NONE))) return nullptr;
  return GetLiveGroup(static_cast<int32_t>(id));
}

GroupOfBeetles::GroupOfBeetles(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfFlyingPets(record) {
  SetKindFlag(KIND_BEETLES);
  SetUpFlyingKind(this, record, 5);
}

void GroupOfBeetles::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cBeetle>(record);
  PlaceAtStart(made.sumX, made.sumY, made.count);
}

void GroupOfBeetles::SetDefaultAction() {
  if (Actions[LEVEL_IDLE].IsEmpty()) SetCodedAction(ORDER_IDLE, LEVEL_IDLE, 0.0f, 0.0f, 1);
}

void GroupOfBeetles::SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c) {
  if (level < 0 || level >= NB_ORDER_LEVELS) return;
  // A player's order wipes everything stored before it, helpers included. One from the anthill's
  // AI does so only when it interrupts the trip home.
  if (level == LEVEL_PLAYER || (level == LEVEL_ANTHILL_AI && bGoingHome)) ClearAllCodedActions();
  cCodedAction& order = StoreOrder(code, level, a, b, c);
  // A new carrying order starts its state machine from the beginning, whatever step the previous
  // one had reached.
  if (code == ORDER_PICK_UP || code == ORDER_UNLOAD || code == ORDER_DROP_BURST) dwBeetleState = IDLE;
  if (code == ORDER_ATTACK) {
    const ObjetMonde* target =
        a >= 0.0f && a < static_cast<float>(WORLD_ID_NONE) ? GetObjetMonde(static_cast<int32_t>(a)) : nullptr;
    // The target's unique id is kept beside its world id. An attack on an object that cannot be
    // found is turned into no order at all.
    if (target)
      order.extra = target->iUniqueId;
    else
      order.code = ORDER_NONE;
  }
}

int32_t GroupOfBeetles::ChooseCurrentAction() {
  const auto holds = [this](int32_t level) { return !Actions[level].IsEmpty(); };
  // While riders get on or off, the player's order comes before even panic, so that the exchange
  // is carried through.
  if ((dwBeetleState == PICKUP_BOARDING || dwBeetleState == UNLOAD_RELEASING) && holds(LEVEL_PLAYER))
    return LEVEL_PLAYER;
  if (static_cast<float>(GetPanicLevel()) < Stress && holds(LEVEL_REFLEX)) return LEVEL_REFLEX;
  const int32_t player = Actions[LEVEL_PLAYER].code;
  if (static_cast<float>(GetAttackLevel()) < Agressivite && (player == ORDER_GUARD || player == ORDER_PATROL) &&
      holds(LEVEL_REFLEX))
    return LEVEL_REFLEX;
  // The helper order stored by the pick-up, unload and drop steps must win here; otherwise the
  // higher level would be chosen and its step would go on before the beetles had arrived.
  if ((dwBeetleState == JOINING || dwBeetleState == UNLOAD_FLYING) && holds(LEVEL_COLONY)) return LEVEL_COLONY;
  // Without a special case the highest level holding an order wins, and the idle level is what
  // remains.
  for (int32_t level = NB_ORDER_LEVELS - 1; level > LEVEL_IDLE; --level)
    if (holds(level)) return level;
  return LEVEL_IDLE;
}

void GroupOfBeetles::ExecuteCodedAction() {
  // The deafness belongs to the pick-up whose riders are boarding: whatever took that
  // order away (a script clearing every order) ends it too.
  if (dwBeetleState == PICKUP_BOARDING && Actions[LEVEL_PLAYER].code != ORDER_PICK_UP) {
    dwBeetleState = IDLE;
    bCodeActionAllowed = 1;
  }
  // The first function runs a step and returns whether it knew the order, with its completion in
  // finished; the second starts an order. Codes with no case of their own go to the common
  // handling.
  RunOwnOrders(
      [this](cCodedAction* action, bool* finished) {
        switch (action->code) {
          case ORDER_FLEE: *finished = StepFlee(action); return true;
          case ORDER_MOVE: *finished = StepMoveTo(action); return true;
          case ORDER_GO_TO_PLACE: *finished = StepGoToPlace(action); return true;
          case ORDER_JOIN: *finished = StepJoin(action); return true;
          case ORDER_IDLE: *finished = StepIdle(action); return true;
          case ORDER_PICK_UP: *finished = StepPickUpGroup(action); return true;
          case ORDER_UNLOAD: *finished = StepUnloadGroup(action); return true;
          case ORDER_DROP_BURST: *finished = StepDropBurst(action); return true;
          default: return false;
        }
      },
      [this](cCodedAction* action) {
        switch (action->code) {
          case ORDER_PICK_UP: StartPickUpGroup(action); break;
          case ORDER_UNLOAD: StartUnloadGroup(action); break;
          case ORDER_DROP_BURST: StartDropBurst(action); break;
          default: RunStart(action); break;
        }
      });
}

bool GroupOfBeetles::StepJoin(cCodedAction* action) {
  const ObjetMonde* object = action->a >= 0.0f && action->a < static_cast<float>(WORLD_ID_NONE)
                                 ? GetObjetMonde(static_cast<int32_t>(action->a))
                                 : nullptr;
  // Toward an army the order keeps its time stamp: the join is not planned again.
  if (object && !object->mort && !object->lpGroup && object->lpArmy && !action->c) {
    // False keeps the join running.
    bNewOrder = 0;
    return false;
  }
  return GroupeDravonel::StepJoin(action);
}

GroupeDravonel* GroupOfBeetles::RiderReadyForPickUp(const cCodedAction* action) const {
  GroupeDravonel* rider = LiveGroupNamedBy(action->a);
  // Being alive, of a kind that can be carried and ready are tested together, both on arrival and
  // after landing, as the rider can change in between.
  return rider && CanCarry(rider) && rider->IsReadyForPickUp(this) ? rider : nullptr;
}

bool GroupOfBeetles::StepPickUpGroup(cCodedAction* action) {
  switch (dwBeetleState) {
    case IDLE:
      // Down on the rider's very barycentre.
      SetCodedAction(ORDER_JOIN, LEVEL_COLONY, action->a, 1.0f, 1);
      dwBeetleState = JOINING;
      return false;
    // Reached once the helper join no longer holds the colony level. If the rider is not ready by
    // then, the whole pick-up ends.
    case JOINING: dwBeetleState = RiderReadyForPickUp(action) ? LANDED : IDLE; return dwBeetleState == IDLE;
    case LANDED: {
      GroupeDravonel* rider = RiderReadyForPickUp(action);
      if (!rider) {
        dwBeetleState = IDLE;
        return true;
      }
      // Boarding waits until the beetles are on the ground.
      if (bAirborne) return false;
      // The rider's own orders go first, so that the board order is all it has left to do.
      rider->ClearAllCodedActions();
      rider->HideIcon();
      rider->SetCodedAction(ORDER_BOARD, LEVEL_PLAYER, static_cast<float>(Id), 0.0f, 0);
      // From here the beetles accept no new orders, until the riders are aboard or the boarding
      // fails.
      bCodeActionAllowed = 0;
      dwBeetleState = PICKUP_BOARDING;
      return false;
    }
    case PICKUP_BOARDING: {
      const GroupeDravonel* rider = LiveGroupNamedBy(action->a);
      // A rider that dropped its board order on these beetles is as good as gone:
      // the beetles must not stay deaf to orders.
      const bool boarding = rider && rider->Actions[LEVEL_PLAYER].code == ORDER_BOARD &&
                            rider->Actions[LEVEL_PLAYER].a == static_cast<float>(Id);
      if (!rider || (!IsCarrying() && !boarding)) {
        dwBeetleState = IDLE;
        bCodeActionAllowed = 1;
        return true;
      }
      // The cargo is aboard: hearing comes back and the beetles take off. TAKEN_OFF then ends the
      // order at the next step.
      if (IsCarrying()) {
        dwBeetleState = TAKEN_OFF;
        bCodeActionAllowed = 1;
        SetFlying(1);
      }
      return false;
    }
    case TAKEN_OFF: dwBeetleState = IDLE; return true;
    default: return false;
  }
}

bool GroupOfBeetles::StepUnloadGroup(cCodedAction* action) {
  // A cargo lost before or during the release leaves nothing to unload: the load is cleared and
  // the order ends.
  if ((dwBeetleState == LANDED || dwBeetleState == UNLOAD_RELEASING) && !GetLiveGroup(iCarriedGroupID)) {
    SetCarriedGroup(-1);
    dwBeetleState = IDLE;
    return true;
  }
  switch (dwBeetleState) {
    case IDLE:
      // The flight to the drop point is a helper move, so this step is not chosen again until that
      // move is over.
      SetCodedAction(ORDER_MOVE, LEVEL_COLONY, action->a, action->b, 1);
      dwBeetleState = UNLOAD_FLYING;
      return false;
    case UNLOAD_FLYING: dwBeetleState = LANDED; return false;
    case LANDED: {
      // Over deep water the beetles never land, and the cargo stays aboard.
      if (bAirborne) return false;
      PutCargoDown();
      dwBeetleState = UNLOAD_RELEASING;
      return false;
    }
    // While the cargo lives this step just waits; the state has to be changed from outside it.
    case UNLOAD_RELEASING: return false;
    case TAKEN_OFF: dwBeetleState = IDLE; return true;
    default: return false;
  }
}

bool GroupOfBeetles::StepDropBurst(cCodedAction* action) {
  GroupeDravonel* cargo = GetLiveGroup(iCarriedGroupID);
  if (!cargo || !cargo->HasKindFlag(KIND_BURST)) {
    // Only a burst group is dropped; one lost on the way ends the join too.
    if (dwBeetleState == JOINING) dwBeetleState = IDLE;
    return true;
  }
  switch (dwBeetleState) {
    case IDLE:
      // A burst group is dropped from the air, so beetles standing on the ground take off first.
      if (!bAirborne) SetFlying(1);
      SetCodedAction(ORDER_JOIN, LEVEL_COLONY, action->a, 0.0f, 1);
      dwBeetleState = JOINING;
      return false;
    case JOINING: {
      GroupeDravonel* target = LiveGroupNamedBy(action->a);
      if (!target || !bAirborne) {
        dwBeetleState = IDLE;
        return true;
      }
      // Refreshed at every step of the approach, so the burst group follows a moving target; false
      // means that it does not fall yet.
      SetBurstDropTarget(cargo, target->Id, target->Barycentre[0], target->Barycentre[1], false);
      if (iMoveKind != 0 || bPlanDeferred) return false;
      // Over the target means no move under way, no plan put off and no waypoint left.
      if (WayPoint.NbWayPoints == 0) dwBeetleState = DROP_OVER_TARGET;
      return false;
    }
    case DROP_OVER_TARGET: {
      if (!bAirborne) return false;
      cCodedAction getOff = GetOffOrder(Id);
      // The fall begins only once the cargo has got off; until then the same state tries again at
      // the next step.
      if (!cargo->StepUnboard(&getOff)) return false;
      const GroupeDravonel* target = LiveGroupNamedBy(action->a);
      // A target that died at the last moment does not stop the drop: the insects fall with no
      // target group.
      SetBurstDropTarget(cargo, target ? target->Id : WORLD_ID_NONE, target ? target->Barycentre[0] : 0.0f,
                         target ? target->Barycentre[1] : 0.0f, true);
      if (cargo->lpIcon) PlayerIcons->MarkIconDropped(cargo->lpIcon);
      const ElementGroupe* first = LeaderInsect();
      const float height = first ? first->z : 0.0f;
      // Every insect is put at the height of the first beetle, which is also the height its fall
      // starts from.
      for (int32_t slot = 0; slot <= cargo->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = cargo->Members.Get(slot)) m->z = height;
      StartBurstFall(cargo, height);
      dwBeetleState = IDLE;
      return true;
    }
    default: return false;
  }
}

bool GroupOfBeetles::CanCarry(const GroupeDravonel* group) const {
  // Only groups of the beetles' own camp are carried, and none of the kinds listed below.
  if (!group || group->Camp != Camp) return false;
  for (const int32_t kind : {KIND_ARMY, KIND_BEETLES, KIND_GNATS, KIND_DOORKEEPERS, KIND_WORKERS})
    if (group->HasKindFlag(kind)) return false;
  return !(IsNetworkGame() && group->iClassIndex == CLASS_NOT_CARRIED_ONLINE);
}

// An id of -1 means no cargo. The load is displayed on the first beetle alone, and the button is
// refreshed even when the group has no leader.
void GroupOfBeetles::SetCarriedGroup(int32_t id) {
  iCarriedGroupID = id;
  if (auto* first = dynamic_cast<cBeetle*>(LeaderInsect())) {
    if (id != -1)
      first->ShowLoad();
    else
      first->HideLoad();
  }
  PlayerPanels->RefreshBeetleButton();
}

void GroupOfBeetles::GoHome() {
  // Nothing happens if the beetles are already home, sent out or on their way, or if they have no
  // place in the room.
  if (bInTheRoom || bSentOut || bGoingHome || iRoomPlace < 0) return;
  if ((dwBeetleState == PICKUP_BOARDING || dwBeetleState == UNLOAD_RELEASING) && !Actions[LEVEL_PLAYER].IsEmpty())
    return;
  HideIcon();
  ClearAllCodedActions();
  // The order carries the place in the room and the camp, in that order.
  GiveOrder(ORDER_GO_TO_PLACE, LEVEL_COLONY, static_cast<float>(iRoomPlace), static_cast<float>(Camp), 0);
  bGoingHome = 1;
}

// Gives the cargo its unboard step and its icon back. iCarriedGroupID is not cleared here.
void GroupOfBeetles::PutCargoDown() {
  GroupeDravonel* cargo = GetLiveGroup(iCarriedGroupID);
  if (!cargo) return;
  cCodedAction getOff = GetOffOrder(Id);
  cargo->StepUnboard(&getOff);
  cargo->ShowIcon();
}

void GroupOfBeetles::ForgetTripHome() {
  // Without a trip under way the icon is left alone, since it may be hidden for another reason.
  if (!bGoingHome) return;
  bGoingHome = 0;
  ShowIcon();
}

void GroupOfBeetles::OnEnterHomeRoom() {
  ShowIcon();
  bGoingHome = 0;
}
