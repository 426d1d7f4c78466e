// The room kinds of the place tables (kinds 0 to 10). The work of the eggs, queen
// and hatching rooms and the queen's lay cycles are least bodies
// until those rooms are built: here each kind is a room of its family.
#pragma once
#include <cstdint>

#include "anthill/Mycelium.h"
#include "anthill/Room.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfPets.h"
#include "anthill/RoomOfStock.h"

class GroupOfQueen;

class C_AH_ROOM_OF_EGGS : public C_AH_ROOM_WITH_HEAPS {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

class C_AH_ROOM_OF_QUEEN : public C_AH_ROOM_WITH_HEAPS {
 public:
  // Least bodies.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
  // The queen came into the room, or left it.
  void QueenArrived(GroupOfQueen* queen);
  void QueenLeft();
};

class C_AH_ROOM_OF_HATCHING : public C_AH_ROOM_WITH_HEAPS {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

// A room that guards the way to others; it never wears.
class C_AH_ROOM_OF_GUARD : public C_AH_ROOM {};

// Installs the makers of the room kinds 0 to 10 in the place tables.
void InstallRoomKinds();
