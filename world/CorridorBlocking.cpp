#include "world/CorridorBlocking.h"

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Maths.h"
#include "insects/ElementGroupe.h"
#include "platform/engine3d/V3e.h"
#include "render/S3DEngine.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerPanels.h"

namespace {

// The insects of a blocking group are three times as fast in the doorway, to hold it.
const float DOORWAY_SPEED_FACTOR = 3.0f;
const int32_t DOORWAY_ANIMATION = 3;

// The nearest open door of a built place to an anthill-local point, -1 when none.
int32_t OpenDoorNear(const C_AH_PLACE* place, const V3E_VECTOR& local) {
  if (!place) return -1;
  const int32_t door = place->GetNearestOpenJunction(local);
  const C_AH_JUNCTION* junction = place->GetJunction(door);
  return junction && junction->StateTemp == C_AH_JUNCTION::STATE_BUILT ? door : -1;
}

}  // namespace

C_AH_ANTHILL* C_CORRIDOR_BLOCKING_MODE::GetAnthill() const {
  return lpTheAnthills && iAnthillID >= 0 ? lpTheAnthills->GetAnthill(iAnthillID) : nullptr;
}

C_AH_PLACE* C_CORRIDOR_BLOCKING_MODE::GetPlace() const {
  C_AH_ANTHILL* anthill = GetAnthill();
  return anthill && iPlaceID >= 0 ? anthill->GetBuiltPlace(iPlaceID) : nullptr;
}

C_AH_JUNCTION* C_CORRIDOR_BLOCKING_MODE::GetDoor() const {
  C_AH_PLACE* place = GetPlace();
  return place ? place->GetJunction(iJunctionID) : nullptr;
}

C_AH_JUNCTION* C_CORRIDOR_BLOCKING_MODE::GetTwinDoor() const {
  C_AH_ANTHILL* anthill = GetAnthill();
  const C_AH_JUNCTION* door = GetDoor();
  const C_AH_PLACE* other = anthill && door ? anthill->GetBuiltPlace(door->Adjacent) : nullptr;
  if (!other) return nullptr;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i)
    if (C_AH_JUNCTION* twin = other->GetJunction(i); twin && twin->Adjacent == iPlaceID) return twin;
  return nullptr;
}

int32_t C_CORRIDOR_BLOCKING_MODE::PickDoor(int32_t sx, int32_t sy) {
  if (!lpGroup || !lpTheAnthills || !lpS3DEngine || !lpS3DEngine->lpScene) return 0;
  const float x = static_cast<float>(sx), y = static_cast<float>(sy);
  float depth = 0.0f;
  V3e_Scene_Pick_Object(lpS3DEngine->lpScene, x, y, &depth);
  V3E_VECTOR world{0.0f, 0.0f, 0.0f, 0.0f};
  V3e_Scene_Convert_2d_To_3d_z_Camera(lpS3DEngine->lpScene, x, y, depth, &world);
  const int32_t camp = lpTheAnthills->FindAnthillNear(world.x, world.y);
  C_AH_ANTHILL* anthill = camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr;
  if (!anthill || camp != lpGroup->Camp) return 0;
  const V3E_VECTOR local{world.x - anthill->OrigineAH[0], world.y - anthill->OrigineAH[1],
                         world.z - anthill->OrigineAH[2], world.w};
  int32_t index = anthill->GetBuiltPlaceAt(local.x, local.y);
  const C_AH_PLACE* place = anthill->GetBuiltPlace(index);
  int32_t door = OpenDoorNear(place, local);
  if (door < 0) return 0;
  if (place->PlaceType == ROOM_CODE_CORRIDOR) {
    // A corridor is held from the room at its far end.
    index = place->GetJunction(door)->Adjacent;
    door = OpenDoorNear(anthill->GetBuiltPlace(index), local);
    if (door < 0) return 0;
  }
  iAnthillID = camp;
  iPlaceID = index;
  iJunctionID = door;
  return 1;
}

void C_CORRIDOR_BLOCKING_MODE::SetDoorState(int32_t state, int32_t occupant) {
  C_AH_ANTHILL* anthill = GetAnthill();
  C_AH_JUNCTION* door = GetDoor();
  if (!anthill || !door) return;
  C_AH_JUNCTION* twin = GetTwinDoor();
  door->StateTemp = state;
  door->SetDoorkeeperID(occupant);
  if (twin) {
    twin->StateTemp = state;
    twin->SetDoorkeeperID(occupant);
  }
  // Both sides of the routes go out of date: the side that reaches rooms under
  // construction crosses this door too, and a row kept from before would still cross
  // a door now held (or go round one now free), where a game loaded from a save,
  // which computes its rows afresh, would not.
  anthill->ClearRouteTables();
  PlayerPanels->RefreshBlockingButton();
}

void C_CORRIDOR_BLOCKING_MODE::BlockWithGroup() {
  C_AH_ANTHILL* anthill = GetAnthill();
  const C_AH_JUNCTION* door = GetDoor();
  if (!anthill || !GetPlace() || !door || !lpGroup || door->StateTemp == JUNCTION_STATE_BLOCKED) return;
  const C_AH_PLACE* across = anthill->GetBuiltPlace(door->Adjacent);
  const float heading = across ? GetHeading(door->DoorX, door->DoorY, across->x, across->y) : 0.0f;
  ElementGroupe* member = nullptr;
  for (bool more = lpGroup->Members.First(&member); more; more = lpGroup->Members.Next(&member)) {
    member->bCanMove = 0;
    member->TurnTo(heading);
    member->bHoldsDoor = 1;
    member->fSpeed *= DOORWAY_SPEED_FACTOR;
    member->SetAnimation(DOORWAY_ANIMATION, 1, 1);
  }
  bEngaged = 1;
  // Order 1 naming the group itself keeps it where it stands, at the player's level.
  lpGroup->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(lpGroup->Id), 1.0f, 0);
  SetDoorState(JUNCTION_STATE_BLOCKED, lpGroup->Id);
}

void C_CORRIDOR_BLOCKING_MODE::ReleaseGroup() {
  // Only a door held gives the speeds back: a second release would slow the insects.
  if (!IsActive() || !GetAnthill() || !GetPlace() || !GetDoor()) return;
  bEngaged = 0;
  if (lpGroup) {
    ElementGroupe* member = nullptr;
    for (bool more = lpGroup->Members.First(&member); more; more = lpGroup->Members.Next(&member)) {
      member->bCanMove = 1;
      member->bHoldsDoor = 0;
      member->fSpeed /= DOORWAY_SPEED_FACTOR;
    }
  }
  SetDoorState(C_AH_JUNCTION::STATE_BUILT, -1);
}

void C_CORRIDOR_BLOCKING_MODE::Block() {
  if (!GetAnthill() || !GetPlace() || !GetDoor() || !lpGroup) return;
  bEngaged = 1;
  SetDoorState(JUNCTION_STATE_BLOCKED, lpGroup->Id);
}

void C_CORRIDOR_BLOCKING_MODE::Unblock() {
  if (!GetAnthill() || !GetPlace() || !GetDoor()) return;
  bEngaged = 0;
  SetDoorState(C_AH_JUNCTION::STATE_BUILT, -1);
}
