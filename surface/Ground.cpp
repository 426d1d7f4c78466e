/*
 * Decides whether a point is ground, from an anthill's places or else from the terrain.
 */
#include "surface/Ground.h"

#include <cstdint>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "net/Reseau.h"
#include "surface/Terrain.h"

bool IsPointOnGround(float x, float y) {
  const int32_t camp = !IsNetworkGame() && lpTheAnthills ? lpTheAnthills->FindAnthillNear(x, y) : -1;
  if (const C_AH_ANTHILL* anthill = camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr) {
    const int32_t index = lpTheAnthills->GetPlaceIndexFromPos(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1]);
    // This answer is final: near an anthill, a spot with no place is refused without asking the
    // terrain.
    return index >= 0 && anthill->GetPlace(index) != nullptr;
  }
  return sol && sol->IsFreeGround(x, y);
}
