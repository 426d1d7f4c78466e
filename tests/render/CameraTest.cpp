// The outdoor camera and the anthill camera, over a small CAMERAS.INI and a stand-in
// for what the game answers them (terrain, wheel, tracked group, anthills).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Maths.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "tests/render/Render3DFixture.h"

namespace {

using namespace render3d_test;

// The expected numbers in the tests come from these values. One outdoor wheel notch is (1.5 - 0.1)
// / 14 = 0.1 of zoom, a scroll speed changes by 0.005 per millisecond, and the anthill camera
// starts at (300 + 1200) / 2 = 750. Changing a key here means working those figures out again.
const char* const kIni =
    "[Outdoor Camera]\n"
    "OUTCAM_ZOOM_SPEED=0.001\nOUTCAM_SCROLL_SPEED=0.8\nOUTCAM_SCROLL_ACC=0.005\nOUTCAM_ROT_SPEED=0.002\n"
    "OUTCAM_ROT_ACC=0.001\nOUTCAM_PHI=45\nOUTCAM_MAX_ZOOM=1.5\nOUTCAM_MIN_ZOOM=0.1\nFOV=60\nOUTCAM_HEIGHT=700\n"
    "NB_DIV_MOUSE_WHEEL=14\n"
    "[Anthill Camera]\n"
    "PHI_AH_CAM=55\nDCAM_CONE_MIN=300\nDCAM_CONE_MAX=1200\nAH_ZSPEED=0.3\nAH_ROT_LIN_SPEED=0.2\n"
    "AH_ZOOMSPEED=0.5\nAH_ZACC=0.005\nAH_THETAACC=0.001\nFOV=60\nNB_DIV_MOUSE_WHEEL=9\n";

constexpr float kPi = 3.1415927f;
// The one camp that has an origin and a surface point in the fake world, so kAnthill + 1 serves as
// a camp without an anthill.
constexpr int32_t kAnthill = 2;

// What the game answers the cameras; each test sets what it needs.
struct FakeCameraWorld : ICameraWorld {
  int32_t GetMapSize() override { return mapSize; }
  int32_t GetBlockKind(int32_t column, int32_t row) override { return kind(column, row); }
  float GetVisibleHeight(float x, float y) override { return ground(x, y); }
  bool IsMapEditorOn() override { return editor; }
  // Reading the wheel empties it, so a test can tell from world.wheel afterwards whether a camera
  // took the notches or left them waiting.
  int32_t TakeWheelTurn() override {
    const int32_t n = wheel;
    wheel = 0;
    return n;
  }
  bool IsNetworkGame() override { return network; }
  int32_t GetGameSpeed() override { return speed; }
  int32_t GetLocalPlayer() override { return local; }
  int32_t GetPlayerCount() override { return 1; }
  int32_t GetLightMapPreference() override { return 0; }
  bool IsTracking() override { return tracking; }
  // A group that can no longer be followed ends the tracking as a side effect of being asked for.
  // On false the position is left unwritten.
  bool GetTrackedPosition(float position[3]) override {
    if (!trackedValid) tracking = false;
    if (!tracking) return false;
    for (int i = 0; i < 3; ++i) position[i] = tracked[i];
    return true;
  }
  bool AnthillsExist() override { return anthills; }
  // A camp with no entry answers false and leaves the caller's array as it was.
  bool GetAnthillOrigin(int32_t camp, float origin[4]) override {
    auto it = origins.find(camp);
    if (it == origins.end()) return false;
    for (int i = 0; i < 4; ++i) origin[i] = it->second[i];
    return true;
  }
  bool GetAnthillSurfacePoint(int32_t camp, float point[2]) override {
    auto it = surfacePoints.find(camp);
    if (it == surfacePoints.end()) return false;
    point[0] = it->second[0], point[1] = it->second[1];
    return true;
  }
  // The position is written even when the answer is false, so only the return value tells whether
  // there is an entrance.
  bool GetEntrancePosition(int32_t, float position[3]) override {
    for (int i = 0; i < 3; ++i) position[i] = entrance[i];
    return hasEntrance;
  }
  // The point is ignored here and in GetPlaceAt: a test sets the answer directly instead of laying
  // out areas.
  int32_t FindAnthillAt(float, float) override { return anthillAt; }
  int32_t GetPlaceAt(float, float) override { return placeAt; }
  bool IsPlaceMarkedVisible(int32_t place) override { return visible.count(place) != 0; }
  // Only counts the call. The set of visible places stays what the test put in it, whatever the
  // camera asks to have marked.
  void MarkVisiblePlaces(int32_t) override { ++marks; }
  void ApplyPlaceVisibility(int32_t) override { ++applies; }

  // In blocks. The outdoor tests take 100 units to a block, so the map is 6400 units wide and
  // (3000, 3000) falls in column 30, row 30.
  int32_t mapSize = 64;
  std::function<int32_t(int32_t, int32_t)> kind = [](int32_t, int32_t) { return 0; };
  std::function<float(float, float)> ground = [](float, float) { return 0.0f; };
  bool editor = false;
  int32_t wheel = 0;
  bool network = false;
  int32_t speed = 1;
  int32_t local = 0;
  bool tracking = false;
  bool trackedValid = true;
  float tracked[3] = {0.0f, 0.0f, 0.0f};
  bool anthills = true;
  // The rooms lie at x 10000 and y 20000, far outside the 6400 unit map, so a camera that mixes up
  // this origin and the surface point below gives a plainly different position.
  std::map<int32_t, std::array<float, 4>> origins{{kAnthill, {10000.0f, 20000.0f, 38.0f, 0.0f}}};
  std::map<int32_t, std::array<float, 2>> surfacePoints{{kAnthill, {800.0f, 900.0f}}};
  bool hasEntrance = false;
  float entrance[3] = {0.0f, 0.0f, 0.0f};
  int32_t anthillAt = -1;
  int32_t placeAt = -1;
  std::set<int32_t> visible;
  int marks = 0;
  int applies = 0;
};

// The trace hook is a plain function with no context argument, so it reaches the running test's
// lines through this pointer. While it is null, traces are dropped.
std::vector<std::string>* traces = nullptr;
void KeepTrace(const char* text) {
  if (traces) traces->push_back(text);
}

// Gives each test an engine scene, a CAMERAS.INI, a fake world and a record of the traces. Cameras
// are made by the tests themselves, so a test can change the file or the world first.
class CameraTest : public Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be looked
    // for here before the scene is used.
    if (HasFatalFailure()) return;
    // A view of 640 by 480 from the corner (0, 0), which puts its middle at (320, 240) for the
    // projection test.
    V3e_Scene_Set_Resolution(Scene(), 0.0f, 0.0f, 640.0f, 480.0f, 640, 1.0f, 1.0f, 1000000.0f);
    // Written before a camera is made. A test that wants other keys writes the file again before
    // it calls Outdoor or Anthill.
    folder.Write("INI/CAMERAS.INI", kIni);
    traces = &lines;
    previousHook = SetTraceHook(KeepTrace);
  }
  void TearDown() override {
    // The previous hook goes back before the pointer is cleared, and both are done while lines
    // still exists, so no later trace can reach a destroyed vector.
    SetTraceHook(previousHook);
    traces = nullptr;
    // These run whether or not the test made either camera or has already closed it, so both
    // closes must accept having nothing to do. They come before the base TearDown because the
    // cameras belong to its scene.
    ClosePackCamera();
    ClosePackCameraSarvekliere();
    Engine3DTest::TearDown();
  }
  // The outdoor camera over (3000, 3000), its zoom settled at the nearest.
  CameraSarvek& Outdoor() {
    InitPackCamera();
    lpCameraSarvek->CenterOn(3000.0f, 3000.0f);
    // No time passes, so nothing scrolls, but the zoom is brought within its limits: from 0 after
    // CenterOn to -0.1.
    lpCameraSarvek->Update(0);
    return *lpCameraSarvek;
  }
  CameraSarvekliere& Anthill() {
    // With no holder given, the module owns this camera, so the returned reference ends with
    // ClosePackCameraSarvekliere.
    InitPackCameraSarvekliere(kAnthill);
    return *lpCameraSarvekliere;
  }
  // Looks for a part of a line, so a test can name just the section and key and not depend on the
  // rest of the message.
  bool Traced(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  FakeCameraWorld world;
  // Declared after world, so it is destroyed first and the service never outlives the object it
  // points to. Both exist before SetUp and after TearDown, which lets cameras ask the world while
  // they are being made and closed.
  cScopedService<ICameraWorld> worldService{CameraWorld, &world};
  std::vector<std::string> lines;
  TRACE_HOOK previousHook = nullptr;
};

// ---------------------------------------------------------------------------------
// The file

TEST_F(CameraTest, AMissingOrNonPositiveKeyIsReportedAndAWorkingValueUsed) {
  // Covers three kinds of bad key: negative, zero and absent. OUTCAM_PHI and most of the others
  // are simply not there.
  folder.Write("INI/CAMERAS.INI",
               "[Outdoor Camera]\nOUTCAM_HEIGHT=-5\nNB_DIV_MOUSE_WHEEL=0\n[Anthill Camera]\nDCAM_CONE_MIN=0\n"
               "NB_DIV_MOUSE_WHEEL=-3\n");
  CameraSarvek& outdoor = Outdoor();
  EXPECT_TRUE(Traced("CAMERAS.INI : [Outdoor Camera] OUTCAM_HEIGHT"));
  EXPECT_TRUE(Traced("CAMERAS.INI : [Outdoor Camera] OUTCAM_PHI")) << "a missing key is reported too";
  EXPECT_GT(outdoor.OUTCAM_HEIGHT, 0.0f);
  EXPECT_GT(outdoor.fPhi, 0.0f);
  EXPECT_TRUE(std::isfinite(outdoor.Eye.x) && std::isfinite(outdoor.Eye.y) && std::isfinite(outdoor.Eye.z));

  // A count of wheel divisions of 0 or less turns the wheel off on both cameras.
  const float zoom = outdoor.fZoom;
  // The step of one notch is a range divided by this count, so a count of 0 must not reach the
  // division. Negative notches zoom out, away from the nearest limit where the camera starts, so
  // the limit cannot hide a movement.
  world.wheel = -4;
  outdoor.Update(10);
  EXPECT_EQ(outdoor.fZoom, zoom);
  CameraSarvekliere& anthill = Anthill();
  EXPECT_TRUE(Traced("CAMERAS.INI : [Anthill Camera] DCAM_CONE_MIN"));
  EXPECT_GT(anthill.DCAM_CONE_MIN, 0.0f);
  const float distance = anthill.fDistance;
  world.wheel = 4;
  anthill.Update(10);
  EXPECT_EQ(anthill.fDistance, distance);
  EXPECT_TRUE(std::isfinite(anthill.Position.x) && std::isfinite(anthill.Position.z));
}

// ---------------------------------------------------------------------------------
// The outdoor camera

TEST_F(CameraTest, ALockedCameraStoresNoScrollRequestAndRunningSpeedsDecay) {
  CameraSarvek& camera = Outdoor();
  camera.SetScrollSpeedX(0.5f);
  camera.Update(100);  // 100 ms x 0.005 reaches the asked speed
  EXPECT_FLOAT_EQ(camera.fScrollSpeedX, 0.5f);

  // Locking comes after the camera has reached 0.5, so the test sees both halves: new requests are
  // stored as 0, and the speed already running dies away instead of stopping dead.
  camera.bIsLocked = 1;
  camera.SetScrollSpeedX(0.5f);
  camera.SetScrollSpeedY(0.3f);
  EXPECT_EQ(camera.fTargetScrollSpeedX, 0.0f);
  EXPECT_EQ(camera.fTargetScrollSpeedY, 0.0f);
  const float x = camera.Target.x;
  camera.Update(20);
  // 20 ms x 0.005 takes 0.1 off the running 0.5.
  EXPECT_FLOAT_EQ(camera.fScrollSpeedX, 0.4f);
  EXPECT_NE(camera.Target.x, x) << "the running speed still moves the camera";
  // 100 ms could take off 0.5, more than the 0.4 left. The speed must stop at 0 and not run on to
  // -0.1.
  camera.Update(100);
  EXPECT_EQ(camera.fScrollSpeedX, 0.0f);
  const V3E_VECTOR stopped = camera.Target;
  camera.Update(50);
  EXPECT_EQ(camera.Target.x, stopped.x);
  EXPECT_EQ(camera.Target.y, stopped.y);
}

// Without a script rectangle the limits come from the map: 250 from the low edges and 350 from the
// high ones, so 250 to 6050 on a map of 64 blocks. With one, the rectangle replaces those margins
// and is not cut down to them: 6300 is allowed though it is past 6050.
TEST_F(CameraTest, TheTargetStaysInsideTheMapOrTheScriptsRectangle) {
  struct Case {
    bool bounds;
    float xMin, xMax, yMin, yMax;
  } cases[] = {
      {false, 250.0f, 64 * 100.0f - 350.0f, 250.0f, 64 * 100.0f - 350.0f},
      // A script rectangle holds even where it lies outside the map's margins.
      {true, 100.0f, 200.0f, 120.0f, 180.0f},
      {true, 6100.0f, 6300.0f, 5000.0f, 6390.0f},
  };
  // Each push starts where the last one ended, so the target is driven against opposite edges in
  // turn and finally along both axes at once.
  const float speeds[][2] = {{5.0f, 0.0f}, {-5.0f, 0.0f}, {0.0f, 5.0f}, {0.0f, -5.0f}, {4.0f, -4.0f}};
  for (const Case& c : cases) {
    CameraSarvek& camera = Outdoor();
    camera.bBounds = c.bounds;
    camera.fBoundXMin = c.xMin, camera.fBoundXMax = c.xMax, camera.fBoundYMin = c.yMin, camera.fBoundYMax = c.yMax;
    for (const auto& s : speeds) {
      // Setting the running and the asked speed alike leaves no acceleration or decay, so the
      // camera moves at this speed for the whole update.
      camera.fScrollSpeedX = camera.fTargetScrollSpeedX = s[0];
      camera.fScrollSpeedY = camera.fTargetScrollSpeedY = s[1];
      camera.Update(2000);
      SCOPED_TRACE(testing::Message() << "bounds " << c.bounds << " xMin " << c.xMin << " speed " << s[0] << ","
                                      << s[1]);
      EXPECT_GE(camera.Target.x, c.xMin);
      EXPECT_LE(camera.Target.x, c.xMax);
      EXPECT_GE(camera.Target.y, c.yMin);
      EXPECT_LE(camera.Target.y, c.yMax);
    }
    // The next case starts with a new camera back at (3000, 3000), with no speed or bounds carried
    // over.
    ClosePackCamera();
  }
}

TEST_F(CameraTest, AnAnthillEntranceBlockKeepsTheTargetsHeight) {
  world.ground = [](float, float) { return 40.0f; };
  // The kinds sit on both sides of each edge: 122 and 129 keep the height while 121 and 130 do
  // not, and 134 and 172 keep it while 133 and 173 do not. 141 and 142 show that there is no gap
  // between those two neighbours.
  const struct {
    int32_t kind;
    bool keeps;
  } cases[] = {{0, false},  {121, false}, {122, true}, {129, true}, {130, false}, {133, false},
               {134, true}, {141, true},  {142, true}, {172, true}, {173, false}};
  for (const auto& c : cases) {
    CameraSarvek& camera = Outdoor();
    // The block under (3000, 3000) is column 30, row 30.
    world.kind = [&](int32_t column, int32_t row) { return column == 30 && row == 30 ? c.kind : 0; };
    // 7 is neither the ground's 40 nor the default 0, so finding it after the update shows that
    // the height was left alone.
    camera.Target.z = 7.0f;
    camera.Update(16);
    EXPECT_EQ(camera.Target.z, c.keeps ? 7.0f : 40.0f) << "kind " << c.kind;
    ClosePackCamera();
  }
}

TEST_F(CameraTest, TurningWrapsTheHeadingAndNeverStopsAlongAnAxis) {
  CameraSarvek& camera = Outdoor();
  camera.fHeading = 3.1f;
  camera.fRotationSpeed = camera.fTargetRotationSpeed = -0.001f;
  camera.Update(100);
  EXPECT_NEAR(camera.fHeading, 3.2f - 2.0f * kPi, 1e-5f);

  // A turn too small to change the heading leaves it exactly on the axis.
  for (float axis : {kPi / 2.0f, -kPi / 2.0f}) {
    camera.fHeading = axis;
    // Near 1.57 a float cannot hold a change of 1e-12, so the turn itself is lost. What moves the
    // heading is the step of 0.001 off the axis, taken downward at both axes.
    camera.fRotationSpeed = camera.fTargetRotationSpeed = 1e-12f;
    camera.Update(1);
    EXPECT_FLOAT_EQ(camera.fHeading, axis - 0.001f);
  }
  // Both speeds have to be cleared. With only the asked speed at 0, the running one would still
  // turn the camera while it decays.
  camera.SetCurrentRotationSpeed(0.0f);
  camera.SetRotationSpeed(0.0f);
  const float heading = camera.fHeading;
  camera.Update(100);
  EXPECT_EQ(camera.fHeading, heading);
}

// The shake moves Target itself, so the test watches Target.x and not just the flag. The time adds
// up over updates: 500 + 500 = 1000 still shakes, and 1001 ends it.
TEST_F(CameraTest, AShakeEndsAfterTheFirstUpdatePast1000Ms) {
  CameraSarvek& camera = Outdoor();
  camera.Shake(8.0f);
  const float x = camera.Target.x;
  camera.Update(500);
  EXPECT_TRUE(camera.bShaking);
  EXPECT_NE(camera.Target.x, x);
  camera.Update(500);
  EXPECT_TRUE(camera.bShaking) << "1000 ms is not past 1000";
  camera.Update(1);
  EXPECT_FALSE(camera.bShaking);
  // Taken after the update that ended the shake, to show that no offset goes on being added
  // afterwards.
  const V3E_VECTOR still = camera.Target;
  camera.Update(100);
  EXPECT_EQ(camera.Target.x, still.x);
  EXPECT_EQ(camera.Target.y, still.y);
}

TEST_F(CameraTest, TheEyeStandsBehindTheTargetAndFiveAboveTheGroundThere) {
  // Outdoor is not used here because its Update(0) would bring the zoom to -0.1 and move the eye
  // off the base eye.
  InitPackCamera();
  CameraSarvek& camera = *lpCameraSarvek;
  camera.CenterOn(3000.0f, 3000.0f);  // zoom 0: the eye is the base eye
  // Phi 45 degrees: as far behind the target as it is high.
  const float back = std::hypot(camera.Eye.x - 3000.0f, camera.Eye.y - 3000.0f);
  // At 45 degrees the distance back equals the height, 700. Taking the length over x and y makes
  // the check independent of the camera's heading.
  EXPECT_NEAR(back, 700.0f, 0.05f);
  EXPECT_FLOAT_EQ(camera.Eye.z, 700.0f);

  // A ridge behind the target, higher than the camera.
  world.ground = [](float, float y) { return y < 2900.0f ? 1000.0f : 0.0f; };
  camera.CenterOn(3000.0f, 3000.0f);
  // The ground under the eye decides, not the ground under the target, which is 0 here. 1000 + 5
  // is above the usual 700, so the eye is raised to 1005.
  EXPECT_FLOAT_EQ(camera.BaseEye.z, 1005.0f);
  // The zoom carries over from one pass to the next: -0.1 with no notch, then -0.4, then held at
  // -1.5. Moving the eye along the zoom must not take it below the height the ridge demands.
  for (int notches : {0, -3, -20}) {
    world.wheel = notches;
    camera.Update(10);
    EXPECT_GE(camera.Eye.z, 1005.0f) << "zoom " << camera.fZoom;
  }
}

// The zoom is stored negated, so it runs from -0.1 at the nearest to -1.5 at the farthest, and
// negative notches zoom out.
TEST_F(CameraTest, TheWheelZoomsWithinTheLimits) {
  CameraSarvek& camera = Outdoor();
  EXPECT_FLOAT_EQ(camera.fZoom, -0.1f) << "the zoom starts at the nearest";
  world.wheel = -5;  // one notch is (1.5 - 0.1) / 14
  camera.Update(10);
  // Five notches of 0.1 from -0.1.
  EXPECT_FLOAT_EQ(camera.fZoom, -0.6f);
  EXPECT_EQ(world.wheel, 0) << "the notches are used up";
  world.wheel = -100;
  camera.Update(10);
  EXPECT_FLOAT_EQ(camera.fZoom, -1.5f);
  world.wheel = 100;
  camera.Update(10);
  EXPECT_FLOAT_EQ(camera.fZoom, -0.1f);

  // The zoom buttons take precedence; the notches wait.
  camera.SetZoomSpeed(-0.001f);
  world.wheel = 3;
  camera.Update(100);
  // The button speed gives -0.001 x 100 = -0.1 on top of -0.1. The three waiting notches would
  // have pulled the zoom the other way.
  EXPECT_FLOAT_EQ(camera.fZoom, -0.2f);
  EXPECT_EQ(world.wheel, 3);
  // The wheel is read again only once the buttons are released.
  camera.SetZoomSpeed(0.0f);

  world.editor = true;
  // Thirty notches out from -0.2 is 3.0 of zoom, well past the usual -1.5.
  world.wheel = -30;
  camera.Update(10);
  EXPECT_LT(camera.fZoom, -1.5f) << "the block editor may zoom out further";
}

TEST_F(CameraTest, TrackingFollowsTheGroupUntilItCanNoLongerBeFollowed) {
  CameraSarvek& camera = Outdoor();
  world.tracking = true;
  world.tracked[0] = 1000.0f, world.tracked[1] = 2000.0f, world.tracked[2] = 30.0f;
  // A scroll is left running on purpose: the group's position must win over it.
  camera.fScrollSpeedX = camera.fTargetScrollSpeedX = 1.0f;
  camera.Update(16);
  camera.Update(16);  // the height follows the group's from the next frame on
  EXPECT_EQ(camera.Target.x, 1000.0f);
  EXPECT_EQ(camera.Target.y, 2000.0f);
  EXPECT_EQ(camera.Target.z, 30.0f);
  // The base eye keeps its 700 above the target, which now stands at the group's 30.
  EXPECT_FLOAT_EQ(camera.BaseEye.z, 730.0f);

  world.trackedValid = false;
  // The group's new place would show up in Target.x if the camera still followed it. Updating by 0
  // ms keeps the scroll speed set above from moving the target as well.
  world.tracked[0] = 5000.0f;
  camera.Update(0);
  EXPECT_FALSE(world.tracking);
  EXPECT_EQ(camera.Target.x, 1000.0f) << "the camera stays where the group was";
}

// The target goes to the camp's surface point less 30 in y, so (800, 900) gives (800, 870), at the
// height of the ground there. The engine's camera is turned at once, with no update needed.
TEST_F(CameraTest, LookingAtAnAnthillMovesTheTargetOnlyForACampWithOne) {
  CameraSarvek& camera = Outdoor();
  world.ground = [](float, float) { return 12.0f; };
  const V3E_VECTOR eye = camera.Eye;
  camera.LookAtAnthill(kAnthill);
  // Where the anthill opens on the map, not its rooms' origin far outside it.
  EXPECT_EQ(camera.Target.x, 800.0f);
  EXPECT_EQ(camera.Target.y, 870.0f);
  EXPECT_EQ(camera.Target.z, 12.0f);
  EXPECT_EQ(camera.Eye.x, eye.x) << "the eye does not move";
  EXPECT_EQ(camera.lpCamera->target.y, 870.0f);

  // This camp has no surface point, so the fake world answers false and the target stays on the
  // last anthill.
  camera.LookAtAnthill(kAnthill + 1);
  EXPECT_EQ(camera.Target.y, 870.0f);
}

TEST_F(CameraTest, TheTargetProjectsToTheMiddleOfTheView) {
  CameraSarvek& camera = Outdoor();
  float x = 0.0f, y = 0.0f;
  camera.ProjectPoint(&camera.Target, &x, &y);
  EXPECT_NEAR(x, 320.0f, 0.01f);
  EXPECT_NEAR(y, 240.0f, 0.01f);
  RECT middle{300, 220, 340, 260}, corner{0, 0, 40, 40};
  EXPECT_TRUE(IsPointOnScreen(&camera.Target, middle));
  EXPECT_FALSE(IsPointOnScreen(&camera.Target, corner));
  camera.bActive = 0;  // no active camera projects nothing
  EXPECT_FALSE(IsPointOnScreen(&camera.Target, middle));
}

// A code of 0 or more holds the anthill times 65536 plus the place. With -1 the anthill and place
// are found from the point, and with -2 only the surface is asked. Surface answers depend on the
// distance to the outdoor eye, while anthill answers depend on the shown anthill and its visible
// places.
TEST_F(CameraTest, IsPointInViewAnswersByPlaceCodeAndView) {
  CameraSarvek& outdoor = Outdoor();
  Anthill();
  world.visible = {17};
  const float ex = outdoor.Eye.x, ey = outdoor.Eye.y;
  // 2 x 65536 + 17 = 131089. Adding 1 gives place 18, which is not visible, and adding 65536 gives
  // the same place in anthill 3, which is not the one shown.
  const int32_t place17 = kAnthill * 65536 + 17;
  struct Case {
    const char* what;
    int state;  // the view shown, whose camera is active
    bool network;
    bool anthills;  // the anthill container exists
    int32_t code;
    int32_t anthillAt;  // the anthill whose area holds the point
    int32_t placeAt;
    // The surface cases fall on each side of the viewing distance, 100 seen and 151 not. The 9999
    // goes with a place code, where the distance must not matter.
    float dx;  // from the outdoor eye
    bool expected;
  } cases[] = {
      {"surface point near the eye", STATE_SURFACE, false, true, -1, -1, -1, 100.0f, true},
      {"surface point 151 away", STATE_SURFACE, false, true, -1, -1, -1, 151.0f, false},
      {"-2 asks the surface only", STATE_SURFACE, false, true, -2, kAnthill, 17, 0.0f, true},
      {"no anthills outside network games", STATE_SURFACE, false, false, -1, -1, -1, 0.0f, false},
      {"a visible place of the shown anthill", STATE_ANTHILL, false, true, place17, -1, -1, 9999.0f, true},
      {"a hidden place of the shown anthill", STATE_ANTHILL, false, true, place17 + 1, -1, -1, 0.0f, false},
      {"a place of another anthill", STATE_ANTHILL, false, true, place17 + 65536, -1, -1, 0.0f, false},
      {"a place seen from the surface view", STATE_SURFACE, false, true, place17, -1, -1, 0.0f, false},
      {"a point in the shown anthill's visible place", STATE_ANTHILL, false, true, -1, kAnthill, 17, 0.0f, true},
      {"a point in the anthill on no place", STATE_ANTHILL, false, true, -1, kAnthill, -1, 0.0f, false},
      {"a point in an anthill seen from the surface", STATE_SURFACE, false, true, -1, kAnthill, 17, 0.0f, false},
      {"network games ask the surface", STATE_SURFACE, true, false, place17, kAnthill, 17, 0.0f, true},
      {"network games, anthill view", STATE_ANTHILL, true, true, place17, kAnthill, 17, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view and its camera are set afresh for each case, because the case before may have left
    // the other one active.
    ShowView(c.state);
    if (c.state == STATE_ANTHILL) {
      lpCameraSarvekliere->Activate();
    } else {
      outdoor.Activate();
    }
    world.network = c.network;
    world.anthills = c.anthills;
    world.anthillAt = c.anthillAt;
    world.placeAt = c.placeAt;
    EXPECT_EQ(IsPointInView(ex + c.dx, ey, c.code), c.expected);
  }
}

// ---------------------------------------------------------------------------------
// The anthill camera

TEST_F(CameraTest, TheAnthillCameraStartsOnItsAnthillLookingAtTheEntrance) {
  // Stale entries are planted before the camera is made, so that the checks below can tell a reset
  // from values that were already clear.
  AnthillWatching[5] = {kAnthill, 1};
  AHPosFromCamp[7][0] = 3.0f;
  world.hasEntrance = true;
  // Taken relative to the anthill's origin: straight along negative y is 270 degrees, or 1.5 pi.
  // The heading here runs from 0 to 2 pi, unlike the outdoor camera's.
  world.entrance[0] = 0.0f, world.entrance[1] = -400.0f, world.entrance[2] = -100.0f;
  ShowView(STATE_ANTHILL);
  CameraSarvekliere& camera = Anthill();
  EXPECT_EQ(camera.iAnthillId, kAnthill);
  EXPECT_EQ(camera.Origin[0], 10000.0f);
  EXPECT_EQ(Scene()->active, camera.lpCamera);
  EXPECT_NEAR(camera.fTheta, 1.5f * kPi, 1e-5f) << "the heading of the entrance";
  EXPECT_EQ(camera.fDistance, 750.0f) << "halfway between the limits";
  EXPECT_EQ(AnthillWatching[5].iAnthill, -1) << "entries start as watching nothing";
  EXPECT_EQ(AHPosFromCamp[7][0], -1.0f);
  EXPECT_GE(world.marks, 1);
  EXPECT_GE(world.applies, 1) << "the anthill view shows the marked places";
}

// The distance before the step decides. At exactly 300 zooming in is still allowed and may pass
// the limit, after which 290 refuses it, while exactly 1200 already refuses zooming out. From
// outside the limits, coming back is allowed.
TEST_F(CameraTest, ZoomIsRefusedPastEachLimitAndAllowedBack) {
  CameraSarvekliere& camera = Anthill();
  const struct {
    float distance;
    float zoomSpeed;  // negative zooms in
    int change;       // -1 nearer, 0 refused, 1 farther
  } cases[] = {{290.0f, -1.0f, 0}, {290.0f, 1.0f, 1},    {300.0f, -1.0f, -1}, {300.0f, 1.0f, 1},
               {1200.0f, 1.0f, 0}, {1200.0f, -1.0f, -1}, {1210.0f, 1.0f, 0},  {700.0f, -1.0f, -1}};
  for (const auto& c : cases) {
    // SetPolar takes the distance as given, even outside the limits, which is how the camera gets
    // to 290 and 1210.
    camera.SetPolar(camera.fHeight, camera.fTheta, c.distance);
    camera.SetZoomSpeed(c.zoomSpeed);
    camera.Update(10.0f);
    const float moved = camera.fDistance - c.distance;
    // Reduces the movement to its sign, -1, 0 or 1, so the table need not know the size of a step.
    EXPECT_EQ((moved > 0.0f) - (moved < 0.0f), c.change) << "distance " << c.distance << " speed " << c.zoomSpeed;
  }
}

TEST_F(CameraTest, SetPolarWrapsTheHeadingKeepsTheHeightInItsBandAndAvoidsTheAxes) {
  CameraSarvekliere& camera = Anthill();
  // The angle is measured from the vertical, so the top of the height band is 800 x cos(55
  // degrees), about 458.9. The band reaches 342 down from there: top + 50 is cut to top, and top -
  // 400 to top - 342.
  const float d = 800.0f, top = d * std::cos(55.0f * kPi / 180.0f);
  camera.SetPolar(top - 100.0f, 7.0f, d);
  EXPECT_NEAR(camera.fTheta, 7.0f - 2.0f * kPi, 1e-5f);
  EXPECT_FLOAT_EQ(camera.fHeight, top - 100.0f);
  EXPECT_FLOAT_EQ(camera.Position.z, 38.0f + top - 100.0f);
  EXPECT_FLOAT_EQ(camera.Position.x, 10000.0f + camera.fRadius * std::cos(camera.fTheta));
  camera.SetPolar(top + 50.0f, -1.0f, d);
  EXPECT_NEAR(camera.fTheta, 2.0f * kPi - 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(camera.fHeight, top);
  camera.SetPolar(top - 400.0f, 1.0f, d);
  EXPECT_FLOAT_EQ(camera.fHeight, top - 342.0f);

  // The yaw is -heading - pi. Closer than 0.03 to an axis, a further 0.03 is taken off so that the
  // view does not lie along it. A heading of 0.01 short of pi is shifted, while one exactly 0.03
  // from an axis is not.
  const struct {
    float heading;
    float yaw;
  } yaws[] = {{0.0f, -kPi - 0.03f},
              {kPi / 2.0f, -1.5f * kPi - 0.03f},
              {kPi - 0.01f, -2.0f * kPi + 0.01f - 0.03f},
              {0.5f, -0.5f - kPi},
              {0.03f, -0.03f - kPi}};
  for (const auto& c : yaws) {
    camera.SetPolar(top, c.heading, d);
    EXPECT_NEAR(camera.fYaw, c.yaw, 1e-5f) << "heading " << c.heading;
    EXPECT_NEAR(camera.lpCamera->yaw, c.yaw, 1e-5f);
  }
}

// One camera is stepped through the module's frame and a twin directly with the time expected, and
// they must end up alike. 3000 ms is cut to 100, 80 ms at speed 2 becomes 40, and a speed of 0
// counts as 1.
TEST_F(CameraTest, TheFrameStepsAtMost100MsOfTheTimeDividedByTheGameSpeed) {
  const struct {
    int32_t speed;
    int32_t ms;
    float as;
  } cases[] = {{1, 3000, 100.0f}, {2, 80, 40.0f}, {0, 30, 30.0f}};
  for (const auto& c : cases) {
    CameraSarvekliere& framed = Anthill();
    CameraSarvekliere direct(kAnthill);
    for (CameraSarvekliere* camera : {&framed, &direct}) {
      // 200 below the top leaves room both ways in a band 342 deep, so its limits cannot hide a
      // difference in the vertical movement.
      camera->SetPolar(camera->fBandTop - 200.0f, 1.0f, 800.0f);
      camera->fAngularSpeed = camera->fTargetAngularSpeed = 0.0005f;
      camera->fVerticalSpeed = camera->fTargetVerticalSpeed = 0.1f;
      // The asked rotation has to agree with the angular speed: divided by the radius to the power
      // 0.8 it gives 0.0005 back, so the speed holds if it is worked out again from the radius.
      camera->fRotationValue = 0.0005f * std::pow(camera->fRadius, 0.8f);
    }
    world.speed = c.speed;
    UpdateCameraSarvekliere(c.ms);
    direct.Update(c.as);
    EXPECT_FLOAT_EQ(framed.fTheta, direct.fTheta) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(framed.fHeight, direct.fHeight) << "speed " << c.speed;
    // Two cameras that had both stood still would also agree, so this checks that the frame did
    // turn it from its starting heading of 1.
    EXPECT_NE(framed.fTheta, 1.0f);
    ClosePackCameraSarvekliere();
  }
}

// Tries each way of moving the camera in turn: a look-at, tracking in its own update, and the
// wheel through the module's frame. Freezing also clears the asked speeds, so nothing is left to
// start up once it is lifted.
TEST_F(CameraTest, AFrozenCameraIgnoresLookAtsTrackingAndItsFrame) {
  ShowView(STATE_ANTHILL);
  CameraSarvekliere& camera = Anthill();
  camera.SetRotationSpeed(0.2f);
  camera.SetVerticalSpeed(0.3f);
  camera.SetZoomSpeed(0.5f);
  camera.Freeze();
  EXPECT_EQ(camera.fTargetAngularSpeed, 0.0f);
  EXPECT_EQ(camera.fTargetVerticalSpeed, 0.0f);
  EXPECT_EQ(camera.fZoomSpeed, 0.0f);
  const V3E_VECTOR before = camera.Position;
  const float point[4] = {500.0f, 500.0f, -300.0f, 0.0f};
  camera.LookAtPosition(point);
  world.tracking = true;
  world.tracked[0] = 10500.0f, world.tracked[1] = 20500.0f;
  camera.Update(10.0f);
  world.tracking = false;
  world.wheel = 3;
  UpdateCameraSarvekliere(50);
  EXPECT_EQ(camera.Position.x, before.x);
  EXPECT_EQ(camera.Position.y, before.y);
  EXPECT_EQ(camera.Position.z, before.z);

  camera.UnFreeze();
  // The same point now moves the camera, which shows that it was the freeze, and not the point,
  // that kept it still before.
  camera.LookAtPosition(point);
  EXPECT_NE(camera.Position.x, before.x);
}

// GetLookAt and LookAtPosition must undo each other. The distance is the same throughout, so only
// the heading and height have to come back, within small rounding errors.
TEST_F(CameraTest, LookingAtTheKeptPointGivesBackTheSameView) {
  CameraSarvekliere& camera = Anthill();
  camera.SetPolar(camera.fBandTop - 120.0f, 2.5f, camera.fDistance);
  const float theta = camera.fTheta, height = camera.fHeight;
  float kept[4];
  camera.GetLookAt(kept);
  camera.SetPolar(camera.fBandTop, 0.3f, camera.fDistance);
  camera.LookAtPosition(kept);
  EXPECT_NEAR(camera.fTheta, theta, 1e-4f);
  EXPECT_NEAR(camera.fHeight, height, 1e-2f);
}

TEST_F(CameraTest, TheAngularSpeedCountsARadiusBelowOneAsOne) {
  CameraSarvekliere& camera = Anthill();
  camera.SetPolar(camera.fSlantDistance, 0.0f, camera.fDistance);  // on the axis
  // Checks the premise: with a radius of 1 or more, the lines below would only test the ordinary
  // case.
  ASSERT_LT(camera.fRadius, 1.0f);
  camera.SetRotationSpeed(0.2f);
  // The asked speed is divided by a power of the radius. Counting a tiny radius as 1 leaves 0.2 as
  // it is, where dividing by nearly 0 would give a huge or infinite speed.
  EXPECT_FLOAT_EQ(camera.fTargetAngularSpeed, 0.2f);
  camera.Update(10.0f);
  EXPECT_TRUE(std::isfinite(camera.fTheta));
}

// The frame writes the entry numbered by the local player. IsAnthillWatched looks at as many
// entries as its second argument says, so entry 3 is covered by a count of 4 but not by 3.
TEST_F(CameraTest, TheFrameKeepsTheLocalPlayersWatchingEntry) {
  CameraSarvekliere& camera = Anthill();
  world.local = 3;
  EXPECT_FALSE(IsAnthillWatched(kAnthill, 4));
  camera.SetRotationSpeed(0.2f);
  // Starts at full speed so that this one frame turns the camera, since a movement is what makes
  // the places be marked again.
  camera.fAngularSpeed = camera.fTargetAngularSpeed;
  const int marks = world.marks;
  UpdateCameraSarvekliere(50);
  EXPECT_EQ(AnthillWatching[3].iAnthill, kAnthill);
  EXPECT_EQ(AnthillWatching[3].bActive, 1);
  EXPECT_TRUE(IsAnthillWatched(kAnthill, 4));
  EXPECT_FALSE(IsAnthillWatched(kAnthill, 3)) << "only the first entries count";
  EXPECT_GT(world.marks, marks) << "the camera moved: the visible places are marked again";
}

// A game saved in the surface view and loaded watches no anthill: the straight game
// must not either once the player has gone back up, or the anthill it left goes on
// wearing there and not in the loaded game.
TEST_F(CameraTest, AnAnthillLeftForTheSurfaceIsNoLongerWatched) {
  CameraSarvek& outdoor = Outdoor();
  CameraSarvekliere& camera = Anthill();
  world.local = 2;
  camera.Activate();
  UpdateCameraSarvekliere(50);
  ASSERT_TRUE(IsAnthillWatched(kAnthill, 3));
  // No frame runs after this, so switching cameras must by itself be enough to end the watching.
  outdoor.Activate();
  EXPECT_EQ(camera.bActive, 0);
  EXPECT_FALSE(IsAnthillWatched(kAnthill, 3)) << "the surface view watches no anthill";
  // The number alone therefore does not mean watched. Code that reads the entry directly has to
  // allow for an anthill that is no longer shown.
  EXPECT_EQ(AnthillWatching[2].iAnthill, kAnthill) << "the entry keeps the anthill last shown";
  camera.Activate();
  // The frame after activating is what renews the local player's entry.
  UpdateCameraSarvekliere(50);
  EXPECT_TRUE(IsAnthillWatched(kAnthill, 3)) << "back in the anthill view";
}

// A camera made for a holder (the mission's world) is the holder's: the module names it
// while it stands, and the module's close clears the name and leaves it to its holder,
// while a camera made with no holder goes with the close.
TEST_F(CameraTest, AnAnthillCameraMadeForAHolderStaysTheHolders) {
  std::unique_ptr<CameraSarvekliere> holder;
  // This form hands the new camera to the caller's unique_ptr, and the module keeps only a plain
  // pointer to it.
  InitPackCameraSarvekliere(holder, kAnthill);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(lpCameraSarvekliere, holder.get());
  EXPECT_EQ(holder->iAnthillId, kAnthill);
  ClosePackCameraSarvekliere();
  EXPECT_EQ(lpCameraSarvekliere, nullptr);
  EXPECT_EQ(holder->iAnthillId, kAnthill) << "the holder's camera stands";
  // Freed after the module has dropped its pointer, so nothing is left naming a destroyed camera
  // when the next one is made.
  holder.reset();

  InitPackCameraSarvekliere(kAnthill);
  ASSERT_NE(lpCameraSarvekliere, nullptr);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, kAnthill);
  ClosePackCameraSarvekliere();
  EXPECT_EQ(lpCameraSarvekliere, nullptr);
}

}  // namespace
