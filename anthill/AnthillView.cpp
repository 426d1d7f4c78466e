// The anthill in the anthill view: the 3D objects of the anthill shown there (its
// shell, its entrance, its two lights, the models of its places), their orientation
// and the doors of the rooms. Only the anthill the view shows has them; the others
// keep their places without objects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Maths.h"
#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "insects/Unit3D.h"
#include "render/Animation.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"
#include "world/PlayerIcons.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

namespace {

const char* const kShellFile = ".\\O3D\\AH\\B\\RACES\\Ffd_rous.O3D";
const char* const kEntranceFile = ".\\O3D\\AH\\IO_SARVE.O3D";
const char* const kPlaceFolder = ".\\O3D\\AH\\R\\RACES\\";

// The miniature of each room code on the whole-anthill map.
const char* const kMiniatures[16] = {
    ".\\O3D\\AH\\MiniR\\P_oeu.O3D", ".\\O3D\\AH\\MiniR\\P_oeu.O3D", ".\\O3D\\AH\\MiniR\\P_rei.O3D",
    ".\\O3D\\AH\\MiniR\\P_ecl.O3D", ".\\O3D\\AH\\MiniR\\P_ecl.O3D", ".\\O3D\\AH\\MiniR\\P_oeu.O3D",
    ".\\O3D\\AH\\MiniR\\P_ent.O3D", ".\\O3D\\AH\\MiniR\\P_ent.O3D", ".\\O3D\\AH\\MiniR\\P_myc.O3D",
    ".\\O3D\\AH\\MiniR\\P_elc.O3D", ".\\O3D\\AH\\MiniR\\P_elp.O3D", ".\\O3D\\AH\\MiniR\\P_elm.O3D",
    ".\\O3D\\AH\\MiniR\\P_gou.O3D", ".\\O3D\\AH\\MiniR\\P_gar.O3D", ".\\O3D\\AH\\MiniR\\P_gar.O3D",
    ".\\O3D\\AH\\MiniR\\P_cou.O3D"};

// Light 1 hangs over the anthill's origin and reaches every place; light 2 lights the
// entrance.
const float kLight1Height = 275.0f;
const int kLight1Colour[3] = {120, 150, 155};
const float kLight1Range[2] = {3175.0f, 3250.0f};
const float kLight2Height = 40.0f;
const int kLight2Colour[3] = {150, 150, 100};
const float kLight2Range[2] = {100.0f, 120.0f};
const float kLight2Multiplier = 0.6f;
const float kLight2FogMultiplier = 1.5f;

// A turn of a room between two of its openings.
const float kThirdTurn = 2.0943952f;
// Doors 1 and 2 are as far from the reference room when their squared distances
// differ by no more than this.
const float kEqualDoors = 400.0f;
// Every orientation of a room is one of three turns.
const int kMaxTurns = 3;

// Codes of the rooms that keep their contents as heaps.
bool HasHeaps(int32_t code) { return code == 0 || code == 1 || code == 3 || code == 4 || code == 5 || code == 8; }

// The name with the word RACES replaced by the race's code.
std::string RaceName(const std::string& name, int32_t race) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", name.c_str());
  ReplaceRacesByRaceCode(text, race);
  return text;
}

ObjetSarvek3D* LoadModel(const std::string& name, float x, float y, float z, bool hidden) {
  ObjetSarvek3D* model = new ObjetSarvek3D(name.c_str());
  model->SetPosition(x, y, z);
  if (hidden) model->Hide(1);
  return model;
}

void DeleteModel(ObjetSarvek3D*& model) {
  delete model;
  model = nullptr;
}

void ReleaseLight(C_AH_LIGHT*& light) {
  if (!light) return;
  light->Release();
  delete light;
  light = nullptr;
}

void ReleaseLights(C_AH_PLACE* place) {
  if (!place->Lights) return;
  for (int32_t s = place->Lights->GetFirstSlot(); s != -1; s = place->Lights->GetNextSlot(s))
    place->Lights->C_SLOTLIST_GetPointeurOnSlot(s)->Release();
  delete place->Lights;
  place->Lights = nullptr;
}

void HideLandslides(C_AH_PLACE* place) {
  for (C_ANIMATION* landslide : place->Landslides)
    if (landslide && landslide->lpModel) landslide->lpModel->Hide(1);
}

// The construction model of a place, null when it has none.
ObjetSarvek3D* SiteModel(const C_AH_PLACE* place) {
  return place->AnimationPlaceBuilding ? place->AnimationPlaceBuilding->lpModel : nullptr;
}

// Turns the place and whatever models it has.
void TurnPlace(C_AH_PLACE* place, float angle) {
  place->fZRotation = angle;
  place->SetModelRotation(angle);
  if (ObjetSarvek3D* site = SiteModel(place)) site->SetRotationZ(angle);
}

// Door i = centre + opening i of the room features turned by `angle`.
void DoorPointsAt(const C_AH_PLACE* place, float angle, float doors[NB_JUNCTIONS][2]) {
  const C_AH_ROOM_FEATURES* f = place->Features;
  const float openings[NB_JUNCTIONS][2] = {
      {f->junc0_x, f->junc0_y}, {f->junc1_x, f->junc1_y}, {f->junc2_x, f->junc2_y}};
  const float c = std::cos(angle), s = std::sin(angle);
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    doors[i][0] = place->x + openings[i][0] * c - openings[i][1] * s;
    doors[i][1] = place->y + openings[i][0] * s + openings[i][1] * c;
  }
}

// Door i = centre + opening i of the room features turned by the place's rotation.
void ComputeDoorPoints(C_AH_PLACE* place) {
  if (place->Features) DoorPointsAt(place, place->fZRotation, place->DoorPoints);
}

float SquaredDistance(const float point[2], const C_AH_PLACE* place) {
  const float dx = point[0] - place->x, dy = point[1] - place->y;
  return dx * dx + dy * dy;
}

// The turns of step 3 from `angle`: until doors 1 and 2 are as far from the reference.
float TurnedTowards(const C_AH_PLACE* place, float angle, const C_AH_PLACE* reference) {
  if (!place->Features) return angle;
  for (int turn = 0; turn < kMaxTurns; ++turn) {
    float doors[NB_JUNCTIONS][2];
    DoorPointsAt(place, angle, doors);
    if (std::fabs(SquaredDistance(doors[1], reference) - SquaredDistance(doors[2], reference)) <= kEqualDoors)
      return angle;
    angle += kThirdTurn;
  }
  return angle;
}

// The lattice's corridors leave a room of even level at 90, 210 and 330 degrees, one
// of odd level at 30, 150 and 270. The openings of a room's features lie at 270, 30
// and 150 degrees: turned by parity x pi + pi/3 they stand on the corridors, and
// OrientPlace turns them further by thirds of a turn.
float RoomRotation(const C_AH_PLACE* room) { return static_cast<float>(room->ParityOrDirection) * PI_F + PI_F / 3.0f; }

// A corridor's model runs along its y axis: turned so that y goes from its upper room
// to its lower room. The direction codes tell the way only to the sixth of a turn,
// and the lattice's corridors run between those sixths.
float CorridorRotation(const C_AH_PLACE* corridor) {
  const C_AH_JUNCTION* up = corridor->GetJunction(0);
  const C_AH_JUNCTION* down = corridor->GetJunction(1);
  const C_AH_PATTERN_OF_PLACE* a = up && lpTheAnthills ? lpTheAnthills->GetLatticePlace(up->OtherSide) : nullptr;
  const C_AH_PATTERN_OF_PLACE* b = down && lpTheAnthills ? lpTheAnthills->GetLatticePlace(down->OtherSide) : nullptr;
  if (!a || !b) return static_cast<float>(corridor->ParityOrDirection) * PI_F / 3.0f - PI_F / 2.0f;
  return std::atan2(b->y - a->y, b->x - a->x) - PI_F / 2.0f;
}

}  // namespace

void C_MANAGE_OBJECT_SETTING::MakeObject(C_AH_HEAP* element) {
  if (!element || element->lpObject || element->iIndexedFile < 0 || element->iIndexedFile >= NB_MODEL_NAMES) return;
  char name[NAME_LENGTH];
  std::snprintf(name, sizeof name, "%s", ModelNames[element->iIndexedFile]);
  ReplaceRacesByCampRaceCode(name, element->iCamp);
  ObjetSarvek3D* object = new ObjetSarvek3D(name);
  element->lpObject = object;
  if (element->dwFlags & C_AH_HEAP::FLAG_POSITION)
    object->SetPosition(element->vPosition[0], element->vPosition[1], element->vPosition[2]);
  if (element->dwFlags & C_AH_HEAP::FLAG_ROTATION) object->SetRotationZ(element->fAngleZ);
  if (element->dwFlags & C_AH_HEAP::FLAG_SCALE) object->SetScale(element->fScale);
  // The root holds the shapes; only they show.
  V3e_Object_Hide(object->lpObject, 0);
  if (lpRoom && lpRoom->Lights)
    for (int32_t s = lpRoom->Lights->GetFirstSlot(); s != -1; s = lpRoom->Lights->GetNextSlot(s))
      lpRoom->Lights->C_SLOTLIST_GetPointeurOnSlot(s)->IncludeObject(object->lpObject);
}

void MakeEggObject(S_EGGS* egg) {
  using Names = C_MANAGE_OBJECT_SETTING;
  if (!egg || egg->lpObject || egg->iIndexedFile < 0 || egg->iIndexedFile >= Names::NB_MODEL_NAMES) return;
  char name[Names::NAME_LENGTH];
  std::snprintf(name, sizeof name, "%s", Names::ModelNames[egg->iIndexedFile]);
  ReplaceRacesByCampRaceCode(name, egg->iCamp);
  auto* object = new ObjetSarvek3D(name);
  egg->lpObject = object;
  object->SetPosition(egg->vPosition[0], egg->vPosition[1], egg->vPosition[2]);
  object->SetRotationZ(egg->fAngleZ);
  object->SetScale(egg->fScale);
  V3e_Object_Hide(object->lpObject, 0);
}

namespace {

// The queen's eggs on her floor, shown with her room or released with it.
void MakeEggObjects(C_AH_PLACE* place) {
  auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(place);
  for (int32_t slot : queen ? queen->EggOrder : std::vector<int32_t>{})
    if (S_EGGS* egg = queen->GetEgg(slot); egg && (egg->dwFlags & C_AH_HEAP::FLAG_SHOWN)) MakeEggObject(egg);
}
void ReleaseEggObjects(C_AH_PLACE* place) {
  auto* queen = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(place);
  for (int32_t slot : queen ? queen->EggOrder : std::vector<int32_t>{})
    if (S_EGGS* egg = queen->GetEgg(slot)) delete egg->lpObject, egg->lpObject = nullptr;
}

// The objects of the place's shown elements (heaps or mushrooms), or their release.
void MakeObjects(C_MANAGE_OBJECT_SETTING* manager) {
  if (!manager) return;
  for (int32_t s = manager->lpSlotlist.GetFirstSlot(); s != -1; s = manager->lpSlotlist.GetNextSlot(s))
    if (C_AH_HEAP* element = manager->GetHeap(s); element && (element->dwFlags & C_AH_HEAP::FLAG_SHOWN))
      manager->MakeObject(element);
}
void ReleaseObjects(C_MANAGE_OBJECT_SETTING* manager) {
  if (!manager) return;
  for (int32_t s = manager->lpSlotlist.GetFirstSlot(); s != -1; s = manager->lpSlotlist.GetNextSlot(s))
    manager->ReleaseObject(manager->GetHeap(s));
}

}  // namespace

bool C_AH_ANTHILL::IsShownInView() const {
  return GetCurrentState() == STATE_ANTHILL && lpCameraSarvekliere && lpCameraSarvekliere->iAnthillId == iCamp;
}

void C_AH_ANTHILL::Load3DObjects() {
  Release3DObjects();
  const float ox = OrigineAH[0], oy = OrigineAH[1], oz = OrigineAH[2];
  lpShellModel = LoadModel(RaceName(kShellFile, iRace), ox, oy, oz, false);
  lpShellModel->SetRotationZ(0.0f);

  const bool dark = FogOfWarOption && iCamp != CampJoueur;
  lpLight1 = new C_AH_LIGHT;
  // Another camp's anthill under the fog of war gets no light over it.
  if (dark) lpLight1->Disable();
  const V3E_VECTOR above{ox, oy, oz + kLight1Height, 0.0f};
  lpLight1->Create(lpShellModel, &above, 0);
  lpLight1->SetMultiplier(1.0f);
  lpLight1->SetColor(kLight1Colour[0], kLight1Colour[1], kLight1Colour[2]);
  lpLight1->SetRange(kLight1Range[0], kLight1Range[1], 0.0f, 0.0f);
  if (lpS3DEngine && lpS3DEngine->lpScene) V3e_Scene_Set_Ambient_Light(lpS3DEngine->lpScene, 0, 0, 0);

  const C_AH_PATTERN_OF_PLACE* entrance = lpTheAnthills ? lpTheAnthills->GetLatticePlace(InAndOutPlaceID) : nullptr;
  const float ex = entrance ? entrance->x : 0.0f, ey = entrance ? entrance->y : 0.0f;
  const float ez = entrance ? entrance->z : 0.0f;
  lpEntranceModel = LoadModel(kEntranceFile, ox + ex, oy + ey, oz + ez, false);
  lpEntranceModel->SetRotationZ(0.0f);
  lpLight1->IncludeObject(lpEntranceModel->lpObject);

  for (bool rooms : {false, true})
    for (int32_t i = 0; i < NB_PLACES; ++i)
      if (C_AH_PLACE* place = GetBuiltPlace(i); place && place->IsRoom() == rooms) LoadPlaceModel(place);
  for (bool rooms : {false, true})
    for (int32_t i = 0; i < NB_PLACES; ++i)
      if (C_AH_PLACE* place = GetBuildingPlace(i); place && place->IsRoom() == rooms) CreateConstructionSite(place);

  lpLight2 = new C_AH_LIGHT;
  const V3E_VECTOR door{ox + ex, oy + ey, oz + ez + kLight2Height, 0.0f};
  lpLight2->Create(nullptr, &door, 0);
  lpLight2->SetMultiplier(dark ? kLight2FogMultiplier : kLight2Multiplier);
  lpLight2->SetColor(kLight2Colour[0], kLight2Colour[1], kLight2Colour[2]);
  lpLight2->SetRange(kLight2Range[0], kLight2Range[1], 0.0f, 0.0f);
  if (lpLight2->lpLight) V3e_Light_Include_Scene_All_Object(lpLight2->lpLight);
}

void C_AH_ANTHILL::Release3DObjects() {
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    if (C_AH_PLACE* place = GetBuiltPlace(i)) ReleaseBuiltPlace3D(place);
    if (C_AH_PLACE* place = GetBuildingPlace(i)) ReleaseBuildingPlace3D(place);
  }
  ReleaseLight(lpLight1);
  ReleaseLight(lpLight2);
  DeleteModel(lpEntranceModel);
  DeleteModel(lpShellModel);
}

void C_AH_ANTHILL::LoadPlaceModel(C_AH_PLACE* place) {
  if (!place || !IsShownInView()) return;
  const int32_t code = place->PlaceType;
  const float x = OrigineAH[0] + place->x, y = OrigineAH[1] + place->y, z = OrigineAH[2] + place->z;
  // A place loaded again (its construction began) takes new models.
  DeleteModel(place->MiniModel);
  DeleteModel(place->Model);
  if (code >= 0 && code <= ROOM_CODE_CORRIDOR) place->MiniModel = LoadModel(kMiniatures[code], x, y, z, true);
  if (place->Features)
    place->Model =
        LoadModel(RaceName(std::string(kPlaceFolder) + place->Features->name + ".O3D", place->race), x, y, z, true);
  // Only a built place shows its model; a construction site shows its construction.
  if (place->Model && GetBuiltPlace(place->INT_ID) == place) place->Model->Unhide(1);

  // A room's model stands as the room is turned (TurnRooms).
  if (place->IsCorridor()) {
    TurnPlace(place, CorridorRotation(place));
    UpdateDoors(place);
  } else {
    TurnPlace(place, place->fZRotation);
    UpdateDoors(place);
  }

  // Lights made while the view was elsewhere light no model: the place makes new ones.
  ReleaseLights(place);
  place->CreateLight();
  if (HasHeaps(code))
    if (C_AH_ROOM_WITH_HEAPS* room = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(place)) MakeObjects(room->lpHeapManager);
  if (GetBuiltPlace(place->INT_ID) == place) {
    MakeObjects(place->lpManageObjectMush);
    MakeEggObjects(place);
  }
}

void C_AH_ANTHILL::CreateConstructionSite(C_AH_PLACE* place) {
  if (!place || !IsShownInView()) return;
  LoadPlaceModel(place);
  ReleaseLights(place);
  place->AddLight(1.0f, this);
  ObjetSarvek3D* site = SiteModel(place);
  if (place->NbMaterialForConstruction > 0 && site) {
    site->Unhide(1);
    if (C_AH_LIGHT* light = place->GetFirstLight()) light->IncludeObject(site->lpObject);
  } else {
    if (!place->BuildMarker) place->BuildMarker = new C_AH_BUILD_MARKER;
    C_AH_BUILD_MARKER* marker = place->BuildMarker;
    if (!marker->MainModel) {
      marker->Create(place, OrigineAH[0] + place->x, OrigineAH[1] + place->y, OrigineAH[2] + place->z, 0.0f);
      marker->SetConfirmed();
    }
    // The site stands as its place is turned towards its neighbours.
    marker->SetRotation(place->fZRotation);
  }
  if (place->IsCorridor()) UpdateDoors(place);
}

void C_AH_ANTHILL::ReleaseBuiltPlace3D(C_AH_PLACE* place) {
  if (!place) return;
  // Stock rooms keep their pile's model.
  if (C_AH_ROOM_WITH_HEAPS* room = dynamic_cast<C_AH_ROOM_WITH_HEAPS*>(place); room && room->lpHeapManager) {
    C_SLOTLIST<C_AH_HEAP>& heaps = room->lpHeapManager->lpSlotlist;
    for (int32_t s = heaps.GetFirstSlot(); s != -1; s = heaps.GetNextSlot(s))
      room->lpHeapManager->ReleaseObject(heaps.C_SLOTLIST_GetPointeurOnSlot(s));
  }
  ReleaseObjects(place->lpManageObjectMush);
  ReleaseEggObjects(place);
  HideLandslides(place);
  // The pile is a part of the model that goes now: the stock room keeps no hold on it,
  // nor on where the model stood it. The pile's target then follows the stock from the
  // base of a room never shown, as in a game loaded since, whose room was never shown.
  if (auto* stock = dynamic_cast<C_AH_ROOM_OF_STOCK*>(place)) {
    stock->lpPilePart = nullptr;
    std::fill(std::begin(stock->PileBase), std::end(stock->PileBase), 0.0f);
  }
  DeleteModel(place->MiniModel);
  DeleteModel(place->Model);
  ReleaseLights(place);
}

void C_AH_ANTHILL::ReleaseBuildingPlace3D(C_AH_PLACE* place) {
  if (!place) return;
  if (!place->AnimationPlaceBuilding && place->BuildMarker) {
    place->BuildMarker->Release();
    delete place->BuildMarker;
    place->BuildMarker = nullptr;
  }
  // The construction keeps its progress in its animation: its model only goes out
  // of sight.
  if (ObjetSarvek3D* site = SiteModel(place)) site->Hide(1);
  DeleteModel(place->MiniModel);
  DeleteModel(place->Model);
  ReleaseLights(place);
  HideLandslides(place);
}

float C_AH_ANTHILL::OrientedTurn(const C_AH_PLACE* place, bool onlyBuilt, float angle) const {
  int32_t built = 0;
  for (int32_t i = 0; i < NB_PLACES && built < 2; ++i)
    if (GetBuiltPlace(i)) ++built;
  if (built == 1 && GetBuiltPlace(place->INT_ID) == place) return angle;
  const C_AH_PLACE* reference = nullptr;
  for (int32_t i = 0; i < NB_JUNCTIONS && !reference; ++i) {
    const C_AH_JUNCTION* junction = place->GetJunction(i);
    if (!junction || junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING) continue;
    if (onlyBuilt && junction->StateTemp != C_AH_JUNCTION::STATE_BUILT) continue;
    reference = GetBuiltPlace(junction->OtherSide);
    if (!reference && !onlyBuilt) reference = GetBuildingPlace(junction->OtherSide);
    // The first linked junction decides, found or not.
    break;
  }
  return reference ? TurnedTowards(place, angle, reference) : angle;
}

void C_AH_ANTHILL::OrientPlace(C_AH_PLACE* place, bool onlyBuilt) {
  if (!place || !place->IsRoom()) return;
  TurnPlace(place, OrientedTurn(place, onlyBuilt, place->fZRotation));
  ComputeDoorPoints(place);
  UpdateDoors(place);
}

void C_AH_ANTHILL::OrientLaidOutRooms() {
  for (int32_t i = 0; i < NB_AH_ROOMS; ++i) {
    C_AH_PLACE* place = GetBuiltPlace(i);
    if (!place || !place->IsRoom()) continue;
    TurnPlace(place, RoomRotation(place));
    OrientPlace(place, false);
  }
}

float C_AH_ANTHILL::RoomTurn(const C_AH_PLACE* place) const {
  const float turn = OrientedTurn(place, false, RoomRotation(place));
  const bool started = GetBuildingPlace(place->INT_ID) == place && place->NbMaterialForConstruction != 0;
  return started ? OrientedTurn(place, true, turn) : turn;
}

void C_AH_ANTHILL::TurnRooms() {
  // While a saved game loads its places, each takes its saved turn.
  if (ReadingSavedPlaces()) return;
  const auto turn = [this](C_AH_PLACE* place) {
    if (!place || !place->IsRoom() || !place->Features) return;
    const float angle = RoomTurn(place);
    float doors[NB_JUNCTIONS][2];
    DoorPointsAt(place, angle, doors);
    if (angle == place->fZRotation && std::memcmp(doors, place->DoorPoints, sizeof doors) == 0) return;
    TurnPlace(place, angle);
    std::memcpy(place->DoorPoints, doors, sizeof doors);
    if (place->BuildMarker) place->BuildMarker->SetRotation(angle);
    UpdateDoors(place);
  };
  for (int32_t i = 0; i < NB_AH_ROOMS; ++i) {
    turn(GetBuiltPlace(i));
    turn(GetBuildingPlace(i));
  }
}

namespace {

// The doors of one room, from its junctions and the corridors behind them.
void SetRoomDoors(C_AH_ANTHILL* anthill, C_AH_PLACE* room) {
  if (!room->Model && !room->AnimationPlaceBuilding) return;
  bool missing[NB_JUNCTIONS] = {};
  int32_t nbMissing = 0;
  for (int32_t i = 0; i < NB_JUNCTIONS; ++i) {
    const C_AH_JUNCTION* junction = room->GetJunction(i);
    if (!junction) {
      missing[i] = true;
      ++nbMissing;
      continue;
    }
    const C_AH_PLACE* corridor = anthill->GetPlace(junction->Adjacent);
    if (junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING || !corridor) {
      room->SetDoor(1, junction->DoorX, junction->DoorY);
      continue;
    }
    for (int32_t k = 0; k < 2; ++k) {
      const C_AH_JUNCTION* back = corridor->GetJunction(k);
      if (!back || back->StateTemp == C_AH_JUNCTION::STATE_NOTHING)
        room->SetDoor(1, junction->DoorX, junction->DoorY);
      else if (back->OtherSide == room->INT_ID)
        room->SetDoor(0, junction->DoorX, junction->DoorY);
    }
  }
  if (nbMissing == 1) {
    float px = 3.0f * room->x, py = 3.0f * room->y;
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i)
      if (!missing[i]) {
        const C_AH_JUNCTION* junction = room->GetJunction(i);
        px -= junction->DoorX;
        py -= junction->DoorY;
      }
    room->SetDoor(1, px, py);
  } else if (nbMissing >= 2) {
    for (int32_t i = 0; i < NB_JUNCTIONS; ++i) room->SetDoor(1, room->DoorPoints[i][0], room->DoorPoints[i][1]);
  }
}

}  // namespace

void C_AH_ANTHILL::UpdateDoors(C_AH_PLACE* place) {
  if (!place || (!place->Model && !place->AnimationPlaceBuilding)) return;
  if (place->IsRoom()) {
    SetRoomDoors(this, place);
    return;
  }
  for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
    const C_AH_JUNCTION* junction = place->GetJunction(k);
    if (!junction || junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING) continue;
    if (C_AH_PLACE* room = GetPlace(junction->Adjacent)) SetRoomDoors(this, room);
  }
}

void C_AH_ANTHILL::RefreshDoors(int32_t index) {
  if (GetCurrentState() == STATE_ANTHILL) UpdateDoors(GetPlace(index));
}

void C_AH_ANTHILL::OrientPlaces() {
  // The rooms' models stand as the world turned the rooms (TurnRooms): showing them
  // turns nothing.
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    C_AH_PLACE* place = GetBuiltPlace(i);
    if (!place) continue;
    if (place->IsRoom())
      TurnPlace(place, place->fZRotation);
    else
      RefreshDoors(i);
    UpdateDoors(place);
  }
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    C_AH_PLACE* place = GetBuildingPlace(i);
    if (!place) continue;
    if (place->IsRoom()) TurnPlace(place, place->fZRotation);
    UpdateDoors(place);
  }
}

// The whole-anthill map.

namespace {

// Looking straight down, the heading at the top; and the slant of a centred place.
const float MAP_YAW = 4.712389f;
const float MAP_PHI = 0.0f;
const float CENTRED_PHI = 0.5235988f;
const float MAP_HEIGHT_PER_LEVEL = 315.0f;
const float MAP_HEIGHT_BASE = 685.0f;

// The interface's map button goes off with the map.
void SwitchOffMaxiMapButton() { PlayerPanels->ReleaseWholeMapButton(); }

V3E_CAMERA* AnthillCamera() { return lpCameraSarvekliere ? lpCameraSarvekliere->lpCamera : nullptr; }

void ShowInsects(C_AH_ANTHILL& anthill, bool show) {
  for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
    const C_AH_PLACE* place = anthill.GetBuiltPlace(i);
    if (!place || !place->lpInsectRegister) continue;
    const C_SLOTLIST<ObjetMonde*>& insects = *place->lpInsectRegister;
    for (int32_t s = insects.GetFirstSlot(); s != -1; s = insects.GetNextSlot(s)) {
      ObjetMonde** insect = insects.C_SLOTLIST_GetPointeurOnSlot(s);
      if (auto* member = insect ? dynamic_cast<ElementGroupe*>(*insect) : nullptr)
        show ? member->ShowInAnthill() : member->HideFromAnthill();
    }
  }
}

}  // namespace

float C_AH_ANTHILL::GetMaxiMapHeight() const {
  int32_t deepest = 0;
  for (int32_t i = 0; i < NB_AH_ROOMS; ++i)
    if (GetBuiltPlace(i) && lpTheAnthills) deepest = std::max(deepest, lpTheAnthills->GetLevelOfPlace(i));
  return MAP_HEIGHT_PER_LEVEL * static_cast<float>(deepest) + MAP_HEIGHT_BASE;
}

void C_AH_ANTHILL::EnterMaxiMapView(bool miniatures) {
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    C_AH_PLACE* place = GetBuiltPlace(i);
    if (!place) continue;
    if (miniatures) {
      if (place->MiniModel) place->MiniModel->Unhide(1);
      if (place->Model) place->Model->Hide(1);
    } else {
      if (place->Model) place->Model->Unhide(1);
      UpdateDoors(place);
    }
  }
  ShowInsects(*this, false);
  if (lpShellModel) lpShellModel->Hide(1);
  if (V3E_CAMERA* camera = AnthillCamera()) {
    MaxiMapSavedPolar[0] = camera->yaw;
    MaxiMapSavedPolar[1] = camera->phi;
    MaxiMapSavedPosition = camera->position;
    bMaxiMapSaved = 1;
    // Over the anthill shown, whichever camp's it is.
    const V3E_VECTOR above{OrigineAH[0], OrigineAH[1], GetMaxiMapHeight(), 0.0f};
    V3e_Camera_Set_Polar(camera, MAP_YAW, MAP_PHI);
    V3e_Camera_Set_Position(camera, &above);
    V3e_Camera_Make_Matrix(camera);
    V3e_Camera_Get_Matrix(camera, &lpCameraSarvekliere->Matrix);
  }
  if (lpCameraSarvekliere) lpCameraSarvekliere->iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
  PlayerIcons->ShowIconZone(false);
}

void C_AH_ANTHILL::GetMaxiMapInsects(std::vector<S_MAXIMAP_INSECT>& insects) const {
  insects.clear();
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    const C_AH_PLACE* place = GetBuiltPlace(i);
    if (!place || !place->lpObjectRegister) continue;
    // The object register holds the insects, the other register their groups.
    const C_SLOTLIST<C_LOCATED_OBJECT*>& objects = *place->lpObjectRegister;
    for (int32_t s = objects.GetFirstSlot(); s != -1; s = objects.GetNextSlot(s)) {
      C_LOCATED_OBJECT* const* entry = objects.C_SLOTLIST_GetPointeurOnSlot(s);
      if (!entry || !*entry || !(*entry)->bIsInsecte) continue;
      const Unit3D* insect = static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(*entry));
      insects.push_back({V3E_VECTOR{insect->x, insect->y, insect->z, 0.0f}, insect->GetRace()});
    }
  }
}

V3E_VECTOR C_AH_ANTHILL::PickMaxiMapPoint() {
  V3E_VECTOR point{};
  const bool nothing = !lpTheAnthills || lpTheAnthills->PickGroundUnderCursor(this, &point);
  const V3E_VECTOR local{point.x - OrigineAH[0], point.y - OrigineAH[1], point.z - OrigineAH[2], 0.0f};
  if (nothing) return local;
  const int32_t place = lpTheAnthills->GetPlaceIndexFromPos3D(local.x, local.y, local.z);
  if (place != -1) {
    SwitchOffMaxiMapButton();
    CenterCameraOnPlace(place);
  }
  return local;
}

void C_AH_ANTHILL::CenterCameraOnPlace(int32_t index) {
  const C_AH_PLACE* target = index == -1 ? nullptr : GetPlace(index);
  V3E_CAMERA* camera = AnthillCamera();
  if (camera && !target) {
    // Back where the whole-anthill view took the camera from; a camera that never went
    // there stays where it is.
    if (bMaxiMapSaved) {
      V3e_Camera_Set_Polar(camera, MaxiMapSavedPolar[0], MaxiMapSavedPolar[1]);
      V3e_Camera_Set_Position(camera, &MaxiMapSavedPosition);
      V3e_Camera_Make_Matrix(camera);
      V3e_Camera_Get_Matrix(camera, &lpCameraSarvekliere->Matrix);
    }
  } else if (camera) {
    V3e_Camera_Set_Polar(camera, MAP_YAW, CENTRED_PHI);
    const float at[4] = {target->x, target->y, target->z, 0.0f};
    lpCameraSarvekliere->LookAtPosition(at);
  }
  for (int32_t i = 0; i < NB_PLACES; ++i) {
    if (C_AH_PLACE* place = GetBuiltPlace(i)) {
      if (place->MiniModel) place->MiniModel->Hide(1);
      if (place->Model) place->Model->Unhide(1);
      UpdateDoors(place);
    }
    if (C_AH_PLACE* place = GetBuildingPlace(i)) {
      if (ObjetSarvek3D* site = SiteModel(place)) {
        site->Unhide(1);
      } else {
        if (place->Model) place->Model->Unhide(1);
        if (place->BuildMarker && place->BuildMarker->MainModel) place->BuildMarker->MainModel->Unhide(1);
      }
      UpdateDoors(place);
    }
  }
  ShowInsects(*this, true);
  PlayerIcons->ShowIconZone(true);
  if (lpShellModel) lpShellModel->Unhide(1);
  if (lpCameraSarvekliere) lpCameraSarvekliere->iMode = CameraSarvekliere::MODE_NORMAL;
  if (lpTheAnthills) lpTheAnthills->ComputeVisiblePlaces(this);
  UpdateAnthillVisibility();
}

void C_AH_ANTHILL::IncludePlaceObjectsInLight(C_AH_PLACE* place) {
  C_AH_LIGHT* light = place ? place->GetFirstLight() : nullptr;
  const C_SLOTLIST<C_LOCATED_OBJECT*>* objects = place ? place->lpObjectRegister : nullptr;
  if (!light || !objects) return;
  for (int32_t slot = objects->GetFirstSlot(); slot != -1; slot = objects->GetNextSlot(slot)) {
    C_LOCATED_OBJECT* const* entry = objects->C_SLOTLIST_GetPointeurOnSlot(slot);
    if (!entry || !*entry || !(*entry)->bIsInsecte) continue;
    const auto* insect = dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(*entry)));
    if (insect && insect->lpModel && insect->lpModel->lpObject) light->IncludeObject(insect->lpModel->lpObject);
  }
}
