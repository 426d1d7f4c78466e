/*
 * Builds the gnat group, steps its four orders through the pets' shared order routine and sends it
 * home to eat. The hunger trip is an ordinary colony-level order plus the bGoBackToEat flag, which
 * blocks a second trip until arrival or ForgetTripHome lowers it and brings the icon back.
 */
#include "world/GroupOfGnats.h"

#include "insects/InsecteVolant.h"

GroupOfGnats::GroupOfGnats(const S_GROUP_CREATION* record) : GroupeDravonel(record), GroupOfFlyingPets(record) {
  SetKindFlag(KIND_GNATS);
  SetUpFlyingKind(this, record, 0);
  bGoBackToEat = 0;
}

void GroupOfGnats::CreateMembers(S_GROUP_CREATION* record) {
  const CreatedMembers made = CreateFlyingMembers<cGnat>(record);
  PlaceAtStart(made.sumX, made.sumY, made.count);
}

void GroupOfGnats::ExecuteCodedAction() {
  RunOwnOrders([this](cCodedAction* action, bool* finished) {
    switch (action->code) {
      case ORDER_FLEE: *finished = StepFlee(action); return true;
      case ORDER_MOVE: *finished = StepMoveTo(action); return true;
      case ORDER_GO_TO_PLACE: *finished = StepGoToPlace(action); return true;
      case ORDER_IDLE: *finished = StepIdle(action); return true;
      default: return false;
    }
  });
}

void GroupOfGnats::GoHome() {
  if (bInTheRoom || bSentOut || bGoBackToEat || iRoomPlace < 0) return;
  HideIcon();
  ClearAllCodedActions();
  // Must follow the clearing, which would wipe it too. The order's two coordinates carry the
  // room's place index and the camp.
  SetCodedAction(ORDER_GO_TO_PLACE, LEVEL_COLONY, static_cast<float>(iRoomPlace), static_cast<float>(Camp), 0);
  bGoBackToEat = 1;
}

void GroupOfGnats::ForgetTripHome() {
  if (!bGoBackToEat) return;
  bGoBackToEat = 0;
  ShowIcon();
}

void GroupOfGnats::OnEnterHomeRoom() {
  ShowIcon();
  bGoBackToEat = 0;
}
