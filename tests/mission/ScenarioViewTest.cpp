// Script elements that act on the view: the outdoor camera, its lock, a resource
// zone, the tracking of a group, and the weather.
#include <gtest/gtest.h>

#include <string>

#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "render/CameraSarvek.h"
#include "render/CameraServices.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tools/lib/SceText.h"

namespace {

const char* const kCameras =
    "[Outdoor Camera]\n"
    "OUTCAM_ZOOM_SPEED=0.001\nOUTCAM_SCROLL_SPEED=0.8\nOUTCAM_SCROLL_ACC=0.005\nOUTCAM_ROT_SPEED=0.002\n"
    "OUTCAM_ROT_ACC=0.001\nOUTCAM_PHI=45\nOUTCAM_MAX_ZOOM=1.5\nOUTCAM_MIN_ZOOM=0.1\nFOV=60\nOUTCAM_HEIGHT=700\n"
    "NB_DIV_MOUSE_WHEEL=14\n";

class ScenarioView : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("INI/CAMERAS.INI", kCameras);
    InitPackCamera();
    ASSERT_NE(lpCameraSarvek, nullptr);
    lpCameraSarvek->CenterOn(3000.0f, 3000.0f);
    lpCameraSarvek->Update(0);
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    lpMeteo3D = nullptr;
    ClosePackCamera();
    Engine3DTest::TearDown();
  }
  void Run(const std::string& line) {
    ASSERT_EQ(list.LoadBytes(SceFromText(line + "\n"), "VIEW.SCE"), 0);
    list.Update(50);
  }
  uint32_t State() const { return list.lpScenariolist[0]->m_dwEventState; }
  cVodizoZcenarioList list;
  FlatCameraWorld world;
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
};

TEST_F(ScenarioView, SetCameraCentresOnItsPointAndStopsEveryMotion) {
  CameraSarvek& camera = *lpCameraSarvek;
  camera.fTargetScrollSpeedX = camera.fTargetScrollSpeedY = 0.5f;
  camera.fRotationSpeed = camera.fTargetRotationSpeed = 0.01f;
  camera.fZoomSpeed = 0.2f;
  Run("5 -1 -1 0 0 111 222 333 1200.0 1800.0 444");
  EXPECT_FLOAT_EQ(camera.Target.x, 1200.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 1800.0f);
  EXPECT_EQ(camera.fTargetScrollSpeedX, 0.0f);
  EXPECT_EQ(camera.fTargetScrollSpeedY, 0.0f);
  EXPECT_EQ(camera.fRotationSpeed, 0.0f);
  EXPECT_EQ(camera.fTargetRotationSpeed, 0.0f);
  EXPECT_EQ(camera.fZoomSpeed, 0.0f);
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioView, LockAndUnlockTheOutdoorCamera) {
  Run("9 -1 -1 0 0");
  EXPECT_EQ(lpCameraSarvek->bIsLocked, 1);
  lpCameraSarvek->SetScrollSpeedX(0.5f);
  EXPECT_EQ(lpCameraSarvek->fTargetScrollSpeedX, 0.0f);
  Run("10 -1 -1 0 0");
  EXPECT_EQ(lpCameraSarvek->bIsLocked, 0);
}

TEST_F(ScenarioView, AnUnknownZoneTurnsTheCameraToTheOriginKeepingItsDistance) {
  CameraSarvek& camera = *lpCameraSarvek;
  const float dx = camera.BaseEye.x - camera.Target.x, dy = camera.BaseEye.y - camera.Target.y;
  cZRList zones;
  lpZRList = &zones;
  Run("11 -1 -1 0 0 77");
  lpZRList = nullptr;
  EXPECT_FLOAT_EQ(camera.Target.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 0.0f);
  EXPECT_NEAR(camera.BaseEye.x, dx, 1e-3f);
  EXPECT_NEAR(camera.BaseEye.y, dy, 1e-3f);
}

TEST_F(ScenarioView, TrackingStopsOnUnlock) {
  cScopedRecordingInterface ui;
  ui.trackedObject = 12;
  Run("8 -1 -1 0 0");
  EXPECT_EQ(ui.trackedObject, WORLD_ID_NONE);
}

TEST_F(ScenarioView, WeatherElementsWaitForTheirWeatherToEnd) {
  // Weather effects off (no weather object): finished at the next update.
  for (const char* line : {"1 -1 -1 0 0 5000", "2 -1 -1 0 0 5000"}) {
    SCOPED_TRACE(line);
    Run(line);
    list.Update(50);
    EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
  }
  cMeteo3D weather;
  lpMeteo3D = &weather;
  weather.iRainState = 1;  // rain falling
  Run("2 -1 -1 0 0 5000");
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED);
  weather.iRainState = -1;
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

}  // namespace
