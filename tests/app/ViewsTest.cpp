// The anthill and surface views over the mission state, their cameras, and the
// camera's track mode that moves the game between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Mission.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "app/Views.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/EngineKernel.h"
#include "tests/support/TestSupport.h"
#include "ui/Help.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// SetUp writes these settings to INI/CAMERAS.INI before it makes the two cameras. The tests don't
// lean on the speeds given here: where a test needs a known motion, it sets the camera's speed
// fields itself.
const char* const kCamerasIni =
    "[Outdoor Camera]\nOUTCAM_ZOOM_SPEED=0.001\nOUTCAM_SCROLL_SPEED=0.8\nOUTCAM_SCROLL_ACC=0.005\n"
    "OUTCAM_ROT_SPEED=0.002\nOUTCAM_ROT_ACC=0.001\nOUTCAM_PHI=45\nOUTCAM_MAX_ZOOM=1.5\nOUTCAM_MIN_ZOOM=0.1\nFOV=60\n"
    "OUTCAM_HEIGHT=700\nNB_DIV_MOUSE_WHEEL=14\n"
    "[Anthill Camera]\nPHI_AH_CAM=55\nDCAM_CONE_MIN=300\nDCAM_CONE_MAX=1200\nAH_ZSPEED=0.3\nAH_ROT_LIN_SPEED=0.2\n"
    "AH_ZOOMSPEED=0.5\nAH_ZACC=0.005\nAH_THETAACC=0.001\nFOV=60\nNB_DIV_MOUSE_WHEEL=9\n";

// The common in-game frame of these tests: what the test wants to see at that moment.
std::function<void()> commonFrame;
// SetUp puts this back to zero, so a test can check how many common frames its own steps ran.
int commonFrames = 0;
// Stands in the state table as the frame of STATE_INGAME. It counts first and then runs the test's
// hook. The check matters because calling an empty std::function throws.
void CommonFrame() {
  ++commonFrames;
  if (commonFrame) commonFrame();
}
// Takes the enter place in the menu's row, so pushing STATE_MENU opens no real menu, while the
// row's leave function stays the program's own.
void NoMenuEnter() {}

// Runs the real mission frame and the real views on a small world: two anthills, both cameras, and
// a counting common frame. STATE_MISSION lies at the bottom of the state stack. A step there
// pushes a view, and a step in a view moves its camera and then runs the common frame. So a change
// of view takes two moves: the old view is popped at once, and the new one appears at the next
// StepState.
class ViewsTest : public ::testing::Test {
 protected:
  // The INI and model files go to the temporary folder before the objects that need them are made.
  // The mission state is pushed last, when everything its frame uses exists.
  void SetUp() override {
    InstallServices();
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    folder.Write("INI/CAMERAS.INI", kCamerasIni);
    folder.Write("INI/LUMIERE.INI", "[AM0]\nCouleur=100,100,100\nParcours=1\n[AM1]\nCouleur=100,100,100\nParcours=1\n");
    InitPackObjetMonde();
    // The anthill view loads the shown anthill's shell and entrance (the anthills
    // have no race: the shell's folder keeps its word RACES).
    StartEngineKernelAsTheProgramDoes();
    for (const char* model : {"O3D/AH/B/RACES/Ffd_rous.O3D", "O3D/AH/IO_SARVE.O3D"})
      folder.Write(model, render3d_test::ModelFile(render3d_test::kInsect));
    // Two anthills without places.
    lpTheAnthills = new C_AH_THE_ANTHILLS;
    lpTheAnthills->BuildLattice();
    // Camp 0's anthill lies at y 50000 and camp 1's at y 20000 with the same x, so y alone tells a
    // test which of them is shown.
    lpTheAnthills->CreateAnthill(0, 0, 50000.0f, 50000.0f, 0);
    lpTheAnthills->CreateAnthill(0, 1, 50000.0f, 20000.0f, 1);
    lpS3DEngine = new S3DEngine;
    lpGlobals = new cGlobals;
    // Fixed frame time in milliseconds: a speed of 0.001 turns a camera by 20 * 0.001 = 0.02 in
    // one step.
    lpGlobals->iElapsed = 20;
    InterfaceJeu = new cInterfaceJeu;

    ResetStateMachine();
    InitStateTable();
    // These rows replace those of InitStateTable, so they must be set after it. Each row holds the
    // frame, enter and leave functions, in that order.
    GameStateTable[STATE_MISSION] = {MainGeneral_Frame, nullptr, nullptr};
    GameStateTable[STATE_INGAME] = {CommonFrame, nullptr, nullptr};
    GameStateTable[STATE_MENU] = {nullptr, NoMenuEnter, MainMenu_Close};
    commonFrame = nullptr;
    commonFrames = 0;
    // -1 means that no view was shown yet. The first view then follows i_LocalOptionLancement: 0
    // brings the anthill, 1 or 2 the surface.
    iLastView = -1;
    i_LocalOptionLancement = 1;
    iCurrentAnthillCamp = 0;
    InitPackCamera();
    InitPackCameraSarvekliere(0);
    // Only pushed, not stepped: a test can still change the launch option before its first
    // StepState picks the view.
    PushState(STATE_MISSION);
  }
  void TearDown() override {
    // The states go first, while the cameras and anthills still exist: leaving the anthill view
    // stores where the camera looked and releases the shell model.
    PopAllStates();
    // The hook may hold references to locals of the test body, which has ended by now.
    commonFrame = nullptr;
    for (GroupeDravonel* group : groups) delete group;
    ClosePackCameraSarvekliere();
    ClosePackCamera();
    DeleteLumiereManager();
    delete lpTheAnthills, lpTheAnthills = nullptr;
    delete InterfaceJeu, InterfaceJeu = nullptr;
    delete lpGlobals, lpGlobals = nullptr;
    InitPackObjetSarvek3D();
    delete lpS3DEngine, lpS3DEngine = nullptr;
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    delete lpHelp, lpHelp = nullptr;
    ClosePackReseau();
    // This table is global and would carry a kept camera place into the next test. It is refilled
    // after the states are popped, since leaving the anthill view writes to it.
    for (float(&record)[4] : AHPosFromCamp) std::fill(record, record + 4, -1.0f);
    ResetStateMachine();
    i_LocalOptionLancement = 2;
    iLastView = -1;
  }

  // A group at (x, y) in a situation: 0 the surface, n the anthill of camp n - 1.
  GroupeDravonel* Group(int32_t situation, float x = 1200.0f, float y = 3400.0f) {
    S_GROUP_CREATION record;
    GroupeDravonel* group = new GroupeDravonel(&record);
    group->iSituation = situation;
    group->Position[0] = x, group->Position[1] = y, group->Position[2] = 0.0f;
    // The fixture deletes what is in this list, so a test that deletes a group itself must take it
    // out first.
    groups.push_back(group);
    return group;
  }
  C_CAMERA_TRACK_MODE& Track() { return InterfaceJeu->CameraTrackMode; }

  TempDataFolder folder;
  std::vector<GroupeDravonel*> groups;
};

// Each toggle pops the view back to the mission state, whose next frame pushes the other one.
// Option 1 gives surface, anthill, surface, anthill; option 0 the reverse.
TEST_F(ViewsTest, TheMissionFramePushesTheViewsInTurn) {
  const struct {
    int32_t option;
    int first;
  } cases[] = {{1, STATE_SURFACE}, {2, STATE_SURFACE}, {0, STATE_ANTHILL}};
  for (const auto& c : cases) {
    PopAllStates();
    PushState(STATE_MISSION);
    // Forgets the view that the previous case ended in, so that this case starts like a fresh
    // mission.
    iLastView = -1;
    i_LocalOptionLancement = c.option;
    StepState();
    EXPECT_EQ(GetCurrentState(), c.first) << "option " << c.option;
    int expected = c.first;
    for (int i = 0; i < 3; ++i) {
      ToggleView();
      EXPECT_EQ(GetCurrentState(), STATE_MISSION);
      StepState();
      expected = expected == STATE_SURFACE ? STATE_ANTHILL : STATE_SURFACE;
      EXPECT_EQ(GetCurrentState(), expected);
    }
  }
}

TEST_F(ViewsTest, EachViewStepsItsCameraBeforeTheCommonFrame) {
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_SURFACE);
  EXPECT_EQ(lpS3DEngine->lpScene->active, lpCameraSarvek->lpCamera);
  // Speed and target speed are equal, so no acceleration comes in and the turn is exactly speed
  // times elapsed time.
  lpCameraSarvek->fRotationSpeed = lpCameraSarvek->fTargetRotationSpeed = 0.001f;
  const float heading = lpCameraSarvek->fHeading;
  float seen = heading;
  // Reads the heading from inside the common frame: it can differ from the old one only if the
  // camera was stepped before.
  commonFrame = [&] { seen = lpCameraSarvek->fHeading; };
  StepState();
  EXPECT_FLOAT_EQ(seen, heading - 0.02f) << "20 ms at 0.001";
  EXPECT_EQ(commonFrames, 1);

  ToggleView();
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  CameraSarvekliere& camera = *lpCameraSarvekliere;
  EXPECT_EQ(lpS3DEngine->lpScene->active, camera.lpCamera);
  EXPECT_TRUE(camera.bActive);
  EXPECT_FALSE(lpCameraSarvek->bActive);
  camera.fAngularSpeed = camera.fTargetAngularSpeed = 0.001f;
  const float theta = camera.fTheta;
  commonFrame = [&] { seen = lpCameraSarvekliere->fTheta; };
  StepState();
  EXPECT_GT(seen, theta);
  // Still only the second common frame: the step in between, where the mission frame pushed the
  // anthill view, ran none.
  EXPECT_EQ(commonFrames, 2);
}

TEST_F(ViewsTest, TheFrozenHelpPictureStopsTheCamerasButNotTheCommonFrame) {
  lpHelp = new cHelp;
  lpHelp->bFreeze = 1;
  i_LocalOptionLancement = 1;
  // The order follows the option set above: the surface comes first, and the toggle at the loop's
  // end brings the anthill for the second round.
  for (int view : {STATE_SURFACE, STATE_ANTHILL}) {
    StepState();
    ASSERT_EQ(GetCurrentState(), view);
    lpCameraSarvek->fRotationSpeed = lpCameraSarvek->fTargetRotationSpeed = 0.001f;
    lpCameraSarvekliere->fAngularSpeed = lpCameraSarvekliere->fTargetAngularSpeed = 0.001f;
    const float heading = lpCameraSarvek->fHeading, theta = lpCameraSarvekliere->fTheta;
    // Compared as a difference, because the count runs on from one view to the next.
    const int frames = commonFrames;
    StepState();
    EXPECT_EQ(lpCameraSarvek->fHeading, heading);
    EXPECT_EQ(lpCameraSarvekliere->fTheta, theta);
    EXPECT_EQ(commonFrames, frames + 1);
    ToggleView();
  }
}

TEST_F(ViewsTest, TheAnthillViewLooksAgainWhereItLookedWhenLeft) {
  i_LocalOptionLancement = 0;
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_NE(lpTheAnthills->GetAnthill(0)->lpShellModel, nullptr) << "the view shows the anthill";
  CameraSarvekliere& camera = *lpCameraSarvekliere;
  camera.SetPolar(camera.fBandTop - 150.0f, 2.0f, camera.fDistance);
  const float theta = camera.fTheta, height = camera.fHeight;

  ToggleView();
  EXPECT_NE(AHPosFromCamp[0][0], -1.0f) << "the view kept where the camera looked";
  EXPECT_EQ(lpTheAnthills->GetAnthill(0)->lpShellModel, nullptr) << "and let it go";
  StepState();  // the surface
  // Turns the camera elsewhere while the surface is shown. Without this the angle and height would
  // match on return even if nothing had been restored.
  camera.SetPolar(camera.fBandTop, 5.0f, camera.fDistance);
  ToggleView();
  StepState();  // the anthill again
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_NEAR(camera.fTheta, theta, 1e-4f);
  EXPECT_NEAR(camera.fHeight, height, 1e-2f);
}

TEST_F(ViewsTest, GoToViewLeavesAndEntersTheAnthillViewOfTheCamp) {
  i_LocalOptionLancement = 0;
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, 0);

  // The shown view is popped inside the call, which stores the look for camp 0, the anthill being
  // left, not for camp 1, the one asked for.
  GoToView(STATE_ANTHILL, 1);
  EXPECT_EQ(GetCurrentState(), STATE_MISSION) << "the view shown was left";
  EXPECT_NE(AHPosFromCamp[0][0], -1.0f) << "for the anthill it showed";
  EXPECT_EQ(AHPosFromCamp[1][0], -1.0f);
  StepState();
  EXPECT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, 1);
  EXPECT_EQ(lpCameraSarvekliere->Origin[1], 20000.0f);
  const C_AH_ANTHILL* shown = lpTheAnthills->GetAnthill(1);
  EXPECT_EQ(lpTheAnthills->GetAnthill(0)->lpShellModel, nullptr) << "the anthill left has released its objects";
  ASSERT_NE(shown->lpShellModel, nullptr) << "the anthill shown has loaded its objects";
  V3E_VECTOR at;
  shown->lpShellModel->GetPosition(&at);
  EXPECT_EQ(at.y, 20000.0f);

  GoToView(STATE_ANTHILL, 1);  // even the anthill already shown is entered anew
  EXPECT_EQ(shown->lpShellModel, nullptr);
  StepState();
  EXPECT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_NE(shown->lpShellModel, nullptr);

  GoToView(STATE_SURFACE, -1);
  StepState();
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
  GoToView(5, 0);  // no such view
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
}

TEST_F(ViewsTest, TogglingUnderTheMenuDoesNothing) {
  StepState();
  PushState(STATE_MENU);
  ToggleView();
  GoToView(STATE_ANTHILL, 1);
  // Mission, surface and menu: both calls left the stack as it was, with the surface still between
  // the other two.
  EXPECT_EQ(GetStateDepth(), 3);
  EXPECT_EQ(GetCurrentState(), STATE_MENU);
  EXPECT_EQ(GetStackedState(1), STATE_SURFACE);
}

TEST_F(ViewsTest, WithoutAnAnthillCameraTheSurfaceStays) {
  // TearDown closes this camera again, so closing has to work when it is already gone.
  ClosePackCameraSarvekliere();
  i_LocalOptionLancement = 0;
  StepState();
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
  ToggleView();
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
  GoToView(STATE_ANTHILL, 0);
  StepState();
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
}

TEST_F(ViewsTest, TheLoadingBarrierRunsOnceAfterTheMenuInANetworkGame) {
  StepState();
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  bAfterMenuNetwork = 1;
  StepState();
  EXPECT_EQ(bAfterMenuNetwork, 0);  // the first surface frame took the barrier
  StepState();
  EXPECT_EQ(bAfterMenuNetwork, 0);
  PushState(STATE_MENU);
  // Popping runs MainMenu_Close, the leave function kept in the menu's row, and the barrier flag
  // is up again afterwards.
  PopState();  // leaving the menu calls for the barrier again
  EXPECT_EQ(bAfterMenuNetwork, 1);
  StepState();
  EXPECT_EQ(bAfterMenuNetwork, 0);
  // Cleared so that TearDown pops the states with no network game running.
  lpReseau->bGameStarted = 0;
}

// ---------------------------------------------------------------------------------
// The track mode

TEST_F(ViewsTest, AnIndexAbove8192IsStoredSwitchesNothingAndIsDroppedAtTheNextUpdate) {
  StepState();
  Track().SetTrackedObject(9000);
  EXPECT_EQ(Track().GetTrackedObject(), 9000);
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
  StepState();
  EXPECT_FALSE(Track().IsTracking());
}

TEST_F(ViewsTest, ASurfaceGroupTrackedFromTheAnthillViewBringsTheSurface) {
  i_LocalOptionLancement = 0;
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  GroupeDravonel* group = Group(0, 1200.0f, 3400.0f);
  // The call itself leaves the wrong view. The next step pushes the surface, and the one after it
  // moves the camera's target onto the group.
  Track().SetTrackedObject(group->GetId());
  EXPECT_EQ(GetCurrentState(), STATE_MISSION);
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_SURFACE);
  StepState();
  EXPECT_TRUE(Track().IsTracking());
  EXPECT_EQ(lpCameraSarvek->Target.x, 1200.0f);
  EXPECT_EQ(lpCameraSarvek->Target.y, 3400.0f);

  Track().SetTrackedObject(group->GetId());  // already in its view
  EXPECT_EQ(GetCurrentState(), STATE_SURFACE);
}

TEST_F(ViewsTest, AGroupInAnAnthillBringsThatAnthillsView) {
  StepState();
  GroupeDravonel* group = Group(2, 50100.0f, 20100.0f);  // in camp 1's anthill
  Track().SetTrackedObject(group->GetId());
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, 1);
  // The pointer is kept to show that tracking inside the shown anthill does not enter it anew, as
  // GoToView would: a reload would release this model.
  const ObjetSarvek3D* shell = lpTheAnthills->GetAnthill(1)->lpShellModel;
  ASSERT_NE(shell, nullptr);
  Track().SetTrackedObject(group->GetId());
  EXPECT_EQ(GetCurrentState(), STATE_ANTHILL) << "the anthill shown stays";
  StepState();
  EXPECT_TRUE(Track().IsTracking());
  EXPECT_EQ(lpTheAnthills->GetAnthill(1)->lpShellModel, shell) << "and keeps its objects";
}

TEST_F(ViewsTest, TrackingEndsWhenTheGroupDiesOrLeavesTheView) {
  StepState();
  GroupeDravonel* group = Group(0);
  Track().SetTrackedObject(group->GetId());
  StepState();
  EXPECT_TRUE(Track().IsTracking());
  // Emptied before the delete, or TearDown would delete the group a second time.
  groups.clear();
  delete group;
  StepState();
  EXPECT_FALSE(Track().IsTracking());

  GroupeDravonel* other = Group(0);
  Track().SetTrackedObject(other->GetId());
  // The view was chosen when tracking was set. A later move of the group does not renew that
  // choice, it ends the tracking at the next update.
  other->iSituation = 1;  // it went into camp 0's anthill, not shown
  StepState();
  EXPECT_FALSE(Track().IsTracking());
}

}  // namespace
