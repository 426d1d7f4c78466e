// What the simulation tells the player and asks of the player's screen.
//
// The game's rules run the same whatever one player's screen shows: a headless run,
// a saved game's replay and every machine of a network game must compute the same
// world. So the simulation never reaches into the interface, and draws nothing itself;
// every call it makes to the HUD, the flying icons, the selection, the maps, the
// panels and whatever it shows over the view goes through the player's interface,
// which the interface implements and the program installs. The calls stay
// synchronous, in the order the game makes them.
//
// The interface is made of small services, one for each role, each with its own slot
// in its own header, so that a file includes and calls only the role it uses and a
// test's stand-in plays only the role its test looks at:
// - PlayerIcons (world/PlayerIcons.h): the flying icons of the world's objects;
// - PlayerSelection (world/PlayerSelection.h): the selection and its lights;
// - PlayerMessages (world/PlayerMessages.h): messages, HUD counters, map marks;
// - PlayerPanels (world/PlayerPanels.h): the panels and buttons of the game's state;
// - PlayerView (world/PlayerView.h): the view shown, the fog, the maps, the camera;
// - TutorialControls (world/TutorialControls.h): the script's tutorial steps;
// - PlayerOverlays (world/PlayerOverlays.h): texts, pictures and signs over the view;
// - NetworkScreen (net/NetworkScreen.h): the network's waiting screen, transfer bar
//   and chat.
// The screen is one object that plays every role (cScreenPlayerInterface);
// InstallPlayerInterface puts such an object in every slot.
//
// Answers the simulation reads back (whether an icon is selected, a panel's rows, how
// far a font has written a text) only ever steer what is shown, what the local player
// ordered or when the script goes on, never the rules.
// The quiet roles are those of a program without a screen: they show nothing and
// answer as an empty screen would. A test's stand-in starts from the quiet role it
// replaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Service.h"
#include "net/NetworkScreen.h"
#include "platform/win/Win.h"
#include "world/PlayerIcons.h"
#include "world/PlayerMessages.h"
#include "world/PlayerOverlays.h"
#include "world/PlayerPanels.h"
#include "world/PlayerSelection.h"
#include "world/PlayerView.h"
#include "world/TutorialControls.h"

class cQuietPlayerIcons : public IPlayerIcons {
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
};

class cQuietPlayerSelection : public IPlayerSelection {
 public:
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
};

class cQuietPlayerMessages : public IPlayerMessages {
 public:
  void AddMapEvent(int32_t, int32_t, int32_t) override {}
  void ShowMessage(int32_t, int32_t, int32_t, bool) override {}
  void RefreshPlayerCounters() override {}
  void AdvanceMessagesTime(int32_t) override {}
  void SetPlayerCounters(int32_t, int32_t, int32_t, int32_t) override {}
  void GetMessageZonePosition(int32_t* x, int32_t* y) override { *x = *y = 0; }
  bool GetMessageBox(RECT*) override { return false; }
  int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) override;
};

class cQuietPlayerPanels : public IPlayerPanels {
 public:
  void RefreshBlockingButton() override {}
  void RefreshBeetleButton() override {}
  void RefreshLayingList() override {}
  void ReleaseWholeMapButton() override {}
  bool HasWorkPreferencesPanel() override { return false; }
  bool HasWorkPreferenceRow(int32_t) override { return false; }
  bool PlaceWorkPreferenceCartridge(int32_t, int32_t, int32_t) override { return false; }
  void SetWorkPreferenceCartridgeEnabled(int32_t, bool) override {}
  int32_t GetLayingRowCount() override { return -1; }
  int32_t GetLayingRowKind(int32_t) override { return -1; }
  int32_t GetLayingRowLayCount(int32_t) override { return 0; }
  void SetLayingRowMark(int32_t, bool) override {}
  void SetLayingRowLaid(int32_t, int32_t) override {}
  void SetLayingRowAvailable(int32_t, bool) override {}
  void SetLayingRowUnits(int32_t, int32_t) override {}
  bool PlaceLayingRow(int32_t, int32_t, int32_t) override { return false; }
  void ShowWorkersKeptInside(bool) override {}
};

class cQuietPlayerView : public IPlayerView {
 public:
  bool IsSurfaceViewShown() override { return false; }
  bool IsUnexplored(float, float) override { return false; }
  void BuildMinimapImage(const Niveau&) override {}
  void AnimateMinimap(int32_t, int32_t) override {}
  void PaintAnthillMapPlace(int32_t, int32_t, bool) override {}
  void TrackWithCamera(int32_t) override {}
  void StopCameraTracking() override {}
  int32_t GetTrackedObject() override { return -1; }
  void ShowInterface(bool) override {}
  void EnableMouseButtons() override {}
};

class cQuietTutorialControls : public ITutorialControls {
 public:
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
};

class cQuietPlayerOverlays : public IPlayerOverlays {
 public:
  // The smallest screen the program opens.
  void GetScreenSize(int32_t* width, int32_t* height) override {
    *width = 640;
    *height = 480;
  }
  int32_t ShowText(int32_t, const char*, const RECT&, LONG, LONG, DWORD) override { return -1; }
  int32_t TextProgress(int32_t, int32_t) override { return OVERLAY_TEXT_GONE; }
  int32_t LoadPicture(const char*) override { return -1; }
  void ReleasePicture(int32_t) override {}
  int32_t PictureFrameCount(int32_t) override { return 0; }
  void DrawPicture(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t ShowSign(S_POINTER_SIGN&, const float[3], int32_t) override { return SIGN_NOT_SHOWN; }
  void DrawWinterCounter(const cWinterCounter&) override {}
  void DrawMapEditorState(int32_t, int32_t, int32_t) override {}
};

class cQuietNetworkScreen : public INetworkScreen {
 public:
  void CaptureWaitingScreen(bool) override {}
  void ShowWaitingScreen(bool, const std::vector<S_WAITING_PLAYER>&) override {}
  bool StartTransferBar(const char*, int32_t) override { return false; }
  void StepTransferBar() override {}
  void EndTransferBar() override {}
  void ShowChat(const char*, const std::string*, int32_t) override {}
};

// The interface of a program without a screen, every role quiet.
class cQuietPlayerInterface : public cQuietPlayerIcons,
                              public cQuietPlayerSelection,
                              public cQuietPlayerMessages,
                              public cQuietPlayerPanels,
                              public cQuietPlayerView,
                              public cQuietTutorialControls,
                              public cQuietPlayerOverlays,
                              public cQuietNetworkScreen {};

// Puts one object that plays every role in every role's slot.
template <class Screen>
void InstallPlayerInterface(Screen* screen) {
  PlayerIcons.Install(screen);
  PlayerSelection.Install(screen);
  PlayerMessages.Install(screen);
  PlayerPanels.Install(screen);
  PlayerView.Install(screen);
  TutorialControls.Install(screen);
  PlayerOverlays.Install(screen);
  NetworkScreen.Install(screen);
}
// Empties every role's slot.
void RemovePlayerInterface();

// Installs an object in the slot of every role it plays, for the life of this one,
// then puts back what each slot held: the screen or the quiet interface in all of
// them, a test's stand-in of one role in that role's slot only.
class cScopedPlayerInterface {
 public:
  template <class Screen>
  explicit cScopedPlayerInterface(Screen* screen) {
    Hold(icons, PlayerIcons, screen);
    Hold(selection, PlayerSelection, screen);
    Hold(messages, PlayerMessages, screen);
    Hold(panels, PlayerPanels, screen);
    Hold(view, PlayerView, screen);
    Hold(tutorial, TutorialControls, screen);
    Hold(overlays, PlayerOverlays, screen);
    Hold(network, NetworkScreen, screen);
  }
  cScopedPlayerInterface(const cScopedPlayerInterface&) = delete;
  cScopedPlayerInterface& operator=(const cScopedPlayerInterface&) = delete;

 private:
  template <class Role>
  using Held = std::optional<cScopedService<Role>>;
  template <class Role, class Screen>
  static void Hold(Held<Role>& held, cServiceSlot<Role>& slot, Screen* screen) {
    if constexpr (std::is_convertible_v<Screen*, Role*>) held.emplace(slot, screen);
  }

  Held<IPlayerIcons> icons;
  Held<IPlayerSelection> selection;
  Held<IPlayerMessages> messages;
  Held<IPlayerPanels> panels;
  Held<IPlayerView> view;
  Held<ITutorialControls> tutorial;
  Held<IPlayerOverlays> overlays;
  Held<INetworkScreen> network;
};
