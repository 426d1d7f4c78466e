#include "anthill/Anthill.h"

#include <cmath>

#include "anthill/Corridor.h"
#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/StubCalls.h"
#include "platform/win/MessageBox.h"

C_AH_ANTHILL::C_AH_ANTHILL()
    : lpPreferencesOfLaying(new C_AH_THE_PREFERENCES_OF_LAYING), lpWorkPreferences(new C_AH_THE_WORK_PREFERENCES) {
  InstallAnthillKinds();
  m_lpmclPlacesBuilding.Init(NB_PLACES);
  m_lpmclPlacesBuilt.Init(NB_PLACES);
}

C_AH_ANTHILL::~C_AH_ANTHILL() {
  m_lpmclPlacesBuilding.DeleteAll();
  m_lpmclPlacesBuilt.DeleteAll();
  delete lpPreferencesOfLaying;
  delete lpWorkPreferences;
}

void C_AH_ANTHILL::Init(int32_t mapX, int32_t mapY, int32_t camp, float radius, float originX, float originY) {
  iCamp = camp;
  iMapX = mapX;
  iMapY = mapY;
  fRadius = radius;
  Origin[0] = originX;
  Origin[1] = originY;
  Origin[2] = ORIGIN_Z;
  NbBuildingRooms = NbBuiltRooms = 0;
  m_lpmclPlacesBuilding.Init(NB_PLACES);
  m_lpmclPlacesBuilt.Init(NB_PLACES);
}

C_AH_PLACE* C_AH_ANTHILL::GetBuiltPlace(int32_t index) const { return m_lpmclPlacesBuilt.GetObjectAsPlace(index); }
C_AH_PLACE* C_AH_ANTHILL::GetBuildingPlace(int32_t index) const {
  return m_lpmclPlacesBuilding.GetObjectAsPlace(index);
}
C_AH_PLACE* C_AH_ANTHILL::GetPlace(int32_t index) const {
  C_AH_PLACE* place = GetBuiltPlace(index);
  return place ? place : GetBuildingPlace(index);
}

C_AH_PLACE* C_AH_ANTHILL::CreatePlace(C_MULTICLASSLIST& table, int32_t index, int32_t code, int32_t camp,
                                      int32_t create) {
  if (index < 0 || index >= NB_PLACES || !lpTheAnthills) return nullptr;
  const bool corridor = index >= NB_AH_ROOMS;
  if (create) {
    int32_t kind = corridor ? MULTICLASS_CORRIDOR : lpTheAnthills->GetPlaceKindOfRoomCode(code);
    if (!C_MULTICLASSLIST::IsKindInstalled(kind)) kind = MULTICLASS_PLACE;
    if (table.CreateObject(index, kind) == -1) return nullptr;
  }
  C_AH_PLACE* place = table.GetObjectAsPlace(index);
  if (!place) return nullptr;
  place->Init(index, corridor ? ROOM_CODE_CORRIDOR : code, camp);
  place->CopyPattern(*lpTheAnthills->Lattice[index]);
  place->InitConstruction();
  return place;
}

C_AH_PLACE* C_AH_ANTHILL::CreateBuiltPlace(int32_t index, int32_t code, int32_t camp, int32_t create, float health) {
  NoteStubCall("C_AH_ANTHILL::CreateBuiltPlace", index);
  C_AH_PLACE* place = CreatePlace(m_lpmclPlacesBuilt, index, code, camp, create);
  if (!place) return nullptr;
  if (index < NB_AH_ROOMS) ++NbBuiltRooms;
  if (health != -1.0f) place->SetHealth(health);
  return place;
}

C_AH_PLACE* C_AH_ANTHILL::CreateBuildingPlace(int32_t index, int32_t code, int32_t camp, int32_t create) {
  NoteStubCall("C_AH_ANTHILL::CreateBuildingPlace", index);
  C_AH_PLACE* place = CreatePlace(m_lpmclPlacesBuilding, index, code, camp, create);
  if (place && index < NB_AH_ROOMS) ++NbBuildingRooms;
  return place;
}

bool C_AH_ANTHILL::GetGroundPoint(int32_t index, float lx, float ly, V3E_VECTOR* point, float* height) const {
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) return false;
  const float h = place->Features ? place->Features->GetGroundHeight(lx, ly) : AH_NO_FLOOR;
  *height = h;
  const float c = std::cos(place->fZRotation), s = std::sin(place->fZRotation);
  point->x = place->x + lx * c - ly * s;
  point->y = place->y + lx * s + ly * c;
  point->z = place->z + h;
  return h != AH_NO_FLOOR;
}

float C_AH_ANTHILL::GetGroundHeight(int32_t place, float x, float y) const {
  float lx, ly;
  return GetGroundHeightAndLocal(place, x, y, &lx, &ly);
}

float C_AH_ANTHILL::GetGroundHeightAndLocal(int32_t index, float x, float y, float* lx, float* ly) const {
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) return AH_NO_FLOOR;
  const float dx = x - Origin[0] - place->x;
  const float dy = y - Origin[1] - place->y;
  const float c = std::cos(place->fZRotation), s = std::sin(place->fZRotation);
  *lx = dx * c + dy * s;
  *ly = dy * c - dx * s;
  const float h = place->Features ? place->Features->GetGroundHeight(*lx, *ly) : AH_NO_FLOOR;
  if (h == AH_NO_FLOOR) return AH_NO_FLOOR;
  return h + place->z + Origin[2];
}

bool C_AH_ANTHILL::GetRandomAHPos(int32_t index, V3E_VECTOR* point, float cx, float cy, float factor, float* height,
                                  int32_t (*draw)(int32_t)) const {
  if (index < 0 || index >= NB_PLACES) return false;
  const C_AH_PLACE* place = GetPlace(index);
  if (!place) {
    MessageBox(nullptr, "FT : Erreur dans C_AH_ANTHILL::GetRandomAHPos", "", 0);
    return false;
  }
  float lx, ly;
  if (index >= NB_AH_ROOMS) {
    const bool negativeX = draw(2) == 0;
    const bool negativeY = draw(2) == 0;
    lx = static_cast<float>(draw(4));
    ly = static_cast<float>(draw(65));
    if (negativeX) lx = -lx;
    if (negativeY) ly = -ly;
  } else {
    const int32_t r = static_cast<int32_t>(place->GetRadius() * factor);
    const float angle = static_cast<float>(draw(628)) * 0.01f;
    lx = static_cast<float>(draw(r)) * std::cos(angle) + cx;
    ly = static_cast<float>(draw(r)) * std::sin(angle) + cy;
  }
  return GetGroundPoint(index, lx, ly, point, height);
}

void C_AH_ANTHILL::UpdateLandslides(int ms) {
  for (int32_t slot = m_lpmclPlacesBuilt.GetFirstSlot(); slot != -1; slot = m_lpmclPlacesBuilt.GetNextSlot(slot))
    m_lpmclPlacesBuilt.GetObjectAsPlace(slot)->UpdateLandslides(ms);
}

void C_AH_ANTHILL::UpdatePlacesUnderConstruction(int ms) {
  NoteStubCall("C_AH_ANTHILL::UpdatePlacesUnderConstruction", ms);
}
void C_AH_ANTHILL::UpdateBuiltPlaces(int ms) { NoteStubCall("C_AH_ANTHILL::UpdateBuiltPlaces", ms); }
void C_AH_ANTHILL::UpdateWorkAndFoodNeeds(int ms) { NoteStubCall("C_AH_ANTHILL::UpdateWorkAndFoodNeeds", ms); }
void C_AH_ANTHILL::LoadPlaceModel(int32_t place) { NoteStubCall("C_AH_ANTHILL::LoadPlaceModel", place); }
void C_AH_ANTHILL::TurnRoomTowards(int32_t place, int32_t entry) {
  NoteStubCall("C_AH_ANTHILL::TurnRoomTowards", place * 1000 + entry);
}
