// Script elements that act on the view: the outdoor camera, its lock and its fence, a
// resource zone, the tracking of a group, the weather, and the anthill camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anthill/PatternOfPlace.h"
#include "anthill/TheAnthills.h"
#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "tests/anthill/PlaceFixture.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tools/lib/SceText.h"

namespace {

// Runs script elements that act on the view and checks the camera, tracking or weather state they
// leave. Each camera fixture writes its INI text into the test folder, starts the camera pack from
// it and installs a flat world for the camera. Run loads one element and makes one pass, which
// fires it; a second list.Update is what lets it finish. Some effects show only once the camera
// itself is updated, as with the fence, so those tests call the camera's Update too.
const char* const kCameras =
    "[Outdoor Camera]\n"
    "OUTCAM_ZOOM_SPEED=0.001\nOUTCAM_SCROLL_SPEED=0.8\nOUTCAM_SCROLL_ACC=0.005\nOUTCAM_ROT_SPEED=0.002\n"
    "OUTCAM_ROT_ACC=0.001\nOUTCAM_PHI=45\nOUTCAM_MAX_ZOOM=1.5\nOUTCAM_MIN_ZOOM=0.1\nFOV=60\nOUTCAM_HEIGHT=700\n"
    "NB_DIV_MOUSE_WHEEL=14\n";

class ScenarioView : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    folder.Write("INI/CAMERAS.INI", kCameras);
    InitPackCamera();
    ASSERT_NE(lpCameraSarvek, nullptr);
    lpCameraSarvek->CenterOn(3000.0f, 3000.0f);
    // Zero time passes, so the camera settles on the new centre without any motion.
    lpCameraSarvek->Update(0);
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    // The weather test points this at a local object that is gone by now, so it is cleared before
    // the engine is torn down.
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
  // Declared after world, so it is destroyed first and the service never refers to a dead object.
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
};

TEST_F(ScenarioView, SetCameraCentresOnItsPointAndStopsEveryMotion) {
  CameraSarvek& camera = *lpCameraSarvek;
  // The motions start away from zero, so the zeros checked below can only come from the element.
  camera.fTargetScrollSpeedX = camera.fTargetScrollSpeedY = 0.5f;
  camera.fRotationSpeed = camera.fTargetRotationSpeed = 0.01f;
  camera.fZoomSpeed = 0.2f;
  // The point is the fourth and fifth number, 1200 and 1800; the others differ from both, so a
  // misread field would show.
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
  // A locked camera ignores a request to scroll: the target speed stays 0.
  lpCameraSarvek->SetScrollSpeedX(0.5f);
  EXPECT_EQ(lpCameraSarvek->fTargetScrollSpeedX, 0.0f);
  Run("10 -1 -1 0 0");
  EXPECT_EQ(lpCameraSarvek->bIsLocked, 0);
}

TEST_F(ScenarioView, AnUnknownZoneTurnsTheCameraToTheOriginKeepingItsDistance) {
  CameraSarvek& camera = *lpCameraSarvek;
  // The distance from target to eye is taken before the move. With the target at the origin, the
  // eye's own position must equal it.
  const float dx = camera.BaseEye.x - camera.Target.x, dy = camera.BaseEye.y - camera.Target.y;
  cZRList zones;
  lpZRList = &zones;
  Run("11 -1 -1 0 0 77");
  // Reset at once, because the zone list is a local of this test.
  lpZRList = nullptr;
  EXPECT_FLOAT_EQ(camera.Target.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 0.0f);
  EXPECT_NEAR(camera.BaseEye.x, dx, 1e-3f);
  EXPECT_NEAR(camera.BaseEye.y, dy, 1e-3f);
}

TEST_F(ScenarioView, TrackingStopsOnUnlock) {
  cInstalled<cRecordingPlayerView> ui;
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
  // With a weather object the element stays activated while rain falls, and finishes in the pass
  // after the state becomes -1.
  weather.iRainState = 1;  // rain falling
  Run("2 -1 -1 0 0 5000");
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED);
  weather.iRainState = -1;
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

// The fence of x from 1000 to 3000 and y from 500 to 2500, written as the file holds
// it: x minimum, y maximum, x maximum, y minimum.
const char* const kFence = "54 -1 -1 0 0 1000.0 2500.0 3000.0 500.0";

TEST_F(ScenarioView, TheFenceClampsTheTargetOnTheCamerasNextUpdate) {
  CameraSarvek& camera = *lpCameraSarvek;
  Run(kFence);
  EXPECT_EQ(camera.bBounds, 1);
  EXPECT_FLOAT_EQ(camera.Target.y, 3000.0f) << "the element itself does not move the camera";
  const struct {
    float x, y;    // target before the update
    float cx, cy;  // after
  } cases[] = {
      {3000.0f, 3000.0f, 3000.0f, 2500.0f}, {5000.0f, 2000.0f, 3000.0f, 2000.0f}, {0.0f, 0.0f, 1000.0f, 500.0f},
      {2000.0f, 1500.0f, 2000.0f, 1500.0f}, {999.0f, 2501.0f, 1000.0f, 2500.0f},  {3500.0f, 100.0f, 3000.0f, 500.0f},
      {1000.0f, 500.0f, 1000.0f, 500.0f},
  };
  // The two axes are held apart: (5000, 2000) only has its x brought back to 3000, while (999,
  // 2501) is one outside on both and becomes (1000, 2500). A target on the edge stays.
  for (const auto& c : cases) {
    camera.Target.x = c.x;
    camera.Target.y = c.y;
    // No time passes, so only the fence can move the target.
    camera.Update(0);
    EXPECT_FLOAT_EQ(camera.Target.x, c.cx) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(camera.Target.y, c.cy) << c.x << "," << c.y;
  }
  list.Update(50);
  EXPECT_EQ(State(), SCENARIO_ACTIVATED | SCENARIO_DONE);
}

TEST_F(ScenarioView, ScrollingStopsAtTheFenceAndGoesOnOnceItIsLifted) {
  CameraSarvek& camera = *lpCameraSarvek;
  Run(kFence);
  camera.Target.x = 2000.0f;
  camera.Target.y = 1500.0f;
  camera.fHeading = 0.0f;  // scrolling along y moves the target along -x
  camera.SetScrollSpeedY(-0.8f);
  // Forty updates of 100 are more than enough to cover the 1000 between the target and the fence.
  for (int i = 0; i < 40; ++i) camera.Update(100);
  EXPECT_FLOAT_EQ(camera.Target.x, 3000.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 1500.0f);

  Run("55 -1 -1 0 0");
  EXPECT_EQ(camera.bBounds, 0);
  // The scroll speed was never reset, so one update without the fence already carries the target
  // past 3000.
  camera.Update(100);
  EXPECT_GT(camera.Target.x, 3000.0f) << "the camera scrolls freely again";
  // The bounds stay stored.
  EXPECT_EQ(camera.fBoundXMin, 1000.0f);
  EXPECT_EQ(camera.fBoundXMax, 3000.0f);
  EXPECT_EQ(camera.fBoundYMin, 500.0f);
  EXPECT_EQ(camera.fBoundYMax, 2500.0f);
  // Out of the fence, the map's own edge holds it again.
  camera.Target.x = 5000.0f;
  camera.Target.y = 7000.0f;
  camera.Update(0);
  // x stays at 5000, well outside the old fence, while y comes back from 7000 to the map's edge at
  // 6050.
  EXPECT_FLOAT_EQ(camera.Target.x, 5000.0f);
  EXPECT_FLOAT_EQ(camera.Target.y, 6050.0f);
}

TEST_F(ScenarioView, AFenceGivenCrosswiseTakesEachMinimumFirst) {
  CameraSarvek& camera = *lpCameraSarvek;
  // x minimum 3000 above x maximum 1000; y minimum 2500 above y maximum 500.
  Run("54 -1 -1 0 0 3000.0 500.0 1000.0 2500.0");
  // Only one bound acts on an axis, the minimum being tried first. x 2000 is below the minimum
  // 3000 and becomes 3000, without then being cut to the maximum 1000; x 4000 passes the minimum,
  // exceeds the maximum and becomes 1000. In y, 1500 becomes 2500 and 2600 becomes 500.
  const struct {
    float x, y, cx, cy;
  } cases[] = {{2000.0f, 1500.0f, 3000.0f, 2500.0f}, {4000.0f, 2600.0f, 1000.0f, 500.0f}};
  for (const auto& c : cases) {
    camera.Target.x = c.x;
    camera.Target.y = c.y;
    camera.Update(0);
    EXPECT_FLOAT_EQ(camera.Target.x, c.cx) << c.x;
    EXPECT_FLOAT_EQ(camera.Target.y, c.cy) << c.y;
  }
}

}  // namespace

namespace {

// The outdoor section is the same as in kCameras; the anthill camera's section is added to it.
const char* const kBothCameras =
    "[Outdoor Camera]\n"
    "OUTCAM_ZOOM_SPEED=0.001\nOUTCAM_SCROLL_SPEED=0.8\nOUTCAM_SCROLL_ACC=0.005\nOUTCAM_ROT_SPEED=0.002\n"
    "OUTCAM_ROT_ACC=0.001\nOUTCAM_PHI=45\nOUTCAM_MAX_ZOOM=1.5\nOUTCAM_MIN_ZOOM=0.1\nFOV=60\nOUTCAM_HEIGHT=700\n"
    "NB_DIV_MOUSE_WHEEL=14\n"
    "[Anthill Camera]\n"
    "PHI_AH_CAM=55\nDCAM_CONE_MIN=300\nDCAM_CONE_MAX=1200\nAH_ZSPEED=0.3\nAH_ROT_LIN_SPEED=0.2\n"
    "AH_ZOOMSPEED=0.5\nAH_ZACC=0.005\nAH_THETAACC=0.001\nFOV=60\nNB_DIV_MOUSE_WHEEL=9\n";

// The anthill camera over the anthills' lattice.
class ScenarioAnthillCamera : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("INI/CAMERAS.INI", kBothCameras);
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    WriteLandslides(folder);
    // Both INI files and the landslides are written before this, and the anthills stand before the
    // camera starts; TearDown closes the two in the opposite order.
    C_AH_THE_ANTHILLS_InitPack();
    InitPackCameraSarvekliere(0);
    ASSERT_NE(lpCameraSarvekliere, nullptr);
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    ClosePackCameraSarvekliere();
    C_AH_THE_ANTHILLS_ClosePack();
    Engine3DTest::TearDown();
  }
  void Run(const std::string& line) {
    list.Clear();
    ASSERT_EQ(list.LoadBytes(SceFromText(line + "\n"), "AHCAM.SCE"), 0);
    list.Update(50);
  }
  // The heading from which the camera looks at a lattice place.
  static float HeadingOf(int32_t place) {
    const C_AH_PATTERN_OF_PLACE* p = lpTheAnthills->GetLatticePlace(place);
    float heading = std::atan2(p->y, p->x);
    // atan2 gives -pi to pi, while the camera's heading is compared from 0 to 2 pi: a place at x
    // 0, y -1 gives -1.571, which becomes 4.712.
    if (heading < 0.0f) heading += 2.0f * 3.1415927f;
    return heading;
  }
  static std::string LookAt(int32_t place) { return "82 -1 -1 0 0 " + std::to_string(place); }

  cVodizoZcenarioList list;
  FlatCameraWorld world;
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
};

TEST_F(ScenarioAnthillCamera, TheCameraLooksAtALatticePlaceUnlessFrozen) {
  CameraSarvekliere& camera = *lpCameraSarvekliere;
  // Two rooms seen from clearly different headings.
  const int32_t first = 1, second = 3;
  // If the two headings were nearly equal, a frozen camera could not be told from one that turned.
  ASSERT_GT(std::fabs(HeadingOf(first) - HeadingOf(second)), 0.1f);
  Run(LookAt(first));
  EXPECT_NEAR(camera.fTheta, HeadingOf(first), 1e-4f);

  // Turning, zooming and climbing are all set going, so that the freeze has something to stop.
  camera.SetRotationSpeed(0.2f);
  camera.SetZoomSpeed(0.5f);
  camera.fTargetVerticalSpeed = 0.3f;
  Run("80 -1 -1 0 0");
  EXPECT_EQ(camera.bFrozen, 1);
  EXPECT_EQ(camera.fRotationValue, 0.0f);
  EXPECT_EQ(camera.fTargetAngularSpeed, 0.0f);
  EXPECT_EQ(camera.fTargetVerticalSpeed, 0.0f);
  EXPECT_EQ(camera.fZoomSpeed, 0.0f);
  Run(LookAt(second));
  EXPECT_NEAR(camera.fTheta, HeadingOf(first), 1e-4f) << "a frozen camera does not turn";

  Run("81 -1 -1 0 0");
  EXPECT_EQ(camera.bFrozen, 0);
  Run(LookAt(second));
  EXPECT_NEAR(camera.fTheta, HeadingOf(second), 1e-4f);
}

// An index outside the lattice still lets the element fire and finish, but heading and height must
// stay exactly as place 1 left them.
TEST_F(ScenarioAnthillCamera, APlaceOutsideTheLatticeLeavesTheCameraAsItIs) {
  CameraSarvekliere& camera = *lpCameraSarvekliere;
  Run(LookAt(1));
  const float theta = camera.fTheta, height = camera.fHeight;
  // NB_AH_PLACES is the first index past the end. The int32_t around it gives the braced list a
  // single type, which the loop needs.
  for (int32_t place : {-1, int32_t{NB_AH_PLACES}, 100000}) {
    Run(LookAt(place));
    list.Update(50);
    EXPECT_EQ(list.lpScenariolist[0]->m_dwEventState, SCENARIO_ACTIVATED | SCENARIO_DONE) << place;
    EXPECT_EQ(camera.fTheta, theta) << place;
    EXPECT_EQ(camera.fHeight, height) << place;
  }
  Run(LookAt(NB_AH_PLACES - 1));
  EXPECT_NEAR(camera.fTheta, HeadingOf(NB_AH_PLACES - 1), 1e-4f) << "the last place is in the lattice";
}

}  // namespace
