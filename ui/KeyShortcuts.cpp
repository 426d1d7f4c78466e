// The in-game controller's keyboard: the 58 key rows, the key string that binds them
// and what each key does. Most keys find a named button of the interface and press
// it, so that a key and a click do the same thing.
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/PatternOfPlace.h"
#include "anthill/TheAnthills.h"
#include "core/DebugConsole.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "core/RegistryValues.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "net/Chat.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/S3DEngine.h"
#include "surface/MapModifs.h"
#include "surface/Terrain.h"
#include "ui/Bouton.h"
#include "ui/CameraTrackMode.h"
#include "ui/ControlManager.h"
#include "ui/CurseurSouris.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/KeyActionTable.h"
#include "ui/MapEvents.h"
#include "ui/OrderButtons.h"
#include "ui/Selection.h"
#include "ui/TabControl.h"
#include "ui/UnitPick.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// A press is a kind without bit 1 (8, 24), a release one with it (10, 26); bit 4 is Alt.
bool IsPress(const INPUT_EVENT* e) { return (e->iKind & 2) == 0; }
bool IsAlt(const INPUT_EVENT* e) { return (e->iKind & 16) != 0; }
// While this holds, the Shift, Control, zoom, rotation and map zoom keys change the map instead of
// doing their usual work. It also guarantees that lpMapModifs is not null.
bool MapEditing() { return lpMapModifs && lpMapModifs->bEdit; }
// The anthill view can show another camp's anthill, so the view alone does not tell that the
// player's own is on screen.
bool PlayerAnthillViewed() { return InAnthillView() && Ihm::GetCurrentAnthill() == CampJoueur; }

// Null both without an interface root and for an unknown name. A dynamic_cast of null is null too,
// so callers need a single test after the cast.
Controle* Named(const char* name) { return ihm ? ihm->FindByName(name) : nullptr; }

// Accepts null, so a handler can pass on the result of a failed lookup or cast unchecked.
void RaiseOn(Controle* control, int32_t event) {
  if (control && control->GetManager()) control->GetManager()->RaiseEvent(event);
}

// A toggle button pressed from the keyboard: on when off, off when on, then its order.
void ToggleAndRaise(Bouton* button) {
  if (!button) return;
  if (button->IsOn())
    button->SetOff();
  else
    button->SetOn();
  // Raised after the state has changed, so whoever handles the event finds the button in its new
  // state.
  RaiseOn(button, CONTROL_EVENT_PRESSED);
}

// Holds the place of a row without an effect. The key string is matched to the rows by position,
// so removing such a row would shift every later binding by one key.
void Nothing(INPUT_EVENT*) {}

void OnMenuKey(INPUT_EVENT* e) {
  // Only the release counts. cKeyActionTable::Message clears bResumeByShortcut after this handler
  // returns, so the flag can still be read while the button's event is raised.
  if (IsPress(e)) return;
  RaiseOn(dynamic_cast<BoutonPoussoir*>(Named("BoutonMenu")), CONTROL_EVENT_LBUTTON_UP);
}

void OnNextTabKey(INPUT_EVENT* e) {
  if (!IsSoloGame() || !IsPress(e) || !ihm || !ihm->lpTabBlock) return;
  const int32_t count = ihm->lpTabBlock->GetTabCount();
  // Wraps from the last tab to the first: with 3 tabs, tab 2 leads to (2 + 1) % 3 = 0. The test on
  // count also keeps the remainder from dividing by zero.
  if (count > 0) ihm->SwitchTab((ihm->lpTabBlock->GetCurrentTab() + 1) % count);
}

void OnIconSwitchKey(INPUT_EVENT* e) {
  if (!IsPress(e) || !ihm) return;
  if (ihm->bFlyingIconsHidden)
    ihm->ShowFlyingIcons();
  else
    ihm->HideFlyingIcons();
}

// The patrol and gather keys press their button when it can be pressed.
void PressOrderButton(const char* name) {
  auto* button = dynamic_cast<Bouton*>(Named(name));
  if (!button || !button->IsUsable()) return;
  // A hidden button is set off whatever its state, and the order is raised all the same. That is
  // the difference from ToggleAndRaise, which looks at the on state alone.
  if (button->IsOn() || !button->IsVisible())
    button->SetOff();
  else
    button->SetOn();
  RaiseOn(button, CONTROL_EVENT_PRESSED);
}

void OnPatrolKey(INPUT_EVENT* e) {
  if (!IsPress(e)) PressOrderButton("BoutonPatrouiller");
}

void OnGatherKey(INPUT_EVENT* e) {
  if (!IsPress(e) && IsSoloGame()) PressOrderButton("BoutonRassembleRappel");
}

// Holding the key shows the whole map, or the player's whole anthill, and letting go returns to
// the normal view. The key table drops repeated key-down messages, so a long hold arrives here as
// one press.
void OnShiftKey(INPUT_EVENT* e) {
  if (MapEditing()) {
    if (IsPress(e)) lpMapModifs->RaiseHeight();
    return;
  }
  Minimap* map = InterfaceJeu ? &InterfaceJeu->MiniMap : nullptr;
  if (IsPress(e)) {
    if (InSurfaceView() && map)
      map->bWholeMap = 1;
    else if (PlayerAnthillViewed() && PlayerAnthill())
      PlayerAnthill()->EnterMaxiMapView(bMiniatureRooms != 0);
    bShiftKeyDown = 1;
    return;
  }
  // A pinned map ignores the release. Otherwise the release flips the flag, which gives 0 when the
  // press had set it to 1 and nothing changed it in between.
  if (!(map && map->bWholeMapPinned)) {
    if (InSurfaceView() && map)
      map->bWholeMap = map->bWholeMap ? 0 : 1;
    else if (PlayerAnthillViewed() && PlayerAnthill())
      PlayerAnthill()->CenterCameraOnPlace(-1);
  }
  // A released key is never held, pinned map or not.
  bShiftKeyDown = 0;
}

void OnControlKey(INPUT_EVENT* e) {
  // The release is handled before the editing test, so the held flag is cleared even if map
  // editing began while the key was down.
  if (!IsPress(e)) {
    bControlKeyDown = 0;
    return;
  }
  if (MapEditing())
    lpMapModifs->LowerHeight();
  else
    bControlKeyDown = 1;
}

// These values must match the action numbers in KeyRows: the table hands a row's iAction to its
// handler as iIndex, and the handlers shared by several keys tell them apart by it.
enum { ACTION_ZOOM_IN = 12, ACTION_ZOOM_OUT = 13, ACTION_TURN_RIGHT = 15, ACTION_TURN_LEFT = 16 };

// The outdoor camera zooms in with a positive speed, the anthill camera with a
// negative one: numeric + gives them opposite signs.
void OnZoomKey(INPUT_EVENT* e) {
  // Key 0x6A also comes here, with action 14. It matches neither direction, so its press changes
  // nothing and its release sets the speed to 0.
  const int32_t action = e->iIndex;
  if (InSurfaceView() && lpCameraSarvek) {
    // A press sets a speed that lasts until the release. Testing the release before map editing
    // lets the camera stop even if editing started while the key was held.
    if (!IsPress(e)) {
      lpCameraSarvek->SetZoomSpeed(0.0f);
    } else if (MapEditing()) {
      if (action == ACTION_ZOOM_IN) lpMapModifs->NextKind();
      if (action == ACTION_ZOOM_OUT) lpMapModifs->PrevKind();
    } else if (action == ACTION_ZOOM_IN) {
      lpCameraSarvek->SetZoomSpeed(lpCameraSarvek->OUTCAM_ZOOM_SPEED);
    } else if (action == ACTION_ZOOM_OUT) {
      lpCameraSarvek->SetZoomSpeed(-lpCameraSarvek->OUTCAM_ZOOM_SPEED);
    }
  } else if (InAnthillView() && lpCameraSarvekliere) {
    CameraSarvekliere* camera = lpCameraSarvekliere;
    if (!IsPress(e))
      camera->SetZoomSpeed(0.0f);
    else if (action == ACTION_ZOOM_IN)
      camera->SetZoomSpeed(-camera->AH_ZOOMSPEED);
    else if (action == ACTION_ZOOM_OUT)
      camera->SetZoomSpeed(camera->AH_ZOOMSPEED);
  }
}

void OnRotationKey(INPUT_EVENT* e) {
  // Action 15 turns with a positive speed and action 16 with a negative one; both cameras use the
  // same sign, unlike the zoom.
  const float sign = e->iIndex == ACTION_TURN_RIGHT ? 1.0f : -1.0f;
  if (InSurfaceView() && lpCameraSarvek) {
    if (!IsPress(e)) {
      lpCameraSarvek->SetRotationSpeed(0.0f);
    } else if (MapEditing()) {
      if (sign > 0)
        lpMapModifs->NextOrientation();
      else
        lpMapModifs->PrevOrientation();
    } else {
      lpCameraSarvek->SetRotationSpeed(sign * lpCameraSarvek->OUTCAM_ROT_SPEED);
    }
  } else if (InAnthillView() && lpCameraSarvekliere) {
    // One call serves press and release: the signed speed while the key is down, 0 once it is up.
    lpCameraSarvekliere->SetRotationSpeed(IsPress(e) ? sign * lpCameraSarvekliere->AH_ROT_LIN_SPEED : 0.0f);
  }
}

void OnChatKey(INPUT_EVENT*) {
  if (IsNetworkGame()) OpenChatInput(false);
}

void OnBuildStampKey(INPUT_EVENT* e) {
  if (!IsPress(e)) bShowBuildStamp = bShowBuildStamp ? 0 : 1;
}

enum { ACTION_MAP_ZOOM_IN = 21 };

void OnMapZoomKey(INPUT_EVENT* e) {
  // Both maps are stopped because the current tab may have changed since the press; stopping only
  // the visible one could leave the other zooming.
  if (!IsPress(e)) {
    SetMapZoomSpeed(SURFACE_MAP, 0);
    SetMapZoomSpeed(ANTHILL_MAP, 0);
    return;
  }
  const bool in = e->iIndex == ACTION_MAP_ZOOM_IN;
  if (MapEditing()) {
    if (in)
      lpMapModifs->NextFavouriteKind();
    else
      lpMapModifs->PrevFavouriteKind();
    return;
  }
  // Without an interface root the tab is -1, which matches neither map, so the press does nothing.
  const int32_t tab = ihm ? ihm->iCurrentTab : -1;
  // Zooming in is -1 and zooming out 1: action 21 on tab 0 sets the surface map's speed to -1.
  if (tab == 0) SetMapZoomSpeed(SURFACE_MAP, in ? -1 : 1);
  if (tab == 1) SetMapZoomSpeed(ANTHILL_MAP, in ? -1 : 1);
}

// The group a selected icon stands for: its own, or the first of its army's.
GroupeDravonel* GroupToTrack(const Controle* icon) {
  ObjetMonde* object = SelectedObject(icon);
  if (!object) return nullptr;
  if (object->lpGroup) return object->lpGroup;
  if (object->lpArmy) return object->lpArmy->GetGroup(0);
  return nullptr;
}

void OnCameraTrackKey(INPUT_EVENT* e) {
  if (!IsPress(e) || !InterfaceJeu) return;
  C_CAMERA_TRACK_MODE& track = InterfaceJeu->CameraTrackMode;
  // The same key starts and stops the following. The stop comes before the selection is looked at,
  // so it works with nothing selected.
  if (track.IsTracking()) {
    track.StopTracking();
    return;
  }
  if (!lpSelection || lpSelection->IsEmpty()) return;
  if (GroupeDravonel* group = GroupToTrack(lpSelection->GetFirst())) track.SetTrackedObject(group->GetId());
}

// The panel keys open or close a panel of tab 1 as its button does.
void PressPanelButton(const char* name) {
  if (!IsSoloGame() || !ihm || ihm->bLeftDown) return;
  auto* button = dynamic_cast<C_LISTBUTTON_CONTROL*>(Named(name));
  if (!button || !button->IsUsable()) return;
  // The tab changes only when the press is about to open the panel, and before the button is
  // pressed. Closing a panel that is already on leaves the current tab alone.
  if (!button->IsOn() && ihm->iCurrentTab != 1) ihm->SwitchTab(1);
  button->OnLButtonDown();
}

void OnPreferencesKey(INPUT_EVENT* e) {
  if (!IsPress(e)) PressPanelButton("BoutonRegl");
}

void OnLayingKey(INPUT_EVENT* e) {
  // In a network game the key belongs to the chat and its line goes to every player, whereas
  // OnChatKey addresses the allies. The return keeps the panel from being tried as well.
  if (IsNetworkGame()) {
    OpenChatInput(true);
    return;
  }
  if (!IsPress(e)) PressPanelButton("BoutonPont");
}

void OnBuildingKey(INPUT_EVENT* e) {
  if (!IsPress(e)) PressPanelButton("BoutonCons");
}

void OnViewKey(INPUT_EVENT* e) {
  if (!IsSoloGame() || IsPress(e)) return;
  Controle* button = Named("BoutonInter");
  // Calls the button's own mouse release handler, so the key follows the same path as a click. The
  // handler is reached through the base class, so no cast is needed.
  if (button && button->IsUsable()) button->OnLButtonUp();
}

ArmeeDravonel* NumberedArmy(int32_t n) {
  // Null when there is no army manager or when no army in the list bears the number.
  for (ArmeeDravonel* army = lpArmeeManager ? lpArmeeManager->GetFirstArmy() : nullptr; army; army = army->lpNextArmy)
    if (army->numero == n) return army;
  return nullptr;
}

void OnArmyKey(INPUT_EVENT* e) {
  if (!IsPress(e) || !lpArmeeManager) return;
  const int32_t n = e->iIndex - ArmeeManager::ARMY_KEY_BASE;
  // Alt with a digit arrives as a system key press of kind 24, whose bit 4 is set. The surface
  // camera then centres on the captain of that army, if it exists.
  if (IsAlt(e)) {
    ArmeeDravonel* army = NumberedArmy(n);
    if (army && lpCameraSarvek) lpCameraSarvek->CenterOn(army->XCapitaine, army->YCapitaine);
  } else if (bControlKeyDown && lpSelection && !lpSelection->IsEmpty()) {
    // Posted ahead of the selection request below, so that requests handled in order number the
    // army before selecting it.
    lpArmeeManager->PostRequest(ArmeeManager::REQUEST_MAKE_NUMBERED, n);
  }
  // Posted for every press, also after the Alt and Control cases. It carries the raw action
  // number, while the numbering request above carries the number with ARMY_KEY_BASE taken off.
  lpArmeeManager->PostRequest(ArmeeManager::REQUEST_SELECT, e->iIndex);
}

void OnQuitKey(INPUT_EVENT* e) {
  if (!IsSoloGame()) return;
  // Straight to the mission there is no menu to confirm in: the key closes the
  // program, as the quit button does.
  if (bStraightToMission) {
    if (IsPress(e) && lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
    return;
  }
  // The page is chosen before the menus are requested. The handler only leaves this request and
  // does not open the menus from within the window hook.
  iNextPage = ConfirmQuitPage;
  bOpenMenusRequest = 1;
}

void OnMergeKey(INPUT_EVENT* e) {
  // Queued rather than run here: the groups merge when RunPendingActions reaches the slot, outside
  // the handling of the key message.
  if (!IsPress(e) && InterfaceJeu) InterfaceJeu->PostAction(ACTION_MERGE_GROUPS, 0, 0);
}

void OnWholeMapKey(INPUT_EVENT* e) {
  if (!IsPress(e) || !(InSurfaceView() || PlayerAnthillViewed())) return;
  ToggleAndRaise(dynamic_cast<Bouton*>(Named("BoutonMaxiMap")));
}

void OnDiaryKey(INPUT_EVENT* e) {
  if (!IsPress(e)) ToggleAndRaise(dynamic_cast<Bouton*>(Named("BoutonJournal")));
}

// The console opens on its key's press; the console itself knows whether the program
// allows it. The host of a network game never opens it.
void OnConsoleKey(INPUT_EVENT* e) {
  // The order of the tests matters: lpReseau is read only once the game is known to be a network
  // game.
  if (!IsPress(e) || (IsNetworkGame() && lpReseau->bHost)) return;
  DebugConsole->ShowCheatMenu();
}

void OnHomeKey(INPUT_EVENT* e) {
  if (!IsSoloGame() || !IsPress(e)) return;
  // The anthill view is left first, because the camera placed below is the surface one.
  if (InAnthillView() && ihm) ihm->SwitchView();
  PlayerTakesTheCamera();
  if (lpCameraSarvek) lpCameraSarvek->LookAtAnthill(CampJoueur);
}

void OnLastEventKey(INPUT_EVENT* e) {
  float x = 0.0f, y = 0.0f;
  // The point is filled in only on success, so without a last event the view stays where it is
  // instead of jumping to 0, 0.
  if (IsPress(e) && GetLastMapEventPosition(&x, &y)) GoToMapPoint(x, y);
}

// Shares the interface root's handler for the middle mouse button's release, so both inputs have
// the same effect.
void OnResetRotationKey(INPUT_EVENT*) {
  if (ihm) ihm->OnMiddleButtonUp();
}

void OnBloodLustKey(INPUT_EVENT* e) {
  if (!IsPress(e) || !lpSelection) return;
  StartBloodLustOfSelection();
}

void OnSelectOnScreenKey(INPUT_EVENT* e) {
  if (IsPress(e)) SelectGroupsOnScreen();
}

}  // namespace

// The digit pairs follow the order of KeyRows: the first pair, 25, belongs to row 0. A row
// inserted, removed or moved there needs the same change here, and it also shifts the meaning of
// strings already stored in the registry.
const char szDefaultKeys[] =
    "25272628134AE2094710111B6B6D6A646670544F562122530D57413132333435363738394352494671727375767B5A464D4C427A4820454E50"
    "44";

// The key column is only a starting value: BindKeyRows clears it and fills it from the key string.
// The row order is therefore what ties a key to an action. A row with a null handler, such as
// action 23, is bound, but the key table skips it when the key is pressed.
KEY_ROW KeyRows[NB_KEY_ROWS] = {
    // The arrow keys scroll as the screen edges do.
    {0x25, 0, OnScreenEdgeZone},
    {0x27, 1, OnScreenEdgeZone},
    {0x26, 2, OnScreenEdgeZone},
    {0x28, 3, OnScreenEdgeZone},
    {0x13, 4, OnMenuKey},
    {0x4A, 5, Nothing},
    {0xE2, 8, OnNextTabKey},
    {0x09, 7, OnIconSwitchKey},
    {0x47, 60, OnPatrolKey},
    {0x10, 9, OnShiftKey},
    {0x11, 10, OnControlKey},
    {0x1B, 11, OnMenuKey},
    {0x6B, 12, OnZoomKey},
    {0x6D, 13, OnZoomKey},
    {0x6A, 14, OnZoomKey},
    {0x64, 16, OnRotationKey},
    {0x66, 15, OnRotationKey},
    {0x70, 17, OnMenuKey},
    {0x54, 18, OnChatKey},
    {0x4F, 19, Nothing},
    {0x56, 20, OnBuildStampKey},
    {0x21, 21, OnMapZoomKey},
    {0x22, 22, OnMapZoomKey},
    {0x53, 23, nullptr},
    {0x0D, 26, OnCameraTrackKey},
    {0x57, 39, OnPreferencesKey},
    {0x41, 28, OnViewKey},
    {0x31, 29, OnArmyKey},
    {0x32, 30, OnArmyKey},
    {0x33, 31, OnArmyKey},
    {0x34, 32, OnArmyKey},
    {0x35, 33, OnArmyKey},
    {0x36, 34, OnArmyKey},
    {0x37, 35, OnArmyKey},
    {0x38, 36, OnArmyKey},
    {0x39, 37, OnArmyKey},
    {0x43, 38, OnLayingKey},
    {0x52, 41, Nothing},
    {0x49, 42, Nothing},
    {0x46, 44, OnMergeKey},
    {0x71, 45, Nothing},
    {0x72, 46, Nothing},
    {0x73, 47, Nothing},
    {0x75, 48, Nothing},
    {0x76, 49, Nothing},
    {0x7B, 55, OnQuitKey},
    {0x5A, 51, Nothing},
    {0x46, 52, OnMergeKey},
    {0x4D, 53, OnWholeMapKey},
    {0x4C, 54, OnDiaryKey},
    {0x42, 40, OnBuildingKey},
    {0x7A, 50, OnConsoleKey},
    {0x48, 56, OnHomeKey},
    {0x20, 57, OnLastEventKey},
    {0x45, 58, OnSelectOnScreenKey},
    {0x4E, 59, OnResetRotationKey},
    {0x50, 61, OnBloodLustKey},
    {0x44, 62, OnGatherKey},
};

namespace {
// Gives 0 to 15 for a digit in either case, so both 'A' and 'a' are 10, and -1 for any other
// character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool IsKeyString(const char* keys) {
  if (!keys) return false;
  const size_t length = std::strlen(keys);
  // Two digits make one key, so an odd length would leave half a key at the end.
  if (length % 2 != 0) return false;
  for (size_t i = 0; i < length; ++i)
    if (HexDigit(keys[i]) < 0) return false;
  return true;
}

void cInterfaceJeu::BindKeyRows() {
  // A string that is not pairs of hexadecimal digits would bind keys nobody chose.
  const bool registry = ReadRegistryValue("Keyboard") == 1 && IsKeyString(szRegistryBuffer);
  const char* keys = registry ? szRegistryBuffer : szDefaultKeys;
  // Cleared first so that rows beyond the end of a shorter string show key 0 instead of their
  // previous key.
  for (KEY_ROW& r : KeyRows) r.bKey = 0;
  // Stops at the last row or at the end of the string, whichever comes first. keys[1] is read only
  // when keys[0] is not the terminator, so the loop does not read past the string.
  for (int row = 0; row < NB_KEY_ROWS && keys[0] && keys[1]; ++row, keys += 2) {
    // The first digit is the high one: "4A" gives 4 * 16 + 10 = 74, which is 0x4A.
    const BYTE key = static_cast<BYTE>(HexDigit(keys[0]) * 16 + HexDigit(keys[1]));
    KeyRows[row].bKey = key;
    // The table holds one entry per key, so when two rows share a key the later row wins. The
    // default string gives 46 to actions 44 and 52: the key sends 52, and both rows have the same
    // handler.
    KeyActionTable.SetEntry(key, KeyRows[row].iAction, KeyRows[row].lpHandler);
  }
}

// ---------------------------------------------------------------------------------
// What the keys share with the buttons

void StartBloodLustOfSelection() {
  if (!lpSelection) return;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object) continue;
    // The army is looked at first, so an army's icon reaches all its groups. GroupToTrack tests in
    // the opposite order because it needs a single group.
    if (object->lpArmy) {
      for (int32_t i = 0; i < object->lpArmy->GetNbGroups(); ++i)
        if (GroupeDravonel* group = object->lpArmy->GetGroup(i)) group->StartBloodLust();
    } else if (object->lpGroup) {
      object->lpGroup->StartBloodLust();
    }
  }
}

void SelectGroupsOnScreen() {
  if (!ihm) return;
  const int32_t w = ControleScreenWidth(), h = ControleScreenHeight();
  if (InAnthillView()) {
    if (lpTheAnthills)
      ihm->iNbPickedUnits = lpTheAnthills->SelectInsectsInBox(S_AH_SCREEN_BOX{0, 0, w, h}, 1, ihm->PickedUnits,
                                                              ihm->iNbPickedUnits, IHM_NB_PICKED_UNITS);
  } else if (sol && lpS3DEngine) {
    ihm->iNbPickedUnits =
        PickSurfaceUnitsInScreenBox(0, 0, w, h, 1, ihm->PickedUnits, ihm->iNbPickedUnits, IHM_NB_PICKED_UNITS);
  }
  // The old selection is dropped only when something was picked, so an empty screen keeps it. It
  // is dropped before the filter below, so a screen showing nothing but enemies leaves the
  // selection empty.
  if (ihm->iNbPickedUnits > 0 && lpSelection) {
    lpSelection->Clear();
    for (int32_t i = 0; i < ihm->iNbPickedUnits; ++i) {
      ObjetMonde* object = GetObjetMonde(ihm->PickedUnits[i]);
      if (!object || object->IsEnemyOf(CampJoueur) || !object->lpGroup) continue;
      const int32_t armyId = object->lpGroup->iArmyID;
      ArmeeDravonel* army = armyId != WORLD_ID_NONE ? GetArmyFromWorldId(armyId) : nullptr;
      // A unit whose group belongs to an army stands for the whole army, through the army's icon;
      // otherwise its own icon is used.
      Controle* icon = army ? army->lpIcon : object->lpIcon;
      // Units of one army all lead to the same icon, so the test keeps it from being selected
      // again for each of them.
      if (icon && !icon->IsSelected()) SelectIcon(icon);
    }
  }
  // The picked units were only a working list; clearing them in every case lets the next pick
  // start from none.
  ihm->ClearPickedUnits();
}

void GoToMapPoint(float x, float y) {
  if (!ihm) return;
  // Without a terrain the point cannot be tested and is treated as lying in the anthill. In both
  // cases the view is switched before its camera is moved.
  if (sol && sol->IsInsideMap(x, y)) {
    if (InAnthillView()) ihm->SwitchView();
    if (lpCameraSarvek) lpCameraSarvek->CenterOn(x, y);
    return;
  }
  if (InSurfaceView()) ihm->SwitchView();
  const C_AH_ANTHILL* anthill = PlayerAnthill();
  if (!anthill || !lpCameraSarvekliere) return;
  // The place is looked up relative to the anthill's origin: with an origin at x = 1000, a point
  // at x = 1250 is looked up at 250.
  const int32_t index = lpTheAnthills->GetPlaceIndexFromPos(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1]);
  const C_AH_PATTERN_OF_PLACE* place = lpTheAnthills->GetLatticePlace(index);
  if (!place) return;
  const float centre[4] = {place->x, place->y, place->z, 0.0f};
  lpCameraSarvekliere->LookAtPosition(centre);
}

void OpenChatInput(bool toAll) {
  if (!lpChat) return;
  lpChat->bOpenRequest = 1;
  lpChat->bToAllies = toAll ? 0 : 1;
}

void cChatControls::SetKeyActionsActive(BYTE on) {
  // Switching off removes the window hook, so no key row runs until it is switched on again. The
  // bindings stay in the table and need no new BindKeyRows.
  if (InterfaceJeu) InterfaceJeu->KeyActionTable.SetActive(on);
}

void cChatControls::ResetMouseCursor() {
  if (!InterfaceJeu || !InterfaceJeu->Curseur) return;
  // Off and then on again, so the cursor ends up active whatever its state was before.
  InterfaceJeu->Curseur->ActiveCurseur(0);
  InterfaceJeu->Curseur->ActiveCurseur(1);
}

bool cChatControls::AddLobbyMessage(const char* name, const char* text, int length) {
  // False tells the chat that there are no menus to show the message in.
  if (!lpMenus) return false;
  lpMenus->Lobby().AddLobbyMessage(name, text, length);
  return true;
}

void SetMapZoomSpeed(int32_t map, int32_t speed) {
  if (!InterfaceJeu) return;
  // Any value other than SURFACE_MAP sets the anthill map's speed.
  if (map == SURFACE_MAP)
    InterfaceJeu->MiniMap.iZoomSpeed = speed;
  else
    InterfaceJeu->MiniMap.iAHZoomSpeed = speed;
}

bool GetLastMapEventPosition(float* x, float* y) {
  int32_t ix = 0, iy = 0;
  // On failure the caller's x and y are left untouched, so they may be used only when the result
  // is true.
  if (!lpTheMapEvents || !lpTheMapEvents->GetLastPosition(&ix, &iy)) return false;
  *x = static_cast<float>(ix);
  *y = static_cast<float>(iy);
  return true;
}
