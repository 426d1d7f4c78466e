/*
 * Implements the clickable buttons, which turn mouse events into a state, a sprite frame and
 * events raised to listeners. A press changes the look at once, and for the two-state buttons the
 * release raises CONTROL_EVENT_PRESSED only while the Ihm still names the button as its pressed
 * control. The cyclic button steps through its states on release instead. A list button owns a
 * panel and shares ihm->lpOpenPanel with the other list buttons, so that opening one closes
 * another.
 */
#include "ui/Bouton.h"

#include <cstring>
#include <string>

#include "core/GameState.h"
#include "core/IniFile.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "world/TheCamps.h"

namespace {}  // namespace

// ---------------------------------------------------------------------------------
// Bouton

Bouton::Bouton(ControleConteneur* parent, int32_t type, RessourceControle* resource, int32_t x, int32_t y,
               bool registerInParent)
    : Controle(parent, type, resource, x, y, 0, 0, registerInParent) {
  SizeFromSprite(this);
}

bool Bouton::IsPressedControl() const { return ihm && ihm->GetPressedControl() == this; }

// Pressing, leaving and re-entering each flip the state, so the flips must stay paired. A button
// that is off goes on when pressed, off when the mouse is dragged away and on again when it
// returns; released there, it stays on.
void Bouton::Toggle() {
  if (IsOn())
    SetOff();
  else
    SetOn();
}

void Bouton::OnLButtonDown() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_DOWN);
  Toggle();
}

void Bouton::OnLButtonUp() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_UP);
  SetStateBit(1);
  // Without this test, a press begun on another control and released here would count as a click.
  // The LBUTTON_UP event and the state bit come before it, so they happen either way.
  if (!IsPressedControl()) return;
  if (lpSoundKernel) lpSoundKernel->PlaySound(BOUTON_SOUND, 0);
  RaiseEvent(CONTROL_EVENT_PRESSED);
}

void Bouton::OnMouseEnter() {
  RaiseEvent(CONTROL_EVENT_MOUSE_ENTER);
  if (IsPressedControl()) Toggle();
}

void Bouton::OnMouseLeave() {
  RaiseEvent(CONTROL_EVENT_MOUSE_LEAVE);
  if (IsPressedControl()) Toggle();
}

void Bouton::Select() {
  bSelected = 1;
  SetOn();
}

void Bouton::Unselect() {
  bSelected = 0;
  SetOff();
}

void Bouton::Draw(int32_t ox, int32_t oy) {
  if (bDirty && lpManager) lpManager->Refresh();
  if (bMasked || !SpriteOf(this) || !bVisible) return;
  DrawFrame(IsOn() ? 1 : 0, ox, oy);
}

// DrawFrame takes its place from the control's own fields, so they are borrowed for one call and
// then restored. Subtracting the drag offset keeps the grabbed point under the mouse: with mx =
// 300 and iDragX = 12 the sprite is drawn at 288.
void Bouton::DrawFrameAt(int frame, int32_t mx, int32_t my) {
  const int32_t absolute = bAbsolute, x = iX, y = iY;
  bAbsolute = 1;
  iX = mx - iDragX;
  iY = my - iDragY;
  DrawFrame(frame, 0, 0);
  iX = x;
  iY = y;
  bAbsolute = absolute;
}

void Bouton::DrawDragged(int32_t mx, int32_t my) {
  if (!bMasked) DrawFrameAt(3, mx, my);
}

// ---------------------------------------------------------------------------------
// BoutonPoussoir

BoutonPoussoir::BoutonPoussoir(ControleConteneur* parent, RessourceControle* resource)
    : Controle(parent, CONTROLE_BOUTON_POUSSOIR, resource, 0, 0, 0, 0, true) {
  SizeFromSprite(this);
}

void BoutonPoussoir::OnLButtonDown() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_DOWN);
  bPressed = 1;
}

void BoutonPoussoir::OnLButtonUp() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_UP);
  SetStateBit(1);
  // A release that belongs to another control's press stops here and leaves bPressed alone, so a
  // button held down by Select keeps its look.
  if (!ihm || ihm->GetPressedControl() != this) return;
  bPressed = 0;
  RaiseEvent(CONTROL_EVENT_PRESSED);
}

void BoutonPoussoir::OnMouseEnter() {
  RaiseEvent(CONTROL_EVENT_MOUSE_ENTER);
  if (ihm && ihm->GetPressedControl() == this) bPressed = 1;
}

void BoutonPoussoir::OnMouseLeave() {
  RaiseEvent(CONTROL_EVENT_MOUSE_LEAVE);
  if (ihm && ihm->GetPressedControl() == this) bPressed = 0;
}

// Selection borrows bPressed to show the button down. A later completed click clears bPressed but
// not bSelected, so the two can differ.
void BoutonPoussoir::Select() {
  bSelected = 1;
  bPressed = 1;
}

void BoutonPoussoir::Unselect() {
  bSelected = 0;
  bPressed = 0;
}

void BoutonPoussoir::Draw(int32_t ox, int32_t oy) {
  if (bDirty && lpManager) lpManager->Refresh();
  if (bMasked || !SpriteOf(this) || !bVisible) return;
  DrawFrame(bPressed ? 1 : 0, ox, oy);
}

void BoutonPoussoir::DrawDragged(int32_t mx, int32_t my) {
  if (bMasked) return;
  const int32_t absolute = bAbsolute, x = iX, y = iY;
  bAbsolute = 1;
  iX = mx - iDragX;
  iY = my - iDragY;
  DrawFrame(3, 0, 0);
  iX = x;
  iY = y;
  bAbsolute = absolute;
}

// ---------------------------------------------------------------------------------
// cCyclicButton

cCyclicButton::cCyclicButton(ControleConteneur* parent, RessourceControle* resource)
    : Controle(parent, CONTROLE_BOUTON_CYCLIQUE, resource, 0, 0, 0, 0, true) {
  SizeFromSprite(this);
  ResetStateCount();
}

// The sprite holds two frames a state, plain and hot, and one last frame for the button when not
// visible: 7 frames give (7 - 1) / 2 = 3 states. iState is not touched here; if it lies past the
// new count, the next NextState brings it back to 0.
void cCyclicButton::ResetStateCount() {
  const Unit* unit = SpriteOf(this);
  iNbStates = unit ? (unit->iNbAtomes - 1) / 2 : 0;
}

int32_t cCyclicButton::NextState() {
  ++iState;
  // With no states, this still holds iState at 0.
  if (iState >= iNbStates) iState = 0;
  return iState;
}

void cCyclicButton::OnLButtonDown() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_DOWN);
  bHot = 1;
}

void cCyclicButton::OnLButtonUp() {
  if (!IsUsable()) return;
  RaiseEvent(CONTROL_EVENT_LBUTTON_UP);
  SetStateBit(1);
  // The state advances before CONTROL_EVENT_PRESSED is raised, so a handler reads the new one.
  NextState();
  bHot = 0;
  RaiseEvent(CONTROL_EVENT_PRESSED);
}

void cCyclicButton::Draw(int32_t ox, int32_t oy) {
  if (bDirty) RefreshIfDirty();
  const Unit* unit = SpriteOf(this);
  if (bMasked || !unit) return;
  // State 2 while hot gives frame 5; with 7 frames, the frame for a button that is not visible is
  // 6.
  const int frame = !bVisible ? unit->iNbAtomes - 1 : 2 * iState + (bHot ? 1 : 0);
  DrawFrame(frame, ox, oy);
}

// ---------------------------------------------------------------------------------
// C_SWITCH_BUTTON

C_SWITCH_BUTTON::C_SWITCH_BUTTON(ControleConteneur* parent, RessourceControle* resource)
    : Bouton(parent, CONTROLE_BOUTON_BASCULE, resource, 0, 0, true) {}

// Unlike Bouton, a press only raises the event and does not flip the state.
void C_SWITCH_BUTTON::OnLButtonDown() {
  if (IsUsable()) RaiseEvent(CONTROL_EVENT_LBUTTON_DOWN);
}

void C_SWITCH_BUTTON::OnMouseEnter() {
  RaiseEvent(CONTROL_EVENT_MOUSE_ENTER);
  if (IsPressedControl()) SetOn();
}

void C_SWITCH_BUTTON::OnMouseLeave() {
  RaiseEvent(CONTROL_EVENT_MOUSE_LEAVE);
  if (IsPressedControl()) SetOn();
}

void C_SWITCH_BUTTON::Draw(int32_t ox, int32_t oy) { Bouton::Draw(ox, oy); }

// ---------------------------------------------------------------------------------
// C_LISTBUTTON_CONTROL

C_LISTBUTTON_CONTROL::C_LISTBUTTON_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : Bouton(parent, CONTROLE_BOUTON_LISTE, resource, 0, 0, true) {}

C_LISTBUTTON_CONTROL::~C_LISTBUTTON_CONTROL() {
  // The shared pointer is cleared before the panel is deleted, or the Ihm would keep a dangling
  // one.
  if (ihm && ihm->lpOpenPanel == lpPanel) ihm->lpOpenPanel = nullptr;
  delete lpPanel;
}

void C_LISTBUTTON_CONTROL::SetFromFile(cIniFile& file, const char* section) {
  Bouton::SetFromFile(file, section);
  char text[256];
  file.GetString(section, "Panel", "", text);
  std::string name(text);
  name = name.substr(0, name.find(' '));
  // RefuseDeclaration must not return: the code below it dereferences lpPanel.
  if (name.empty()) RefuseDeclaration(std::string("IHM.INI [") + section + "] : Panel names no panel");
  // The panel is built without a parent; this button owns it and deletes it in its destructor.
  Controle* built = DeclareControleFromFile(nullptr, file, name.c_str());
  lpPanel = dynamic_cast<C_PANEL_CONTROL*>(built);
  if (!lpPanel) {
    delete built;
    RefuseDeclaration(std::string("IHM.INI [") + section + "] : Panel [" + name + "] is not a panel" +
                      KindFromResource(file, name));
  }
  // The link back lets another list button find this one through ihm->lpOpenPanel and switch it
  // off.
  lpPanel->lpListButton = this;
}

void C_LISTBUTTON_CONTROL::OnLButtonDown() {
  if (!IsUsable() || !lpPanel) return;
  if (IsOn()) {
    SetOff();
    if (ihm) ihm->SetMode(0);
    return;
  }
  switch (lpPanel->iPanelType) {
    case PANEL_ROOMS:
      if (ihm) ihm->SetMode(0);
      if (GetCurrentState() == STATE_SURFACE && ihm) {
        // The anthill is chosen before the view switches from the surface, so that the view opens
        // on the player's own.
        Ihm::SetCurrentAnthill(CampJoueur);
        ihm->SwitchView();
      }
      break;
    case PANEL_UNITS:
      if (ihm) {
        ihm->RefreshLayingList();
        ihm->SetMode(1);
      }
      break;
    default:
      if (ihm) ihm->SetMode(0);
      break;
  }
  // The other button must be switched off before SetOn, because SetOff clears ihm->lpOpenPanel
  // whichever panel it holds. In the reverse order the panel just opened would be forgotten.
  if (ihm && ihm->lpOpenPanel && ihm->lpOpenPanel->lpListButton) ihm->lpOpenPanel->lpListButton->SetOff();
  SetOn();
  lpPanel->Layout();
  if (ihm) {
    ihm->ReleaseBuildMarker();
    ihm->bSwallowNextClick = 0;
  }
}

void C_LISTBUTTON_CONTROL::SetOn() {
  bOn = 1;
  if (ihm) ihm->lpOpenPanel = lpPanel;
}

void C_LISTBUTTON_CONTROL::SetOff() {
  bOn = 0;
  if (ihm) ihm->lpOpenPanel = nullptr;
}

// The point is made relative to the button before the panel sees it: px = 130 with iX = 100 gives
// 30. An open panel is asked first, so its controls win over the button and can be hit outside the
// button's own area.
Controle* C_LISTBUTTON_CONTROL::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  if (IsOn() && lpPanel)
    if (Controle* hit = lpPanel->Capture(iCaptureX, iCaptureY)) return hit;
  return IsInside(px, py) ? this : nullptr;
}

// The panel is searched even while closed, so its controls can be found by name before it is ever
// opened.
Controle* C_LISTBUTTON_CONTROL::FindByName(const char* name) {
  if (lpPanel)
    if (Controle* found = lpPanel->FindByName(name)) return found;
  return Controle::FindByName(name);
}

void C_LISTBUTTON_CONTROL::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  Bouton::Draw(ox, oy);
  if (IsOn() && lpPanel) {
    // Values are updated just before drawing, and the panel comes after the button so that it lies
    // on top.
    lpPanel->UpdateCartridgeValues();
    lpPanel->DrawPanel();
  }
}

// The panel follows the button's active state even while closed, so it is already right when
// opened.
void C_LISTBUTTON_CONTROL::Activate() {
  bActive = 1;
  if (lpPanel) lpPanel->Activate();
}

void C_LISTBUTTON_CONTROL::Deactivate() {
  bActive = 0;
  if (lpPanel) lpPanel->Deactivate();
}
