/*
 * Answers the cameras' questions by reading the game's globals at the time of the call. While the
 * terrain, the interface, the network or the anthills are absent, the queries that need them give
 * a neutral value such as 0, 1, -1 or false. The only state held here is the object to track again
 * after a load. For the anthill view, MarkVisiblePlaces has the marks worked out, then
 * ApplyPlaceVisibility shows or hides the places by them, and the helpers at the top take the
 * insects, heaps, mushrooms and eggs along.
 */
#include "app/CameraWorld.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/TheAnthills.h"
#include "frontend/MenuPreferences.h"
#include "insects/Beetle.h"
#include "insects/Unit3D.h"
#include "net/Reseau.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/CurseurSouris.h"
#include "ui/InterfaceJeu.h"
#include "world/GroupOfGourds.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

const Niveau* LevelGrid() { return sol ? sol->GetCodageTerrain() : nullptr; }

C_AH_ANTHILL* Anthill(int32_t camp) { return lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr; }

// The insects standing in a place go in and out of sight with it.
void ShowUnits(const C_AH_PLACE& place, bool show) {
  const C_SLOTLIST<C_LOCATED_OBJECT*>* units = place.lpObjectRegister;
  if (!units) return;
  for (int32_t slot = units->GetFirstSlot(); slot != -1; slot = units->GetNextSlot(slot)) {
    C_LOCATED_OBJECT* const* entry = units->C_SLOTLIST_GetPointeurOnSlot(slot);
    if (!entry || !*entry || !(*entry)->bIsInsecte) continue;
    // A static_cast checks nothing at run time, so the bIsInsecte test above must come first.
    Unit3D* unit = static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(*entry));
    ObjetSarvek3D* model = unit->lpModel;
    // Goes on only when the model is in the opposite state: showing needs bHidden 1, hiding needs
    // 0. Repeated calls therefore don't add a unit to the render lists twice.
    if (!model || model->bHidden != (show ? 1 : 0)) continue;
    if (show) {
      model->Unhide(1);
      if (auto* beetle = dynamic_cast<cBeetle*>(unit)) beetle->UpdateLoadDisplay();
      unit->AddToRenderLists();
    } else {
      model->Hide(1);
      unit->RemoveFromRenderLists();
    }
  }
}

// An element's object; one whose element is no longer shown stays hidden.
void ShowObject(ObjetSarvek3D* object, uint32_t flags, bool show) {
  if (!object) return;
  if (show && (flags & C_AH_HEAP::FLAG_SHOWN)) {
    object->Unhide(1);
  } else {
    object->Hide(1);
  }
}

// What lies in a place besides its insects: the heaps or mushrooms on its floor, and
// the queen's eggs in her room.
void ShowDecorations(const C_AH_PLACE& place, bool show) {
  auto showAll = [show](const C_MANAGE_OBJECT_SETTING* manager) {
    if (!manager) return;
    const C_SLOTLIST<C_AH_HEAP>& elements = manager->lpSlotlist;
    for (int32_t slot = elements.GetFirstSlot(); slot != -1; slot = elements.GetNextSlot(slot))
      if (const C_AH_HEAP* element = manager->GetHeap(slot)) ShowObject(element->lpObject, element->dwFlags, show);
  };
  if (const auto* room = dynamic_cast<const C_AH_ROOM_WITH_HEAPS*>(&place)) showAll(room->lpHeapManager);
  showAll(place.lpManageObjectMush);
  // The eggs are not in a heap manager, so they are reached through the queen's own order list.
  if (const auto* queen = dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(&place))
    for (int32_t slot : queen->EggOrder)
      if (const S_EGGS* egg = queen->GetEgg(slot)) ShowObject(egg->lpObject, egg->dwFlags, show);
}

}  // namespace

int32_t cCameraWorld::GetMapSize() {
  const Niveau* grid = LevelGrid();
  return grid ? grid->iSize : 0;
}

int32_t cCameraWorld::GetBlockKind(int32_t column, int32_t row) {
  const Niveau* grid = LevelGrid();
  return grid ? grid->GetCellKind(column, row) : 0;
}

float cCameraWorld::GetVisibleHeight(float x, float y) { return sol ? sol->GetHauteurVisible(x, y) : 0.0f; }

bool cCameraWorld::IsMapEditorOn() { return lpMapModifs && lpMapModifs->bEdit; }

// Reading empties the counter, so each notch is handed out once; a second call gives 0 until the
// wheel turns again.
int32_t cCameraWorld::TakeWheelTurn() {
  const int32_t notches = iMouseWheel;
  iMouseWheel = 0;
  return notches;
}

// The leading :: picks the global function; without it the method would call itself without end.
bool cCameraWorld::IsNetworkGame() { return ::IsNetworkGame(); }

int32_t cCameraWorld::GetGameSpeed() { return InterfaceJeu ? InterfaceJeu->iGameSpeed : 1; }

// Outside a network game the local player is 0, whereas the player count below depends only on
// whether the network object exists.
int32_t cCameraWorld::GetLocalPlayer() { return ::IsNetworkGame() ? lpReseau->iLocalPlayer : 0; }

int32_t cCameraWorld::GetPlayerCount() { return lpReseau ? lpReseau->iNbPlayers : 1; }

int32_t cCameraWorld::GetLightMapPreference() { return LIGHTMAP; }

bool cCameraWorld::IsTracking() { return InterfaceJeu && InterfaceJeu->CameraTrackMode.IsTracking(); }

// The tracked object is validated before its group is looked up, and position stays untouched when
// the answer is false.
bool cCameraWorld::GetTrackedPosition(float position[3]) {
  if (!InterfaceJeu) return false;
  const int32_t index = InterfaceJeu->CameraTrackMode.ValidateTrackedObject();
  const GroupeDravonel* group = index == -1 ? nullptr : GetGroupFromWorldId(index);
  if (!group) return false;
  std::copy(group->Position, group->Position + 3, position);
  return true;
}

int32_t cCameraWorld::GetTrackedObject() {
  return InterfaceJeu ? InterfaceJeu->CameraTrackMode.GetTrackedObject() : -1;
}

void cCameraWorld::ResumeTracking(int32_t index) { iResumedTracking = index; }

// The stored index is dropped even when there is no interface to take it, so one ResumeTracking
// serves at most one call. With -1 stored, the current tracking is left alone.
void cCameraWorld::ApplyResumedTracking() {
  if (InterfaceJeu && iResumedTracking != -1) InterfaceJeu->CameraTrackMode.iTrackedObject = iResumedTracking;
  iResumedTracking = -1;
}

bool cCameraWorld::AnthillsExist() { return lpTheAnthills != nullptr; }

bool cCameraWorld::GetAnthillOrigin(int32_t camp, float origin[4]) {
  const C_AH_ANTHILL* anthill = Anthill(camp);
  if (!anthill) return false;
  std::copy(anthill->OrigineAH, anthill->OrigineAH + 4, origin);
  return true;
}

// Map cells become surface units at 100 to a cell: iMapX 12 gives 1200.0.
bool cCameraWorld::GetAnthillSurfacePoint(int32_t camp, float point[2]) {
  const C_AH_ANTHILL* anthill = Anthill(camp);
  if (!anthill) return false;
  point[0] = static_cast<float>(anthill->iMapX) * 100.0f;
  point[1] = static_cast<float>(anthill->iMapY) * 100.0f;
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

// The marks are looked up by place index without a camp, so the camp given here must be the one
// last passed to MarkVisiblePlaces. The model's bHidden serves as the memory of the previous pass.
void cCameraWorld::ApplyPlaceVisibility(int32_t camp) {
  C_AH_ANTHILL* anthill = Anthill(camp);
  if (!anthill) return;
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
    // A construction site shows its construction once it has one, else its model.
    C_AH_PLACE* place = anthill->GetPlace(index);
    ObjetSarvek3D* model = place ? place->Model : nullptr;
    if (place && place == anthill->GetBuildingPlace(index) && place->AnimationPlaceBuilding)
      model = place->AnimationPlaceBuilding->lpModel;
    // A place without a model is passed over whole, its insects included.
    if (!model) continue;
    // lpTheAnthills needs no test here, as Anthill() gave a non-null result through it.
    if (lpTheAnthills->IsPlaceVisible(index)) {
      // The insects are handled before the early exit below because they can enter or leave while
      // the place itself stays visible; after it, a newcomer would keep its old state.
      ShowUnits(*place, true);
      // The rest is done only on the change from hidden to shown, not on each pass.
      if (!model->bHidden) continue;
      model->Unhide(1);
      ShowDecorations(*place, true);
      if (auto* gourds = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(place))
        for (GroupOfGourds* gourd : gourds->Gourds)
          if (gourd) gourd->UpdateFillScale();
      anthill->UpdateDoors(place);
    } else {
      // Same order as above: an insect that walked into a place already hidden must still
      // disappear.
      ShowUnits(*place, false);
      if (model->bHidden) continue;
      model->Hide(1);
      ShowDecorations(*place, false);
    }
  }
}
