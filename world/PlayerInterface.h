// What the simulation tells the player and asks of the player's screen.
//
// The game's rules run the same whatever one player's screen shows: a headless run,
// a saved game's replay and every machine of a network game must compute the same
// world. So the simulation never reaches into the interface; every call it makes to
// the HUD, the flying icons, the selection, the minimap and the panels goes through
// this one service, which the interface implements and the program installs. The
// calls stay synchronous, in the order the game makes them.
//
// Answers the simulation reads back (whether an icon is selected, a panel's rows)
// only ever steer what is shown or what the local player ordered, never the rules.
// cQuietPlayerInterface is the interface of a program without a screen: it shows
// nothing and answers as an empty screen would.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Service.h"
#include "platform/win/Win.h"

class IconeVolante;
class C_ICONIZED_OBJECT;
class C_FILE_CHUNKED;
class Niveau;
class GroupeDravonel;
class ElementGroupe;
class Controle;

class IPlayerInterface {
 public:
  virtual ~IPlayerInterface() = default;

  // --- Flying icons of the world's objects. The object owns its icon through these.
  // A new icon of `iconType` for `object` in the icon zone; nullptr without one, or when
  // the zone is full.
  virtual IconeVolante* CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) = 0;
  virtual void DeleteIcon(IconeVolante* icon) = 0;
  // The interface lets go of the icon (hover, press, selection) without deleting it.
  virtual void ForgetIcon(IconeVolante* icon) = 0;
  virtual void HighlightIcon(IconeVolante* icon) = 0;
  // Activates the icon and marks it as dropped (a beetle's cargo put down), or clears
  // that mark.
  virtual void MarkIconDropped(IconeVolante* icon) = 0;
  virtual void ClearIconDropMark(IconeVolante* icon) = 0;
  virtual bool CanIconBeSelected(const IconeVolante* icon) = 0;
  virtual bool IsIconSelected(const IconeVolante* icon) = 0;
  virtual void SetIconArmyMember(IconeVolante* icon, bool member) = 0;
  virtual void MaskIcon(IconeVolante* icon, bool masked) = 0;
  // The mark of an icon whose group has a member in a tunnel.
  virtual void SetIconTunnelMark(IconeVolante* icon, bool inTunnel) = 0;
  virtual void ShowFlyingIcons(bool shown) = 0;
  virtual void ShowIconZone(bool shown) = 0;

  // --- The selection.
  virtual void ClearSelection() = 0;
  virtual void SelectIcon(IconeVolante* icon) = 0;
  // Adds an icon to the selection without clearing it.
  virtual void AddIconToSelection(IconeVolante* icon) = 0;
  // The world ids of the selected objects, in the selection's order.
  virtual std::vector<int32_t> SelectedObjectIds() = 0;
  virtual int32_t SelectionCount() = 0;
  // A group that no longer exists leaves the stored selections.
  virtual void ForgetSelectedGroup(int32_t groupId) = 0;
  // An object that no longer exists is no longer the ground marker's.
  virtual void ForgetGroundSelectObject(int32_t objectId) = 0;
  // The selection lights of the 3D view.
  virtual void ExcludeGroupFromSelectionLights(GroupeDravonel* group) = 0;
  virtual void ExcludeFromSelectionLights(ElementGroupe* member) = 0;
  virtual void IncludeInSelectionLights(int32_t lightSet, ElementGroupe* member) = 0;

  // --- Messages, counters and marks for the player.
  // A mark of `kind` at a world point, on the minimap and the whole map.
  virtual void AddMapEvent(int32_t kind, int32_t x, int32_t y) = 0;
  // Message `index` of the messages file on the message line, with its sound and
  // priority, kept in the diary when asked.
  virtual void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) = 0;
  // The HUD counters are read again from the player's anthill and camp.
  virtual void RefreshPlayerCounters() = 0;
  // Sets the HUD counters given (-1 leaves one as it is).
  virtual void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  // The screen point of the message line's zone (0, 0 without one).
  virtual void GetMessageZonePosition(int32_t* x, int32_t* y) = 0;
  // The box the message line's texts are written in; false without the zone.
  virtual bool GetMessageBox(RECT* box) = 0;

  // --- Panels and buttons that show the game's state.
  virtual void RefreshBlockingButton() = 0;
  virtual void RefreshBeetleButton() = 0;
  // The laying list is shown again when it is open.
  virtual void RefreshLayingList() = 0;
  virtual void ReleaseWholeMapButton() = 0;
  // Whether there is a work preferences panel, and whether it has a row of this work
  // kind.
  virtual bool HasWorkPreferencesPanel() = 0;
  virtual bool HasWorkPreferenceRow(int32_t kind) = 0;
  // Puts the kind's cartridge at that row of the work preferences panel, with its
  // mark; false when the panel placed nothing.
  virtual bool PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) = 0;
  // The rows of the units panel's laying list: count (-1 without the panel), kind of
  // each, and what each shows (its lay count, its marks and numbers).
  virtual int32_t GetLayingRowCount() = 0;
  virtual int32_t GetLayingRowKind(int32_t row) = 0;
  virtual int32_t GetLayingRowLayCount(int32_t row) = 0;
  virtual void SetLayingRowMark(int32_t row, bool shown) = 0;
  virtual void SetLayingRowLaid(int32_t row, int32_t laid) = 0;
  virtual void SetLayingRowAvailable(int32_t row, bool available) = 0;
  virtual void SetLayingRowUnits(int32_t row, int32_t units) = 0;

  // --- Views, maps and the camera.
  virtual bool IsSurfaceViewShown() = 0;
  // Whether the fog of war hides a world point from the player.
  virtual bool IsUnexplored(float x, float y) = 0;
  virtual void BuildMinimapImage(const Niveau& level) = 0;
  virtual void PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) = 0;
  virtual void TrackWithCamera(int32_t objectId) = 0;
  virtual void StopCameraTracking() = 0;
  virtual void ShowInterface(bool shown) = 0;
  // The mouse buttons work again (a script may have switched them off).
  virtual void EnableMouseButtons() = 0;

  // --- The script's tutorial steps: they point at the interface, wait for the
  // player's clicks and lock parts of it. A control is named as in IHM.INI; the one
  // found is only handed back to these calls.
  virtual Controle* FindControl(const char* name) = 0;
  virtual void ClearControlStateBits(Controle* control) = 0;
  virtual bool TestControlStateBit(const Controle* control, int32_t bit) = 0;
  virtual void ClearIconStateBits(IconeVolante* icon) = 0;
  virtual bool TestIconStateBit(const IconeVolante* icon, int32_t bit) = 0;
  virtual void SetIconSelectable(IconeVolante* icon, bool selectable) = 0;
  virtual void ChangeContext(int32_t context) = 0;
  virtual void SetAllPanelsActive(bool active) = 0;
  virtual void ActivateControl(const char* name) = 0;
  // The hovered control is released first.
  virtual void DeactivateControl(const char* name) = 0;
  virtual void AddControlArrow(const char* name, uint32_t duration) = 0;
  virtual void AddWorldArrow(const float point[4], uint32_t duration) = 0;
  virtual void ShowObjects3DInfo(bool shown) = 0;
  virtual void ResetMinimapVisibility() = 0;
  // The minimap's click freeze level moves by n and stays within 0..3.
  virtual void FreezeMinimapClick(int32_t n) = 0;
  virtual void UnFreezeMinimapClick(int32_t n) = 0;
  virtual void SwitchAndLockPanel(int32_t tab) = 0;
  virtual void UnlockPanels() = 0;
  virtual void ShowInfoControl(const char* name) = 0;
  virtual void HideInfoControl() = 0;
  // The mouse buttons stop working; the pressed control is released.
  virtual void DisableMouseButtons() = 0;
  virtual void SetLayingCartridgeEnabled(const char* name, bool enabled) = 0;
  // The game's steps stop while the script and the interface keep running.
  virtual void SetGameFrozen(bool frozen) = 0;
  // The anthill the interface's anthill view shows (a camp).
  virtual void SetCurrentAnthill(int32_t camp) = 0;

  // --- Saved games: the interface's own records (the messages shown).
  virtual int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) = 0;
};

extern cServiceSlot<IPlayerInterface> PlayerInterface;

// The interface of a program without a screen: shows nothing, selects nothing.
class cQuietPlayerInterface : public IPlayerInterface {
 public:
  IconeVolante* CreateIcon(C_ICONIZED_OBJECT*, int32_t) override { return nullptr; }
  void DeleteIcon(IconeVolante*) override {}
  void ForgetIcon(IconeVolante*) override {}
  void HighlightIcon(IconeVolante*) override {}
  void MarkIconDropped(IconeVolante*) override {}
  void ClearIconDropMark(IconeVolante*) override {}
  bool CanIconBeSelected(const IconeVolante*) override { return false; }
  bool IsIconSelected(const IconeVolante*) override { return false; }
  void SetIconArmyMember(IconeVolante*, bool) override {}
  void MaskIcon(IconeVolante*, bool) override {}
  void SetIconTunnelMark(IconeVolante*, bool) override {}
  void ShowFlyingIcons(bool) override {}
  void ShowIconZone(bool) override {}
  void ClearSelection() override {}
  void SelectIcon(IconeVolante*) override {}
  void AddIconToSelection(IconeVolante*) override {}
  std::vector<int32_t> SelectedObjectIds() override { return {}; }
  int32_t SelectionCount() override { return 0; }
  void ForgetSelectedGroup(int32_t) override {}
  void ForgetGroundSelectObject(int32_t) override {}
  void ExcludeGroupFromSelectionLights(GroupeDravonel*) override {}
  void ExcludeFromSelectionLights(ElementGroupe*) override {}
  void IncludeInSelectionLights(int32_t, ElementGroupe*) override {}
  void AddMapEvent(int32_t, int32_t, int32_t) override {}
  void ShowMessage(int32_t, int32_t, int32_t, bool) override {}
  void RefreshPlayerCounters() override {}
  void SetPlayerCounters(int32_t, int32_t, int32_t, int32_t) override {}
  void GetMessageZonePosition(int32_t* x, int32_t* y) override { *x = *y = 0; }
  bool GetMessageBox(RECT*) override { return false; }
  void RefreshBlockingButton() override {}
  void RefreshBeetleButton() override {}
  void RefreshLayingList() override {}
  void ReleaseWholeMapButton() override {}
  bool HasWorkPreferencesPanel() override { return false; }
  bool HasWorkPreferenceRow(int32_t) override { return false; }
  bool PlaceWorkPreferenceCartridge(int32_t, int32_t, int32_t) override { return false; }
  int32_t GetLayingRowCount() override { return -1; }
  int32_t GetLayingRowKind(int32_t) override { return -1; }
  int32_t GetLayingRowLayCount(int32_t) override { return 0; }
  void SetLayingRowMark(int32_t, bool) override {}
  void SetLayingRowLaid(int32_t, int32_t) override {}
  void SetLayingRowAvailable(int32_t, bool) override {}
  void SetLayingRowUnits(int32_t, int32_t) override {}
  bool IsSurfaceViewShown() override { return false; }
  bool IsUnexplored(float, float) override { return false; }
  void BuildMinimapImage(const Niveau&) override {}
  void PaintAnthillMapPlace(int32_t, int32_t, bool) override {}
  void TrackWithCamera(int32_t) override {}
  void StopCameraTracking() override {}
  void ShowInterface(bool) override {}
  void EnableMouseButtons() override {}
  Controle* FindControl(const char*) override { return nullptr; }
  void ClearControlStateBits(Controle*) override {}
  bool TestControlStateBit(const Controle*, int32_t) override { return false; }
  void ClearIconStateBits(IconeVolante*) override {}
  bool TestIconStateBit(const IconeVolante*, int32_t) override { return false; }
  void SetIconSelectable(IconeVolante*, bool) override {}
  void ChangeContext(int32_t) override {}
  void SetAllPanelsActive(bool) override {}
  void ActivateControl(const char*) override {}
  void DeactivateControl(const char*) override {}
  void AddControlArrow(const char*, uint32_t) override {}
  void AddWorldArrow(const float*, uint32_t) override {}
  void ShowObjects3DInfo(bool) override {}
  void ResetMinimapVisibility() override {}
  void FreezeMinimapClick(int32_t) override {}
  void UnFreezeMinimapClick(int32_t) override {}
  void SwitchAndLockPanel(int32_t) override {}
  void UnlockPanels() override {}
  void ShowInfoControl(const char*) override {}
  void HideInfoControl() override {}
  void DisableMouseButtons() override {}
  void SetLayingCartridgeEnabled(const char*, bool) override {}
  void SetGameFrozen(bool) override {}
  void SetCurrentAnthill(int32_t) override {}
  int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) override;
};
