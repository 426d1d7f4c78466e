// The room kinds of the place tables (kinds 0 to 10): here each kind is a room of its
// family.
#pragma once
#include <cstdint>

#include "anthill/Mycelium.h"
#include "anthill/Room.h"
#include "anthill/RoomOfEggs.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfPets.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"

// A room that guards the way to others; it never wears.
class C_AH_ROOM_OF_GUARD : public C_AH_ROOM {
 public:
  // Saved games: the header, then the room's body.
  static int C_AH_ROOM_OF_GUARD__SaveLoad(C_FILE_CHUNKED* stream, void* room);
};

// Installs the makers of the room kinds 0 to 10 in the place tables.
void InstallRoomKinds();
