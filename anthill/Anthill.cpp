#include "anthill/Anthill.h"

#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/WorkPreferences.h"
#include "core/StubCalls.h"

C_AH_ANTHILL::C_AH_ANTHILL()
    : lpPreferencesOfLaying(new C_AH_THE_PREFERENCES_OF_LAYING), lpWorkPreferences(new C_AH_THE_WORK_PREFERENCES) {}

C_AH_ANTHILL::~C_AH_ANTHILL() {
  for (C_AH_PLACE* place : Places) delete place;
  delete lpPreferencesOfLaying;
  delete lpWorkPreferences;
}

void C_AH_ANTHILL::UpdateLandslides(int ms) { NoteStubCall("C_AH_ANTHILL::UpdateLandslides", ms); }
void C_AH_ANTHILL::UpdatePlacesUnderConstruction(int ms) {
  NoteStubCall("C_AH_ANTHILL::UpdatePlacesUnderConstruction", ms);
}
void C_AH_ANTHILL::UpdateBuiltPlaces(int ms) { NoteStubCall("C_AH_ANTHILL::UpdateBuiltPlaces", ms); }
void C_AH_ANTHILL::UpdateWorkAndFoodNeeds(int ms) { NoteStubCall("C_AH_ANTHILL::UpdateWorkAndFoodNeeds", ms); }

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
