// The player's screen as the simulation sees it: the HUD, the flying icons, the
// selection, the maps and the panels of this program's interface, and what the
// simulation and the network show over the view.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/WaitingScreen.h"
#include "world/PlayerInterface.h"

// Turns the simulation's requests into changes on the interface's controls, and reads their state
// back for it. The shown methods keep nothing in this object: they reach the controls through
// globals such as ihm, lpSelection, lpMessages and InterfaceJeu. Where such a global is tested and
// found null, the call does nothing or returns a neutral answer (null, false, 0 or -1), so the
// simulation can run before the interface exists. The members below hold only pictures, the
// captured waiting screen and the transfer bar.
class Unit;
class cLoadingBar;

// One object plays every role of the player's interface: the roles share the
// interface's controls, its selection and its icon zone.
class cScreenPlayerInterface : public IPlayerIcons,
                               public IPlayerSelection,
                               public IPlayerMessages,
                               public IPlayerPanels,
                               public IPlayerView,
                               public ITutorialControls,
                               public IPlayerOverlays,
                               public INetworkScreen {
 public:
  // Constructor and destructor are defined out of line because Unit and cLoadingBar are only
  // forward declared here, and unique_ptr needs the complete type to delete them.
  cScreenPlayerInterface();
  ~cScreenPlayerInterface() override;
  cScreenPlayerInterface(const cScreenPlayerInterface&) = delete;
  cScreenPlayerInterface& operator=(const cScreenPlayerInterface&) = delete;

  // May return null, so callers must cope with an object that has no icon. An icon with index -1
  // is still kept when it is hidden in the fog.
  IconeVolante* CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) override;
  // An icon with a parent goes out through RemoveChild on that parent; only one without a parent
  // is deleted directly.
  void DeleteIcon(IconeVolante* icon) override;
  // Drops the interface's references to the icon through ForgetControl, without a delete of its
  // own.
  void ForgetIcon(IconeVolante* icon) override;
  void HighlightIcon(IconeVolante* icon) override;
  void MarkIconDropped(IconeVolante* icon) override;
  void ClearIconDropMark(IconeVolante* icon) override;
  bool CanIconBeSelected(const IconeVolante* icon) override;
  bool IsIconSelected(const IconeVolante* icon) override;
  void SetIconArmyMember(IconeVolante* icon, bool member) override;
  void MaskIcon(IconeVolante* icon, bool masked) override;
  void SetIconTunnelMark(IconeVolante* icon, bool inTunnel) override;
  void ShowFlyingIcons(bool shown) override;
  void ShowIconZone(bool shown) override;
  void ClearSelection() override;
  void SelectIcon(IconeVolante* icon) override;
  void AddIconToSelection(IconeVolante* icon) override;
  // Follows the selection's own order and skips controls that stand for no object, so the list can
  // be shorter than SelectionCount.
  std::vector<int32_t> SelectedObjectIds() override;
  int32_t SelectionCount() override;
  void ForgetSelectedGroup(int32_t groupId) override;
  // Resets the binding to WORLD_ID_NONE only if it still names this object; a binding to another
  // object stays.
  void ForgetGroundSelectObject(int32_t objectId) override;
  void ExcludeGroupFromSelectionLights(GroupeDravonel* group) override;
  void ExcludeFromSelectionLights(ElementGroupe* member) override;
  void IncludeInSelectionLights(int32_t lightSet, ElementGroupe* member) override;
  void AddMapEvent(int32_t kind, int32_t x, int32_t y) override;
  void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) override;
  void RefreshPlayerCounters() override;
  void AdvanceMessagesTime(int32_t ms) override;
  void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) override;
  // Writes through both pointers unconditionally, giving 0, 0 when there is no text zone.
  void GetMessageZonePosition(int32_t* x, int32_t* y) override;
  // On false the box is left untouched, so its content must not be used.
  bool GetMessageBox(RECT* box) override;
  void RefreshBlockingButton() override;
  void RefreshBeetleButton() override;
  void RefreshLayingList() override;
  void ReleaseWholeMapButton() override;
  bool HasWorkPreferencesPanel() override;
  bool HasWorkPreferenceRow(int32_t kind) override;
  bool PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) override;
  void SetWorkPreferenceCartridgeEnabled(int32_t kind, bool enabled) override;
  // Returns -1 without a panel, but 0 for a panel with no item rows. The two arrows are not
  // counted: 7 cartridges give 5 rows, numbered 0 to 4.
  int32_t GetLayingRowCount() override;
  int32_t GetLayingRowKind(int32_t row) override;
  // Reads iValueC, the value PlaceLayingRow stores from its asked argument; a row out of range
  // gives 0.
  int32_t GetLayingRowLayCount(int32_t row) override;
  void SetLayingRowMark(int32_t row, bool shown) override;
  void SetLayingRowLaid(int32_t row, int32_t laid) override;
  // The highlight is inverted: an available row has bHighlighted 0, an unavailable one 1.
  void SetLayingRowAvailable(int32_t row, bool available) override;
  void SetLayingRowUnits(int32_t row, int32_t units) override;
  // Both the target row and the kind's present place must be item rows. With 7 cartridges, row 2
  // means cartridge 3, and the kind must be found between 1 and 5. The asked count is written only
  // once the move has succeeded, because LayingCartridge(row) then returns the cartridge that was
  // moved in.
  bool PlaceLayingRow(int32_t row, int32_t kind, int32_t asked) override;
  void ShowWorkersKeptInside(bool inside) override;
  bool IsSurfaceViewShown() override;
  bool IsUnexplored(float x, float y) override;
  int32_t CountUnexploredInBlock(int32_t column, int32_t row) override;
  void BuildMinimapImage(const Niveau& level) override;
  void AnimateMinimap(int32_t ms, int32_t seasonFlags) override;
  void PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) override;
  void TrackWithCamera(int32_t objectId) override;
  void StopCameraTracking() override;
  // Returns -1 when there is no InterfaceJeu to ask.
  int32_t GetTrackedObject() override;
  void ShowInterface(bool shown) override;
  void EnableMouseButtons() override;
  // The script's tutorial steps (ui/ScreenScriptSteps.cpp).
  Controle* FindControl(const char* name) override;
  void ClearControlStateBits(Controle* control) override;
  bool TestControlStateBit(const Controle* control, int32_t bit) override;
  void ClearIconStateBits(IconeVolante* icon) override;
  bool TestIconStateBit(const IconeVolante* icon, int32_t bit) override;
  void SetIconSelectable(IconeVolante* icon, bool selectable) override;
  void ChangeContext(int32_t context) override;
  void SetAllPanelsActive(bool active) override;
  void ActivateControl(const char* name) override;
  void DeactivateControl(const char* name) override;
  void AddControlArrow(const char* name, uint32_t duration) override;
  void AddWorldArrow(const float point[4], uint32_t duration) override;
  void ShowObjects3DInfo(bool shown) override;
  void ResetMinimapVisibility() override;
  void FreezeMinimapClick(int32_t n) override;
  void UnFreezeMinimapClick(int32_t n) override;
  void SwitchAndLockPanel(int32_t tab) override;
  void UnlockPanels() override;
  void ShowInfoControl(const char* name) override;
  void HideInfoControl() override;
  void DisableMouseButtons() override;
  void SetLayingCartridgeEnabled(const char* name, bool enabled) override;
  void SetGameFrozen(bool frozen) override;
  void SetCurrentAnthill(int32_t camp) override;
  // Saves the diary, then 4 bytes for the window's open flag, then one 4-byte time per message;
  // loading must read in that order. Loading stops without error where an older chunk ends, and a
  // flag other than 0 or 1 refuses the save before the times or the window are touched. The times
  // are restored even when the window does not exist.
  int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) override;
  // What the simulation and the network show over the view (ui/ScreenOverlays.cpp).
  void GetScreenSize(int32_t* width, int32_t* height) override;
  int32_t ShowText(int32_t font, const char* text, const RECT& box, LONG delay, LONG time, DWORD flags) override;
  int32_t TextProgress(int32_t font, int32_t slot) override;
  bool GetText(int32_t font, int32_t slot, S_OVERLAY_TEXT* text) override;
  bool PutText(int32_t font, int32_t slot, const S_OVERLAY_TEXT* text) override;
  int32_t LoadPicture(const char* path) override;
  void ReleasePicture(int32_t picture) override;
  int32_t PictureFrameCount(int32_t picture) override;
  void DrawPicture(int32_t picture, int32_t frame, int32_t x, int32_t y) override;
  int32_t ShowSign(S_POINTER_SIGN& sign, const float point[3], int32_t ms) override;
  void DrawWinterCounter(const cWinterCounter& counter) override;
  void DrawMapEditorState(int32_t kind, int32_t orientation, int32_t height) override;
  void CaptureWaitingScreen(bool grey) override;
  void ShowWaitingScreen(bool host, const std::vector<S_WAITING_PLAYER>& players) override;
  bool StartTransferBar(const char* pack, int32_t steps) override;
  void StepTransferBar() override;
  void EndTransferBar() override;
  void ShowChat(const char* typed, const std::string* lines, int32_t count) override;

  // The waiting screen's picture as last captured, row by row.
  const std::vector<uint16_t>& WaitingPicture() const { return CapturePixels; }
  // Needed to find a pixel in WaitingPicture: with a width of 640, x 3 on row 2 is at index 2 *
  // 640 + 3 = 1283.
  int32_t WaitingPictureWidth() const { return iCaptureWidth; }

 private:
  // Owns the units: erasing an entry, or destroying this object, frees its Unit.
  std::map<int32_t, std::unique_ptr<Unit>> Pictures;
  int32_t iNextPicture = 0;
  std::vector<uint16_t> CapturePixels;
  int32_t iCaptureWidth = 0, iCaptureHeight = 0;
  S_WAITING_TEXTS WaitingTexts;
  bool bWaitingTextsRead = false;
  // Null until a bar is assigned, and freed with this object at the latest.
  std::unique_ptr<cLoadingBar> lpTransferBar;
};
