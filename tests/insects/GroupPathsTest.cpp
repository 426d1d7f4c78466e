// Groups on their paths: the waypoints a search builds for a group, the planner with
// its deferral, the walk into and out of an anthill, doors and anthill routes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/WayPoint.h"
#include "render/CameraSarvekliere.h"
#include "surface/Niveau.h"
#include "tests/insects/PathGrid.h"
#include "tests/support/AnthillViewShown.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupPaths.h"

namespace {

class GroupPathsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    lpCodageNiveau = sol->lpNiveau;
    path_test::GiveDrawnHeights(*sol);
  }
  void TearDown() override {
    lpCodageNiveau = nullptr;
    FreeRandomTable();
    GroupsFixture::TearDown();
  }
  GroupeDravonel* Fighters(int32_t count, float x, float y, int32_t camp = 0) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    g->iRace = 5;
    return g;
  }
  // Every member (and the group) arrives at the point.
  void Arrive(GroupeDravonel* g, float x, float y) {
    for (ElementGroupe* m : MembersOf(g)) m->x = x, m->y = y;
    g->Position[0] = x;
    g->Position[1] = y;
  }
  std::vector<std::pair<float, float>> Points(const GroupeDravonel* g) {
    std::vector<std::pair<float, float>> points;
    for (const WAYPOINT& w : g->WayPoint.Entries) points.emplace_back(w.x, w.y);
    return points;
  }
  DefObjet3D model{};
};

TEST_F(GroupPathsTest, ClearingWithRestoreStopsTheMembersWhereTheyStand) {
  GroupeDravonel* g = Fighters(3, 500, 700);
  g->Barycentre[0] = 510, g->Barycentre[1] = 690;
  g->bPathStarted = 1;
  for (ElementGroupe* m : MembersOf(g)) {
    m->iWayPointIndex = 2;
    m->status = STATE_MOVING;
    m->Destination[0] = m->SteerTarget[0] = m->SavedTarget[0] = 9000;
  }
  g->WayPoint.AddPoint(1, 1);
  g->WayPoint.Clear(false);
  EXPECT_EQ(g->bPathStarted, 0);
  for (ElementGroupe* m : MembersOf(g)) {
    EXPECT_EQ(m->iWayPointIndex, -1);
    EXPECT_EQ(m->status, STATE_MOVING);  // without restore they walk on
    m->iWayPointIndex = 2;
  }
  g->WayPoint.Clear(true);
  EXPECT_EQ(g->Destination[0], 510);
  EXPECT_EQ(g->Destination[1], 690);
  for (ElementGroupe* m : MembersOf(g)) {
    EXPECT_EQ(m->iWayPointIndex, -1);
    EXPECT_EQ(m->status, STATE_IDLE);
    EXPECT_EQ(m->iSavedState, STATE_IDLE);
    EXPECT_EQ(m->Destination[0], m->x);
    EXPECT_EQ(m->SteerTarget[1], m->y);
    EXPECT_EQ(m->SavedTarget[0], m->x);
  }
  delete g;
}

TEST_F(GroupPathsTest, TheWalkedPartOfThePathIsKept) {
  GroupeDravonel* g = Fighters(1, 0, 0);
  for (int i = 0; i < 5; ++i) g->WayPoint.AddPoint(static_cast<float>(i), 0);
  g->HigherWayPoint = 2;
  g->WayPoint.SyncWithGroup();
  EXPECT_EQ(g->WayPoint.NbWayPoints, 3);
  g->HigherWayPoint = -1;
  g->WayPoint.SyncWithGroup();
  EXPECT_EQ(g->WayPoint.NbWayPoints, 0);
  delete g;
}

const std::vector<std::string> kLake = {"...........",  //
                                        "...sssss...",  //
                                        "..~~~~~~s..",  //
                                        ".S~~~~~~s.T",  //
                                        "..~~~~~~s..",  //
                                        "...sssss...",  //
                                        "...........",  //
                                        "...........",  //
                                        "..~~~......",  //
                                        "..~I~......",  //
                                        "..~~~......"};

TEST_F(GroupPathsTest, ABuiltPathFollowsTheShoreToTheDestination) {
  GridCell start{}, target{};
  path_test::Draw(*lpCodageNiveau, kLake, &start, &target);
  GroupeDravonel* g = Fighters(2, 100, 300);
  g->Destination[0] = 1000, g->Destination[1] = 300;
  const int32_t length = FindPathAroundObstacles(g, start.column, start.row, target.column, target.row, false, true);
  ASSERT_NE(length, PATH_NONE);
  const auto points = Points(g);
  ASSERT_GE(points.size(), 2u);
  // Shore points (one per probe cell walked, the last the one the target is seen
  // from), then the destination; no tunnel. The length counts the straight walk
  // from the last shore cell as well.
  EXPECT_LE(static_cast<int32_t>(points.size()) - 1, length - 1);
  EXPECT_EQ(points.back(), std::make_pair(1000.0f, 300.0f));
  // The first probe went all round the lake back beside the start, so the two were
  // shared out: the second half, reversed, goes south from (2, 4), the shorter way.
  EXPECT_EQ(points.front(), std::make_pair(200.0f, 400.0f));
  // The last shore point is the land edge of (7, 5), the first cell of that way from
  // which the walk to T clears the deep water.
  EXPECT_EQ(points[points.size() - 2], std::make_pair(650.0f, 549.9f));
  for (size_t i = 0; i < points.size(); ++i) EXPECT_FALSE(g->WayPoint.IsTunnelIO(static_cast<int32_t>(i)));
  EXPECT_EQ(g->WayPoint.NextWayPoint, 0);

  // Toward the pond's middle no probe sees the target: nothing changes.
  const auto before = Points(g);
  EXPECT_EQ(FindPathAroundObstacles(g, start.column, start.row, 3, 9, false, true), PATH_NONE);
  EXPECT_EQ(Points(g), before);
  delete g;
}

TEST_F(GroupPathsTest, EqualWaysRoundAWallTakeTheFirstProbe) {
  // A deep wall with a shallow cap at each end: the walk east stops at (5, 5); the
  // first probe goes north, the second south.
  std::vector<std::string> rows = {"...........",  //
                                   "...........",  //
                                   ".....s.....",  //
                                   ".....~.....",  //
                                   ".....~.....",  //
                                   "..S..~..T..",  //
                                   ".....~.....",  //
                                   ".....~.....",  //
                                   ".....s.....",  //
                                   "...........",  //
                                   "..........."};
  const struct {
    const char* what;
    int capRow;  // the south cap
    std::pair<float, float> lastShorePoint;
  } cases[] = {{"as long both ways", 8, {450.0f, 249.9f}}, {"shorter south", 7, {450.0f, 749.9f}}};
  for (const auto& c : cases) {
    rows[8][5] = '.';
    rows[7][5] = '~';
    rows[static_cast<size_t>(c.capRow)][5] = 's';
    GridCell start{}, target{};
    path_test::Draw(*lpCodageNiveau, rows, &start, &target);
    GroupeDravonel* g = Fighters(1, 200, 500);
    g->Destination[0] = 800, g->Destination[1] = 500;
    ASSERT_NE(FindPathAroundObstacles(g, start.column, start.row, target.column, target.row, false, true), PATH_NONE);
    const auto points = Points(g);
    ASSERT_GE(points.size(), 2u) << c.what;
    EXPECT_EQ(points[points.size() - 2], c.lastShorePoint) << c.what;
    delete g;
  }
}

TEST_F(GroupPathsTest, AMoveOrderedInATunnelWaitsUntilTheGroupComesOut) {
  GroupeDravonel* g = Fighters(2, 100, 100);
  for (float x : {200.0f, 300.0f, 400.0f}) g->WayPoint.AddPoint(x, 100);
  g->iMoveKind = 1;
  MembersOf(g)[0]->bInTunnel = 1;
  g->PlanMove(3, 900, 800, WORLD_ID_NONE, 0, 0, 0);
  // The path is cut after the point walked to; the move waits.
  EXPECT_EQ(g->bPlanDeferred, 1);
  EXPECT_EQ(Points(g), (std::vector<std::pair<float, float>>{{200.0f, 100.0f}}));
  EXPECT_FALSE(g->RunDeferredPlan());
  // Out of the tunnel, the end of the path runs it.
  MembersOf(g)[0]->bInTunnel = 0;
  g->WayPoint.Clear(false);
  g->UpdateWaypoints();
  EXPECT_EQ(g->bPlanDeferred, 0);
  EXPECT_EQ(g->Destination[0], 900);
  EXPECT_EQ(g->Destination[1], 800);
  EXPECT_EQ(g->iMoveKind, 1);
  EXPECT_EQ(g->iPlanType, 3);
  // With nothing left to walk, a move does not wait.
  g->WayPoint.Clear(false);
  MembersOf(g)[0]->bInTunnel = 1;
  g->PlanMove(3, 50, 60, WORLD_ID_NONE, 0, 0, 0);
  EXPECT_EQ(g->bPlanDeferred, 0);
  EXPECT_EQ(g->Destination[0], 50);
  delete g;
}

TEST_F(GroupPathsTest, MembersCrossTheTunnelMouthsOfTheirPath) {
  GroupeDravonel* g = Fighters(1, 100, 100);
  g->WayPoint.AddPoint(100, 100);
  g->WayPoint.AddPoint(200, 100);
  g->WayPoint.SetLastTunnelIO();
  g->WayPoint.AddPoint(300, 100);
  g->WayPoint.SetLastTunnelIO();
  g->WayPoint.AddPoint(400, 100);
  ElementGroupe* m = MembersOf(g)[0];
  const struct {
    float x;
    int32_t next;
    bool inTunnel;
  } walk[] = {{100, 1, false}, {200, 2, true}, {300, 3, false}, {400, -1, false}};
  for (const auto& step : walk) {
    m->x = step.x, m->y = 100;
    g->UpdateWaypoints();
    EXPECT_EQ(m->bInTunnel != 0, step.inTunnel) << step.x;
    EXPECT_EQ(g->WayPoint.NextWayPoint, step.next) << step.x;
  }
  EXPECT_EQ(g->bPathStarted, 0);
  delete g;
}

// An anthill of camp 0 whose entrance block is cell (5, 5) and whose entrance place
// is room 0; the target points lie near its origin.
class AnthillPathsTest : public GroupPathsTest {
 protected:
  void SetUp() override {
    GroupPathsTest::SetUp();
    if (!lpTheAnthills->GetAnthill(0)) {
      ASSERT_EQ(lpTheAnthills->CreateAnthill(5, 5, ORIGIN, ORIGIN, 0), 0);
    }
    anthill = lpTheAnthills->GetAnthill(0);
    anthill->iMapX = anthill->iMapY = 5;
    anthill->OrigineAH[0] = anthill->OrigineAH[1] = ORIGIN;
    for (int32_t index : {0, 1, 2}) anthill->CreateBuiltPlace(index, 0, 0, 1, -1.0f);
    anthill->InAndOutPlaceID = 0;
    lpCodageNiveau->SetCellKind(5, 5, 142);
    entrance = anthill->GetPlace(0);
    ASSERT_NE(entrance, nullptr);
  }
  static constexpr float ORIGIN = 60000.0f;
  C_AH_ANTHILL* anthill = nullptr;
  C_AH_PLACE* entrance = nullptr;
};

TEST_F(AnthillPathsTest, ASurfaceMoveIntoTheAnthillWalksToTheEntranceAndGoesIn) {
  GroupeDravonel* g = Fighters(3, 200, 200);
  g->UpdateSituation(200, 200);
  ASSERT_EQ(g->iSituation, 0);
  const float goalX = ORIGIN + entrance->x, goalY = ORIGIN + entrance->y;
  g->PlanMove(3, goalX, goalY, WORLD_ID_NONE, 0, 0, 0);
  EXPECT_EQ(g->bPathEndsInTransition, 1);
  EXPECT_EQ(Points(g), (std::vector<std::pair<float, float>>{{500.0f, 500.0f}}));
  EXPECT_EQ(g->PlanX, goalX);
  // The first update starts the walk; arrived at the entrance the group goes in.
  g->UpdateWaypoints();
  EXPECT_EQ(g->bPathStarted, 1);
  EXPECT_EQ(g->iSituation, 0);
  Arrive(g, 500, 500);
  g->bNewOrder = 0;
  g->UpdateWaypoints();
  EXPECT_EQ(g->iSituation, 1);
  EXPECT_FLOAT_EQ(g->Position[0], goalX);
  EXPECT_FLOAT_EQ(g->Position[1], goalY);
  for (ElementGroupe* m : MembersOf(g)) {
    EXPECT_FLOAT_EQ(m->x, goalX);
    EXPECT_EQ(m->status, STATE_IDLE);
  }
  EXPECT_EQ(anthill->GetNbPlayerGroupsInside(), 1);
  // ... and plans the rest of its move inside.
  EXPECT_EQ(g->bPathEndsInTransition, 0);
  EXPECT_EQ(g->bPlaced, 0);
  EXPECT_EQ(g->bNewOrder, 1);
  EXPECT_EQ(g->iPlanType, 3);
  EXPECT_EQ(g->PlanX, goalX);

  // Out again, to a surface point: the path leads to the entrance place, then out.
  g->iSituation_Index = 0;
  g->PlanMove(3, 900, 300, WORLD_ID_NONE, 0, 0, 0);
  EXPECT_EQ(g->bPathEndsInTransition, 1);
  ASSERT_EQ(g->WayPoint.NbWayPoints, 1);
  EXPECT_EQ(g->WayPoint.GetPointRecord(0)->PlaceNum, 0);
  g->bNewOrder = 0;
  g->UpdateWaypoints();
  g->UpdateWaypoints();
  EXPECT_EQ(g->iSituation, 0);
  EXPECT_FLOAT_EQ(g->Position[0], 500.0f);
  EXPECT_FLOAT_EQ(g->Position[1], 500.0f);
  EXPECT_EQ(anthill->GetNbPlayerGroupsInside(), 0);
  EXPECT_EQ(g->bNewOrder, 1);
  EXPECT_EQ(g->iPlanType, 3);
  EXPECT_EQ(g->PlanX, 900.0f);
  delete g;
}

TEST_F(AnthillPathsTest, ACameraFollowingTheGroupGoesWithItInAndOut) {
  cScopedRecordingInterface ui;
  GroupeDravonel* followed = Fighters(1, 500, 500);
  GroupeDravonel* other = Fighters(1, 500, 500);
  for (GroupeDravonel* g : {followed, other}) g->UpdateSituation(500, 500);
  ui.trackedObject = followed->Id;
  // Each passage asks the camera to follow the group again, into the view that now
  // shows it; a group the camera does not follow asks nothing.
  for (GroupeDravonel* g : {followed, other}) g->EnterAnthill(0, 0);
  EXPECT_EQ(followed->iSituation, 1);
  EXPECT_EQ(ui.trackCalls, std::vector<int32_t>{followed->Id});
  ui.trackCalls.clear();
  for (GroupeDravonel* g : {followed, other}) g->LeaveAnthill(0);
  EXPECT_EQ(followed->iSituation, 0);
  EXPECT_EQ(ui.trackCalls, std::vector<int32_t>{followed->Id});
  delete other;
  delete followed;
}

TEST_F(AnthillPathsTest, AnAnthillTheViewDoesNotShowTakesNoMembersIntoTheView) {
  // The anthill view is up, but it shows another camp's anthill.
  cAnthillViewShown shown(3);
  GroupeDravonel* g = Fighters(2, 500, 500);
  g->UpdateSituation(500, 500);
  g->EnterAnthill(0, 0);
  EXPECT_EQ(g->iSituation, 1);
  for (ElementGroupe* m : MembersOf(g)) EXPECT_FALSE(m->IsShown());
  g->LeaveAnthill(0);
  EXPECT_EQ(g->iSituation, 0);
  for (ElementGroupe* m : MembersOf(g)) EXPECT_FALSE(m->IsShown());
  delete g;
}

TEST_F(AnthillPathsTest, PlacingPutsTheGroupOnTheSurfaceOrAtAPlace) {
  GroupeDravonel* g = Fighters(1, 0, 0);
  g->bAboard = 1;
  g->bIsUnderControl = 0;
  g->PlaceAt(300, 400, 2);
  EXPECT_EQ(g->iSituation, 0);
  EXPECT_EQ(std::make_pair(g->Position[0], g->Position[1]), std::make_pair(300.0f, 400.0f));
  EXPECT_EQ(std::make_pair(g->Destination[0], g->Barycentre[1]), std::make_pair(300.0f, 400.0f));
  EXPECT_EQ(g->bPlaced, 1);
  EXPECT_EQ(g->bAboard, 0);
  EXPECT_EQ(g->IsIconShown(), 1);
  // Near the anthill: the place's point.
  const C_AH_PLACE* room = anthill->GetPlace(2);
  g->bAirborne = 1;
  g->PlaceAt(ORIGIN + 5, ORIGIN + 5, 2);
  EXPECT_EQ(g->iSituation, 1);
  EXPECT_FLOAT_EQ(g->Position[0], ORIGIN + room->x);
  EXPECT_FLOAT_EQ(g->vCurrentPos[1], ORIGIN + room->y);
  EXPECT_EQ(g->bAirborne, 0);
  // Boarding a carrier takes it off the map; a carried group stays so.
  g->RemoveFromLocation();
  EXPECT_EQ(g->iSituation, -2);
  EXPECT_EQ(g->iSituation_Index, -1);
  EXPECT_EQ(g->bAboard, 1);
  g->bAboard = 0;
  g->RemoveFromLocation();
  EXPECT_EQ(g->bAboard, 0);
  delete g;
}

TEST_F(AnthillPathsTest, AFollowedTargetThatChangesSituationIsFollowedAgain) {
  GroupeDravonel* g = Fighters(1, 200, 200);
  g->UpdateSituation(200, 200);
  GroupeDravonel* target = Fighters(1, 300, 300, 9);
  g->iTargetID = target->Id;
  g->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(target->Id), 2.0f, 1);
  g->ExecuteCodedAction();
  const struct {
    const char* what;
    int32_t targetSituation, ourSituation;
    uint8_t transition;
    int32_t race;
    int follows;
  } cases[] = {
      {"target went in, an ant follows", 1, 0, 0, 5, 1},
      {"target went in, not while a transition is planned", 1, 0, 1, 5, 0},
      {"target went into our camp's anthill, not an ant", 1, 0, 0, 20, 1},
      {"target went into another camp's anthill, not an ant", 2, 0, 0, 20, 0},
      {"target came out, we are inside", 0, 1, 0, 5, 1},
      {"both on the surface", 0, 0, 0, 5, 0},
  };
  for (const auto& c : cases) {
    log.clear();
    target->iSituation = c.targetSituation;
    g->iSituation = c.ourSituation;
    g->bPathEndsInTransition = c.transition;
    g->iRace = c.race;
    g->iPlanType = 0;
    g->iPlanTarget = WORLD_ID_NONE;
    g->UpdateTarget();
    // Following plans a move after the target.
    EXPECT_EQ(g->iPlanType == 1 && g->iPlanTarget == target->Id, c.follows == 1) << c.what;
  }
  delete target;
  delete g;
}

TEST_F(AnthillPathsTest, OnlyAntsGoIntoAnotherCampsAnthill) {
  GroupeDravonel* g = Fighters(1, 200, 200, 9);
  g->UpdateSituation(200, 200);
  g->iRace = 20;  // not an ant, not the player's camp
  g->WayPoint.AddPoint(250, 250);
  g->PlanMove(3, ORIGIN + entrance->x, ORIGIN + entrance->y, WORLD_ID_NONE, 0, 0, 0);
  EXPECT_EQ(g->bPathEndsInTransition, 0);
  EXPECT_EQ(Points(g), (std::vector<std::pair<float, float>>{{250.0f, 250.0f}})) << "the old path is kept";
  g->iRace = 3;
  g->PlanMove(3, ORIGIN + entrance->x, ORIGIN + entrance->y, WORLD_ID_NONE, 0, 0, 0);
  EXPECT_EQ(g->bPathEndsInTransition, 1);
  // A path that ends on a block that is no entrance leaves the group outside.
  lpCodageNiveau->SetCellKind(5, 5, 0);
  Arrive(g, 500, 500);
  g->bNewOrder = 0;
  g->UpdateWaypoints();
  g->UpdateWaypoints();
  EXPECT_EQ(g->iSituation, 0);
  delete g;
}

TEST_F(AnthillPathsTest, AtADoorAWeakerHostileKeeperIsAttacked) {
  // Camps 0 (the group's) and 8 (the keepers'), both civilized, of no team.
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0), 8);
  GroupeDravonel* g = Fighters(2, ORIGIN, ORIGIN);
  GroupeDravonel* keepers = Fighters(1, ORIGIN, ORIGIN, 8);
  C_AH_JUNCTION* door = entrance->GetJunction(0);
  ASSERT_NE(door, nullptr);
  door->Kind = JUNCTION_DOOR;
  door->SetDoorkeeperID(keepers->Id);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0);
  g->ExecuteCodedAction();
  // Alliances go one way; the keepers' camp decides whom its door lets through.
  const struct {
    int32_t ours, theirs;
    bool weCountThem, theyCountUs;
    bool attack;
  } cases[] = {
      {10, 5, false, false, true}, {5, 5, false, false, false}, {1, 5, false, false, false},
      {10, 5, true, false, true},  {10, 5, false, true, false}, {10, 5, true, true, false},
  };
  for (const auto& c : cases) {
    lpTheCamps->BreakAlliance(0, 8);
    lpTheCamps->BreakAlliance(8, 0);
    if (c.weCountThem) lpTheCamps->MakeAllies(0, 8);
    if (c.theyCountUs) lpTheCamps->MakeAllies(8, 0);
    g->ClearLevel(LEVEL_REFLEX);
    g->WayPoint.Clear(false);
    g->WayPoint.AddPlacePoint(ORIGIN + 10, ORIGIN, 0, 0, 0);
    g->iFriendStrength = c.ours;
    keepers->iFriendStrength = c.theirs;
    const int32_t before = g->Actions[LEVEL_PLAYER].time;
    Time.MotionTime += 50;
    g->UpdateWaypoints();
    EXPECT_EQ(g->Actions[LEVEL_REFLEX].code == ORDER_ATTACK, c.attack)
        << c.ours << " against " << c.theirs << ", allies " << c.weCountThem << c.theyCountUs;
    if (c.attack) {
      EXPECT_EQ(g->Actions[LEVEL_REFLEX].a, static_cast<float>(keepers->Id));
      EXPECT_EQ(g->Actions[LEVEL_REFLEX].b, 3.0f);
    } else {
      EXPECT_NE(g->Actions[LEVEL_PLAYER].time, before) << "the order starts again";
    }
  }
  // Without keepers the door is open: the group walks on.
  door->SetDoorkeeperID(-1);
  g->ClearLevel(LEVEL_REFLEX);
  g->UpdateWaypoints();
  EXPECT_EQ(g->Actions[LEVEL_REFLEX].code, ORDER_NONE);
  EXPECT_EQ(g->bPathStarted, 1);
  delete keepers;
  delete g;
}

TEST_F(AnthillPathsTest, ARouteWalksFromDoorToDoorInAStraightLine) {
  GroupeDravonel* g = Fighters(1, ORIGIN, ORIGIN);
  S_ANTHILL_ROUTE route;
  route.bFound = true;
  route.iStart = 0;
  route.Places.resize(3);
  route.Places[0] = {0, 1, 4, {0, 0, 0}, {10, 0, 0}};
  route.Places[1] = {1, 2, 5, {70, 0, 0}, {80, 60, 0}};
  route.Places[2] = {2, -1, -1, {80, 120, 0}, {0, 0, 0}};
  route.iEndJunction = 3;
  route.EndJunctionPoint[0] = 90, route.EndJunctionPoint[1] = 130;
  g->BuildAnthillRoute(anthill, route);
  std::vector<std::pair<float, float>> expected = {{10, 0}};
  for (int k = 1; k <= 5; ++k) expected.emplace_back(10 + 60.0f * k / 6, 0);
  expected.emplace_back(70, 0);
  expected.emplace_back(80, 60);
  for (int k = 1; k <= 5; ++k) expected.emplace_back(80, 60 + 60.0f * k / 6);
  expected.emplace_back(80, 120);
  expected.emplace_back(90, 130);
  for (auto& p : expected) p.first += ORIGIN, p.second += ORIGIN;
  const auto points = Points(g);
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_FLOAT_EQ(points[i].first, expected[i].first) << i;
    EXPECT_FLOAT_EQ(points[i].second, expected[i].second) << i;
  }
  EXPECT_EQ(g->WayPoint.GetPointRecord(0)->JunctionNum, 4);
  EXPECT_EQ(g->WayPoint.GetPointRecord(6)->PlaceNum, 1);
  EXPECT_EQ(g->WayPoint.GetPointRecord(1)->AnthillNum, -1) << "the straight points are plain";

  // Links that run in a circle stop after one per place of the lattice.
  route.Places[2].next = 0;
  g->WayPoint.Clear(false);
  g->BuildAnthillRoute(anthill, route);
  EXPECT_LT(g->WayPoint.NbWayPoints, 8 * (C_AH_ANTHILL::NB_PLACES + 2));
  delete g;
}

}  // namespace

namespace {

// The groups of GroupPathsTest with the engine running and the tunnel models in the
// data folder, so that the level's crossings open their passages.
class CrossingWalkTest : public GroupPathsTest {
 protected:
  void SetUp() override {
    GroupPathsTest::SetUp();
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    ModelDescription tunnel;
    std::string error;
    ASSERT_TRUE(ParseModelDescription("material earth 110 80 50\nprism arch - earth 0 0 0 30 20 10\n", tunnel, error));
    const std::vector<uint8_t> bytes = WriteModelFile(tunnel);
    for (const char* name : {"O3D/PASSAGE/1TUN1.O3D", "O3D/PASSAGE/2TUN1.O3D", "O3D/PASSAGE/3TUN1.O3D"})
      folder->Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void TearDown() override {
    // The members' bodies stand in the engine's quadtree: the groups go before it, also
    // those a failed check left behind.
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackcCrossing();
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    GroupPathsTest::TearDown();
  }
  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textureService{DMFSource, &textureSource};
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  cScopedService<IDrawingPreferences> preferencesService{DrawingPreferences, &services};
  cScopedService<IPlaceServices> placeService{PlaceServices, &services};
};

TEST_F(CrossingWalkTest, AGroupSentAcrossTheRiverWalksThroughTheTunnel) {
  // The river of the crossing tests: the tunnel at column 6 joins (6, 4) and (6, 5).
  const std::vector<std::string> river = {".S........",  //
                                          "..........",  //
                                          "..........",  //
                                          "..........",  //
                                          "~~~~~sv~~~",  //
                                          "~~~~~~^s~~",  //
                                          "..........",  //
                                          "..........",  //
                                          "..........",  //
                                          "........T."};
  GridCell start{}, target{};
  path_test::Draw(*lpCodageNiveau, river, &start, &target);
  InitPackcCrossing();
  ASSERT_EQ(lpCrossing->BuildPassage(6, 4), 0);
  GroupeDravonel* g = Fighters(2, 100, 0);
  g->Destination[0] = 800, g->Destination[1] = 900;
  ASSERT_NE(FindPathAroundObstacles(g, start.column, start.row, target.column, target.row, true, true), PATH_NONE);
  // Shore points to the tunnel's cell, both mouths marked, then the destination.
  const int32_t n = g->WayPoint.NbWayPoints;
  ASSERT_GE(n, 3);
  const WAYPOINT* in = g->WayPoint.GetPointRecord(n - 3);
  const WAYPOINT* out = g->WayPoint.GetPointRecord(n - 2);
  EXPECT_EQ(std::make_pair(in->x, in->y), std::make_pair(600.0f, 365.0f));
  EXPECT_EQ(std::make_pair(out->x, out->y), std::make_pair(600.0f, 535.0f));
  EXPECT_EQ(in->bIsTunnelIO, 1);
  EXPECT_EQ(out->bIsTunnelIO, 1);
  EXPECT_EQ(std::make_pair(g->WayPoint.Entries.back().x, g->WayPoint.Entries.back().y), std::make_pair(800.0f, 900.0f));
  for (int32_t i = 0; i < n - 3; ++i) EXPECT_FALSE(g->WayPoint.IsTunnelIO(i)) << i;

  // Walking it: the members are in the tunnel from one mouth to the other, and a move
  // ordered meanwhile waits for them to come out.
  for (int32_t i = 0; i < n; ++i) {
    float x = 0, y = 0;
    g->WayPoint.GetPoint(i, &x, &y);
    Arrive(g, x, y);
    g->UpdateWaypoints();
    const bool inTunnel = i == n - 3;
    for (ElementGroupe* m : MembersOf(g)) EXPECT_EQ(m->bInTunnel != 0, inTunnel) << i;
    if (inTunnel) {
      g->PlanMove(3, 100, 100, WORLD_ID_NONE, 0, 0, 0);
      EXPECT_EQ(g->bPlanDeferred, 1);
      EXPECT_EQ(g->WayPoint.NbWayPoints, n - 1) << "cut after the far mouth";
    }
  }
  // Out at the far mouth the deferred move runs.
  EXPECT_EQ(g->bPlanDeferred, 0);
  EXPECT_EQ(g->Destination[0], 100);
  EXPECT_EQ(g->Destination[1], 100);
  delete g;
}

}  // namespace
