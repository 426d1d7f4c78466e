/*
 * Registers, for each room kind of the place tables, a function that creates the room and one that
 * deletes it. Objects pass through the tables as untyped pointers, so both functions must agree on
 * the address they stand for.
 */
#include "anthill/RoomKinds.h"

#include "core/MultiClassList.h"

namespace {

// The object of a place kind is kept as its place: the address every class of the
// place's chain shares.
template <class Room>
void* Make() {
  // The cast to the place comes before the conversion to void*: rooms have a second base class, so
  // the address of another base could differ from the one DeleteRoom expects.
  return static_cast<C_AH_PLACE*>(new Room);
}
// The destructor is virtual, so deleting through the place destroys the whole room.
void DeleteRoom(void* place) { delete static_cast<C_AH_PLACE*>(place); }

}  // namespace

void InstallRoomKinds() {
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_EGGS, Make<C_AH_ROOM_OF_EGGS>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_QUEEN, Make<C_AH_ROOM_OF_QUEEN>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_HATCHING, Make<C_AH_ROOM_OF_HATCHING>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_STOCK, Make<C_AH_ROOM_OF_STOCK>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_MYCELIUM, Make<C_AH_ROOM_OF_MYCELIUM>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_BEETLES, Make<C_AH_ROOM_OF_BEETLES>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_GREENFLIES, Make<C_AH_ROOM_OF_GREENFLIES>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_GNATS, Make<C_AH_ROOM_OF_GNATS>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_GOURDS, Make<C_AH_ROOM_OF_GOURDS>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_GUARD, Make<C_AH_ROOM_OF_GUARD>, DeleteRoom);
  C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM, Make<C_AH_ROOM>, DeleteRoom);
}
