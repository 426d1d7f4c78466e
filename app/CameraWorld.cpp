#include "app/CameraWorld.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/StubCalls.h"
#include "net/Reseau.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/CurseurSouris.h"
#include "ui/InterfaceJeu.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

const Niveau* LevelGrid() { return lpTerrain ? lpTerrain->GetCodageTerrain() : nullptr; }

C_AH_ANTHILL* Anthill(int32_t camp) { return lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr; }

}  // namespace

int32_t cCameraWorld::GetMapSize() {
  const Niveau* grid = LevelGrid();
  return grid ? grid->iSize : 0;
}

int32_t cCameraWorld::GetBlockKind(int32_t column, int32_t row) {
  const Niveau* grid = LevelGrid();
  return grid ? grid->GetCellKind(column, row) : 0;
}

float cCameraWorld::GetVisibleHeight(float x, float y) { return lpTerrain ? lpTerrain->GetHauteurVisible(x, y) : 0.0f; }

bool cCameraWorld::IsMapEditorOn() { return lpMapModifs && lpMapModifs->bEdit; }

int32_t cCameraWorld::TakeWheelTurn() {
  const int32_t notches = iMouseWheel;
  iMouseWheel = 0;
  return notches;
}

bool cCameraWorld::IsNetworkGame() { return ::IsNetworkGame(); }

int32_t cCameraWorld::GetGameSpeed() { return InterfaceJeu ? InterfaceJeu->iGameSpeed : 1; }

int32_t cCameraWorld::GetLocalPlayer() { return ::IsNetworkGame() ? lpReseau->iLocalPlayer : 0; }

int32_t cCameraWorld::GetPlayerCount() { return lpReseau ? lpReseau->iNbPlayers : 1; }

int32_t cCameraWorld::GetLightMapPreference() {
  NoteStubCall("LIGHTMAP");
  return 0;
}

bool cCameraWorld::IsTracking() { return InterfaceJeu && InterfaceJeu->CameraTrackMode.IsTracking(); }

bool cCameraWorld::GetTrackedPosition(float position[3]) {
  if (!InterfaceJeu) return false;
  const int32_t index = InterfaceJeu->CameraTrackMode.ValidateTrackedObject();
  const GroupeDravonel* group = index == -1 ? nullptr : GetGroupFromWorldId(index);
  if (!group) return false;
  std::copy(group->Position, group->Position + 3, position);
  return true;
}

bool cCameraWorld::AnthillsExist() { return lpTheAnthills != nullptr; }

bool cCameraWorld::GetAnthillOrigin(int32_t camp, float origin[4]) {
  const C_AH_ANTHILL* anthill = Anthill(camp);
  if (!anthill) return false;
  std::copy(anthill->Origin, anthill->Origin + 4, origin);
  return true;
}

bool cCameraWorld::GetEntrancePosition(int32_t camp, float position[3]) {
  const C_AH_ANTHILL* anthill = Anthill(camp);
  const C_AH_PLACE* entrance = anthill ? anthill->GetPlace(anthill->InAndOutPlaceID) : nullptr;
  if (!entrance) return false;
  position[0] = entrance->x, position[1] = entrance->y, position[2] = entrance->z;
  return true;
}

int32_t cCameraWorld::FindAnthillAt(float x, float y) {
  return lpTheAnthills ? lpTheAnthills->FindAnthillNear(x, y) : -1;
}

int32_t cCameraWorld::GetPlaceAt(float x, float y) {
  return lpTheAnthills ? lpTheAnthills->GetPlaceIndexFromPos(x, y) : -1;
}

bool cCameraWorld::IsPlaceMarkedVisible(int32_t place) { return lpTheAnthills && lpTheAnthills->IsPlaceVisible(place); }

void cCameraWorld::MarkVisiblePlaces(int32_t camp) {
  if (lpTheAnthills) lpTheAnthills->ComputeVisiblePlaces(Anthill(camp));
}

void cCameraWorld::ApplyPlaceVisibility(int32_t camp) {
  const C_AH_ANTHILL* anthill = Anthill(camp);
  if (!anthill) return;
  NoteStubCall("UpdateAnthillVisibility : insects, decorations and doors");
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    // A construction site shows its construction once it has one, else its model.
    C_AH_PLACE* place = anthill->GetPlace(index);
    ObjetSarvek3D* model = place ? place->Model : nullptr;
    if (place && place == anthill->GetBuildingPlace(index) && place->AnimationPlaceBuilding)
      model = place->AnimationPlaceBuilding->lpModel;
    if (!model) continue;
    const bool visible = lpTheAnthills->IsPlaceVisible(index);
    if (visible && model->bHidden) {
      model->Unhide(1);
    } else if (!visible && !model->bHidden) {
      model->Hide(1);
    }
  }
}
