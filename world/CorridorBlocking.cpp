#include "world/CorridorBlocking.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/StubCalls.h"
#include "world/GroupeDravonel.h"

C_AH_ANTHILL* C_CORRIDOR_BLOCKING_MODE::GetAnthill() const {
  return lpTheAnthills && iAnthillID >= 0 ? lpTheAnthills->GetAnthill(iAnthillID) : nullptr;
}

C_AH_PLACE* C_CORRIDOR_BLOCKING_MODE::GetPlace() const {
  C_AH_ANTHILL* anthill = GetAnthill();
  return anthill && iPlaceID >= 0 ? anthill->GetPlace(iPlaceID) : nullptr;
}

C_AH_JUNCTION* C_CORRIDOR_BLOCKING_MODE::GetDoor() const {
  C_AH_PLACE* place = GetPlace();
  return place ? place->GetJunction(iJunctionID) : nullptr;
}

void C_CORRIDOR_BLOCKING_MODE::BlockWithGroup() {
  NoteStubCall("C_CORRIDOR_BLOCKING_MODE::BlockWithGroup", lpGroup ? lpGroup->Id : -1);
  bEngaged = 1;
}

void C_CORRIDOR_BLOCKING_MODE::ReleaseGroup() {
  NoteStubCall("C_CORRIDOR_BLOCKING_MODE::ReleaseGroup", lpGroup ? lpGroup->Id : -1);
  bEngaged = 0;
}

void C_CORRIDOR_BLOCKING_MODE::Unblock() {
  NoteStubCall("C_CORRIDOR_BLOCKING_MODE::Unblock", lpGroup ? lpGroup->Id : -1);
  bEngaged = 0;
}
