/*
 * Compares squared distances in x and y, ignoring height, from a point to the doors of a place's
 * junctions and returns the index of the nearest.
 */
#include "anthill/NearestOfThree.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"

int NearestOfThree(C_AH_ANTHILL* anthill, C_AH_PLACE* place, float* x, float* y) {
  if (!anthill || !place || !x || !y) return -1;
  int best = -1;
  // Being squared, this limit reaches about 316 units.
  float bestDistance = 100000.0f;
  for (int i = 0; i < 3; ++i) {
    const C_AH_JUNCTION* o = place->GetJunction(i);
    if (!o) continue;
    float dx = o->DoorX + anthill->OrigineAH[0] - *x;
    float dy = o->DoorY + anthill->OrigineAH[1] - *y;
    float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
