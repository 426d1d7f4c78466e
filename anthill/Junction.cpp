/*
 * Refills a link in place; the doorkeeper id keeps its previous value.
 */
#include "anthill/Junction.h"

void C_AH_JUNCTION::Init(int32_t otherSide, int32_t adjacent, int32_t kind, int32_t state) {
  OtherSide = otherSide;
  Adjacent = adjacent;
  Kind = kind;
  StateTemp = state;
  DoorX = DoorY = NO_DOOR;
}
