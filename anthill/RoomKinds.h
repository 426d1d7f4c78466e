// The room kinds of the place tables (kinds 0 to 10). The work of the mycelium and
// generation rooms is a least body
// until those rooms are built: here each kind is a room of its family.
#pragma once
#include <cstdint>

#include "anthill/Room.h"
#include "anthill/RoomOfEggs.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"

class GroupOfQueen;

class C_AH_ROOM_OF_MYCELIUM : public C_AH_ROOM_WITH_HEAPS {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

class C_AH_ROOM_OF_BEETLES : public C_AH_ROOM {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

class C_AH_ROOM_OF_GREENFLIES : public C_AH_ROOM {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

class C_AH_ROOM_OF_GNATS : public C_AH_ROOM {
 public:
  // Least body.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;
};

// A room that guards the way to others; it never wears.
class C_AH_ROOM_OF_GUARD : public C_AH_ROOM {};

// Installs the makers of the room kinds 0 to 10 in the place tables.
void InstallRoomKinds();
