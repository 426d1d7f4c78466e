// Flying groups and their insects: when a group takes off, the steps of its flight
// (far steps of 25 units, hovering round its point, landing only where it may), the
// spots it flies round, and the flying part's own operations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/Maths.h"
#include "core/Random.h"
#include "insects/InsecteVolant.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfFlying.h"

namespace {

class FlyingGroupTest : public GroupsFixture {
 protected:
  static constexpr float SPEED = 0.25f;  // a curve segment every four full updates

  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_SELFRANDOM::ResetCounter();
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    sol->Create(sol->lpNiveau, nullptr);  // the map's bounds: 16 cells of flat ground
  }
  void TearDown() override {
    sol->HeightMaps[64] = nullptr;
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  // Flying fighters standing on the ground, as a group that landed.
  GroupeInsectesVolants* Flyers(int32_t count, float x, float y) {
    GroupeDravonel* g = MovingGroup(GROUP_FLYING_FIGHTERS, &model, 0, count, x, y, SPEED);
    g->bAirborne = 0;
    for (ElementGroupe* m : MembersOf(g)) {
      m->bFlying = 0;
      m->lpFlyingPart->Land();
    }
    return g->lpFlightPart;
  }
  static std::vector<InsecteVolant*> FlyersOf(GroupeDravonel* g) {
    std::vector<InsecteVolant*> flyers;
    for (ElementGroupe* m : MembersOf(g)) flyers.push_back(m->lpFlyingPart);
    return flyers;
  }
  // A member in the air, heading for (x, y), at the end of its segment.
  static void InTheAir(InsecteVolant* v, float x, float y) {
    v->bFlying = 1;
    v->status = STATE_MOVING;
    v->Destination[0] = x;
    v->Destination[1] = y;
    v->fCurveT = 1.0f;
    v->iPauseTimer = 0;
  }
  // The whole cell is water of level 0 (its surface at -30 with the river at 0) over
  // ground at `ground`.
  void WaterCell(int32_t column, int32_t row, float ground) {
    NiveauCell& cell = *sol->lpNiveau->GetCell(column, row);
    cell.kind = 64;
    cell.level = 0;
    cell.water = 1;
    bed.assign(Terrain::MAP_SIDE * Terrain::MAP_SIDE, static_cast<int8_t>(ground * 4.0f));
    sol->HeightMaps[64] = bed.data();
  }

  DefObjet3D model{};
  std::vector<int8_t> bed;
};

TEST_F(FlyingGroupTest, TheMembersAreFlyingFightersOfTheGroupsFlightPart) {
  GroupeInsectesVolants* g = Flyers(3, 500, 500);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetMemberCount(), 3);
  for (InsecteVolant* v : FlyersOf(g)) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bFlyer, 1);
    EXPECT_EQ(v->fCruiseHeight, 20.0f);
    EXPECT_EQ(v->fCurveT, 1.0f);
    EXPECT_EQ(v->bFlying, 0);
  }
  delete g;
}

TEST_F(FlyingGroupTest, ADestinationTakesTheGroupOffOrNot) {
  const struct {
    const char* what;
    int32_t classIndex, state, situation;
    float dx;  // the destination's distance from the group on each axis
    uint8_t airBefore, arrive;
    uint8_t air, landAtTarget;
  } cases[] = {
      {"far on the surface", CLASS, STATE_NONE, 0, 100, 0, 1, 1, 1},
      {"within 4 units leaves it on foot", CLASS, STATE_NONE, 0, 4, 0, 0, 0, 0},
      {"within 4 units leaves it in the air", CLASS, STATE_NONE, 0, 4, 1, 0, 1, 0},
      {"inside an anthill it walks", CLASS, STATE_NONE, 1, 100, 1, 0, 0, 0},
      {"wandering it flies, and lands nowhere", CLASS, STATE_WANDER, 0, 2, 0, 1, 1, 0},
      {"guarding it flies even inside", CLASS, STATE_GUARD, 1, 2, 0, 0, 1, 0},
      {"class 64", 64, STATE_NONE, 1, 0, 0, 1, 1, 0},
      {"class 65", 65, STATE_NONE, 0, 1, 0, 1, 1, 0},
      {"class 66", 66, STATE_NONE, 1, 100, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeInsectesVolants* g = Flyers(2, 500, 500);
    g->iClassIndex = c.classIndex;
    g->iState = c.state;
    g->iSituation = c.situation;
    g->bAccesParAir = c.airBefore;
    g->SetDestination(500 + c.dx, 500 - c.dx, c.arrive, 0);
    EXPECT_EQ(g->bAccesParAir, c.air);
    EXPECT_EQ(g->bLandAtTarget, c.landAtTarget);
    EXPECT_EQ(g->iMoveKind, 1);
    EXPECT_EQ(g->iState, STATE_NONE);
    for (InsecteVolant* v : FlyersOf(g)) {
      // On foot, a member in a flying group waits to take off at the end of its pause.
      EXPECT_EQ(v->bTakeOffPending, c.air);
      EXPECT_EQ(v->iPauseTimer, 1);
      EXPECT_EQ(v->iSavedState, STATE_MOVING);
      // Its point: the destination itself, or scattered by -20..19 when it flies and
      // will not land there.
      const float spread = c.air && !c.landAtTarget ? 20.0f : 0.0f;
      EXPECT_LE(std::fabs(v->SavedTarget[0] - (500 + c.dx)), spread);
      EXPECT_LE(std::fabs(v->SavedTarget[1] - (500 - c.dx)), spread);
    }
    delete g;
  }
}

TEST_F(FlyingGroupTest, ATakeOffAtTheEndOfThePauseLiftsTheMember) {
  GroupeInsectesVolants* g = Flyers(1, 500, 500);
  g->SetDestination(900, 500, 0, 0);
  InsecteVolant* v = FlyersOf(g)[0];
  v->Insecte::UpdatePause();
  EXPECT_EQ(v->bFlying, 1);
  EXPECT_EQ(v->status, STATE_MOVING);
  // Its first flight step leaves the ground for the cruise height.
  g->StepFlyingMember(v, 0);
  EXPECT_FLOAT_EQ(v->FlightTarget[2], 20.0f);
  EXPECT_GT(v->NextPosition[2], 0.0f);
  delete g;
}

TEST_F(FlyingGroupTest, FarStepsAreTwentyFiveUnitsJitteredOnlyByTheInsectsOwnMovement) {
  for (const bool own : {false, true}) {
    for (const float heading : {0.0f, 0.7f, 2.5f, 4.0f}) {
      SCOPED_TRACE(testing::Message() << (own ? "slot 0" : "slot 1") << " heading " << heading);
      GroupeInsectesVolants* g = Flyers(1, 800, 800);
      InsecteVolant* v = FlyersOf(g)[0];
      const float dx = 300.0f * std::cos(heading), dy = 300.0f * std::sin(heading);
      InTheAir(v, v->x + dx, v->y + dy);
      const float from[2] = {v->x, v->y};
      if (own)
        g->UpdateFlyingMember(v, 1);
      else
        g->StepFlyingMember(v, 0);
      const float ex = from[0] + 25.0f * dx / 300.0f, ey = from[1] + 25.0f * dy / 300.0f;
      if (own) {
        EXPECT_GE(v->FlightTarget[0] - ex, -8.001f);
        EXPECT_LE(v->FlightTarget[0] - ex, 7.001f);
        EXPECT_GE(v->FlightTarget[1] - ey, -8.001f);
        EXPECT_LE(v->FlightTarget[1] - ey, 7.001f);
      } else {
        EXPECT_NEAR(std::hypot(v->FlightTarget[0] - from[0], v->FlightTarget[1] - from[1]), 25.0f, 1e-3f);
        EXPECT_NEAR(v->FlightTarget[0], ex, 1e-3f);
      }
      // Cruising at 20 above the ground; the segment starts where the last one ended.
      EXPECT_FLOAT_EQ(v->FlightTarget[2], 20.0f);
      EXPECT_EQ(g->bNearTarget, 0);
      EXPECT_LT(v->fCurveT, 1.0f);
      delete g;
    }
  }
}

TEST_F(FlyingGroupTest, ALandingWaitsForGroundOrShallowWater) {
  const struct {
    const char* what;
    float ground;  // under water standing at -30
    bool lands;
  } cases[] = {
      {"dry land", 0.0f, true}, {"half a unit deep", -30.5f, true}, {"more than one unit deep", -31.75f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ground < 0.0f) WaterCell(6, 5, c.ground);
    GroupeInsectesVolants* g = Flyers(1, 600, 500);
    InsecteVolant* v = FlyersOf(g)[0];
    InTheAir(v, 610, 505);
    g->bLandAtTarget = 1;
    for (int i = 0; i < 8 && v->bFlying; ++i) {
      v->fCurveT = 1.0f;
      g->StepFlyingMember(v, 0);
    }
    EXPECT_EQ(v->bFlying == 0, c.lands);
    EXPECT_EQ(g->bLandAtTarget == 1, c.lands);
    if (!c.lands) {
      // It hovers over the water instead, 25 above its surface.
      EXPECT_EQ(v->status, STATE_IDLE);
      EXPECT_FLOAT_EQ(v->HoverCentre[2], -5.0f);
    }
    delete g;
    sol->lpNiveau->GetCell(6, 5)->kind = 0;
  }
}

TEST_F(FlyingGroupTest, WithoutALandingMembersHoverTwentyFiveAboveTheirPoint) {
  GroupeInsectesVolants* g = Flyers(1, 500, 500);
  InsecteVolant* v = FlyersOf(g)[0];
  InTheAir(v, 510, 500);
  g->bNearTarget = 1;
  const float at[2] = {v->x, v->y};
  g->StepFlyingMember(v, 0);
  EXPECT_EQ(v->status, STATE_IDLE);
  EXPECT_EQ(v->bFlying, 1);
  // Hovering, it weaves round where it is, 25 above the ground.
  EXPECT_EQ(v->HoverCentre[0], at[0]);
  EXPECT_EQ(v->HoverCentre[1], at[1]);
  EXPECT_FLOAT_EQ(v->HoverCentre[2], 25.0f);
  delete g;
}

TEST_F(FlyingGroupTest, HoverPointsKeepAwayFromTheCentreOnEachAxis) {
  GroupeInsectesVolants* g = Flyers(1, 500, 500);
  InsecteVolant* v = FlyersOf(g)[0];
  v->HoverCentre[0] = 100, v->HoverCentre[1] = 200, v->HoverCentre[2] = 30;
  // A draw of -8..7, doubled within -3..3: never 1 or 3 units off (0 stays 0).
  const std::set<int> allowed = {-8, -7, -6, -5, -4, -2, 0, 2, 4, 5, 6, 7};
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    v->NextWanderPoint();
    for (const float off : {v->FlightTarget[0] - 100.0f, v->FlightTarget[1] - 200.0f}) {
      const int r = static_cast<int>(off);
      EXPECT_EQ(static_cast<float>(r), off);
      EXPECT_TRUE(allowed.count(r)) << r;
      seen.insert(r);
    }
    EXPECT_GE(v->FlightTarget[2] - 30.0f, -4.0f);
    EXPECT_LE(v->FlightTarget[2] - 30.0f, 3.5f);
    // The handle is the span long, but for a draw of nothing at all.
    const float handle =
        std::sqrt(v->Velocity[0] * v->Velocity[0] + v->Velocity[1] * v->Velocity[1] + v->Velocity[2] * v->Velocity[2]);
    if (handle != 0.0f) {
      EXPECT_NEAR(handle, 8.0f, 1e-3f);
    }
  }
  EXPECT_TRUE(seen.count(-6) && seen.count(6) && seen.count(-2) && seen.count(2));
  delete g;
}

TEST_F(FlyingGroupTest, AVelocityTurnsTheModelOnlyAboveATenthOnAnAxis) {
  const struct {
    float dx, dy;
    bool turns;
  } cases[] = {{0.1f, 0.1f, false}, {-0.1f, 0.05f, false}, {0.0f, 0.0f, false},
               {0.11f, 0.0f, true}, {0.0f, -0.2f, true},   {3.0f, 4.0f, true}};
  GroupeInsectesVolants* g = Flyers(1, 500, 500);
  InsecteVolant* v = FlyersOf(g)[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    v->LastStep[0] = v->LastStep[1] = 9.0f;
    v->fFlightHeading = -1.0f;
    v->SetVelocity(c.dx, c.dy, 1.0f);
    EXPECT_EQ(v->LastStep[0] == c.dx && v->LastStep[1] == c.dy, c.turns);
    EXPECT_EQ(v->fFlightHeading != -1.0f, c.turns);
    if (c.turns) {
      EXPECT_NEAR(v->fFlightHeading, GetVectorHeading(c.dx, c.dy), 1e-5f);
    }
  }
  delete g;
}

TEST_F(FlyingGroupTest, AFallStartsOnce) {
  GroupeInsectesVolants* g = Flyers(1, 500, 500);
  InsecteVolant* v = FlyersOf(g)[0];
  v->bFlying = 1;
  v->z = 22.0f;
  v->LastStep[0] = 3.0f;
  const float x0 = v->x;
  v->StartFall();
  v->x += 5.0f;
  v->StartFall();
  EXPECT_EQ(v->PreviousFlightTarget[0], x0);
  EXPECT_EQ(v->PreviousFlightTarget[2], 22.0f);
  EXPECT_EQ(v->PreviousVelocity[0], 3.0f);
  EXPECT_EQ(v->FlightTarget[2], 0.0f);  // the ground under it
  EXPECT_EQ(v->fCurveT, 0.0f);
  delete g;
}

TEST_F(FlyingGroupTest, AMemberKilledInTheAirFallsAndOneOnFootDoesNot) {
  for (const bool flying : {true, false}) {
    SCOPED_TRACE(flying);
    GroupeInsectesVolants* g = Flyers(2, 500, 500);
    InsecteVolant* v = FlyersOf(g)[0];
    v->bFlying = flying ? 1 : 0;
    v->z = 20.0f;
    v->Kill();
    EXPECT_EQ(v->status, STATE_DEAD);
    EXPECT_EQ(v->bFalling, flying ? 1 : 0);
    EXPECT_EQ(v->fCurveT, flying ? 0.0f : 1.0f);
    delete g;
  }
}

TEST_F(FlyingGroupTest, ASpotAheadMovesTheDestinationOutAndTurnsTheStep) {
  // A spot centred on (500, 500).
  Niveau& grid = *sol->lpNiveau;
  NiveauCell& cell = *grid.GetCell(5, 5);
  cell.kind = 122;
  cell.spot = 0;
  SpotRecord spot;
  spot.fCentreX = spot.fCentreY = 500.0f;
  sol->Spots.Records = {spot};
  GroupeInsectesVolants* g = Flyers(1, 400, 500);
  InsecteVolant* v = FlyersOf(g)[0];
  v->x = 440, v->y = 490;
  v->Destination[0] = 520, v->Destination[1] = 500;  // inside the spot
  float q[3] = {465.0f, 490.0f, 20.0f};
  ASSERT_TRUE(g->AvoidSpot(v, q));
  EXPECT_NEAR(std::hypot(v->Destination[0] - 500.0f, v->Destination[1] - 500.0f), 1.25f * 49.9f, 1e-3f);
  EXPECT_NEAR(v->Destination[1], 500.0f, 1e-3f);
  // The step of 25 along x turned by 60 degrees, toward the side the destination lies.
  const float turn = GetHeading(440, 490, v->Destination[0], v->Destination[1]) - GetHeading(440, 490, 500, 500) >= 0
                         ? 1.0471976f
                         : -1.0471976f;
  EXPECT_NEAR(q[0], 440.0f + 25.0f * std::cos(turn), 1e-3f);
  EXPECT_NEAR(q[1], 490.0f + 25.0f * std::sin(turn), 1e-3f);
  // Points outside the square round the spot, or outside its circle, stay.
  float far[3] = {560.0f, 500.0f, 20.0f};
  EXPECT_FALSE(g->AvoidSpot(v, far));
  float corner[3] = {460.0f, 460.0f, 20.0f};
  EXPECT_FALSE(g->AvoidSpot(v, corner));
  EXPECT_EQ(corner[0], 460.0f);
  sol->Spots.Records.clear();
  cell.kind = 0;
  delete g;
}

TEST_F(FlyingGroupTest, StartingAPathKeepsTheFlightPartsWishToLand) {
  for (const uint8_t land : {0, 1}) {
    SCOPED_TRACE(land);
    GroupeInsectesVolants* g = Flyers(2, 500, 500);
    g->WayPoint.AddPoint(900, 700);
    g->WayPoint.AddPoint(1200, 700);
    g->bLandAtTarget = land;
    g->UpdateWaypoints();
    EXPECT_EQ(g->bPathStarted, 1);
    EXPECT_EQ(g->bLandAtTarget, land);
    EXPECT_EQ(g->bAccesParAir, 1);
    // Members that will land head for the point itself.
    if (land) {
      for (InsecteVolant* v : FlyersOf(g))
        EXPECT_EQ(std::make_pair(v->SavedTarget[0], v->SavedTarget[1]), std::make_pair(900.0f, 700.0f));
    }
    delete g;
  }
}

TEST_F(FlyingGroupTest, AnAirborneGroupEnteringAnAnthillGoesOnFoot) {
  GroupeInsectesVolants* g = Flyers(3, 500, 500);
  for (InsecteVolant* v : FlyersOf(g)) InTheAir(v, 900, 900);
  g->ComputeBarycentre();
  ASSERT_EQ(g->bAirborne, 1);
  g->iSituation = 1;
  g->StepFlyingMember(FlyersOf(g)[0], 0);
  EXPECT_EQ(g->bAirborne, 0);
  EXPECT_EQ(g->iMoveKind, 0);
  const int side = static_cast<int>(g->fSpreadRadius);
  for (InsecteVolant* v : FlyersOf(g)) {
    EXPECT_EQ(v->bFlying, 0);
    EXPECT_EQ(v->status, STATE_MOVING);
    EXPECT_LE(std::fabs(v->SavedTarget[0] - g->Position[0]), side / 2 + 0.01f);
    EXPECT_LE(std::fabs(v->SavedTarget[1] - g->Position[1]), side / 2 + 0.01f);
  }
  delete g;
}

TEST_F(FlyingGroupTest, SetFlyingInsideAnAnthillOnlyKeepsTheWish) {
  GroupeInsectesVolants* g = Flyers(2, 500, 500);
  g->iSituation = 1;
  g->SetFlying(1);
  EXPECT_EQ(g->bAccesParAir, 1);
  for (InsecteVolant* v : FlyersOf(g)) EXPECT_EQ(v->bTakeOffPending, 0);
  g->iSituation = 0;
  g->SetFlying(1);
  for (InsecteVolant* v : FlyersOf(g)) {
    EXPECT_EQ(v->bTakeOffPending, 1);
    EXPECT_EQ(v->bLandingRequest, 0);
    EXPECT_FLOAT_EQ(v->HoverCentre[2], 25.0f);
  }
  delete g;
}

TEST_F(FlyingGroupTest, AFlightToAPointIsTheSameOnEveryRun) {
  struct Point {
    float x, y, z;
    bool operator==(const Point&) const = default;
  };
  auto fly = [&]() {
    CreateRandomTableFromSeed(7);
    C_SELFRANDOM::ResetCounter();
    GroupeInsectesVolants* g = Flyers(1, 300, 300);
    // Its full updates fall on the same steps in both runs.
    Time.MotionStep = 1000 + g->Id % 8;
    Time.MotionTime = 50000;
    g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1000, 700, 0);
    InsecteVolant* v = FlyersOf(g)[0];
    std::vector<Point> trace;
    float highest = 0.0f;
    // 800 units: some 32 segments of 25, four full updates each.
    for (int i = 0; i < 8 * 200; ++i) {
      Step();
      trace.push_back({v->x, v->y, v->z});
      highest = std::max(highest, v->z);
    }
    // Up in the air, weaving at about 20 above the plain, then hovering near its
    // point at about 25.
    EXPECT_EQ(v->bFlying, 1);
    EXPECT_GT(highest, 15.0f);
    EXPECT_LE(std::hypot(v->x - 1000.0f, v->y - 700.0f), 80.0f);
    EXPECT_EQ(v->status, STATE_IDLE);
    EXPECT_NEAR(v->z, 25.0f, 10.0f);
    delete g;
    return trace;
  };
  const std::vector<Point> first = fly();
  const std::vector<Point> second = fly();
  EXPECT_TRUE(first == second);
}

}  // namespace
