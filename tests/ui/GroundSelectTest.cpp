/*
 * Checks the ground marker in two halves. The ring tests build cGroundSelect objects directly and
 * compare marker counts and positions with worked numbers. The fixture tests put one in the global
 * lpGroundSelect, bind it to a group by id and run UpdateGroundSelect, which either turns the ring
 * or drops the marker and leaves the pointer null.
 */
#include "tests/ui/SelectionFixture.h"
#include "ui/GroundSelect.h"
#include "ui/Selection.h"

namespace {

TEST(GroundSelectRingTest, TheRingFollowsTheRadius) {
  struct CASE {
    float radius;
    int markers;
  };
  // 0.8 marker per unit of radius; a radius too small for one marker makes no ring.
  for (const CASE& c : {CASE{10.0f, 8}, CASE{30.0f, 24}, CASE{50.0f, 40}, CASE{12.5f, 10}, CASE{1.0f, 0}, CASE{0.0f, 0},
                        CASE{-5.0f, 0}, CASE{1000.0f, 128}}) {
    // The count drops its fraction and stops at 128: radius 1 gives 0.8, so none, and radius 1000
    // would give 800.
    cGroundSelect marker(100.0f, 200.0f, c.radius);
    EXPECT_EQ(marker.GetMarkerCount(), c.markers) << "radius " << c.radius;
  }
}

TEST(GroundSelectRingTest, PlacingSetsTheRadiusFromTheMouseDistance) {
  struct CASE {
    float distance, radius;
    int markers;
  };
  for (const CASE& c : {CASE{5.0f, 10.0f, 8}, CASE{30.0f, 30.0f, 24}, CASE{80.0f, 50.0f, 40}}) {
    // The function takes the squared distance and holds the radius between 10 and 50.
    EXPECT_EQ(GroundSelectPlacingRadius(c.distance * c.distance), c.radius) << c.distance;
    cGroundSelect marker(0.0f, 0.0f, GroundSelectPlacingRadius(c.distance * c.distance));
    EXPECT_EQ(marker.GetMarkerCount(), c.markers);
  }
}

TEST(GroundSelectRingTest, MarkersLieOnTheRingAndTurnWithThePhase) {
  cGroundSelect marker(100.0f, 200.0f, 10.0f);
  ASSERT_EQ(marker.GetMarkerCount(), 8);
  EXPECT_NEAR(marker.Perimeter[0].x, 110.0f, 1e-4f);
  // With eight markers, index 2 is a quarter turn on: 200 + 10 = 210.
  EXPECT_NEAR(marker.Perimeter[2].y, 210.0f, 1e-4f);
  marker.fPhase = 3.14159265f;
  marker.fRadius = 20.0f;
  // The refresh recounts for the new radius, and half a turn puts marker 0 opposite: 100 - 20 =
  // 80.
  marker.RefreshPerimeter(33);
  ASSERT_EQ(marker.GetMarkerCount(), 16);
  EXPECT_NEAR(marker.Perimeter[0].x, 80.0f, 1e-3f);
}

class GroundSelectTest : public SelectionFixture {};

TEST_F(GroundSelectTest, TheMarkerGoesWithTheSelectionOrItsObject) {
  TestGroup* group = Group(1);
  SelectIcon(group->lpIcon);
  lpGroundSelect = new cGroundSelect(0.0f, 0.0f, 20.0f);
  lpGroundSelect->iBoundObject = group->GetId();
  group->GiveOrder(ORDER_PATROL, LEVEL_PLAYER, 0.0f, 0.0f, 0);
  group->iCurrentAction = LEVEL_PLAYER;
  const float phase = lpGroundSelect->fPhase;
  UpdateGroundSelect(33);
  ASSERT_NE(lpGroundSelect, nullptr);
  EXPECT_FLOAT_EQ(lpGroundSelect->fPhase, phase + GROUND_SELECT_PHASE_STEP);

  // A bound id that names nothing.
  lpGroundSelect->iBoundObject = 9000;
  UpdateGroundSelect(33);
  EXPECT_EQ(lpGroundSelect, nullptr);

  // An empty selection.
  lpGroundSelect = new cGroundSelect(0.0f, 0.0f, 20.0f);
  // Clearing drops the marker at once, with no update in between.
  ClearSelection();
  EXPECT_EQ(lpGroundSelect, nullptr);
  lpGroundSelect = new cGroundSelect(0.0f, 0.0f, 20.0f);
  UpdateGroundSelect(33);
  EXPECT_EQ(lpGroundSelect, nullptr);
}

TEST_F(GroundSelectTest, AStoppedObjectKeepsItsMarkerUntilItsTurnOfTheSteps) {
  TestGroup* group = Group(1);
  SelectIcon(group->lpIcon);
  lpGroundSelect = new cGroundSelect(0.0f, 0.0f, 20.0f);
  lpGroundSelect->iBoundObject = group->GetId();
  int frames = 0;
  for (int step = 0; step < 8 && lpGroundSelect; ++step, ++frames) {
    // Starts one step past the group's own, so id & 7 comes up only on the eighth pass.
    Time.MotionStep = (group->GetId() + 1 + step) & 7;
    UpdateGroundSelect(33);
  }
  EXPECT_EQ(lpGroundSelect, nullptr);
  EXPECT_EQ(frames, 8);
}

}  // namespace
