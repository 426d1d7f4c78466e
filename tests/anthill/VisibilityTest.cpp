// What the anthill camera sees: the places marked visible from the corners of the
// view, and the place under the cursor.
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "platform/win/Cursor.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"

namespace {

const float OX = 50000.0f, OY = 20000.0f;

// An engine camera looking down on the anthill of camp 0 from 600 units up, and the
// anthill camera's values that put the eye's plane on the floor of level 0.
class VisibilityTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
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
    lpCameraSarvekliere = &camera;
  }
  void TearDown() override {
    lpCameraSarvekliere = nullptr;
    C_AH_THE_ANTHILLS_ClosePack();
    Engine3DTest::TearDown();
  }
  // Above an anthill-local point.
  void LookAt(float x, float y) {
    V3E_VECTOR eye{OX + x, OY + y - 1.0f, 600.0f, 0.0f}, target{OX + x, OY + y, 0.0f, 0.0f};
    V3e_Camera_Set_Position(engineCamera, &eye);
    V3e_Camera_Set_Target(engineCamera, &target);
    V3e_Camera_Make_Matrix(engineCamera);
  }
  int Visible() const {
    int n = 0;
    for (int32_t i = 0; i < NB_AH_PLACES; ++i) n += lpTheAnthills->IsPlaceVisible(i);
    return n;
  }

  C_AH_ANTHILL* anthill = nullptr;
  V3E_CAMERA* engineCamera = nullptr;
  CameraSarvekliere camera;
};

TEST_F(VisibilityTest, TheCameraSeesThePlacesAroundWhereItLooks) {
  LookAt(0.0f, 0.0f);
  lpTheAnthills->ComputeVisiblePlaces(anthill);
  for (int32_t place : {0, 136, 137, 138}) EXPECT_TRUE(lpTheAnthills->IsPlaceVisible(place)) << place;
  for (int32_t place : {109, 120, 135, 300}) EXPECT_FALSE(lpTheAnthills->IsPlaceVisible(place)) << place;
  EXPECT_LT(Visible(), 40);

  // The camera moves: the marks follow.
  const C_AH_PATTERN_OF_PLACE& far = *lpTheAnthills->GetLatticePlace(109);
  LookAt(far.x, far.y);
  lpTheAnthills->ComputeVisiblePlaces(anthill);
  EXPECT_TRUE(lpTheAnthills->IsPlaceVisible(109));
  EXPECT_FALSE(lpTheAnthills->IsPlaceVisible(0));

  // Without a camera nothing is seen.
  lpCameraSarvekliere = nullptr;
  lpTheAnthills->ComputeVisiblePlaces(anthill);
  EXPECT_EQ(Visible(), 0);
}

TEST_F(VisibilityTest, ThePlaceUnderTheCursor) {
  const C_AH_PATTERN_OF_PLACE& room = *lpTheAnthills->GetLatticePlace(10);
  LookAt(room.x, room.y);
  SetCursorPos(int(Scene()->viewX + Scene()->viewWidth / 2), int(Scene()->viewY + Scene()->viewHeight / 2));
  EXPECT_EQ(lpTheAnthills->GetPlaceIndexUnderCursor(anthill), 10);
  EXPECT_EQ(iPlaceUnderCursor, 10);
  // Far off the lattice.
  LookAt(4000.0f, 4000.0f);
  EXPECT_EQ(lpTheAnthills->GetPlaceIndexUnderCursor(anthill), -1);
  EXPECT_EQ(iPlaceUnderCursor, -1);
}

TEST_F(VisibilityTest, PickingTheGroundUnderTheCursorPassesThroughTheShell) {
  folder.Write("box.o3d", render3d_test::ModelFile("material m 1 2 3\nbox crate - m 0 0 0 40 40 40\n"));
  LookAt(0.0f, 0.0f);
  SetCursorPos(int(Scene()->viewX + Scene()->viewWidth / 2), int(Scene()->viewY + Scene()->viewHeight / 2));
  V3E_VECTOR hit{0, 0, 0, 0};
  EXPECT_TRUE(lpTheAnthills->PickGroundUnderCursor(anthill, &hit));  // nothing there

  ObjetSarvek3D crate("box.o3d");
  crate.SetPosition(OX, OY, 100.0f);
  crate.Unhide(1);
  ASSERT_FALSE(lpTheAnthills->PickGroundUnderCursor(anthill, &hit));
  EXPECT_NEAR(hit.x, OX, 1.0f);
  EXPECT_NEAR(hit.z, 120.0f, 1.0f);  // the crate's top

  anthill->lpShellModel = &crate;
  EXPECT_TRUE(lpTheAnthills->PickGroundUnderCursor(anthill, &hit));
  anthill->lpShellModel = nullptr;
}

}  // namespace
