#include "ui/ControlCallbacks.h"

#include <iterator>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/LayCycle.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/KeyActionTable.h"
#include "ui/OrderButtons.h"
#include "ui/TabControl.h"
#include "world/CampCivilized.h"
#include "world/NetworkedObject.h"
#include "world/TheCamps.h"

namespace {

enum {
  ROOMS_ROW = 5,
  UNITS_ROW = 6,
  PREFERENCES_ROW = 7,
  VIEW_BUTTON_ROW = 8,
  ROTATE_LEFT_ROW = 9,
  ROTATE_RIGHT_ROW = 10,
  ZOOM_IN_ROW = 11,
  ZOOM_OUT_ROW = 12,
  MAP_ZOOM_IN_ROW = 13,
  MAP_ZOOM_OUT_ROW = 14,
  PREVIOUS_SERIES_ROW = 18,
  NEXT_SERIES_ROW = 19,
  GROWTH_SWITCH_ROW = 20,
  RATE_SWITCH_ROW = 21,
  SCORE_SWITCH_ROW = 22,
  QUIT_ROW = 24,
};

// ---------------------------------------------------------------------------------
// Cartridges

C_CARTRIDGE_CONTROL* AsCartridge(Controle* c) { return dynamic_cast<C_CARTRIDGE_CONTROL*>(c); }
C_CARTRIDGE_CONTROL* PressedCartridge() { return ihm ? AsCartridge(ihm->GetPressedControl()) : nullptr; }
bool IsArrow(const C_CARTRIDGE_CONTROL* c) { return c->iKind == -1; }
bool IsFirstRow(const C_CARTRIDGE_CONTROL* c) { return c->iRow == 0; }

void SetIconState(C_CARTRIDGE_CONTROL* c, int32_t state) {
  if (c && c->lpIcon) c->lpIcon->iIconState = state;
}
// A pressed arrow's picture goes back to rest.
void ReleaseIcon(C_CARTRIDGE_CONTROL* c) {
  if (c && c->lpIcon && c->lpIcon->iIconState == 1) c->lpIcon->iIconState = 0;
}

C_CARTRIDGE_CONTROL* FirstArrow(const C_PANEL_CONTROL* panel) { return panel->GetCartridge(0); }
C_CARTRIDGE_CONTROL* LastArrow(const C_PANEL_CONTROL* panel) {
  return panel->GetCartridge(panel->GetCartridgeCount() - 1);
}

// An arrow scrolls its panel while it is held, and shows itself pressed.
void PressArrow(C_CARTRIDGE_CONTROL* arrow) {
  C_PANEL_CONTROL* panel = arrow->lpPanel;
  const bool first = IsFirstRow(arrow);
  panel->iScrollStep = first ? -1 : 1;
  SetIconState(arrow, 1);
  SetIconState(first ? LastArrow(panel) : FirstArrow(panel), 0);
}

// An item row starts a drag at the mouse.
void PressItemRow(C_CARTRIDGE_CONTROL* c) {
  c->lpPanel->iScrollStep = 0;
  ReleaseIcon(c);
  c->SetDragOffset(iMouseX, iMouseY);
  c->SetDragged();
}

// The rows of the units and preferences panels follow their list's entries in order
// after the upper arrow.
int32_t EntryOf(const C_CARTRIDGE_CONTROL* c) { return c->iRow - 1; }

// A row dropped on another one takes its place in the panel.
void MoveDroppedRow(C_CARTRIDGE_CONTROL* dropped, C_CARTRIDGE_CONTROL* target) {
  C_PANEL_CONTROL* panel = target->lpPanel;
  panel->MoveCartridge(target->iRow, dropped->iRow);
  dropped->SetOff();
  target->SetOff();
  panel->Layout();
}

// The end of a press on a units or preferences row, whatever it did.
void EndRowPress(C_CARTRIDGE_CONTROL* c, C_CARTRIDGE_CONTROL* pressed) {
  c->lpPanel->iScrollStep = 0;
  if (pressed) {
    pressed->SetOff();
    pressed->ClearDragged();
    pressed->bLeftMark = 0;
  }
  c->ClearDragged();
  c->bLeftMark = 0;
  if (ihm) ihm->SetPressedControl(nullptr);
}

// Rooms.

void RoomsPressed(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || !c->bEnabled) return;
  if (IsArrow(c)) {
    c->lpPanel->iScrollStep = IsFirstRow(c) ? -1 : 1;
    SetIconState(c, 1);
    return;
  }
  c->lpPanel->iScrollStep = 0;
  ReleaseIcon(c);
  if (!c->IsOn()) {
    c->lpPanel->SelectCartridge(c->iRow);
    c->SetOn();
    if (ihm) ihm->bSwallowNextClick = 1;
  }
}

void StopPlacing() {
  if (!ihm) return;
  ihm->ReleaseBuildMarker();
  ihm->bSwallowNextClick = 0;
}

void RoomsReleased(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c) return;
  if (IsArrow(c)) {
    ReleaseIcon(c);
    return;
  }
  C_PANEL_CONTROL* panel = c->lpPanel;
  const int32_t roomType = c->iCostSelector == 1 ? c->iSecondKind : c->iKind;
  if (ihm && ihm->lpOpenPanel == panel && ihm->GetPressedControl() == c && roomType != -1) {
    ihm->ReleaseBuildMarker();
    ihm->lpBuildMarker = new C_AH_BUILD_MARKER;
    ihm->lpBuildMarker->CreateForPlacing(roomType, 0.0f, 0.0f, 0.0f, 0.0f);
    if (panel->lpListButton) panel->lpListButton->OnLButtonDown();
  } else {
    StopPlacing();
  }
  panel->iScrollStep = 0;
  c->SetOff();
}

void RoomsRightPressed(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || IsArrow(c)) return;
  if (ihm && ihm->lpBuildMarker) {
    StopPlacing();
    return;
  }
  // The second cost exists only for rooms with a second kind to build.
  if (c->iCostSelector == 1)
    c->iCostSelector = 0;
  else if (c->Costs[1] != -1)
    c->iCostSelector = 1;
}

// Units: a left click asks for one more batch of the caste (ten at most), a right
// click for one less.

int32_t LayingStep(const C_CARTRIDGE_CONTROL* c) { return GroupSizeOfType(c->iKind); }

// The player's anthill keeps the row's request in the row's laying entry.
void KeepAskedCount(const C_CARTRIDGE_CONTROL* c) {
  C_AH_ANTHILL* anthill = PlayerAnthill();
  if (anthill && anthill->CThePreferencesOfLaying)
    anthill->CThePreferencesOfLaying->SetAskedCount(EntryOf(c), c->iValueC);
}

void UnitsPressed(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || !c->bEnabled) return;
  if (IsArrow(c))
    PressArrow(c);
  else
    PressItemRow(c);
}

void UnitsReleased(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || !c->bEnabled) return;
  C_CARTRIDGE_CONTROL* pressed = PressedCartridge();
  if (!IsArrow(c)) {
    if (pressed && pressed != c) {
      C_AH_ANTHILL* anthill = PlayerAnthill();
      if (anthill && anthill->CThePreferencesOfLaying && !IsArrow(pressed) && pressed->bEnabled)
        anthill->CThePreferencesOfLaying->MoveLayPreference(EntryOf(c), EntryOf(pressed));
      MoveDroppedRow(pressed, c);
    } else if (!c->bLeftMark) {
      const int32_t step = LayingStep(c);
      if (c->iValueC < 10 * step) c->iValueC += step;
      KeepAskedCount(c);
    }
  }
  SetIconState(FirstArrow(c->lpPanel), 0);
  SetIconState(LastArrow(c->lpPanel), 0);
  EndRowPress(c, pressed);
}

void UnitsRightReleased(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || !c->bEnabled || IsArrow(c) || c->iValueC <= 0) return;
  const int32_t less = c->iValueC - LayingStep(c);
  c->iValueC = less < 0 ? 0 : less;
  KeepAskedCount(c);
}

// A row entered while another one is dragged lights up; an arrow scrolls.
void UnitsEntered(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  C_CARTRIDGE_CONTROL* pressed = PressedCartridge();
  if (!c || !c->bEnabled || !pressed || pressed == c || !pressed->IsDragged()) return;
  c->SetOn();
  c->lpPanel->iScrollStep = 0;
  ReleaseIcon(c);
  if (IsArrow(c)) PressArrow(c);
}

void RowLeft(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c) return;
  if (PressedCartridge() == c) c->bLeftMark = 1;
  if (ihm && ihm->HasPressedControl()) c->SetOff();
}

void UnitsLeft(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (c && c->bEnabled) RowLeft(owner);
}

// Preferences: a click switches a kind of work on, a right click off; a drag changes
// the order in which the workers are given their work.

C_AH_THE_WORK_PREFERENCES* PlayerWorkPreferences() {
  C_AH_ANTHILL* anthill = PlayerAnthill();
  return anthill ? anthill->m_cWorkThePreferences : nullptr;
}

void PreferencesPressed(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c) return;
  if (IsArrow(c))
    PressArrow(c);
  else
    PressItemRow(c);
}

void PreferencesReleased(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c) return;
  C_CARTRIDGE_CONTROL* pressed = PressedCartridge();
  C_AH_THE_WORK_PREFERENCES* preferences = PlayerWorkPreferences();
  if (IsArrow(c)) {
    ReleaseIcon(c);
  } else if (pressed && pressed != c) {
    // The rows stand in the order of the emplacements (row i at emplacement i while the
    // level offers every kind): the dragged kind moves to the emplacement of the kind it
    // was dropped on, which keeps both orders alike even past a kind the level leaves out.
    if (preferences && !IsArrow(pressed) && pressed->iKind >= 0 && pressed->iKind < NB_WORK_PREFERENCES &&
        c->iKind >= 0 && c->iKind < NB_WORK_PREFERENCES)
      preferences->ReorderPreference(preferences->Tab_Pref[pressed->iKind].Emplacement,
                                     preferences->Tab_Pref[c->iKind].Emplacement);
    MoveDroppedRow(pressed, c);
  } else if (!c->bLeftMark) {
    if (preferences) preferences->SetWorkEnabled(c->iKind, true);
    if (c->lpIcon) c->lpIcon->bHighlighted = 0;
    C_AH_ANTHILL* anthill = PlayerAnthill();
    const bool outdoor = c->iKind == WORK_HARVEST_FOOD || c->iKind == WORK_HARVEST_MATERIAL;
    if (outdoor && anthill && anthill->AreWorkersKeptInside()) {
      anthill->LetWorkersOut();
      if (auto* gather = dynamic_cast<Bouton*>(ihm ? ihm->FindByName("BoutonRassembleRappel") : nullptr))
        gather->SetOff();
    }
  }
  EndRowPress(c, pressed);
}

void PreferencesRightReleased(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  if (!c || IsArrow(c)) return;
  if (C_AH_THE_WORK_PREFERENCES* preferences = PlayerWorkPreferences()) {
    preferences->StopWorkersOfPreference(c->iKind);
    preferences->SetWorkEnabled(c->iKind, false);
  }
  if (c->lpIcon) c->lpIcon->bHighlighted = 1;
}

void PreferencesEntered(Controle* owner) {
  C_CARTRIDGE_CONTROL* c = AsCartridge(owner);
  C_CARTRIDGE_CONTROL* pressed = PressedCartridge();
  if (c && pressed && pressed != c) c->SetOn();
}

// ---------------------------------------------------------------------------------
// Hold buttons: the camera or the map moves while the button is held.

bool IsPressedControl(const Controle* owner) { return ihm && ihm->GetPressedControl() == owner; }

// Sliding off a held button stops what it started, sliding back resumes it.
void HoldEntered(Controle* owner) {
  if (IsPressedControl(owner)) owner->OnLButtonDown();
}
void HoldLeft(Controle* owner) {
  if (IsPressedControl(owner)) owner->OnLButtonUp();
}

// The outdoor camera turns the other way from the anthill camera for the same button.
template <int SIGN>
void RotatePressed(Controle*) {
  if (InAnthillView()) {
    if (lpCameraSarvekliere) lpCameraSarvekliere->SetRotationSpeed(SIGN * lpCameraSarvekliere->AH_ROT_LIN_SPEED);
  } else if (lpCameraSarvek) {
    lpCameraSarvek->SetRotationSpeed(-SIGN * lpCameraSarvek->OUTCAM_ROT_SPEED);
  }
}

void RotateReleased(Controle*) {
  if (InAnthillView()) {
    if (lpCameraSarvekliere) lpCameraSarvekliere->SetRotationSpeed(0.0f);
  } else if (lpCameraSarvek) {
    lpCameraSarvek->SetRotationSpeed(0.0f);
  }
}

template <int SIGN>
void ZoomPressed(Controle*) {
  if (InAnthillView()) {
    if (lpCameraSarvekliere) lpCameraSarvekliere->SetZoomSpeed(-SIGN * lpCameraSarvekliere->AH_ZOOMSPEED);
  } else if (lpCameraSarvek) {
    lpCameraSarvek->SetZoomSpeed(SIGN * lpCameraSarvek->OUTCAM_ZOOM_SPEED);
  }
}

void ZoomReleased(Controle*) {
  if (InAnthillView()) {
    if (lpCameraSarvekliere) lpCameraSarvekliere->SetZoomSpeed(0.0f);
  } else if (lpCameraSarvek) {
    lpCameraSarvek->SetZoomSpeed(0.0f);
  }
}

// The map of the control panel's tab: the surface map on tab 0, the anthill map on 1.
template <int SPEED>
void MapZoomPressed(Controle*) {
  const int32_t tab = ihm ? ihm->iCurrentTab : -1;
  if (tab == 0) SetMapZoomSpeed(SURFACE_MAP, SPEED);
  if (tab == 1) SetMapZoomSpeed(ANTHILL_MAP, SPEED);
}

// ---------------------------------------------------------------------------------
// View button

}  // namespace

void SwitchViewWithPanel() {
  if (!ihm) return;
  if (ihm->lpOpenPanel && ihm->lpOpenPanel->lpListButton) ihm->lpOpenPanel->lpListButton->OnLButtonDown();
  ihm->ReleaseBuildMarker();
  ihm->bSwallowNextClick = 0;
  // The board of the view being left goes out of use and the other view's comes back
  // into use, also after a script switched it off with the other tabs.
  const int32_t tab = GetCurrentState() == STATE_SURFACE ? 1 : 0;
  C_TAB_BLOCK_CONTROL* block = ihm->lpTabBlock;
  if (C_TAB_CONTROL* current = block ? block->GetTab(block->GetCurrentTab()) : nullptr; current && current->lpBoard)
    current->lpBoard->Deactivate();
  ihm->SwitchTab(tab);
  if (C_TAB_CONTROL* next = block ? block->GetTab(tab) : nullptr; next && next->lpBoard) next->lpBoard->Activate();
  if (lpCameraSarvekliere && lpCameraSarvekliere->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL && lpTheAnthills)
    if (C_AH_ANTHILL* shown = lpTheAnthills->GetAnthill(lpCameraSarvekliere->iAnthillId))
      shown->CenterCameraOnPlace(-1);
  ihm->SwitchView();
  Ihm::SetCurrentAnthill(CampJoueur);
}

namespace {

void ViewReleased(Controle* owner) {
  if (!ihm) return;
  SwitchViewWithPanel();
  if (auto* push = dynamic_cast<BoutonPoussoir*>(owner)) push->ClearPressed();
}

// ---------------------------------------------------------------------------------
// Statistics

cStatistiques* PlayerStatistics() {
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  return camp ? camp->lpStatistiques : nullptr;
}

template <int STEP>
void SeriesReleased(Controle*) {
  cStatistiques* stats = PlayerStatistics();
  if (!stats) return;
  const int32_t group = stats->iCurrentGroupOfStats;
  const int32_t n = stats->NbSeries(group);
  if (group < 0 || group >= NB_STATS_GROUPS || n <= 0) return;
  int32_t& selected = stats->SelectedSeries[group];
  if (STEP < 0)
    selected = selected <= 0 ? n - 1 : selected - 1;
  else
    selected = (selected + 1) % n;
  stats->bDrawTitle = 1;
}

template <int GROUP>
void SwitchPressed(Controle* owner) {
  if (!ihm || owner == ihm->lpSwitchButton) return;
  if (auto* on = dynamic_cast<Bouton*>(owner)) on->SetOn();
  if (auto* off = dynamic_cast<Bouton*>(ihm->lpSwitchButton)) off->SetOff();
  ihm->lpSwitchButton = owner;
  if (cStatistiques* stats = PlayerStatistics()) {
    stats->iCurrentGroupOfStats = GROUP;
    stats->bDrawTitle = 1;
  }
}

void InitGrowthSwitch(C_CONTROL_MANAGER* m) {
  if (ihm) ihm->lpSwitchButton = m->GetOwner();
  if (auto* b = dynamic_cast<Bouton*>(m->GetOwner())) b->SetOn();
}

void InitOtherSwitch(C_CONTROL_MANAGER* m) {
  if (auto* b = dynamic_cast<Bouton*>(m->GetOwner())) b->SetOff();
}

// ---------------------------------------------------------------------------------
// Quit button

void QuitReleased(Controle*) {
  if (bStraightToMission) {
    if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
    return;
  }
  if (bResumeByShortcut) {
    bResumeByShortcut = 0;
    return;
  }
  if (IsNetworkGame()) {
    SendGameOver();
    return;
  }
  iNextPage = SoloMenuPage;
  bOpenMenusRequest = 1;
}

// ---------------------------------------------------------------------------------
// The rows' callbacks

struct EVENT_SET {
  int32_t event;
  CONTROL_EVENT_CALLBACK callback;
};

template <int32_t COUNT, const EVENT_SET* SET, int N>
void InitEvents(C_CONTROL_MANAGER* m) {
  m->AllocEvents(COUNT);
  for (int i = 0; i < N; ++i) m->SetEvent(SET[i].event, SET[i].callback);
}

constexpr EVENT_SET RoomsEvents[] = {{0, RoomsPressed}, {1, RoomsReleased}, {2, RoomsRightPressed}};
constexpr EVENT_SET UnitsEvents[] = {
    {0, UnitsPressed}, {1, UnitsReleased}, {3, UnitsRightReleased}, {5, UnitsEntered}, {6, UnitsLeft}};
constexpr EVENT_SET PreferencesEvents[] = {{0, PreferencesPressed},
                                           {1, PreferencesReleased},
                                           {3, PreferencesRightReleased},
                                           {5, PreferencesEntered},
                                           {6, RowLeft}};
constexpr EVENT_SET ViewEvents[] = {{1, ViewReleased}};
constexpr EVENT_SET RotateLeftEvents[] = {{0, RotatePressed<1>}, {1, RotateReleased}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET RotateRightEvents[] = {
    {0, RotatePressed<-1>}, {1, RotateReleased}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET ZoomInEvents[] = {{0, ZoomPressed<1>}, {1, ZoomReleased}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET ZoomOutEvents[] = {{0, ZoomPressed<-1>}, {1, ZoomReleased}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET MapZoomInEvents[] = {
    {0, MapZoomPressed<-1>}, {1, MapZoomPressed<0>}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET MapZoomOutEvents[] = {
    {0, MapZoomPressed<1>}, {1, MapZoomPressed<0>}, {5, HoldEntered}, {6, HoldLeft}};
constexpr EVENT_SET PreviousSeriesEvents[] = {{1, SeriesReleased<-1>}};
constexpr EVENT_SET NextSeriesEvents[] = {{1, SeriesReleased<1>}};
constexpr EVENT_SET GrowthEvents[] = {{0, SwitchPressed<E_STATS_GROWTH>}};
constexpr EVENT_SET RateEvents[] = {{0, SwitchPressed<E_STATS_RATE>}};
constexpr EVENT_SET ScoreEvents[] = {{0, SwitchPressed<E_STATS_SCORE>}};
constexpr EVENT_SET QuitEvents[] = {{1, QuitReleased}};

#define EVENTS(COUNT, SET) InitEvents<COUNT, SET, static_cast<int>(std::size(SET))>

// A row keeps the table's own init A (which records the control in the root where
// needed) and destroy hook unless the feature has its own init A.
void Install(int32_t row, CONTROL_MANAGER_HOOK initA, CONTROL_MANAGER_HOOK initB) {
  if (initA) FonctionTable[row].InitA = initA;
  FonctionTable[row].InitB = initB;
}

}  // namespace

void InstallControlCallbackRows() {
  Install(ROOMS_ROW, nullptr, EVENTS(11, RoomsEvents));
  Install(UNITS_ROW, nullptr, EVENTS(10, UnitsEvents));
  Install(PREFERENCES_ROW, nullptr, EVENTS(10, PreferencesEvents));
  Install(VIEW_BUTTON_ROW, nullptr, EVENTS(11, ViewEvents));
  Install(ROTATE_LEFT_ROW, nullptr, EVENTS(11, RotateLeftEvents));
  Install(ROTATE_RIGHT_ROW, nullptr, EVENTS(11, RotateRightEvents));
  Install(ZOOM_IN_ROW, nullptr, EVENTS(11, ZoomInEvents));
  Install(ZOOM_OUT_ROW, nullptr, EVENTS(11, ZoomOutEvents));
  Install(MAP_ZOOM_IN_ROW, nullptr, EVENTS(11, MapZoomInEvents));
  Install(MAP_ZOOM_OUT_ROW, nullptr, EVENTS(11, MapZoomOutEvents));
  Install(PREVIOUS_SERIES_ROW, nullptr, EVENTS(11, PreviousSeriesEvents));
  Install(NEXT_SERIES_ROW, nullptr, EVENTS(11, NextSeriesEvents));
  Install(GROWTH_SWITCH_ROW, InitGrowthSwitch, EVENTS(11, GrowthEvents));
  Install(RATE_SWITCH_ROW, InitOtherSwitch, EVENTS(11, RateEvents));
  Install(SCORE_SWITCH_ROW, InitOtherSwitch, EVENTS(11, ScoreEvents));
  Install(QUIT_ROW, nullptr, EVENTS(11, QuitEvents));
}

// This player ends the game: an order for the root object without payload, which
// every machine carries out at its turn.
void SendGameOver() {
  if (!lpReseau) return;
  S_NETMESSAGE* message = lpReseau->NewMessage(1, GetNetworkedRoot(), nullptr, 0);
  lpReseau->Broadcast(message, 1);
  delete message;
}
