// Gnats: a flying pet group bred in a gnat room of its anthill, which goes back there
// to eat. It knows only four orders: flee, move, go to a place and idle.
#pragma once
#include <cstdint>

#include "world/GroupOfFlying.h"

class GroupOfGnats : public GroupOfFlyingPets {
 public:
  explicit GroupOfGnats(const S_GROUP_CREATION* record);

  void CreateMembers(S_GROUP_CREATION* record) override;
  // Any other order stays at its level and neither steps nor starts.
  void ExecuteCodedAction() override;
  // Hungry: back to the breeding room, unless already there, sent out by it, on the
  // way, or without a room.
  void GoHome();
  // Back in the breeding room.
  void OnEnterHomeRoom();
  // The trip home went with every order: the gnats show again, and their next hunger
  // sends them home once more.
  void ForgetTripHome();

  int32_t bGoBackToEat = 0;
};
