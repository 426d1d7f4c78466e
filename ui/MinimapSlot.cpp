/*
 * Shows the map or season strip that belongs to the current tab and turns mouse presses on the
 * maps into troop moves and camera jumps. The control filters mouse events by tab and lock before
 * handing them to Controle; the row's callbacks check the tab again and convert the mouse position
 * through the Minimap in InterfaceJeu. The strip is two rectangles over one sprite frame, moved by
 * Animate and painted by Draw, and ResetStrip has to lay them out first.
 */
#include "ui/MinimapSlot.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "surface/Seasons.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Selection.h"
#include "ui/WorldClick.h"
#include "world/ArmeeDravonel.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

MinimapSlot* lpMiniMapControl = nullptr;

// The first frame of the control's sprite.
const AtomGraf* StripFrame(const Controle* control) {
  const Unit* unit = control->lpRessource ? control->lpRessource->lpUnit : nullptr;
  // Null when there is no resource, unit or frame; ResetStrip then gives the strip zero size and
  // Draw skips it.
  return unit && unit->iNbAtomes > 0 ? unit->TabAtomes[0] : nullptr;
}

// Without the root the result is -1, which is neither map tab, so clicks are refused and Draw
// falls through to the strip.
int32_t ShownTab() { return ihm ? ihm->iCurrentTab : -1; }

// The selected own groups go to (x, y), each scattered by the selection's size; the
// selected own armies go straight there.
void MoveSelectionTo(float x, float y) {
  if (!lpSelection) return;
  // The count covers the whole selection, including the objects that the loop passes over.
  const int32_t n = lpSelection->GetCount();
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object || object->Camp != CampJoueur) continue;
    if (GroupeDravonel* group = object->lpGroup; group && object->HasKindFlag(KIND_GROUP)) {
      // Drawn anew for each group, so the groups do not all receive the same destination.
      const int32_t dx = ScatterOf(n);
      const int32_t dy = ScatterOf(n);
      MarkMovedByPlayer(group);
      group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, x + static_cast<float>(dx), y + static_cast<float>(dy), 0);
    } else if (object->lpArmy && object->HasKindFlag(KIND_ARMY)) {
      object->lpArmy->OrderMove(x, y);
    }
  }
}

// The anthill the anthill camera shows while it shows it whole from above.
C_AH_ANTHILL* WholeAnthillShown() {
  if (!lpCameraSarvekliere || lpCameraSarvekliere->iMode != CameraSarvekliere::MODE_WHOLE_ANTHILL || !lpTheAnthills)
    return nullptr;
  return lpTheAnthills->GetAnthill(lpCameraSarvekliere->iAnthillId);
}

void NoEvent(Controle*) {}
void NothingToDo(C_CONTROL_MANAGER*) {}

void MinimapRowInitB(C_CONTROL_MANAGER* m) {
  m->AllocEvents(10);
  m->SetEvent(CONTROL_EVENT_LBUTTON_DOWN, MinimapLeftPress);
  // The maps act on the press alone, so both releases get an empty callback.
  m->SetEvent(CONTROL_EVENT_LBUTTON_UP, NoEvent);
  m->SetEvent(CONTROL_EVENT_RBUTTON_DOWN, MinimapRightPress);
  m->SetEvent(CONTROL_EVENT_RBUTTON_UP, NoEvent);
}

}  // namespace

MinimapSlot* GetMiniMapControl() { return lpMiniMapControl; }

MinimapSlot::MinimapSlot(ControleConteneur* parent, RessourceControle* resource, int32_t x, int32_t y,
                         bool registerInParent)
    : Controle(parent, CONTROLE_MINIMAP, resource, x, y, 0, 0, registerInParent) {
  if (const Unit* unit = lpRessource ? lpRessource->lpUnit : nullptr) iDX = unit->iMaxWidth, iDY = unit->iMaxHeight;
  lpMiniMapControl = this;
  if (InterfaceJeu) iSections = InterfaceJeu->MiniMap.iSeasonSections;
}

MinimapSlot::~MinimapSlot() {
  // A newer control may have taken the pointer since; destroying the older one must not clear it.
  if (lpMiniMapControl == this) lpMiniMapControl = nullptr;
}

void MinimapSlot::SetFromFile(cIniFile& file, const char* section) {
  Controle::SetFromFile(file, section);
  // Runs after the base class has read the section, because the strip is laid out from the
  // control's resource and position.
  ResetStrip();
}

void MinimapSlot::ResetStrip() {
  const AtomGraf* frame = StripFrame(this);
  const LONG w = frame ? frame->Header.iWidth : 0, h = frame ? frame->Header.iHeight : 0;
  // Animate swaps these two pointers, so a reset has to point them back as well as refill the
  // rectangles.
  lpRect1 = &Parts[0], lpRect2 = &Parts[1];
  *lpRect1 = {{0, 0, w, h}, GetAbsX(), GetAbsY()};
  *lpRect2 = {{0, 0, 0, h}, GetAbsX(), GetAbsY()};
}

bool MinimapSlot::TakesClicks() const {
  const int32_t tab = ShownTab();
  // With iLock at 1 the surface map refuses clicks while the anthill map on tab 1 still takes
  // them; 3 refuses both.
  if (tab == 0) return iLock != LOCK_SURFACE && iLock != LOCK_BOTH;
  if (tab == 1) return iLock != LOCK_ANTHILL && iLock != LOCK_BOTH;
  return false;
}

void MinimapSlot::OnLButtonDown() {
  if (TakesClicks()) Controle::OnLButtonDown();
}
void MinimapSlot::OnLButtonUp() {
  if (TakesClicks()) Controle::OnLButtonUp();
}
void MinimapSlot::OnRButtonDown() {
  if (TakesClicks()) Controle::OnRButtonDown();
}
void MinimapSlot::OnRButtonUp() {
  if (TakesClicks()) Controle::OnRButtonUp();
}

void MinimapSlot::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  // An absolute control ignores the offset passed in.
  const int32_t x = bAbsolute ? iX : iX + ox, y = bAbsolute ? iY : iY + oy;
  switch (ShownTab()) {
    case 0:
      if (InterfaceJeu) InterfaceJeu->MiniMap.Blit(x, y);
      return;
    case 1:
      // Only the player's own anthill has its map drawn; for another one a black block covers the
      // control's area.
      if (Ihm::GetCurrentAnthill() == CampJoueur) {
        if (InterfaceJeu) InterfaceJeu->MiniMap.BlitAnthillMap(x, y);
      } else if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) {
        const RECT r = {x, y, x + iDX, y + iDY};
        lpScreen->SetCouleur(0, 0, 0);
        lpScreen->AfficheBlockCouleur(&r);
      }
      return;
    default: break;
  }
  const AtomGraf* frame = StripFrame(this);
  if (frame && frame->lpSurface) {
    for (const S_STRIP_PART* part : {lpRect1, lpRect2})
      if (part->rect.right > part->rect.left)
        frame->lpSurface->AfficheRect(&part->rect, part->x - frame->Header.iHotX, part->y - frame->Header.iHotY);
  }
  if (lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET)) {
    lpScreen->SetCouleur(128, 128, 128);
    // The line stands 7 pixels right of the middle: a control 200 wide at x = 10 has it at 117.
    lpScreen->AfficheLigneVerticale(GetAbsX() + iDX / 2 + 7, GetAbsY(), iDY);
  }
}

void MinimapSlot::Animate(int ms, int seasonFlags) {
  if (seasonFlags & 4) {
    ResetStrip();
    return;
  }
  iAccumulator += ms;
  // The period starts at 0, so the first call with a positive ms already takes a step and works
  // out the real period. A season of 120000 ms in 60 sections then steps once more than 2000 ms
  // have gathered; the excess is dropped, not carried over.
  if (iAccumulator <= iPeriod) return;
  const int32_t sections = iSections < 1 ? 1 : iSections;
  iPeriod = lpSeasons ? lpSeasons->iSeasonDuration / sections : 0;
  // Each step moves one column from the first part to the second. In a frame 100 wide, after 30
  // steps the first part shows columns 30 to 99 at the control's left and the second shows 0 to 29
  // from 70 pixels further right.
  ++lpRect1->rect.left;
  ++lpRect2->rect.right;
  lpRect2->x = GetAbsX() + (lpRect1->rect.right - lpRect1->rect.left);
  if (lpRect1->rect.left >= lpRect1->rect.right) {
    // The first part has run out and the second now covers the frame, so they change roles: the
    // full one returns to the left edge and the empty one starts growing again from column 0.
    std::swap(lpRect1, lpRect2);
    lpRect2->rect = {0, 0, 0, lpRect1->rect.bottom};
    lpRect1->x = GetAbsX();
  }
  iAccumulator = 0;
}

// ---------------------------------------------------------------------------------
// Row 4

void MinimapLeftPress(Controle* owner) {
  if (!lpSelection || lpSelection->IsEmpty() || !InterfaceJeu || !owner) return;
  Minimap& map = InterfaceJeu->MiniMap;
  if (ShownTab() == 1) {
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
    if (!anthill) return;
    float local[4];
    // This conversion takes the mouse position as it is, while MinimapToWorld below wants it
    // relative to the control. The result is local to the anthill, so its origin is added to get
    // the order's destination.
    map.AnthillMapToLocal(iMouseX, iMouseY, local);
    MoveSelectionTo(local[0] + anthill->OrigineAH[0], local[1] + anthill->OrigineAH[1]);
    return;
  }
  if (ShownTab() != 0) return;
  float point[4];
  map.MinimapToWorld(iMouseX - owner->GetAbsX(), iMouseY - owner->GetAbsY(), point);
  // A point off the map gives neither a mark nor an order.
  if (point[0] == MINIMAP_NO_POINT) return;
  map.MapEvents.AddEvent(MAP_EVENT_CLICK, static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1]));
  MoveSelectionTo(point[0], point[1]);
}

void MinimapRightPress(Controle*) {
  if (!InterfaceJeu) return;
  Minimap& map = InterfaceJeu->MiniMap;
  if (ShownTab() == 0) {
    if (!IsNetworkGame())
      if (C_AH_ANTHILL* whole = WholeAnthillShown()) whole->CenterCameraOnPlace(-1);
    // From inside the anthill the view is switched first, and only then does the camera jump to
    // the surface point.
    if (GetCurrentState() == STATE_ANTHILL && ihm) ihm->SwitchView();
    map.JumpCameraTo(iMouseX, iMouseY);
    return;
  }
  if (ShownTab() != 1) return;
  bool switched = false;
  if (GetCurrentState() == STATE_SURFACE && ihm)
    if (Controle* button = ihm->FindByName("BoutonInter"); button && button->IsUsable()) {
      // The view changes through the button's own release handler, so an unusable button leaves
      // the view alone and switched stays false.
      button->OnLButtonUp();
      switched = true;
    }
  float point[4];
  map.AnthillMapToLocal(iMouseX, iMouseY, point);
  if (C_AH_ANTHILL* whole = WholeAnthillShown()) whole->CenterCameraOnPlace(-1);
  if (const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr) {
    const C_AH_PLACE* nearest = nullptr;
    // Distances are compared squared. The start value keeps places more than about 781 units away
    // from becoming candidates at all.
    float best = 610090.0f;
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i) {
      const C_AH_PLACE* place = anthill->GetBuiltPlace(i);
      // A place still being built counts when the slot has no finished one.
      if (!place) place = anthill->GetBuildingPlace(i);
      if (!place) continue;
      const float dx = place->x - point[0], dy = place->y - point[1];
      if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = place;
    }
    // The limit is 247 squared. A place 100 and 200 units off gives 50000 and attracts the camera;
    // one 200 and 200 off gives 80000, and the camera goes to the clicked point itself.
    if (nearest && best < 61009.0f) point[0] = nearest->x, point[1] = nearest->y, point[2] = nearest->z;
  }
  if (lpCameraSarvekliere) lpCameraSarvekliere->LookAtPosition(point);
  if (switched && lpTheAnthills)
    for (uint8_t& visible : lpTheAnthills->VisiblePlaces) visible = 1;
}

void InstallMinimapRows() {
  FONCTION_ROW& row = FonctionTable[MinimapSlot::FONCTION_ROW_MINIMAP];
  row.InitA = NothingToDo;
  row.InitB = MinimapRowInitB;
  row.Destroy = NothingToDo;
}
