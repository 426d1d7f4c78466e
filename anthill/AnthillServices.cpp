/*
 * Answers questions about anthill places by asking the place, its anthill or the list of anthills.
 * With a null place or point, the lookups give null or false and the position queries leave their
 * output untouched.
 */
#include "anthill/AnthillServices.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/CosmeticRandom.h"
#include "render/CameraSarvekliere.h"

C_AH_LIGHT* cPlaceServices::GetFirstLight(C_AH_PLACE* place) { return place ? place->GetFirstLight() : nullptr; }

bool cPlaceServices::IsPlaceShown(C_AH_PLACE* place) { return place && IsAnthillWatched(place->iCamp); }

bool cPlaceServices::IsPointShown(const V3E_VECTOR* point) {
  // Only x and y choose the anthill; height plays no part.
  const int32_t camp = lpTheAnthills && point ? lpTheAnthills->FindAnthillNear(point->x, point->y) : -1;
  return camp != -1 && IsAnthillWatched(camp);
}

void cPlaceServices::GetPosition(C_AH_PLACE* place, V3E_VECTOR* out) {
  if (place) *out = V3E_VECTOR{place->fXWorld, place->fYWorld, place->fZWorld, 0.0f};
}

void cPlaceServices::GetRandomPos(C_AH_PLACE* place, float radiusFactor, V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = place ? place->GetAnthill() : nullptr;
  float height;
  // A true result means no position was found: the point then falls back to the place's centre.
  if (!anthill || !anthill->GetRandomAHPos(place->INT_ID, point, 0.0f, 0.0f, radiusFactor, &height, CosmeticDraw))
    if (place) *point = V3E_VECTOR{place->x, place->y, place->z, 0.0f};
}

void cPlaceServices::GetOrigin(C_AH_PLACE* place, V3E_VECTOR* origin) {
  const C_AH_ANTHILL* anthill = place ? place->GetAnthill() : nullptr;
  if (anthill) *origin = V3E_VECTOR{anthill->OrigineAH[0], anthill->OrigineAH[1], anthill->OrigineAH[2], 0.0f};
}

// The centre is relative to the anthill's origin: with origin x 1000 and centre x 50, the place's
// model stands at 1050.
void cPlaceServices::GetCentre(C_AH_PLACE* place, V3E_VECTOR* centre) {
  if (place) *centre = V3E_VECTOR{place->x, place->y, place->z, 0.0f};
}
