// Transport beetles: a flying pet group that carries one other group of its camp
// through the air. Three orders of its own: pick a group up (30), fly to a point and
// set it down there (31), fly over a target group and drop a carried burst group onto
// it (32). The carried group rides hidden inside the beetles.
#pragma once
#include <cstdint>

#include "world/GroupOfFlying.h"

enum { ORDER_PICK_UP = 30, ORDER_UNLOAD = 31, ORDER_DROP_BURST = 32 };

// The live group whose world index an order parameter holds, or null (also for a
// parameter that is no index at all).
GroupeDravonel* LiveGroupNamedBy(float id);

class GroupOfBeetles : public GroupOfFlyingPets {
 public:
  // The phases of a transport order; every order starts at IDLE.
  enum {
    IDLE = 0,
    JOINING = 1,          // pick-up and drop: flying to the group
    LANDED = 2,           // pick-up: landed by the rider; unload: landing, then set down
    PICKUP_BOARDING = 3,  // the rider walks aboard, the beetles refuse orders
    TAKEN_OFF = 4,
    UNLOAD_FLYING = 5,
    UNLOAD_RELEASING = 6,
    DROP_OVER_TARGET = 7,
  };

  explicit GroupOfBeetles(const S_GROUP_CREATION* record);

  void CreateMembers(S_GROUP_CREATION* record) override;
  // Idle at (0, 0).
  void SetDefaultAction() override;
  // A player's order wipes every other; an anthill order does so only on the way home.
  // No other check of the base.
  void SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c) override;
  int32_t ChooseCurrentAction() override;
  // Only flee, move, go to place, join, idle and the three transport orders run.
  void ExecuteCodedAction() override;
  // A join toward an army is never planned again.
  bool StepJoin(cCodedAction* action) override;

  // The three transport orders' starts: each order does its work in its steps, phase
  // by phase, so starting one does nothing.
  void StartPickUpGroup(cCodedAction*) {}
  void StartUnloadGroup(cCodedAction*) {}
  void StartDropBurst(cCodedAction*) {}
  // The three transport orders' steps; true when the order is finished.
  bool StepPickUpGroup(cCodedAction* action);
  bool StepUnloadGroup(cCodedAction* action);
  bool StepDropBurst(cCodedAction* action);

  bool IsCarrying() const { return iCarriedGroupID != -1; }
  // A group of the same camp that is no army, beetle, gnat, doorkeeper or worker group
  // (nor, in a network game, of class 29): workers never carry out a board order.
  bool CanCarry(const GroupeDravonel* group) const;
  // The carried group (-1: none); the first beetle shows or hides the load and the
  // interface's beetle button is redrawn.
  void SetCarriedGroup(int32_t id);
  // Hungry: back to the breeding room, unless already there, sent out by it, on the
  // way, busy with a rider, or without a room.
  void GoHome();
  // Back in the breeding room.
  void OnEnterHomeRoom();
  // The trip home went with every order: the beetles show again, and their next hunger
  // sends them home once more.
  void ForgetTripHome();
  // The carried group gets off at the beetles' barycentre and place and shows again.
  void PutCargoDown();

  int32_t dwBeetleState = IDLE;
  int32_t bGoingHome = 0;
  int32_t iCarriedGroupID = -1;

 private:
  // A group the beetles can carry, in the same situation, and not boarding already.
  GroupeDravonel* RiderReadyForPickUp(const cCodedAction* action) const;
};
