// The controller's keys on a small world: which button a key presses, the army keys,
// the whole map held by Shift, the cameras' keys and the selection keys.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "tests/ui/SelectionFixture.h"
#include "ui/Bouton.h"
#include "ui/ControlManager.h"
#include "ui/InterfaceJeu.h"
#include "ui/KeyActionTable.h"
#include "world/ArmeeDravonel.h"

namespace {

enum { PRESS = TOUCHE_ENFONCEE, RELEASE = TOUCHE_RELACHEE, ALT_PRESS = TOUCHE_SYSTEME_ENFONCEE };

// What a test row's events did.
std::vector<int> raised;
template <int EVENT>
void KeyHeard(Controle*) {
  raised.push_back(EVENT);
}
void HearMenu(C_CONTROL_MANAGER* m) {
  m->AllocEvents(11);
  m->SetEvent(CONTROL_EVENT_LBUTTON_UP, KeyHeard<1>);
  m->SetEvent(CONTROL_EVENT_PRESSED, KeyHeard<10>);
}

class KeyShortcutsTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    C_CONTROL_MANAGER_InitPack();
    ResetStateMachine();
    PushState(STATE_SURFACE);
    InterfaceJeu = &controller;
    raised.clear();
    bShiftKeyDown = bControlKeyDown = bShowBuildStamp = 0;
  }
  void TearDown() override {
    InterfaceJeu = nullptr;
    lpCameraSarvekliere = nullptr;
    bShiftKeyDown = bControlKeyDown = bShowBuildStamp = 0;
    bOpenMenusRequest = 0;
    iNextPage = -1;
    ResetStateMachine();
    C_CONTROL_MANAGER_InitPack();
    SelectionFixture::TearDown();
  }
  // The handler of the row bound to the action, as the key table calls it.
  static void Key(int32_t action, int kind) {
    for (const KEY_ROW& row : KeyRows)
      if (row.iAction == action && row.lpHandler) {
        INPUT_EVENT event{0, 0, 0, 0, 0, action, 0, kind};
        row.lpHandler(&event);
        return;
      }
    ADD_FAILURE() << "no row for action " << action;
  }
  // A named button of the root with the manager of a function-table row.
  template <class BUTTON>
  BUTTON* Named(BUTTON* button, const char* name, int32_t row) {
    button->lpNom = new char[64];
    std::snprintf(button->lpNom, 64, "%s", name);
    button->SetManager(new C_CONTROL_MANAGER(row, button));
    button->Show();
    return button;
  }
  Bouton* Toggle(const char* name, int32_t row) {
    return Named(new Bouton(&ui.root, 0, nullptr, 0, 0, true), name, row);
  }

  cInterfaceJeu controller;
};

// A camera following a group (the script's reinforcement) is the player's again as
// soon as he moves it: an arrow key's press or the home key stops the following; an
// arrow key's release leaves it as it is.
TEST_F(KeyShortcutsTest, TheArrowAndHomeKeysTakeTheCameraFromAFollowedGroup) {
  CameraSarvek camera{CameraSarvek::S_RECORD_ONLY{}};
  lpCameraSarvek = &camera;
  const TestGroup* followed = Group(1);
  C_CAMERA_TRACK_MODE& track = controller.CameraTrackMode;
  const struct {
    int32_t action;
    int kind;
    bool stops;
  } cases[] = {{0, PRESS, true},    {1, PRESS, true},    {2, PRESS, true}, {3, PRESS, true},
               {0, RELEASE, false}, {3, RELEASE, false}, {56, PRESS, true}};
  for (const auto& c : cases) {
    track.iTrackedObject = followed->GetId();
    Key(c.action, c.kind);
    EXPECT_EQ(track.IsTracking(), !c.stops) << "action " << c.action << " kind " << c.kind;
  }
  lpCameraSarvek = nullptr;
}

TEST_F(KeyShortcutsTest, MenuKeysPressTheMenuButtonOnRelease) {
  FonctionTable[5] = FONCTION_ROW{nullptr, HearMenu, nullptr, nullptr, nullptr, nullptr, nullptr};
  Named(new BoutonPoussoir(&ui.root, nullptr), "BoutonMenu", 5);
  for (int32_t action : {4, 11, 17}) {  // Pause, Esc, F1
    raised.clear();
    Key(action, PRESS);
    EXPECT_TRUE(raised.empty()) << action;
    Key(action, RELEASE);
    EXPECT_EQ(raised, std::vector<int>{1}) << action;
  }
}

TEST_F(KeyShortcutsTest, PatrolKeyArmsAndDisarmsThePatrolButton) {
  Bouton* patrol = Toggle("BoutonPatrouiller", 0);
  patrol->Show();
  Key(60, PRESS);
  EXPECT_FALSE(patrol->IsOn());
  Key(60, RELEASE);
  EXPECT_TRUE(patrol->IsOn());
  EXPECT_EQ(ui.root.bPatrolPlacing, 1);
  Key(60, RELEASE);
  EXPECT_FALSE(patrol->IsOn());
  EXPECT_EQ(ui.root.bPatrolPlacing, 0);
  // A hidden button is not usable: the key does nothing.
  patrol->Hide();
  Key(60, RELEASE);
  EXPECT_FALSE(patrol->IsOn());
}

TEST_F(KeyShortcutsTest, ArmyKeysWithCtrlOrAlt) {
  TestGroup* a = Group(1);
  TestGroup* b = Group(1);
  SelectIcon(a->lpIcon);
  SelectIcon(b->lpIcon);
  struct Case {
    bool ctrl;
    int kind;
    std::vector<std::pair<int32_t, int32_t>> requests;  // kind, parameter
  } cases[] = {
      // Ctrl+3 adds the selection to army 2, then selects it.
      {true, PRESS, {{ArmeeManager::REQUEST_MAKE_NUMBERED, 2}, {ArmeeManager::REQUEST_SELECT, 31}}},
      // 3 alone selects army 2.
      {false, PRESS, {{ArmeeManager::REQUEST_SELECT, 31}}},
      // Alt+3 (a system key) selects it too; the Ctrl flag does not make an army.
      {true, ALT_PRESS, {{ArmeeManager::REQUEST_SELECT, 31}}},
      // A release asks nothing.
      {true, RELEASE, {}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < ArmeeManager::NB_REQUESTS; ++i) armies.RequestKind[i] = ArmeeManager::REQUEST_EMPTY;
    bControlKeyDown = c.ctrl ? 1 : 0;
    Key(31, c.kind);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int i = 0; i < ArmeeManager::NB_REQUESTS; ++i)
      if (armies.RequestKind[i] != ArmeeManager::REQUEST_EMPTY)
        got.emplace_back(armies.RequestKind[i], armies.RequestParameter[i]);
    EXPECT_EQ(got, c.requests) << c.ctrl << " " << c.kind;
  }
}

TEST_F(KeyShortcutsTest, ShiftShowsTheWholeMapWhileHeldUnlessPinned) {
  Minimap& map = controller.MiniMap;
  Key(9, PRESS);
  EXPECT_EQ(map.bWholeMap, 1);
  EXPECT_EQ(bShiftKeyDown, 1);
  Key(9, RELEASE);
  EXPECT_EQ(map.bWholeMap, 0);
  EXPECT_EQ(bShiftKeyDown, 0);

  map.bWholeMapPinned = 1;
  map.bWholeMap = 1;
  Key(9, PRESS);
  Key(9, RELEASE);
  EXPECT_EQ(map.bWholeMap, 1);
  EXPECT_EQ(bShiftKeyDown, 0);
}

TEST_F(KeyShortcutsTest, CtrlIsHeldBetweenPressAndRelease) {
  Key(10, PRESS);
  EXPECT_EQ(bControlKeyDown, 1);
  Key(10, RELEASE);
  EXPECT_EQ(bControlKeyDown, 0);
}

TEST_F(KeyShortcutsTest, AnthillCameraKeysTurnAndZoomTheOtherWay) {
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  CameraSarvekliere camera;
  camera.AH_ZOOMSPEED = 0.5f;
  camera.AH_ROT_LIN_SPEED = 2.0f;
  lpCameraSarvekliere = &camera;
  struct Case {
    int32_t action;
    int kind;
    float zoom, rotation;
  } cases[] = {
      {12, PRESS, -0.5f, 0.0f},   // numeric +: toward the floor
      {12, RELEASE, 0.0f, 0.0f},  //
      {13, PRESS, 0.5f, 0.0f},    // numeric -
      {14, PRESS, 0.5f, 0.0f},    // numeric * presses nothing
      {14, RELEASE, 0.0f, 0.0f},  // and stops the zoom
      {15, PRESS, 0.0f, 2.0f},    // numeric 6
      {16, PRESS, 0.0f, -2.0f},   // numeric 4
      {16, RELEASE, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Key(c.action, c.kind);
    EXPECT_EQ(camera.fZoomSpeed, c.zoom) << c.action << " " << c.kind;
    EXPECT_EQ(camera.fRotationValue, c.rotation) << c.action << " " << c.kind;
  }
}

TEST_F(KeyShortcutsTest, SwitchesToggleOnTheirKeys) {
  Key(20, PRESS);
  EXPECT_EQ(bShowBuildStamp, 0);
  Key(20, RELEASE);
  EXPECT_EQ(bShowBuildStamp, 1);
  Key(7, PRESS);  // Tab
  EXPECT_EQ(ui.root.bFlyingIconsHidden, 1);
  Key(7, RELEASE);
  EXPECT_EQ(ui.root.bFlyingIconsHidden, 1);
  Key(7, PRESS);
  EXPECT_EQ(ui.root.bFlyingIconsHidden, 0);
}

TEST_F(KeyShortcutsTest, MergeIsQueuedOnTheReleaseOfEitherFRow) {
  for (int32_t action : {44, 52}) {
    for (PENDING_ACTION& slot : controller.PendingActions) slot.id = PENDING_ACTION_FREE;
    Key(action, PRESS);
    EXPECT_EQ(controller.PendingActions[0].id, PENDING_ACTION_FREE);
    Key(action, RELEASE);
    EXPECT_EQ(controller.PendingActions[0].id, ACTION_MERGE_GROUPS);
  }
}

TEST_F(KeyShortcutsTest, EnterTracksTheFirstSelectedGroupOrArmyAndStops) {
  TestGroup* lone = Group(1);
  TestGroup* member = Group(1);
  ArmeeDravonel* army = Army(1, {member});
  C_CAMERA_TRACK_MODE& track = controller.CameraTrackMode;
  Key(26, PRESS);  // nothing selected
  EXPECT_FALSE(track.IsTracking());
  SelectIcon(lone->lpIcon);
  Key(26, PRESS);
  EXPECT_EQ(track.GetTrackedObject(), lone->GetId());
  Key(26, PRESS);
  EXPECT_FALSE(track.IsTracking());
  ClearSelection();
  SelectIcon(army->lpIcon);
  Key(26, RELEASE);
  EXPECT_FALSE(track.IsTracking());
  Key(26, PRESS);
  EXPECT_EQ(track.GetTrackedObject(), member->GetId());
}

TEST_F(KeyShortcutsTest, BloodLustReachesSelectedGroupsAndArmyMembers) {
  TestGroup* lone = Group(1);
  TestGroup* member = Group(1);
  TestGroup* other = Group(1);
  ArmeeDravonel* army = Army(1, {member});
  SelectIcon(lone->lpIcon);
  SelectIcon(army->lpIcon);
  Key(61, RELEASE);
  EXPECT_EQ(lone->bIsInBloodLust, 0);
  Key(61, PRESS);
  EXPECT_EQ(lone->bIsInBloodLust, 1);
  EXPECT_EQ(member->bIsInBloodLust, 1);
  EXPECT_EQ(other->bIsInBloodLust, 0);
}

TEST_F(KeyShortcutsTest, QuitKeyAsksForTheQuitPageOnlyInASoloGame) {
  ConfirmQuitPage = 12;
  Key(55, PRESS);
  EXPECT_EQ(bOpenMenusRequest, 1);
  EXPECT_EQ(iNextPage, 12);
  bOpenMenusRequest = 0;
  StartNetworkGame();
  Key(55, RELEASE);
  EXPECT_EQ(bOpenMenusRequest, 0);
  ConfirmQuitPage = -1;
}

// A map event's point off the level's square and in no place of the player's anthill
// only changes the view.
TEST_F(KeyShortcutsTest, AMapPointInNoPlaceOnlySwitchesTheView) {
  CameraSarvekliere camera;
  lpCameraSarvekliere = &camera;
  const float theta = camera.fTheta;
  GoToMapPoint(-5000.0f, -5000.0f);
  EXPECT_NE(GetCurrentState(), STATE_SURFACE);
  EXPECT_EQ(camera.fTheta, theta);
}

}  // namespace
