/*
 * Fills the PlaceServices table with functions that answer for a place's light, visibility and
 * positions. Each accepts a null place or point: those that return a value then answer null or
 * false, and those that write through a pointer leave the target as it was. A caller that may pass
 * null must therefore set the target beforehand.
 */
#include "anthill/PlaceServices.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngineServices.h"

namespace {

int32_t CosmeticDraw(int32_t n) { return GetSystemRandomModulo(n); }

C_AH_LIGHT* FirstLight(C_AH_PLACE* place) { return place ? place->GetFirstLight() : nullptr; }

bool PlaceShown(C_AH_PLACE* place) { return place && IsAnthillWatched(place->iCamp); }

bool PointShown(const V3E_VECTOR* point) {
  const int32_t camp = lpTheAnthills && point ? lpTheAnthills->FindAnthillNear(point->x, point->y) : -1;
  return camp != -1 && IsAnthillWatched(camp);
}

void Position(C_AH_PLACE* place, V3E_VECTOR* out) {
  if (place) *out = V3E_VECTOR{place->fXWorld, place->fYWorld, place->fZWorld, 0.0f};
}

// Falls back to the place's centre when it has no anthill or the anthill finds no position. The
// height is required by the call and dropped here.
void RandomPos(C_AH_PLACE* place, float radiusFactor, V3E_VECTOR* point) {
  const C_AH_ANTHILL* anthill = place ? place->GetAnthill() : nullptr;
  float height;
  if (!anthill || !anthill->GetRandomAHPos(place->INT_ID, point, 0.0f, 0.0f, radiusFactor, &height, CosmeticDraw))
    if (place) *point = V3E_VECTOR{place->x, place->y, place->z, 0.0f};
}

void Origin(C_AH_PLACE* place, V3E_VECTOR* origin) {
  const C_AH_ANTHILL* anthill = place ? place->GetAnthill() : nullptr;
  if (anthill) *origin = V3E_VECTOR{anthill->Origin[0], anthill->Origin[1], anthill->Origin[2], 0.0f};
}

// Reads x, y and z, a separate set of fields from the fXWorld, fYWorld and fZWorld that Position
// gives.
void Centre(C_AH_PLACE* place, V3E_VECTOR* centre) {
  if (place) *centre = V3E_VECTOR{place->x, place->y, place->z, 0.0f};
}

}  // namespace

void InstallAnthillPlaceServices() {
  PlaceServices.GetFirstLight = FirstLight;
  PlaceServices.IsPlaceShown = PlaceShown;
  PlaceServices.IsPointShown = PointShown;
  PlaceServices.GetPosition = Position;
  PlaceServices.GetRandomPos = RandomPos;
  PlaceServices.GetOrigin = Origin;
  PlaceServices.GetCentre = Centre;
}
