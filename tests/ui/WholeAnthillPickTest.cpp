// A right click on the whole-anthill map: over a place the map button goes off and the
// camera centres on that place; over nothing the map stays. Either way the selection
// is kept.
#include <gtest/gtest.h>

#include <cstdio>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "platform/win/Cursor.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "ui/Bouton.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"

namespace {

const float OX = 50000.0f, OY = 20000.0f;

class WholeAnthillPickTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    WriteLandslides(folder);
    C_AH_THE_ANTHILLS_InitPack();
    ASSERT_EQ(lpTheAnthills->CreateAnthill(0, 0, OX, OY, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    engineCamera = V3e_Scene_Create_Camera(Scene());
    V3e_Camera_Set_Fov(engineCamera, 60.0f);
    V3e_Scene_Set_Active_Camera(Scene(), engineCamera);
    camera.iAnthillId = 0;
    camera.fLookAtHeight = C_AH_ANTHILL::ORIGIN_Z;
    camera.iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
    lpCameraSarvekliere = &camera;
    ihm = &root;
    button = new Bouton(&root, 0, nullptr, 0, 0, true);
    button->lpNom = new char[16];
    std::snprintf(button->lpNom, 16, "%s", "BoutonMaxiMap");
    PushState(STATE_ANTHILL);
  }
  void TearDown() override {
    ResetStateMachine();
    ihm = nullptr;
    lpCameraSarvekliere = nullptr;
    C_AH_THE_ANTHILLS_ClosePack();
    Engine3DTest::TearDown();
  }
  // Straight above an anthill-local point, the cursor in the middle of the view.
  void LookAt(float x, float y) {
    V3E_VECTOR eye{OX + x, OY + y - 1.0f, 600.0f, 0.0f}, target{OX + x, OY + y, 0.0f, 0.0f};
    V3e_Camera_Set_Position(engineCamera, &eye);
    V3e_Camera_Set_Target(engineCamera, &target);
    V3e_Camera_Make_Matrix(engineCamera);
    SetCursorPos(int(Scene()->viewX + Scene()->viewWidth / 2), int(Scene()->viewY + Scene()->viewHeight / 2));
  }

  C_AH_ANTHILL* anthill = nullptr;
  V3E_CAMERA* engineCamera = nullptr;
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
  CameraSarvekliere camera;
  Ihm root;
  Bouton* button = nullptr;  // owned by the root
};

TEST_F(WholeAnthillPickTest, AClickOnAPlaceSwitchesTheMapButtonOffAndAClickOnNothingKeepsIt) {
  folder.Write("box.o3d", render3d_test::ModelFile("material m 1 2 3\nbox crate - m 0 0 0 40 40 40\n"));
  const C_AH_PATTERN_OF_PLACE& room = *lpTheAnthills->GetLatticePlace(10);
  LookAt(room.x, room.y);
  cInterfaceJeu controller;

  // Nothing under the cursor: the map stays as it is.
  button->SetOn();
  controller.RightClick(0, 0);
  EXPECT_TRUE(button->IsOn());

  // The ground of place 10 under the cursor (the box's top lies on its floor).
  ObjetSarvek3D floor("box.o3d");
  floor.SetPosition(OX + room.x, OY + room.y, anthill->OrigineAH[2] + room.z - 20.0f);
  floor.Unhide(1);
  controller.RightClick(0, 0);
  EXPECT_FALSE(button->IsOn());
}

}  // namespace
