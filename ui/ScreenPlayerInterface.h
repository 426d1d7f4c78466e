// The player's screen as the simulation sees it: the HUD, the flying icons, the
// selection, the maps and the panels of this program's interface.
#pragma once

#include "world/PlayerInterface.h"

class cScreenPlayerInterface : public IPlayerInterface {
 public:
  IconeVolante* CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) override;
  void DeleteIcon(IconeVolante* icon) override;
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
  std::vector<int32_t> SelectedObjectIds() override;
  int32_t SelectionCount() override;
  void ForgetSelectedGroup(int32_t groupId) override;
  void ForgetGroundSelectObject(int32_t objectId) override;
  void ExcludeGroupFromSelectionLights(GroupeDravonel* group) override;
  void ExcludeFromSelectionLights(ElementGroupe* member) override;
  void IncludeInSelectionLights(int32_t lightSet, ElementGroupe* member) override;
  void AddMapEvent(int32_t kind, int32_t x, int32_t y) override;
  void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) override;
  void RefreshPlayerCounters() override;
  void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) override;
  void GetMessageZonePosition(int32_t* x, int32_t* y) override;
  bool GetMessageBox(RECT* box) override;
  void RefreshBlockingButton() override;
  void RefreshBeetleButton() override;
  void RefreshLayingList() override;
  void ReleaseWholeMapButton() override;
  bool HasWorkPreferencesPanel() override;
  bool HasWorkPreferenceRow(int32_t kind) override;
  bool PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) override;
  int32_t GetLayingRowCount() override;
  int32_t GetLayingRowKind(int32_t row) override;
  int32_t GetLayingRowLayCount(int32_t row) override;
  void SetLayingRowMark(int32_t row, bool shown) override;
  void SetLayingRowLaid(int32_t row, int32_t laid) override;
  void SetLayingRowAvailable(int32_t row, bool available) override;
  void SetLayingRowUnits(int32_t row, int32_t units) override;
  bool IsSurfaceViewShown() override;
  bool IsUnexplored(float x, float y) override;
  void BuildMinimapImage(const Niveau& level) override;
  void PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) override;
  void TrackWithCamera(int32_t objectId) override;
  void StopCameraTracking() override;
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
  int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) override;
};
