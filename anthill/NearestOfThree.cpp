#include "anthill/NearestOfThree.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"

int NearestOfThree(C_AH_ANTHILL* anthill, C_AH_PLACE* place, float* x, float* y) {
  if (!anthill || !place || !x || !y) return -1;
  int best = -1;
  float bestDistance = 100000.0f;
  for (int i = 0; i < 3; ++i) {
    const S_AH_OPENING* o = place->lpOpenings[i];
    if (!o) continue;
    float dx = o->x + anthill->Origin[0] - *x;
    float dy = o->y + anthill->Origin[1] - *y;
    float d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
