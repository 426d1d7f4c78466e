// Groups on the sample level as the build makes it: a group stuck at the lake finds
// its way round the shore and arrives; one sent across the still channel goes through
// the tunnel under it. On the way no member stands where still water bars a walk, but
// in the tunnel. A flyer's shadow lies on its ground.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteVolant.h"
#include "insects/WayPoint.h"
#include "render/CameraSarvek.h"
#include "render/FichierTerrain.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/EngineKernel.h"
#include "tests/support/TestSupport.h"
#include "tests/world/GroupsFixture.h"
#include "world/GroupOfFlying.h"

namespace {

std::string ReadBuilt(const std::string& relative) {
  std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SampleLevelWalkTest : public GroupsFixture {
 protected:
  static constexpr float SPEED = 10.0f;

  void SetUp() override {
    GroupsFixture::SetUp();
    if (HasFatalFailure()) return;
    CreateRandomTableFromSeed(1);  // the same draws at every run
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    // The tunnel models the crossing object loads need the engine.
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    for (const char* name : {"O3D/PASSAGE/1TUN1.O3D", "O3D/PASSAGE/2TUN1.O3D", "O3D/PASSAGE/3TUN1.O3D"})
      folder->Write(name, ReadBuilt(name));
    const std::string pack = ReadBuilt("DTA/OBJECTS.DTA");
    const std::string level = ReadBuilt("NIVEAUX/TEST/TEST.NIV");
    ASSERT_FALSE(pack.empty());
    ASSERT_FALSE(level.empty());
    folder->Write("DTA/OBJECTS.DTA", pack);
    heights = std::make_unique<FichierTerrain>(".\\DTA\\OBJECTS.DTA");
    Niveau& grid = *sol->lpNiveau;
    grid.ChargerNiveau(std::span(reinterpret_cast<const uint8_t*>(level.data()), level.size()), "TEST.NIV");
    ASSERT_EQ(grid.iSize, 64);
    sol->Create(&grid, heights.get());
    lpCodageNiveau = &grid;
    InitPackcCrossing();
    grid.ApplyCrossingRecords(*lpCrossing);
  }
  void TearDown() override {
    ClosePackCamera();
    ClosePackcCrossing();
    lpCodageNiveau = nullptr;
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ResetStateMachine();
    PopAllStates();
    FreeRandomTable();
    GroupsFixture::TearDown();
    heights.reset();
  }

  GroupeDravonel* Fighters(int32_t count, float x, float y) {
    return MovingGroup(GROUP_FIGHTERS, &model, 5, count, x, y, SPEED);
  }
  // Still water too deep to walk: the rule the path search's walk keeps to, with the
  // river at rest.
  static bool InDeepWater(float x, float y) {
    const NiveauCell* cell =
        lpCodageNiveau->GetCell(static_cast<int32_t>((x + 50.0f) / 100.0f), static_cast<int32_t>((y + 50.0f) / 100.0f));
    if (!cell || !IsWaterKind(cell->kind)) return false;
    return static_cast<int32_t>(sol->GetHauteur(x - 2.0f, y - 2.0f)) - 2 < 30 * cell->level - 30;
  }
  struct Walk {
    bool arrived = false;
    bool wentThroughTunnel = false;
    float northmost = 1e9f, southmost = -1e9f;
  };
  // Steps until the move order ends, every member checked at every step.
  Walk WalkUntilDone(GroupeDravonel* g, int limit) {
    Walk walk;
    for (int step = 0; step < limit && !walk.arrived; ++step) {
      Step();
      for (ElementGroupe* m : MembersOf(g)) {
        walk.wentThroughTunnel = walk.wentThroughTunnel || m->bInTunnel;
        walk.northmost = std::min(walk.northmost, m->y);
        walk.southmost = std::max(walk.southmost, m->y);
        if (!m->bInTunnel) {
          EXPECT_FALSE(InDeepWater(m->x, m->y)) << "at (" << m->x << ", " << m->y << ") step " << step;
        }
      }
      walk.arrived = g->Actions[LEVEL_PLAYER].IsEmpty() && g->WayPoint.NbWayPoints == 0;
    }
    return walk;
  }
  // The group, on its way, stands at water that stops it: its way is sought from
  // where it is.
  void StuckAtTheWater(GroupeDravonel* g) {
    for (int i = 0; i < 8; ++i) Step();
    g->bBlockedByWater = 1;
    g->bBlocked = 1;
    g->iBlockingCell = 0;
    g->iStuckCounter = 1;
    g->RecoverFromBlocking();
  }

  std::unique_ptr<FichierTerrain> heights;
  DefObjet3D model{};
  render3d_test::TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  cScopedService<IDrawingPreferences> preferencesService{DrawingPreferences, &services};
  cScopedService<IPlaceServices> placeService{PlaceServices, &services};
};

TEST_F(SampleLevelWalkTest, TheLakeBarsAStraightWalkButNotTheWayRoundIt) {
  // West of the lake to east of it, straight across the open water: barred, but a way
  // along its shore exists, as it does round either end of it.
  int32_t column = 24, row = 33;
  EXPECT_EQ(StraightPathLength(&column, &row, 33, 33), PATH_NONE);
  EXPECT_EQ(column, 26);  // stopped in the shore cell, past its dry half
  for (const int32_t toRow : {29, 33, 37})
    EXPECT_EQ(FindPathAroundObstacles(nullptr, 24, 33, 33, toRow, false, false), 0) << "to row " << toRow;
  // Across the channel: round its lower end over the ford of the river, or, much
  // shorter, through the tunnel.
  const int32_t round = FindPathAroundObstacles(nullptr, 20, 8, 36, 8, false, true);
  const int32_t through = FindPathAroundObstacles(nullptr, 20, 8, 36, 8, true, true);
  EXPECT_NE(round, PATH_NONE);
  EXPECT_LT(through, round - 8);
}

TEST_F(SampleLevelWalkTest, AGroupStuckAtTheLakeWalksRoundItAndArrives) {
  const struct {
    int view;
    int32_t count;
  } cases[] = {{STATE_ANTHILL, 3}, {STATE_ANTHILL, 1}, {STATE_SURFACE, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " in view " << c.view);
    PopAllStates();
    PushState(c.view);
    // The surface view looks at the goal: the insects that reach it walk by themselves.
    if (c.view == STATE_SURFACE) {
      InitPackCamera();
      lpCameraSarvek->Eye.x = lpCameraSarvek->Eye.y = 3300.0f;
    }
    GroupeDravonel* g = Fighters(c.count, 2450, 3300);
    g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 3300, 3300, 0);
    StuckAtTheWater(g);
    ASSERT_GE(g->WayPoint.NbWayPoints, 2);
    EXPECT_EQ(g->WayPoint.Entries.back().x, 3300);
    const Walk walk = WalkUntilDone(g, 8 * 400);
    ASSERT_TRUE(walk.arrived);
    // Round the lake along its shore rows, 31 or 35, one way or the other.
    EXPECT_TRUE(walk.northmost < 3100.0f || walk.southmost > 3500.0f) << walk.northmost << " " << walk.southmost;
    EXPECT_FALSE(walk.wentThroughTunnel);
    const float reach = (c.view == STATE_SURFACE ? 2.0f * g->fSpreadRadius : c.count == 1 ? 4.0f : 16.0f) + 0.01f;
    for (ElementGroupe* m : MembersOf(g)) {
      EXPECT_LE(std::fabs(m->x - 3300.0f), reach);
      EXPECT_LE(std::fabs(m->y - 3300.0f), reach);
    }
    delete g;
  }
}

TEST_F(SampleLevelWalkTest, AGroupSentAcrossTheChannelGoesThroughTheTunnel) {
  PushState(STATE_ANTHILL);
  GroupeDravonel* g = Fighters(3, 2000, 800);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 3600, 800, 0);
  StuckAtTheWater(g);
  int mouths = 0;
  for (int32_t i = 0; i < g->WayPoint.NbWayPoints; ++i) mouths += g->WayPoint.IsTunnelIO(i);
  EXPECT_EQ(mouths, 2);
  const Walk walk = WalkUntilDone(g, 8 * 400);
  ASSERT_TRUE(walk.arrived);
  EXPECT_TRUE(walk.wentThroughTunnel);
  // Straight through: never as far as the channel's ends.
  EXPECT_GT(walk.northmost, 600.0f);
  EXPECT_LT(walk.southmost, 1000.0f);
  for (ElementGroupe* m : MembersOf(g)) {
    EXPECT_FALSE(m->bInTunnel);
    EXPECT_LE(std::fabs(m->x - 3600.0f), 16.01f);
    EXPECT_LE(std::fabs(m->y - 800.0f), 16.01f);
  }
  delete g;
}

TEST_F(SampleLevelWalkTest, WithNoWayRoundTheGroupGoesBackToTheShore) {
  PushState(STATE_ANTHILL);
  // Standing in the lake's shore cell, sent to the middle of the open water.
  GroupeDravonel* g = Fighters(2, 2600, 3300);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 2800, 3300, 0);
  StuckAtTheWater(g);
  EXPECT_EQ(g->Destination[0], 2550.0f);  // the shore edge of (26, 33)
  EXPECT_EQ(g->Destination[1], 3300.0f);
  EXPECT_EQ(g->WayPoint.NbWayPoints, 0);
  delete g;
}

TEST_F(SampleLevelWalkTest, AFlyersShadowGrowsWithItsHeightAndGoesWhenItLands) {
  // The shadow model the game record holds: any small model will do.
  ASSERT_NE(lpGlobals, nullptr);
  lpGlobals->lpOmbre = new ObjetSarvek3D(".\\O3D\\PASSAGE\\1TUN1.O3D");
  S_GROUP_CREATION record;
  record.camp = 0;
  record.x = 1500;
  record.y = 5800;
  record.count = 1;
  record.lpModel = &model;
  GroupeDravonel* g = CreateGroup(GROUP_FLYING_FIGHTERS, CLASS, &record);
  ASSERT_NE(g->lpFlightPart, nullptr);
  InsecteVolant* v = MembersOf(g)[0]->lpFlyingPart;
  v->bFlying = 1;
  v->TakeOff();
  ASSERT_NE(v->lpShadow, nullptr);
  const float ground = sol->GetHauteur(v->x, v->y);
  const struct {
    float above, scale;
  } cases[] = {{0.0f, 0.2f}, {-3.0f, 0.2f}, {7.5f, 0.475f}, {15.0f, 0.75f}, {40.0f, 0.75f}};
  for (const auto& c : cases) {
    v->z = ground + c.above;
    g->lpFlightPart->UpdateShadow(v);
    EXPECT_NEAR(v->lpShadow->fScale, c.scale, 1e-4f) << c.above;
    EXPECT_NEAR(v->lpShadow->fPosZ, ground + 2.0f, 0.5f) << c.above;  // on the ground's tilt, 2 above
  }
  // Out of the view, the body's model and its shadow go.
  v->dwFlags |= UNIT_SHOWN;
  v->RemoveFromScene();
  EXPECT_EQ(v->lpShadow, nullptr);
  v->TakeOff();
  ASSERT_NE(v->lpShadow, nullptr);
  v->bFlying = 0;
  v->Land();
  EXPECT_EQ(v->lpShadow, nullptr);
  EXPECT_EQ(v->iFlyerSlot, -1);
  delete g;
  delete lpGlobals->lpOmbre;
  lpGlobals->lpOmbre = nullptr;
}

}  // namespace
