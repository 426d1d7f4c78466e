// A right press on the anthill map of the control panel: the anthill camera looks at
// the place nearest to the pressed point when one lies within about 247 units of it,
// else at the point itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "core/GameState.h"
#include "render/CameraSarvekliere.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/ui/TestInterface.h"
#include "tests/world/CampsFixture.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MinimapSlot.h"

namespace {

class AnthillMapClickTest : public CampsFixture {
 protected:
  void SetUp() override {
    CampsFixture::SetUp();
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    C_CONTROL_MANAGER_InitPack();
    ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 60000.0f, 60000.0f, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    place = anthill->CreateBuiltPlace(10, 0, 0, 1, -1.0f);
    ASSERT_NE(place, nullptr);
    grid.SetSize(32);
    lpCodageNiveau = &grid;
    controller = std::make_unique<cInterfaceJeu>();
    InterfaceJeu = controller.get();
    Minimap& map = controller->MiniMap;
    map.iScreenX = 100, map.iScreenY = 300;
    map.iAHWindowX = map.iAHWindowY = 0;
    map.iAHZoomedWidth = 200, map.iAHZoomedHeight = 200;
    slot = new MinimapSlot(&ui.root, nullptr, 100, 300, true);
    slot->iDX = 200, slot->iDY = 200;
    slot->SetManager(new C_CONTROL_MANAGER(MinimapSlot::FONCTION_ROW_MINIMAP, slot));
    ui.root.iCurrentTab = 1;
    camera.iAnthillId = 0;
    lpCameraSarvekliere = &camera;
  }
  void TearDown() override {
    lpCameraSarvekliere = nullptr;
    InterfaceJeu = nullptr;
    controller.reset();
    lpCodageNiveau = nullptr;
    ResetStateMachine();
    C_CONTROL_MANAGER_InitPack();
    CampsFixture::TearDown();
  }
  // The screen point of the map whose anthill point lies nearest to (x, y).
  void MouseNear(float x, float y, float local[4]) {
    float best = -1.0f;
    for (int32_t sx = 100; sx < 300; ++sx)
      for (int32_t sy = 300; sy < 500; ++sy) {
        float p[4];
        controller->MiniMap.AnthillMapToLocal(sx, sy, p);
        const float d = (p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y);
        if (best < 0.0f || d < best) {
          best = d;
          SetMousePosition(sx, sy);
          for (int k = 0; k < 4; ++k) local[k] = p[k];
        }
      }
  }
  static float Heading(float x, float y) {
    float heading = std::atan2(y, x);
    if (heading < 0.0f) heading += 6.2831855f;
    return heading;
  }

  TestInterface ui;
  C_AH_ANTHILL* anthill = nullptr;
  C_AH_PLACE* place = nullptr;
  Niveau grid;
  std::unique_ptr<cInterfaceJeu> controller;
  MinimapSlot* slot = nullptr;  // owned by the root
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
  CameraSarvekliere camera;
};

TEST_F(AnthillMapClickTest, TheCameraLooksAtTheNearestPlaceOrAtThePointItself) {
  // Pressed points at these distances to the place's centre, along a slant.
  struct Case {
    float distance;
    bool atPlace;
  } cases[] = {{60.0f, true}, {200.0f, true}, {300.0f, false}, {900.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    float local[4];
    MouseNear(place->x + c.distance * 0.6f, place->y - c.distance * 0.8f, local);
    camera.fTheta = -1.0f;
    slot->OnRButtonDown();
    const float expected = c.atPlace ? Heading(place->x, place->y) : Heading(local[0], local[1]);
    EXPECT_NEAR(camera.fTheta, expected, 1e-4f);
    EXPECT_GT(std::fabs(Heading(place->x, place->y) - Heading(local[0], local[1])), 1e-3f)
        << "the pressed point and the place lie apart as the camera sees them";
  }
}

}  // namespace
