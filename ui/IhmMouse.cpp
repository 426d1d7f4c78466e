// The interface root's mouse buttons on the views: presses on controls, the bands, the
// world click, the right click and the ground-marker orders.
//
// Least bodies, until their parts are built: the units collected by the bands, the
// full-screen map and the anthill view's build marker note their calls.
#include <cstdint>

#include "core/GameState.h"
#include "core/StubCalls.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"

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

// The ground-marker orders of a marker bound to the bare ground.
void GiveMarkerOrders(Ihm* root) {
  if (!lpGroundSelect || lpGroundSelect->iBoundObject != WORLD_ID_NONE || !lpSelection) return;
  int32_t code = ORDER_IDLE;
  if (root->bPatrolPlacing) {
    code = ORDER_PATROL;
    if (root->lpPatrolButton) root->lpPatrolButton->OnLButtonUp();
    root->bPatrolPlacing = 0;
  }
  const float x = lpGroundSelect->fCentreX, y = lpGroundSelect->fCentreY, radius = lpGroundSelect->fRadius;
  int32_t last = WORLD_ID_NONE;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object) continue;
    if (GroupeDravonel* group = object->lpGroup) {
      group->fWanderRadius = radius;
      group->GiveOrder(code, LEVEL_PLAYER, x, y, 0);
    } else if (object->lpArmy) {
      // Least body: the armies' orders come with the armies.
      NoteStubCall("ArmeeDravonel::OrderPatrol", code);
    }
    last = object->GetId();
  }
  lpGroundSelect->iBoundObject = last;
}

}  // namespace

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
      NoteStubCall("C_AH_BUILD_MARKER::IsConfirmed");
    }
    return;
  }
  if (bMasked) return;
  if (lpHovered) {
    lpPressed = lpHovered;
    if (lpPressed->IsUsable()) lpPressed->OnLButtonDown();
    NoteStubCall("cSoundKernel::PlaySound", 128);
    return;
  }
  if (bPatrolPlacing || bHoldPlacing) {
    ClosePackGroundSelection();
    lpGroundSelect = new cGroundSelect(iMouseX, iMouseY);
  }
}

void Ihm::OnLButtonUp() {
  if (!IsUsable()) return;
  const bool beetlePick = IsBeetlePick(), blocking = IsBlockingPending();
  const bool leftBand = bLeftBand != 0;
  if (!(bRightDown && !bLeftDown)) {
    if (leftBand) {
      Controle* found[LEFT_BAND_CONTROLS] = {};
      const int32_t n = CollectBand(this, 1, found, LEFT_BAND_CONTROLS);
      NoteStubCall("CollectUnitsInScreenBox", 1);
      if (n > 0) {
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
      ClearPickedUnits();
    }
    const int state = GetCurrentState();
    if (state == STATE_SURFACE && !bMasked) {
      if (!lpHovered && !lpPressed && !leftBand && !bRightBand && !bPatrolPlacing && !bHoldPlacing) {
        if (bSwallowNextClick)
          bSwallowNextClick = 0;
        else if (InterfaceJeu)
          InterfaceJeu->WorldClick(iMouseX, iMouseY);
      }
      if (lpHovered && lpHovered->IsUsable() && !leftBand) lpHovered->OnLButtonUp();
      GiveMarkerOrders(this);
      if (lpPressed && lpPressed->iType == CONTROLE_ONGLET) lpPressed->OnLButtonUp();
      lpPressed = nullptr;
      iDragging = 0;
    } else if (state == STATE_ANTHILL) {
      if (lpHovered && lpHovered->IsUsable() && !leftBand) lpHovered->OnLButtonUp();
      lpPressed = nullptr;
      if (!lpHovered && !leftBand && !bRightBand && !iDragging) {
        if (bSwallowNextClick)
          bSwallowNextClick = 0;
        else if (InterfaceJeu)
          InterfaceJeu->WorldClick(iMouseX, iMouseY);
      }
      iDragging = 0;
    }
  }
  if (beetlePick && IsBeetlePick()) {
    ClearBeetlePick();
    if (lpBeetleButton) lpBeetleButton->OnLButtonUp();
  }
  if (blocking && IsBlockingPending()) {
    ClearBlockingPending();
    if (lpBlockingButton) lpBlockingButton->OnLButtonUp();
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
  if (lpRightPressed) lpRightPressed->OnRButtonDown();
}

void Ihm::OnRButtonUp() {
  const int state = GetCurrentState();
  const bool rightBand = bRightBand != 0;
  if (!(bLeftDown && !bRightDown) && (state == STATE_SURFACE || state == STATE_ANTHILL)) {
    if (rightBand) {
      Controle* found[RIGHT_BAND_CONTROLS] = {};
      CollectBand(this, 2, found, RIGHT_BAND_CONTROLS);
      NoteStubCall("CollectUnitsInScreenBox", 2);
      ClearPickedUnits();
    }
    if (!lpRightPressed && !rightBand) {
      if (InterfaceJeu) InterfaceJeu->PostRightClick(iMouseX, iMouseY);
    } else if (!bMasked && lpHovered == lpRightPressed && lpHovered && !rightBand && !bLeftBand) {
      lpHovered->OnRButtonUp();
    }
    lpRightPressed = nullptr;
  }
  bRightDown = 0;
  bRightBand = 0;
}
