// The interface root's mouse buttons on the views: presses on controls, the bands, the
// world click, the right click and the ground-marker orders, with their interface
// sounds.
#include <cstdint>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/LayCycle.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngine.h"
#include "sound/SoundKernel.h"
#include "surface/Terrain.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"
#include "ui/UnitPick.h"
#include "ui/WholeMap.h"
#include "ui/WorldClick.h"
#include "ui/ZoneTexte.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

enum { LEFT_BAND_CONTROLS = 100, RIGHT_BAND_CONTROLS = 50, BAND_CHILDREN = 50 };

// Asks the root's children, newest first, for the controls inside the band; never more
// than `capacity`.
int32_t CollectBand(Ihm* root, int32_t mode, Controle** out, int32_t capacity) {
  int32_t n = 0, asked = 0;
  for (int32_t slot = root->LastSlot(); slot != -1 && asked < BAND_CHILDREN && n < capacity;
       slot = root->PrevSlot(slot), ++asked) {
    Controle* child = root->GetChild(slot);
    if (!child) continue;
    n += child->CollectInRect(root->iBandLeft, root->iBandTop, root->iBandRight, root->iBandBottom, out + n, mode,
                              capacity - n);
  }
  return n;
}

// The units under the band: their groups' world ids go to the picked list, marked.
void CollectBandUnits(Ihm* root, int32_t mode) {
  if (GetCurrentState() != STATE_SURFACE) {
    if (lpTheAnthills)
      root->iNbPickedUnits = lpTheAnthills->SelectInsectsInBox(
          S_AH_SCREEN_BOX{root->iBandLeft, root->iBandTop, root->iBandRight, root->iBandBottom}, mode,
          root->PickedUnits, root->iNbPickedUnits, IHM_NB_PICKED_UNITS);
    return;
  }
  root->iNbPickedUnits =
      PickSurfaceUnitsInScreenBox(root->iBandLeft, root->iBandTop, root->iBandRight, root->iBandBottom, mode,
                                  root->PickedUnits, root->iNbPickedUnits, IHM_NB_PICKED_UNITS);
}

// Every picked group is unmarked and the list emptied.
void ReleasePickedUnits(Ihm* root) {
  for (int32_t i = 0; i < root->iNbPickedUnits; ++i)
    if (ObjetMonde* object = GetObjetMonde(root->PickedUnits[i])) object->SetMarked(false);
  root->ClearPickedUnits();
}

// The ground-marker orders of a marker bound to the bare ground.
void GiveMarkerOrders(Ihm* root) {
  if (!lpGroundSelect || lpGroundSelect->iBoundObject != WORLD_ID_NONE || !lpSelection) return;
  int32_t code = ORDER_IDLE;
  if (root->bPatrolPlacing) {
    code = ORDER_PATROL;
    // The order switches the button off: its next press arms a new patrol.
    if (auto* button = dynamic_cast<Bouton*>(root->lpPatrolButton)) button->SetOff();
    root->bPatrolPlacing = 0;
  }
  const float x = lpGroundSelect->fCentreX, y = lpGroundSelect->fCentreY, radius = lpGroundSelect->fRadius;
  int32_t last = WORLD_ID_NONE;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object) continue;
    if (GroupeDravonel* group = object->lpGroup) {
      // A network game's patrol order carries the radius to every machine at its
      // turn; until then this machine's group keeps its own, as the others do.
      const float kept = group->fWanderRadius;
      group->fWanderRadius = radius;
      group->GiveOrder(code, LEVEL_PLAYER, x, y, 0);
      if (IsNetworkGame()) group->fWanderRadius = kept;
    } else if (object->lpArmy) {
      object->lpArmy->SetWanderRadius(radius);
      if (code == ORDER_PATROL) object->lpArmy->OrderPatrol(x, y);
    }
    last = object->GetId();
  }
  lpGroundSelect->iBoundObject = last;
}

// The right band's targets, given to each selected own fighter group, army and beetle
// group.
void GiveTargets(Ihm* root, bool anything) {
  if (anything && lpSoundKernel) lpSoundKernel->PlaySound(0, 0);
  const bool network = IsNetworkGame();
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object) continue;
    GroupeDravonel* group = object->lpGroup;
    if (group && object->HasKindFlag(KIND_FIGHTERS) && object->Camp == CampJoueur) {
      if (network)
        group->ClearOrderTargets();
      else
        group->ClearTargets();
      for (int32_t i = 0; i < root->iNbPickedUnits; ++i) {
        ObjetMonde* target = GetObjetMonde(root->PickedUnits[i]);
        if (!target || !target->IsEnemyOf(CampJoueur)) continue;
        C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_TARGET, target);
        if (network)
          group->AddOrderTarget(target->GetId());
        else
          group->AddTarget(target->GetId());
      }
      group->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(WORLD_ID_TARGET_LIST), 3.0f, 0);
    } else if (object->lpArmy && object->Camp == CampJoueur) {
      for (int32_t i = 0; i < root->iNbPickedUnits; ++i)
        C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_TARGET, GetObjetMonde(root->PickedUnits[i]));
      if (network) object->lpArmy->ClearOrderTargets();
      for (int32_t i = 0; i < root->iNbPickedUnits; ++i) AddArmyAttackTarget(object->lpArmy, root->PickedUnits[i]);
      object->lpArmy->OrderAttack(WORLD_ID_TARGET_LIST, 0);
    } else if (group && object->HasKindFlag(KIND_BEETLES)) {
      ObjetMonde* first = root->iNbPickedUnits > 0 ? GetObjetMonde(root->PickedUnits[0]) : nullptr;
      if (first && first->IsEnemyOf(CampJoueur)) C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_TARGET, first);
      const int32_t id = root->iNbPickedUnits > 0 ? root->PickedUnits[0] : WORLD_ID_NONE;
      group->GiveOrder(ORDER_DROP_BURST, LEVEL_PLAYER, static_cast<float>(id), 0.0f, 0);
    }
  }
}

// A left press on the whole map sends the selection there, as a press on the minimap
// does.
void MoveSelectionOnWholeMap() {
  float x = 0.0f, y = 0.0f;
  if (!MaxiMapToWorld(iMouseX, iMouseY, &x, &y)) return;
  if (lpTheMapEvents) lpTheMapEvents->AddEvent(MAP_EVENT_CLICK, static_cast<int32_t>(x), static_cast<int32_t>(y));
  MoveSelectionTo(x, y);
}

// A right press on the whole map brings the outdoor camera over the point.
void LookAtWholeMapPoint() {
  float x = 0.0f, y = 0.0f;
  if (!MaxiMapToWorld(iMouseX, iMouseY, &x, &y)) return;
  if (lpTheMapEvents) lpTheMapEvents->AddEvent(6, static_cast<int32_t>(x), static_cast<int32_t>(y));
  if (!lpCameraSarvek) return;
  lpCameraSarvek->Target = V3E_VECTOR{x, y, sol ? sol->GetHauteur(x, y) : 0.0f, 0.0f};
  if (lpCameraSarvek->lpCamera) V3e_Camera_Set_Target(lpCameraSarvek->lpCamera, &lpCameraSarvek->Target);
  UpdateFogOfWarLight(0);
}

// A click in the anthill view on a valid spot for the room being placed orders it. The
// marker judges spots on the local player's anthill: only that anthill is ordered.
void OrderPlacedRoom(Ihm* root) {
  C_AH_BUILD_MARKER* marker = root->lpBuildMarker;
  if (!marker || !marker->ConfirmChosenSpot()) return;
  const int32_t shown = lpCameraSarvekliere ? lpCameraSarvekliere->iAnthillId : CampJoueur;
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(shown) : nullptr;
  if (!anthill || anthill->iCamp != CampJoueur) return;
  anthill->OrderBuildPlace(marker->GetPlaceIndex(), marker->RoomCode, CampJoueur);
  if (lpSoundKernel) lpSoundKernel->PlaySound(11, 0);
  marker->SetConfirmed();
  if (root->lpRoomsPanel) root->lpRoomsPanel->SelectCartridge(-1);
  root->ReleaseBuildMarker();
}

}  // namespace

void Ihm::StartDraggingSelection() {
  if (!lpSelection) return;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    if (!c->CanBeDragged()) continue;
    c->StartDrag(iMouseX, iMouseY);
    c->SetDragged();
    iDragging = 1;
  }
}

void Ihm::EndDrag() {
  if (!iDragging) return;
  if (lpHovered) DropSelectionOn(lpHovered);
  iDragging = 0;
  if (lpSelection)
    for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) c->ClearDragged();
}

void Ihm::OnLButtonDown() {
  if (!IsUsable()) return;
  iPressX = iMouseX;
  iPressY = iMouseY;
  bLeftDown = 1;
  if (bRightDown) return;
  if (GetCurrentState() == STATE_ANTHILL) {
    if (lpHovered && lpHovered->IsUsable()) {
      lpPressed = lpHovered;
      lpPressed->OnLButtonDown();
    } else if (!lpHovered) {
      OrderPlacedRoom(this);
    }
    return;
  }
  if (bMasked) return;
  if (lpHovered) {
    lpPressed = lpHovered;
    if (lpPressed->IsUsable()) lpPressed->OnLButtonDown();
    if (lpSoundKernel) lpSoundKernel->PlaySound(128, 0);
    return;
  }
  if (IsWholeMapHeldOpen() && lpSelection && !lpSelection->IsEmpty()) {
    MoveSelectionOnWholeMap();
  } else if (bPatrolPlacing || bHoldPlacing) {
    ClosePackGroundSelection();
    lpGroundSelect = new cGroundSelect(iMouseX, iMouseY);
  }
}

void Ihm::OnLButtonUp() {
  if (!IsUsable()) return;
  // A drag quicker than a frame (press, moves and release handled in one pass) never
  // met the frame's band update: its band is measured at the release.
  if (!bLeftBand && !bRightDown) UpdateBands();
  const bool beetlePick = IsBeetlePick(), blocking = IsBlockingPending();
  const bool leftBand = bLeftBand != 0;
  if (!(bRightDown && !bLeftDown)) {
    if (leftBand) {
      Controle* found[LEFT_BAND_CONTROLS] = {};
      const int32_t n = CollectBand(this, 1, found, LEFT_BAND_CONTROLS);
      CollectBandUnits(this, 1);
      if (n > 0 || iNbPickedUnits > 0) {
        if (!bShiftKeyDown) ClearSelection();
        for (int32_t i = 0; i < n; ++i) {
          ObjetMonde* object = SelectedObject(found[i]);
          const GroupeDravonel* group = object ? object->lpGroup : nullptr;
          if (group && group->iArmyID != WORLD_ID_NONE) continue;
          if (bShiftKeyDown && found[i]->IsSelected()) continue;
          SelectIcon(found[i]);
          found[i]->SetStateBit(10);
        }
      }
      for (int32_t i = 0; i < iNbPickedUnits; ++i) {
        ObjetMonde* object = GetObjetMonde(PickedUnits[i]);
        if (!object || object->IsEnemyOf(CampJoueur) || !object->lpIcon || object->lpIcon->IsSelected()) continue;
        const GroupeDravonel* group = object->lpGroup;
        ArmeeDravonel* army = group && group->iArmyID != WORLD_ID_NONE ? GetArmyFromWorldId(group->iArmyID) : nullptr;
        if (army) {
          if (army->lpIcon && !army->lpIcon->IsSelected()) SelectIcon(army->lpIcon);
          continue;
        }
        SelectIcon(object->lpIcon);
        object->lpIcon->SetStateBit(10);
      }
      ReleasePickedUnits(this);
    }
    const int state = GetCurrentState();
    const bool wholeMap = IsWholeMapHeldOpen();
    if (state == STATE_SURFACE && !bMasked) {
      if (!lpHovered && !lpPressed && !leftBand && !bRightBand && !wholeMap && !bPatrolPlacing && !bHoldPlacing) {
        if (bSwallowNextClick)
          bSwallowNextClick = 0;
        else if (InterfaceJeu)
          InterfaceJeu->WorldClick(iMouseX, iMouseY);
      }
      if (lpHovered && lpHovered->IsUsable() && !leftBand) lpHovered->OnLButtonUp();
      if (!wholeMap) GiveMarkerOrders(this);
      if (lpPressed) {
        if (lpPressed->iType == CONTROLE_ONGLET) lpPressed->OnLButtonUp();
        lpPressed->ClearDragged();
      }
      lpPressed = nullptr;
      EndDrag();
    } else if (state == STATE_ANTHILL) {
      if (lpHovered && lpHovered->IsUsable() && !leftBand) lpHovered->OnLButtonUp();
      if (lpPressed) {
        if (lpPressed->iType == CONTROLE_ONGLET && lpPressed->IsDragged()) lpPressed->OnLButtonUp();
        lpPressed->ClearDragged();
      }
      lpPressed = nullptr;
      // A drop onto no control counts as a world click too.
      EndDrag();
      if (!lpHovered && !leftBand && !bRightBand && !wholeMap) {
        if (bSwallowNextClick)
          bSwallowNextClick = 0;
        else if (InterfaceJeu)
          InterfaceJeu->WorldClick(iMouseX, iMouseY);
      }
    }
  }
  // A choice the click ended switches its button off.
  if (beetlePick && IsBeetlePick()) {
    ClearBeetlePick();
    if (auto* button = dynamic_cast<Bouton*>(lpBeetleButton)) button->SetOff();
  }
  if (blocking && IsBlockingPending()) {
    ClearBlockingPending();
    if (auto* button = dynamic_cast<Bouton*>(lpBlockingButton)) button->SetOff();
  }
  bRightBand = 0;
  bLeftBand = 0;
  bLeftDown = 0;
}

void Ihm::OnRButtonDown() {
  iPressX = iMouseX;
  iPressY = iMouseY;
  bRightDown = 1;
  if (bLeftDown || bMasked) return;
  lpRightPressed = lpHovered;
  if (lpRightPressed)
    lpRightPressed->OnRButtonDown();
  else if (GetCurrentState() == STATE_SURFACE && IsWholeMapHeldOpen())
    LookAtWholeMapPoint();
}

// A right click on a cell of the laying strip cancels that lay cycle of the player's
// anthill.
void Ihm::CancelLayCycleUnderMouse() {
  const int32_t cell = lpTextZoneControl ? lpTextZoneControl->HitTestLayingStrip(iMouseX, iMouseY) : -1;
  if (cell < 0) return;
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  C_AH_THE_LAY_CYCLES* cycles = anthill ? anthill->LayCycles.get() : nullptr;
  if (!cycles) return;
  cycles->RemoveLayCycle(cycles->GetLayCycleAt(cell));
  if (lpSoundKernel) lpSoundKernel->PlaySound(30, 0);
  // The strip shows the queue as it is now.
  RefreshLayingList();
}

void Ihm::OnRButtonUp() {
  const int state = GetCurrentState();
  const bool rightBand = bRightBand != 0;
  if (!(bLeftDown && !bRightDown) && (state == STATE_SURFACE || state == STATE_ANTHILL)) {
    if (rightBand) {
      Controle* found[RIGHT_BAND_CONTROLS] = {};
      const int32_t n = CollectBand(this, 2, found, RIGHT_BAND_CONTROLS);
      CollectBandUnits(this, 2);
      for (int32_t i = 0; i < n && iNbPickedUnits < IHM_NB_PICKED_UNITS; ++i)
        if (ObjetMonde* object = SelectedObject(found[i])) PickedUnits[iNbPickedUnits++] = object->GetId();
      if (lpSelection && !lpSelection->IsEmpty()) GiveTargets(this, n > 0 || iNbPickedUnits > 0);
      ReleasePickedUnits(this);
    }
    CancelLayCycleUnderMouse();
    const bool rightClick = !lpRightPressed && !rightBand && !IsWholeMapHeldOpen();
    if (state == STATE_SURFACE) {
      if (rightClick) {
        if (InterfaceJeu) InterfaceJeu->PostRightClick(iMouseX, iMouseY);
      } else if (!bMasked && lpHovered == lpRightPressed && lpHovered && !rightBand && !bLeftBand) {
        lpHovered->OnRButtonUp();
      }
    } else {
      if (!lpHovered || rightBand) {
        ReleaseBuildMarker();
        bSwallowNextClick = 0;
        if (lpRoomsPanel) lpRoomsPanel->SelectCartridge(-1);
      } else {
        lpHovered->OnRButtonUp();
      }
      if (rightClick && InterfaceJeu) InterfaceJeu->PostRightClick(iMouseX, iMouseY);
    }
    lpRightPressed = nullptr;
  }
  bRightDown = 0;
  bRightBand = 0;
}
