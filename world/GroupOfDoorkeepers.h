// Doorkeeper groups: anthill guards that block a door of a place of their anthill
// with their bodies (order 34) and free it again (order 35). They take only a few
// orders, and never walk away from their own anthill.
#pragma once
#include <cstdint>
#include <memory>

#include "world/CorridorBlocking.h"
#include "world/GroupeCombattantesDravonel.h"

enum { ORDER_BLOCK_DOOR = 34, ORDER_FREE_DOOR = 35 };

class GroupOfDoorkeepers : public GroupeCombattantesDravonel {
 public:
  enum { DOORKEEPER_IDLE = 0, DOORKEEPER_BLOCKING = 1, DOORKEEPER_FREEING = 2 };
  // Where the group waits before it blocks: this far from the door to the centre of
  // the place across it.
  static constexpr float WAITING_POINT = 0.7f;

  explicit GroupOfDoorkeepers(const S_GROUP_CREATION* record);
  // Doorkeepers (cDoorkeeper).
  void CreateMembers(S_GROUP_CREATION* record) override;

  void ExecuteCodedAction() override;
  int32_t ChooseCurrentAction() override;
  void SetDefaultAction() override;
  void SetCodedAction(int32_t code, int32_t level, float a, float b, uint8_t c) override;

  bool StepBlockDoor();
  bool StepFreeDoor();
  // The door and its twin open and the keepers that took the doorway walk again; called by a dying
  // keeper and by a merge that takes the keepers away.
  void ReleaseDoor();

  int32_t dwDoorkeeperState = DOORKEEPER_IDLE;
  std::unique_ptr<C_CORRIDOR_BLOCKING_MODE> lpBlocking;

 private:
  // The anthill's origin added to an anthill-local point.
  bool DoorPoints(float door[2], float across[2], float origin[2]) const;
};
