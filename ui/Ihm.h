// The interface root: the screen-sized container that owns every in-game control, the
// table of control resources of IHM.INI, the pictures shared by the icons and the HUD,
// and the mouse state of the game views. One instance, `ihm`, lives for a mission.
// Each frame it also steps the selection lights and the anthill's build marker, and
// asks the minimap for the portrait of what the hovered control stands for.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Controle.h"
#include "ui/ViewSwitch.h"

class C_ICONIZED_OBJECT;
class C_AH_BUILD_MARKER;
class C_ANIMATION;
class C_SELECTION_LIGHTS;
class C_LAYING_LIST;
class C_LIST_OF_SHOWING_ARROWS;
class C_PANEL_CONTROL;
class C_TAB_BLOCK_CONTROL;
class Unit;

// The pictures of the root.
enum {
  IHM_LIFE1 = 0,  // to IHM_LIFE4 = 3
  IHM_STRS1 = 4,  // to IHM_STRS4 = 7
  IHM_SGAUGE = 8,
  IHM_ICROSS = 9,
  IHM_IFD = 10,
  IHM_IALARM = 11,
  IHM_GS_POMME1 = 12,
  IHM_GS_FEUILLE1 = 13,
  IHM_PREDAT = 14,
  IHM_GS_ZEDI = 15,
  IHM_UPGRADE = 16,
  IHM_ICBLUST = 17,
  IHM_NB_SPRITES = 18,
};

#define IHM_NB_TEXTES 7  // the texts "203" to "209" of IHM_TRAD.INI
#define IHM_NB_PICKED_UNITS 700
#define IHM_NB_MARKERS 255
#define IHM_NO_UNIT 8193
#define IHM_TOOLTIP_DELAY_MS 500
#define IHM_MARKER_STEP_MS 33

class Ihm : public ControleConteneur {
 public:
  // The camp whose anthill the interface shows; the anthill camera shows it too when
  // the camp has an anthill.
  static void SetCurrentAnthill(int32_t camp) { IhmSetCurrentAnthill(camp); }
  static int32_t GetCurrentAnthill() { return iCurrentAnthillCamp; }
  // The four counters of the HUD text zone (value, second, third, change); -1 keeps a
  // value. The refresh writes them from the local player's anthill and camp.
  static void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d);
  static void RefreshPlayerCounters();
  // A screen-sized container of type 25; loads the 18 pictures and the seven texts.
  Ihm();
  ~Ihm() override;

  // Reads [ressources] of the file into the resource table.
  void LoadRessources(cIniFile& file);
  // Reads only `controles` of the section and declares the children.
  void SetFromFile(cIniFile& file, const char* section) override;
  // The resource `number`; a number outside the table throws a text naming the
  // section that asked for it.
  RessourceControle* GetRessource(int32_t number, const char* section) const;
  int32_t GetRessourceCount() const { return static_cast<int32_t>(Ressources.size()); }

  void OnDoubleClick() override;
  // The mouse dialogue of the views (ui/IhmMouse.cpp).
  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void OnRButtonDown() override;
  void OnRButtonUp() override;
  // Asks the children, newest first; the root never answers for itself.
  Controle* Capture(int32_t px, int32_t py) override;

  void Update();
  void Draw(int32_t ox, int32_t oy) override;
  void Draw(int32_t ox, int32_t oy, int32_t frameTime);
  // Asks the minimap for the portrait of what the hovered control stands for, then
  // draws the tooltip's box and text.
  void DrawTooltip(int32_t x, int32_t y, const char* text);
  void RequestHoveredPortrait();

  // Drops every reference to the control: selection, hovered, pressed, right-pressed.
  void ForgetControl(Controle* control);
  // Index of the graphic resource for a flying icon of that type (0..8).
  int32_t GetIconGraphic(int32_t iconType, C_ICONIZED_OBJECT* object);
  // The resource of a group's flying icon by the insect type of its class.
  static int32_t GetInsectIconGraphic(int32_t insectType);

  Controle* GetHoveredControl() const { return lpHovered; }
  void SetHoveredControl(Controle* c) { lpHovered = c; }
  bool HasHoveredControl() const { return lpHovered != nullptr; }
  Controle* GetPressedControl() const { return lpPressed; }
  void SetPressedControl(Controle* c) { lpPressed = c; }
  bool HasPressedControl() const { return lpPressed != nullptr; }
  bool IsDragging() const { return iDragging != 0; }
  // Every selected control that may be dragged keeps its offset to the mouse and is
  // marked dragged; the root drags when one was.
  void StartDraggingSelection();
  // The selection dropped on a control: the action that the pair of icons calls for.
  // Onto a flying icon, each selected icon's drop action for the two icon types runs
  // (ui/IconsAssociations.cpp); the drag ends in any case.
  void DropSelectionOn(Controle* control);
  // Ends a drag at the left release: the selection is dropped on the hovered control,
  // if any, and every selected control loses its drag mark.
  void EndDrag();
  void HideIconZone();
  void ShowIconZone();
  void HideInterface();
  void ShowInterface();
  // Unmask or mask every flying icon of the icon zone; the hidden flag tells icons
  // made later to start masked.
  void ShowFlyingIcons();
  void HideFlyingIcons();
  // Activate or Deactivate of child 1 when it is the tab block.
  void ActivateAllPanels();
  void DeactivateAllPanels();
  void ActivateControl(const char* name);
  void DeactivateControl(const char* name);
  void ShowInfoControl(const char* name) { lpInfoControl = FindByName(name); }
  void HideInfoControl() { lpInfoControl = nullptr; }
  // The tab block shows tab `tab`, and every other tab is switched off until
  // UnlockPanels; a tab the block does not have changes nothing.
  // The control panel shows tab n: the current tab's board goes, tab n becomes the
  // current one of the tab block and of the root, and its board comes. Nothing for a
  // tab that does not exist.
  void SwitchTab(int32_t n);
  // The right release over a cell of the laying strip: that lay cycle is cancelled.
  void CancelLayCycleUnderMouse();
  void SwitchAndLockPanel(int32_t tab);
  void UnlockPanels();
  // The minimap control's click lock (1 surface map, 2 anthill map, 3 both) rises or
  // falls by n and stays within none .. both; nothing without a minimap control.
  void LockMinimapClicks(int32_t n);
  void UnlockMinimapClicks(int32_t n);
  // The 3D information of every visible flying icon is shown or hidden.
  void HideAllObjects3DInfo();
  void ShowAllObjects3DInfo();
  // The hovered or the pressed control, when usable and no box is being drawn, gets
  // both button releases, so that no button stays down on a control about to be
  // switched off.
  void ReleaseHoveredControl();
  void ReleasePressedControl();
  // What the view-switch button does before the switch, the player's anthill shown,
  // and, when the view shown is the other one's (0 anthill, 1 surface), the view left
  // and the interface context switched to `context`.
  void ChangeContext(int32_t context);
  // The tutorial arrows: on the world, drawn under the controls, and on controls,
  // drawn over everything.
  C_LIST_OF_SHOWING_ARROWS* GetWorldArrows() const { return lpWorldArrows.get(); }
  C_LIST_OF_SHOWING_ARROWS* GetControlArrows() const { return lpControlArrows.get(); }
  int32_t GetMode() const { return bMode; }
  void SetMode(int32_t mode) { bMode = static_cast<uint8_t>(mode); }
  void ClearPickedUnits();
  void SetBeetleButton(Controle* b) { lpBeetleButton = b; }
  Controle* GetBeetleButton() const { return lpBeetleButton; }
  void SetBeetlePick() { iBeetlePick = 1; }
  void ClearBeetlePick() { iBeetlePick = 0; }
  bool IsBeetlePick() const { return iBeetlePick != 0; }
  void SetBlockingButton(Controle* b) { lpBlockingButton = b; }
  void RefreshBlockingButton();
  void SetBlockingPending() { iBlockingPending = 1; }
  void ClearBlockingPending() { iBlockingPending = 0; }
  bool IsBlockingPending() const { return iBlockingPending != 0; }
  const char* GetTexte(int32_t number) const;
  // The switch between the anthill and the surface views: the patrol button follows
  // the view, the whole-map button hears of the switch, the ground marker and the
  // pressed control are dropped.
  void SwitchView();
  // A view entered (0 the anthill, 1 the surface), whatever switched it and in a game
  // just loaded: the other view's board goes out of use and the view's own comes into
  // use, as the view button leaves them.
  void UseBoardOfView(int32_t view);
  // The laying list shows the first lay cycles (9 at most) of the player's anthill.
  void RefreshLayingList();
  // The rooms, units and preferences panels build their rows again from the level's
  // LIST.INI and CartridgeName.ini, as when they were first read.
  void RefillPanels();
  // The middle button's release (and the reset key): the view's camera stops turning
  // and faces its default heading.
  void OnMiddleButtonUp();
  // The room being placed goes (none is kept).
  void ReleaseBuildMarker();
  C_PANEL_CONTROL* GetOpenPanel() const { return lpOpenPanel; }
  Unit* GetSprite(int32_t n) const { return n >= 0 && n < IHM_NB_SPRITES ? Sprites[n] : nullptr; }

  std::vector<RessourceControle*> Ressources;  // owned
  int32_t iCurrentTab = 0;
  uint8_t bLeftDown = 0, bRightDown = 0;
  Controle* lpHovered = nullptr;
  Controle* lpPressed = nullptr;
  Controle* lpRightPressed = nullptr;
  int32_t iHoverStart = 0;
  uint8_t bSwitchingView = 0;
  int32_t iDragging = 0;
  uint8_t bLeftBand = 0;
  int32_t iPressX = 0, iPressY = 0;
  int32_t iBandLeft = 0, iBandTop = 0, iBandRight = 0, iBandBottom = 0;
  uint8_t bFlyingIconsHidden = 0;
  int32_t iBeetlePick = 0;
  Controle* lpBeetleButton = nullptr;
  int32_t iBlockingPending = 0;
  Controle* lpBlockingButton = nullptr;
  uint8_t bMode = 0;
  char* Textes[IHM_NB_TEXTES] = {};
  std::vector<C_ANIMATION*> Markers;                // owned, at most IHM_NB_MARKERS
  C_SELECTION_LIGHTS* lpSelectionLights = nullptr;  // owned
  uint8_t bRightBand = 0;
  int32_t PickedUnits[IHM_NB_PICKED_UNITS];
  int32_t iNbPickedUnits = 0;
  Controle* lpInfoControl = nullptr;
  Unit* Sprites[IHM_NB_SPRITES] = {};
  uint8_t bPatrolPlacing = 0, bHoldPlacing = 0, bSwallowNextClick = 0;
  Controle* lpPatrolButton = nullptr;
  Controle* lpPushButton = nullptr;
  Controle* lpSwitchButton = nullptr;
  Controle* lpViewButton = nullptr;
  C_PANEL_CONTROL* lpOpenPanel = nullptr;
  C_PANEL_CONTROL* lpRoomsPanel = nullptr;
  C_PANEL_CONTROL* lpUnitsPanel = nullptr;
  C_PANEL_CONTROL* lpPreferencesPanel = nullptr;
  C_TAB_BLOCK_CONTROL* lpTabBlock = nullptr;
  C_LAYING_LIST* lpLayingList = nullptr;  // owned
  // The room being placed in the anthill view, from a rooms cartridge's click until
  // the room is ordered or the placing is given up.
  C_AH_BUILD_MARKER* lpBuildMarker = nullptr;  // owned
  std::unique_ptr<C_LIST_OF_SHOWING_ARROWS> lpControlArrows, lpWorldArrows;

 private:
  void SetObjects3DInfo(bool shown);
  void UpdateBands();
  void UpdateHover();
  void UpdateCursorShape();
  void SetCursorShape(int shape);
};

// The interface root of the running mission.
extern Ihm* ihm;

// The interface start-up (control manager table, the root, IHM.INI) and its close.
void InitPackIHM();
void ClosePackIHM();
// Update and drawing of the interface root, once a frame.
void UpdateIHM(int ms);

// The searches the cursor choice makes in the surface view, which belong to the mouse
// dialogue of the world: the world id of the group of the unit under the mouse, 8193
// for none (see ui/UnitPick.h).
int32_t PickUnitAtScreenPoint(int32_t x, int32_t y);
