// One link of a lattice place to a neighbour: for a room the corridor that leaves it
// and the room at its far end, for a corridor one of its two rooms.
#pragma once
#include <cstdint>

class C_AH_JUNCTION {
 public:
  // DoorX and DoorY while no opening is set.
  static constexpr float NO_DOOR = 10000.0f;
  enum { KIND_DOWN = 0, KIND_UP = 1 };
  enum { STATE_NOTHING = 0, STATE_BUILDING = 1, STATE_BUILT = 2 };

  // The four numbers; the opening unset.
  void Init(int32_t otherSide, int32_t adjacent, int32_t kind, int32_t state);
  int32_t GetDoorkeeperID() const { return iDoorkeeperID; }
  void SetDoorkeeperID(int32_t id) { iDoorkeeperID = id; }

  int32_t Adjacent = -1;     // the place directly across the link
  int32_t OtherSide = -1;    // the room at the far end
  int32_t Kind = KIND_DOWN;  // KIND_UP: the link leads up towards room 0
  int32_t StateTemp = STATE_NOTHING;
  float DoorX = NO_DOOR;  // anthill-local point of the opening on this side
  float DoorY = NO_DOOR;
  int32_t iDoorkeeperID = -1;  // world index of the group blocking the opening
};
