#include "anthill/Anthill.h"

#include "anthill/Place.h"

C_AH_ANTHILL::~C_AH_ANTHILL() {
  for (C_AH_PLACE* place : Places) delete place;
}

C_AH_PLACE* C_AH_ANTHILL::GetPlace(int32_t index) const {
  if (index < 0 || index >= NB_PLACES) return nullptr;
  return Places[index];
}

float C_AH_ANTHILL::GetGroundHeight(int32_t place, float x, float y) const {
  float lx, ly;
  return GetGroundHeightAndLocal(place, x, y, &lx, &ly);
}

float C_AH_ANTHILL::GetGroundHeightAndLocal(int32_t place, float x, float y, float* lx, float* ly) const {
  C_AH_PLACE* p = GetPlace(place);
  if (!p) return AH_NO_FLOOR;
  *lx = x - Origin[0] - p->x;
  *ly = y - Origin[1] - p->y;
  return p->GetFloorHeight(*lx, *ly);
}
