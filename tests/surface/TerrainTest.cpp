#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "net/Reseau.h"
#include "platform/display/V3a.h"
#include "platform/win/Time.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/PlanteMonde.h"
#include "surface/Riviere.h"
#include "surface/Terrain.h"
#include "tests/surface/TerrainFixture.h"
#include "world/LocatedObject.h"

namespace {

using namespace terrain_test;

// Distinct heights everywhere, positive and negative.
int Mixed(int column, int row) { return (column * 3 + row * 7) % 200 - 100; }
int Flat(int, int) { return 0; }
int RampX(int column, int) { return column - 64; }
int RampY(int, int row) { return row - 64; }

// The sample of a map at a local texel of a block turned `o` quarter turns.
int Turned(const HeightMap& map, int o, int a, int b) {
  const int c[4] = {a, 128 - b, 128 - a, b}, r[4] = {b, a, 128 - b, 128 - a};
  return map(std::min(c[o], 127), std::min(r[o], 127));
}

// ---------------------------------------------------------------------------------
// Heights

TEST_F(TerrainTest, HeightsReadTheKindsMapTurnedAndRaisedByTheLevel) {
  Lay(4, {Mixed});
  Put(1, 2, 0, 0, 2);
  const float corner = 1 * 100 - 50, top = 2 * 100 - 50;
  const struct {
    const char* where;
    float x, y, height;
  } cases[] = {
      // On a texel corner: the corner's sample.
      {"texel corner", corner + 10 * 0.78125f, top + 5 * 0.78125f, Mixed(10, 5) * 0.25f + 60},
      // The last texel row reads row 127 again: flat toward the edge.
      {"last row", corner + 10 * 0.78125f, top + 99.6f, Mixed(10, 127) * 0.25f + 60},
      {"last column", corner + 99.6f, top + 5 * 0.78125f, Mixed(127, 5) * 0.25f + 60},
      // Halfway along a texel's lower edge, inside the triangle of h00, h10 and h11.
      {"edge", corner + 10.5f * 0.78125f, top + 5 * 0.78125f, (Mixed(10, 5) + Mixed(11, 5)) * 0.125f + 60},
  };
  for (const auto& c : cases) EXPECT_NEAR(terrain.GetHauteur(c.x, c.y), c.height, 1e-3) << c.where;
  // Off the map's left side the height is read at x = -50.
  EXPECT_EQ(terrain.GetHauteur(-80.0f, 120.0f), terrain.GetHauteur(-50.0f, 120.0f));
  EXPECT_EQ(terrain.GetHauteur(-80.0f, 50 + 10 * 0.78125f), Mixed(0, 10) * 0.25f);
}

TEST_F(TerrainTest, EachOrientationTurnsTheMapAsTheBlockModelIsTurned) {
  Lay(2, {Mixed});
  for (int o = 0; o < 4; ++o) {
    SCOPED_TRACE(testing::Message() << "orientation " << o);
    Put(1, 1, 0, o, 1);
    // A local texel corner reads the turned map.
    EXPECT_NEAR(terrain.GetHauteur(50 + 20 * 0.78125f, 50 + 90 * 0.78125f), Turned(Mixed, o, 20, 90) * 0.25f + 30,
                1e-3);
    // Every vertex of the loaded, turned model lies on the ground the queries read.
    ASSERT_TRUE(terrain.LoadBlockTerrain(1, 1));
    const ObjetSarvek3D* block = terrain.GetLoadedBlockModel(0);
    ASSERT_NE(block, nullptr);
    V3E_MATRIX global;
    V3e_Object_Get_Global_Matrix(block->lpObject, &global);
    for (int i = 0; i < block->lpObject->vertexCount; ++i) {
      V3E_VECTOR v = block->lpObject->vertices[i], w;
      v.w = 1;
      V3e_Matrix_Transform(&global, &v, &w);
      EXPECT_NEAR(terrain.GetHauteur(w.x, w.y), w.z, 1e-2) << "vertex " << i;
    }
    terrain.UnloadBlockTerrainXY(1, 1);
  }
}

TEST_F(TerrainTest, AnUnloadedBlockIsFlatForTheViewInASoloGameOnly) {
  Lay(2, {Mixed});
  Put(0, 0, 0, 0, 3);
  const float x = 10 * 0.78125f - 50, y = 30 * 0.78125f - 50;
  const float ground = Mixed(10, 30) * 0.25f + 90;
  EXPECT_EQ(terrain.GetHauteurVisible(x, y), 90.0f);
  EXPECT_NEAR(terrain.GetHauteur(x, y), ground, 1e-3);
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  EXPECT_NEAR(terrain.GetHauteurVisible(x, y), ground, 1e-3);
  lpReseau->bGameStarted = 0;
  ASSERT_TRUE(terrain.LoadBlockTerrain(0, 0));
  EXPECT_NEAR(terrain.GetHauteurVisible(x, y), ground, 1e-3);
  // A grid without cells (a world test's) gives the ground at 0.
  Niveau empty;
  empty.iSize = 8;
  terrain.lpNiveau = &empty;
  EXPECT_EQ(terrain.GetHauteurVisible(120, 120), 0.0f);
  terrain.lpNiveau = &grid;
}

// What the camera has streamed in is the view's business: the world reads the same
// ground under a block whether it is loaded or not (a saved game, loaded with another
// camera, or one whose camera moved, plays on the same), in a solo game as in a
// network one.
TEST_F(TerrainTest, TheWorldReadsTheSameGroundWhetherItsBlockIsLoadedOrNot) {
  Lay(2, {Mixed});
  Put(0, 0, 0, 1, 3);
  const float x = 10.3f * 0.78125f - 50, y = 30.6f * 0.78125f - 50;
  C_LOCATED_OBJECT onSurface;
  onSurface.iSituation = 0;
  const struct {
    const char* query;
    std::function<std::vector<float>()> read;
  } queries[] = {
      {"a located object's ground height", [&] { return std::vector<float>{onSurface.GetGroundHeight(x, y)}; }},
      {"a located object's ground attitude",
       [&] {
         float out[3];
         onSurface.GetGroundOrientation(x, y, out);
         return std::vector<float>(out, out + 3);
       }},
      {"the terrain's attitude",
       [&] {
         float out[3];
         terrain.GetInclinaison(x, y, out);
         return std::vector<float>(out, out + 3);
       }},
      {"the highest point around",
       [&] {
         float hx = x, hy = y;
         const bool found = terrain.FindHighestPoint(&hx, &hy, 20.0f);
         return std::vector<float>{found ? 1.0f : 0.0f, hx, hy};
       }},
  };
  std::vector<std::vector<float>> unloaded;
  for (const auto& q : queries) unloaded.push_back(q.read());
  EXPECT_NEAR(unloaded[0][0], terrain.GetHauteur(x, y), 1e-4) << "the ground of the block's map";
  EXPECT_NE(unloaded[0][0], terrain.GetHauteurVisible(x, y)) << "not the flat ground the view shows";
  EXPECT_EQ(unloaded[3][0], 1.0f) << "a highest point is found";
  ASSERT_TRUE(terrain.LoadBlockTerrain(0, 0));
  for (size_t i = 0; i < std::size(queries); ++i) EXPECT_EQ(queries[i].read(), unloaded[i]) << queries[i].query;
}

TEST_F(TerrainTest, TiltFollowsTheSlopeOfTheTexelSquare) {
  Lay(1, {RampX, RampY});
  ASSERT_TRUE(terrain.LoadBlockTerrain(0, 0));
  const float x = 40 * 0.78125f - 50 + 0.5f, y = 20 * 0.78125f - 50 + 0.1f;  // the triangle below the diagonal
  float tilt[3];
  terrain.GetInclinaison(x, y, tilt);
  EXPECT_NEAR(tilt[0], std::atan(0.32f), 1e-6);
  EXPECT_NEAR(tilt[1], 0.0f, 1e-6);
  EXPECT_NEAR(tilt[2], 0.25f * (RampX(40, 0) + RampX(41, 0) + RampX(41, 0)) / 3.0f, 1e-4);
  terrain.UnloadBlockTerrainXY(0, 0);
  Put(0, 0, 1, 0, 0);
  ASSERT_TRUE(terrain.LoadBlockTerrain(0, 0));
  terrain.GetInclinaison(x, y, tilt);
  EXPECT_NEAR(tilt[0], 0.0f, 1e-6);
  EXPECT_NEAR(tilt[1], -std::atan(0.32f), 1e-6);
  // The slope table spans every difference two signed samples can make.
  EXPECT_NEAR(terrain.Slopes[1], std::atan(-255 * 0.32f), 1e-6);
  EXPECT_NEAR(terrain.Slopes[511], std::atan(255 * 0.32f), 1e-6);
}

TEST_F(TerrainTest, HighestPointIsTheCentreOfThePeakInEveryOrientation) {
  // A peak of 2 x 2 texels (stored as 200, read unsigned) on a map of 100s; a
  // negative sample would be 156 unsigned, below the peak.
  auto peak = [](int column, int row) { return column >= 70 && column <= 71 && row >= 40 && row <= 41 ? -56 : 100; };
  Lay(2, {peak});
  for (int o = 0; o < 4; ++o) {
    SCOPED_TRACE(testing::Message() << "orientation " << o);
    Put(1, 0, 0, o, 1);
    float x = 100, y = 0;
    ASSERT_TRUE(terrain.LoadBlockTerrain(1, 0));
    ASSERT_TRUE(terrain.FindHighestPoint(&x, &y, 60));
    EXPECT_NEAR(terrain.GetHauteur(x, y), -56 * 0.25f + 30, 1e-3) << x << ", " << y;
    if (o == 0) {
      EXPECT_FLOAT_EQ(x, 50 + 70.5f * 0.78125f);
      EXPECT_FLOAT_EQ(y, -50 + 40.5f * 0.78125f);
    }
    // A radius under a texel has no texel to look at.
    float px = 100, py = 0;
    EXPECT_FALSE(terrain.FindHighestPoint(&px, &py, 0.5f));
    terrain.UnloadBlockTerrainXY(1, 0);
  }
  float x = -60, y = 0;
  EXPECT_FALSE(terrain.FindHighestPoint(&x, &y, 60)) << "off the map";
}

TEST_F(TerrainTest, PlacementTests) {
  Lay(10, {Flat});
  Put(4, 4, 122, 0, 0);
  Put(4, 5, 122, 2, 0);
  terrain.ResetSpots();
  const struct {
    float x, y;
    bool free;
  } ground[] = {{249.9f, 300, false}, {250, 300, true},  {649.9f, 300, true},     {650, 300, false},
                {300, 249.9f, false}, {300, 650, false}, {40000.5f, -9e9f, true}, {400, 450, false},  // in the stone
                {400, 400, true}};  // on a cell of the stone, outside its 0.9 radius
  for (const auto& g : ground) EXPECT_EQ(terrain.IsFreeGround(g.x, g.y), g.free) << g.x << ", " << g.y;
  const struct {
    float x, y;
    bool inside;
  } map[] = {{-50, 10, false}, {-49.9f, 10, true}, {949.9f, 10, true}, {950, 10, false}, {10, 950, false}};
  for (const auto& m : map) EXPECT_EQ(terrain.IsInsideMap(m.x, m.y), m.inside) << m.x << ", " << m.y;
  V3E_VECTOR p = {-3, 950, 0, 0};
  terrain.ClampToMap(&p);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 949.0f);
  p = {249, 650, 0, 0};
  terrain.ClampToPlayableArea(&p);
  EXPECT_EQ(p.x, 251.0f);
  EXPECT_EQ(p.y, 649.0f);
}

TEST_F(TerrainTest, FlowingWaterFlowsTheWayItIsTurned) {
  Lay(3, {Flat});
  const struct {
    int kind, orientation;
    bool flows;
    int column, row;
  } cases[] = {{114, 0, true, 1, 2}, {121, 1, true, 2, 1},  {117, 2, true, 1, 0},
               {120, 3, true, 0, 1}, {113, 1, false, 0, 0}, {28, 0, false, 0, 0}};
  for (const auto& c : cases) {
    Put(1, 1, c.kind, c.orientation, 0);
    int column = -1, row = -1;
    EXPECT_EQ(terrain.GetFlowNeighbour(1, 1, &column, &row), c.flows) << c.kind;
    if (c.flows) {
      EXPECT_EQ(std::make_pair(column, row), std::make_pair(c.column, c.row)) << c.kind;
    }
  }
  int column, row;
  EXPECT_FALSE(terrain.GetFlowNeighbour(3, 1, &column, &row)) << "off the grid";
}

TEST_F(TerrainTest, ThePlantMaskKeepsOneBitPer4UnitCell) {
  Lay(2, {Flat});
  terrain.SetPlantMaskBit(10, 10);
  EXPECT_FALSE(terrain.IsPlantAt(10, 10)) << "no mask before it is built";
  terrain.BuildPlantMask();
  EXPECT_EQ(terrain.PlantMask.size(), size_t(50 * 50 / 8 + 1));
  terrain.SetPlantMaskBit(10.5f, 101.9f);  // the cell from (10, 98) to (14, 102)
  const struct {
    float x, y;
    bool plant;
  } cases[] = {{10, 98, true},   {13.9f, 101.9f, true}, {9.9f, 100, false}, {14, 100, false},
               {10, 102, false}, {10, 97.9f, false},    {-60, 100, false}};
  for (const auto& c : cases) EXPECT_EQ(terrain.IsPlantAt(c.x, c.y), c.plant) << c.x << ", " << c.y;
  terrain.SetPlantMaskBit(149.9f, 149.9f);  // the map's last cell
  EXPECT_TRUE(terrain.IsPlantAt(148, 148));
  terrain.FreePlantMask();
  EXPECT_FALSE(terrain.IsPlantAt(10, 98));
}

bool OutsideTheRock(float x, float y) { return std::hypot(x - 500, y - 500) > 30; }

TEST_F(TerrainTest, FreeGroundSearchKeepsTheNearestFreePointOfTheFirstRing) {
  Lay(10, {Flat});
  float x = 0, y = 0;
  // The target on the point: no direction, the point itself.
  EXPECT_TRUE(FindFreeGroundPos(500, 400, 500, 400, &x, &y, OutsideTheRock));
  EXPECT_EQ(x, 500.0f);
  EXPECT_EQ(y, 400.0f);
  // From the rock's centre, with the target to its right: the first ring's square of
  // side 24 has one corner outside the rock's 30 units.
  ASSERT_TRUE(FindFreeGroundPos(500, 500, 600, 500, &x, &y, OutsideTheRock));
  EXPECT_EQ(x, 524.0f);
  EXPECT_EQ(y, 524.0f);
  // Where the ring has several free points, the one nearest the target.
  ASSERT_TRUE(FindFreeGroundPos(500, 500, 600, 500, &x, &y, [](float px, float py) { return px + py > 1000; }));
  EXPECT_EQ(x, 524.0f);
  EXPECT_EQ(y, 500.0f);
  // Nothing free within 20 rings: false, with the point clamped to the playable area.
  ASSERT_FALSE(FindFreeGroundPos(100, 500, 600, 500, &x, &y, [](float, float) { return false; }));
  EXPECT_EQ(x, 251.0f);
  EXPECT_EQ(y, 500.0f);
}

// ---------------------------------------------------------------------------------
// Streaming

TEST_F(TerrainTest, ASmallMapSeenWholeLoadsEveryBlockOnce) {
  Lay(6, {Flat, Mixed});
  Put(2, 3, 1, 2, 1);
  SeeAll();
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 36);
  EXPECT_EQ(terrain.LoadedCells.GetCount(), 36);
  EXPECT_EQ(terrain.bStreamingComplete, 1);
  EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), (std::vector<int>{0, 0, 5, 5}));
  EXPECT_EQ(terrain.fVisibleXMin, -50.0f);
  EXPECT_EQ(terrain.fVisibleXMax, 550.0f);
  EXPECT_EQ(terrain.fVisibleYMax, 550.0f);
  EXPECT_EQ(terrain.fVisibleYMin, -50.0f);
  EXPECT_EQ(lpS3DEngine->View.fXMax, 550.0f) << "the render reads the area seen";
  // The turned, raised block stands at its cell, and its kind's other blocks share
  // the pack's height map.
  const TerrainSlot& s = terrain.Slots[terrain.SlotTable[3 * 6 + 2]];
  EXPECT_EQ(s.lpBlock->lpObjet->fPosX, 200.0f);
  EXPECT_EQ(s.lpBlock->lpObjet->fPosZ, 30.0f);
  EXPECT_EQ(s.iBase, 30);
  EXPECT_EQ(s.lpBlock->lpHauteurs, terrain.HeightMaps[1]);
  EXPECT_EQ(terrain.KindLists[1]->lpNext, nullptr);
  int zeros = 0;
  for (BlockTerrain* b = terrain.KindLists[0]; b; b = b->lpNext) ++zeros;
  EXPECT_EQ(zeros, 35);
  EXPECT_TRUE(terrain.IsVisible(120, 120));
  EXPECT_FALSE(terrain.IsVisible(-51, 120)) << "off the grid";
  // A second step changes nothing.
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 36);
  // The camera turns to the last column: the others leave the scene.
  camera.x0 = 450;
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 12) << "columns 4 and 5, within half a diagonal of the box";
  EXPECT_EQ(terrain.LoadedCells.GetCount(), 12);
  EXPECT_FALSE(terrain.IsVisible(120, 120));
}

TEST_F(TerrainTest, ACameraWhoseBlockIsOutOfViewFindsTheBlocksItSees) {
  Lay(8, {Flat});
  camera.x0 = 450, camera.x1 = 550, camera.y0 = 350, camera.y1 = 450;
  // The eye above the first block, and then far off the map (its block is clamped).
  // (An eye beyond what an int holds, from the cameras' file, too.)
  for (V3E_VECTOR eye : {V3E_VECTOR{0, 0, 500, 0}, V3E_VECTOR{-9000, 90000, 500, 0}, V3E_VECTOR{-1e20f, 1e20f, 500, 0},
                         V3E_VECTOR{3e9f, -3e9f, 500, 0}}) {
    camera.eye = eye;
    terrain.Update();
    EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), (std::vector<int>{4, 3, 6, 5}));
    int visible = 0;
    for (const BlockRecord& b : terrain.Blocks) visible += b.bVisible;
    EXPECT_EQ(visible, 9);
    EXPECT_EQ(LoadedBlocks(), 9);
  }
  // Nothing in view: an empty rectangle, and the blocks leave.
  camera.seeing = false;
  terrain.Update();
  EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), (std::vector<int>{8, 8, -1, -1}));
  EXPECT_EQ(LoadedBlocks(), 0);
}

// The flood is skipped while the camera stands still: whatever moved, each step's
// visible blocks are those a terrain that never flooded before finds for that view.
TEST_F(TerrainTest, TheVisibleBlocksFollowEveryChangeOfTheViewAfterStandingStill) {
  Lay(8, {Flat});
  camera.x0 = 150, camera.x1 = 350, camera.y0 = 150, camera.y1 = 350;
  camera.eye = {250, 250, 500, 0};
  const struct {
    const char* change;
    std::function<void(BoxCamera&)> move;
  } cases[] = {
      {"standing still", [](BoxCamera&) {}},
      {"left side", [](BoxCamera& c) { c.x0 = 50; }},
      {"right side", [](BoxCamera& c) { c.x1 = 550; }},
      {"near side", [](BoxCamera& c) { c.y0 = 350; }},
      {"far side", [](BoxCamera& c) { c.y1 = 650; }},
      {"eye to another block",
       [](BoxCamera& c) {
         c.eye = {450, 450, 500, 0};
       }},
      {"standing still again", [](BoxCamera&) {}},
      {"looking away", [](BoxCamera& c) { c.seeing = false; }},
      {"still looking away", [](BoxCamera&) {}},
      {"looking back", [](BoxCamera& c) { c.seeing = true; }},
      {"the first view again",
       [](BoxCamera& c) {
         c.x0 = 150, c.x1 = 350, c.y0 = 150, c.y1 = 350;
         c.eye = {250, 250, 500, 0};
       }},
  };
  terrain.Update();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const std::vector<int> before(terrain.Rect, terrain.Rect + 4);
    c.move(camera);
    terrain.Update();
    Terrain fresh;
    fresh.Create(&grid, nullptr);
    fresh.lpCamera = &camera;
    fresh.ComputeVisibleBlocks();
    EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), std::vector<int>(fresh.Rect, fresh.Rect + 4));
    EXPECT_EQ(std::vector<int>(terrain.PrevRect, terrain.PrevRect + 4), before) << "what the unloading walks";
    for (size_t cell = 0; cell < fresh.Blocks.size(); ++cell)
      ASSERT_EQ(terrain.Blocks[cell].bVisible, fresh.Blocks[cell].bVisible) << "cell " << cell;
    EXPECT_EQ(terrain.fVisibleXMin, fresh.fVisibleXMin);
    EXPECT_EQ(terrain.fVisibleYMax, fresh.fVisibleYMax);
    int loaded = 0, visible = 0;
    for (const BlockRecord& b : terrain.Blocks) loaded += b.bLoaded, visible += b.bVisible;
    EXPECT_EQ(loaded, visible) << "the loaded blocks are the ones in view";
  }
  // A terrain laid anew floods again under the same camera.
  Lay(8, {Flat});
  terrain.Update();
  EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), (std::vector<int>{1, 1, 4, 4}));
  EXPECT_EQ(LoadedBlocks(), 16);
}

TEST_F(TerrainTest, WithTheLightOutNothingLoadsUntilItFadesIn) {
  ManualClock clock;
  SetManualClock(&clock);
  Lay(3, {Flat});
  SeeAll();
  light.Puissance = 0;
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 0);
  EXPECT_TRUE(terrain.IsVisible(100, 100)) << "the flood still marks what is seen";
  EXPECT_EQ(light.Puissance, 0) << "the light waits 100 ms before it moves";
  std::vector<int> powers;
  for (int i = 0; i < 5; ++i) {
    clock.Advance(101);
    terrain.Update();
    powers.push_back(light.Puissance);
  }
  EXPECT_EQ(powers, (std::vector<int>{64, 128, 192, 256, 256}));
  EXPECT_EQ(LoadedBlocks(), 9);
  // A jump of the camera sets the light at once.
  light.Puissance = 10;
  UpdateFogOfWarLight(0);
  EXPECT_EQ(light.Puissance, 256);
  SetManualClock(nullptr);
}

TEST_F(TerrainTest, AtMost255BlocksAreLoadedAndTheLastWaitsForAFreeSlot) {
  Lay(16, {Flat});
  SeeAll();
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 255);
  EXPECT_EQ(terrain.SlotTable[255], Terrain::NO_SLOT) << "the last cell found no slot";
  EXPECT_FALSE(terrain.LoadBlockTerrain(15, 15)) << "no slot is no success";
  TerrainSlot* slot = nullptr;
  int used = 0;
  for (bool more = terrain.GetFirstLoadedBlock(&slot); more; more = terrain.GetNextLoadedBlock(&slot)) ++used;
  EXPECT_EQ(used, 255);
  // The first column goes out of view: the waiting block takes a freed slot.
  camera.x0 = 100;
  terrain.Update();
  terrain.Update();
  EXPECT_NE(terrain.SlotTable[255], Terrain::NO_SLOT);
  EXPECT_EQ(LoadedBlocks(), 15 * 16);
}

TEST_F(TerrainTest, UnloadingABlockNeverLoadedOnlyDropsItFromTheList) {
  Lay(4, {Flat});
  terrain.LoadedCells.Add(5);
  terrain.UnloadBlockTerrain(5);
  EXPECT_EQ(terrain.LoadedCells.GetCount(), 0);
  EXPECT_EQ(LoadedBlocks(), 0);
  EXPECT_FALSE(terrain.LoadBlockTerrain(4, 0));
  EXPECT_FALSE(terrain.LoadBlockTerrain(0, -1));
  // A kind the pack lacks cannot be made.
  Put(1, 1, 7, 0, 0);
  try {
    terrain.LoadBlockTerrain(1, 1);
    ADD_FAILURE() << "no model, no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Terrain::LoadBlockTerrain : LectureTerrain");
  }
  EXPECT_EQ(terrain.SlotTable[5], Terrain::NO_SLOT);
  EXPECT_EQ(terrain.Slots[0].lpBlock, nullptr);
}

TEST_F(TerrainTest, ANetworkGameStreamsIn5MsSlicesAndResumesWhereItStopped) {
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  Lay(4, {Flat});
  DWORD now = 0;
  terrain.Clock = [&now] { return now += 2; };  // every reading is 2 ms later
  SeeAll();
  std::vector<int> loaded;
  terrain.Update();
  loaded.push_back(LoadedBlocks());
  EXPECT_EQ(terrain.bStreamingComplete, 0);
  EXPECT_EQ(terrain.iLoadRow, 0);
  EXPECT_EQ(terrain.iLoadColumn, 3) << "the next step goes on at the next column";
  // Visibility is not computed again while the pass is open: the turned camera is
  // seen only once it ends.
  camera.x1 = 150;
  while (terrain.bStreamingComplete == 0) {
    terrain.Update();
    loaded.push_back(LoadedBlocks());
  }
  // Each slice loads until more than 5 ms went by since its start: three blocks.
  EXPECT_EQ(loaded, (std::vector<int>{3, 6, 9, 12, 15, 16}));
  terrain.Update();
  EXPECT_EQ(std::vector<int>(terrain.Rect, terrain.Rect + 4), (std::vector<int>{0, 0, 2, 3}));
  while (terrain.bStreamingComplete == 0 || LoadedBlocks() != 12) terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 12);
  // Entering the surface view again unloads block after block, in slices too.
  terrain.UpdateLoadTerrain();
  EXPECT_EQ(terrain.bRestartOpen, 1);
  EXPECT_EQ(terrain.iRestartColumn, 3);
  while (terrain.bRestartOpen) terrain.Update();
  EXPECT_EQ(terrain.bRestartOpen, 0);
}

TEST_F(TerrainTest, EnteringTheSurfaceViewOfASoloGameUnloadsEverythingAtOnce) {
  Lay(3, {Flat});
  SeeAll();
  terrain.Update();
  ASSERT_EQ(LoadedBlocks(), 9);
  terrain.UpdateLoadTerrain();
  EXPECT_EQ(LoadedBlocks(), 0);
  EXPECT_EQ(terrain.bRestartOpen, 0);
  terrain.Update();
  EXPECT_EQ(LoadedBlocks(), 9);
}

// ---------------------------------------------------------------------------------
// Plants

// The sway bends plants only in a scene that is drawn; one nobody draws (a headless
// run) keeps them at rest.
TEST_F(TerrainTest, PlantsOfLoadedBlocksSwayOnlyInADrawnScene) {
  folder.Write("plant.o3d", WaterTileModel());  // one node of 25 vertices
  Lay(1, {Flat});
  SeeAll();
  terrain.Update();
  TerrainSlot* slot = nullptr;
  ASSERT_TRUE(terrain.GetFirstLoadedBlock(&slot));
  lpPlanteMonde = new PlanteMonde(nullptr);
  lpPlantTypes = new PlantTypes;
  lpPlantTypes->Sway.assign(1, 1);
  services.windPeriod = 4.0f;
  Plante plant;
  plant.lpMaillon = new MaillonObjet3D;
  auto* object = new ObjetSarvek3DPlante("plant.o3d");
  plant.lpMaillon->lpObjet = object;
  object->CopyRestVertices();
  ASSERT_GT(object->iNbRestVertices, 2);
  slot->Plants.Add(&plant);
  auto atRest = [&] {
    const V3E_OBJECT* node = object->lpObject->vertexCount > 0 ? object->lpObject : object->lpObject->child;
    return std::memcmp(node->vertices, object->lpRestVertices, sizeof(V3E_VECTOR) * size_t(object->iNbRestVertices)) ==
           0;
  };
  for (int frame = 0; frame < 4; ++frame) UpdatePlantes(100);
  EXPECT_TRUE(atRest()) << "headless";
  // A display with OpenGL draws the scene; nothing is rendered here.
  V3A_DISPLAY display{};
  alignas(std::max_align_t) unsigned char stand_in[16] = {};
  display.lpGL = reinterpret_cast<GlDisplay*>(stand_in);
  void* const headless = Scene()->display;
  Scene()->display = &display;
  EXPECT_EQ(V3e_Scene_Is_Drawn(Scene()), 1);
  for (int frame = 0; frame < 4; ++frame) UpdatePlantes(100);
  EXPECT_FALSE(atRest()) << "drawn";
  Scene()->display = headless;
  EXPECT_EQ(V3e_Scene_Is_Drawn(Scene()), 0);
  slot->Plants.Remove(&plant);
  plant.lpMaillon->ReleaseObjet();
  delete plant.lpMaillon;
  delete lpPlantTypes, lpPlantTypes = nullptr;
  delete lpPlanteMonde, lpPlanteMonde = nullptr;
}

// ---------------------------------------------------------------------------------
// Water blocks

TEST_F(TerrainTest, WaterBlocksCarryARiverTileAndSwayUnderHighWater) {
  folder.Write("O3D/5_5.O3D", WaterTileModel());
  folder.Write("INI/ZEDI.INI", "[RiviereDetails]\r\nFadeTo=0\r\n");
  // Kind 28, standing water, lies 28 units deep; kind 0 is flat land.
  std::vector<HeightMap> maps(29, Flat);
  maps[28] = [](int, int) { return -112; };
  Lay(2, maps);
  Put(1, 0, 28, 0, 0);
  Riviere river;
  InitPackRiviere(river);
  SeeAll();
  terrain.Update();
  const TerrainSlot& water = terrain.Slots[terrain.SlotTable[1]];
  ASSERT_NE(water.lpTile, nullptr);
  EXPECT_EQ(water.lpTile->lpObjet->fPosX, 100.0f);
  EXPECT_EQ(terrain.Slots[terrain.SlotTable[0]].lpTile, nullptr);
  EXPECT_EQ(codage_riviere->iNbTiles, 1);
  // The land stays; under water at 10 (its surface at -20), the vertices within 40
  // of the block's centre and below -25 sway, each column of five by its own shift.
  const V3E_OBJECT* mesh = water.lpBlock->lpObjet->lpObject;
  const std::vector<V3E_VECTOR> before(mesh->vertices, mesh->vertices + mesh->vertexCount);
  const V3E_OBJECT* land = terrain.Slots[terrain.SlotTable[0]].lpBlock->lpObjet->lpObject;
  const V3E_VECTOR landBefore = land->vertices[5];
  codage_riviere->fLevel = codage_riviere->fTarget = 10;
  // Flyers keep above the water surface, at level x 30 - 30 + the water level.
  EXPECT_EQ(terrain.GetHauteur(100, 0), -28.0f);
  EXPECT_EQ(terrain.GetHauteurSolEau(100, 0), -20.0f);
  EXPECT_EQ(terrain.GetHauteurSolEau(0, 0), 0.0f);
  codage_riviere->iTimer = 50;
  Riviere::AnimateTexture(codage_riviere, 50);
  for (int i = 0; i < mesh->vertexCount; ++i) {
    const V3E_VECTOR& b = before[size_t(i)];
    const bool sways = int(b.x) > -40 && int(b.x) < 40 && int(b.y) > -40 && int(b.y) < 40;
    const float d = sways ? std::cos((21.66f * float(i % 5) + 16 - 8) * 2 * float(M_PI) / 128) * 0.3535f * 0.5f : 0;
    EXPECT_FLOAT_EQ(mesh->vertices[i].x, b.x - d) << "vertex " << i;
    EXPECT_FLOAT_EQ(mesh->vertices[i].y, b.y + d) << "vertex " << i;
    EXPECT_FLOAT_EQ(mesh->vertices[i].z, b.z + d) << "vertex " << i;
  }
  EXPECT_EQ(land->vertices[5].z, landBefore.z);
  // The tile leaves with its block.
  terrain.UnloadBlockTerrainXY(1, 0);
  EXPECT_EQ(codage_riviere->iNbTiles, 0);
  ClosePackRiviere();
}

// ---------------------------------------------------------------------------------
// Picking

// A click picks the same ground point whether the camera has streamed the blocks under
// its line of sight in yet or not (a game just loaded streams them afresh).
TEST_F(TerrainTest, AClickPicksTheSamePointWhetherTheBlocksAreStreamedInOrNot) {
  Lay(4, {[](int c, int r) { return int(60 * std::sin(M_PI * c / 128) * std::sin(M_PI * r / 128)); }});
  Put(1, 2, 0, 1, 1);
  Put(2, 1, 0, 3, 0);
  Put(1, 1, 0, 0, 2);
  SeeAll();
  V3E_SCENE* scene = Scene();
  V3e_Scene_Set_Resolution(scene, 0, 0, 8192, 6144, 8192, 1, 1, 10000);
  V3E_CAMERA* eye = V3e_Scene_Create_Camera(scene);
  V3e_Camera_Set_Type(eye, V3E_CAMERA_OUTDOOR);
  V3e_Camera_Set_Fov(eye, 60);
  const V3E_VECTOR position = {150, -150, 300, 0}, target = {160, 180, 20, 0};
  V3e_Camera_Set_Position(eye, &position);
  V3e_Camera_Set_Target(eye, &target);
  V3e_Camera_Make_Matrix(eye);
  V3e_Scene_Set_Active_Camera(scene, eye);
  cSceneTerrainCamera sceneCamera;
  terrain.lpCamera = &sceneCamera;
  const auto picks = [this] {
    std::vector<float> points;
    for (int sx = 1024; sx < 8192; sx += 1024)
      for (int sy = 1536; sy < 6144; sy += 1536) {
        float x = -1, y = -1;
        terrain.PickGroundPoint(sx, sy, &x, &y);
        points.insert(points.end(), {x, y});
      }
    return points;
  };
  ASSERT_EQ(LoadedBlocks(), 0);
  const std::vector<float> unstreamed = picks();
  terrain.Update();
  ASSERT_GT(LoadedBlocks(), 0);
  EXPECT_EQ(picks(), unstreamed);
  terrain.lpCamera = &camera;
}

TEST_F(TerrainTest, AGroundPointProjectedToTheScreenPicksBackWithinATexel) {
  // Gentle hills, meeting at the blocks' edges, which hide no point from this camera.
  Lay(4, {[](int c, int r) { return int(40 * std::sin(M_PI * c / 128) * std::sin(M_PI * r / 128)); }});
  Put(1, 2, 0, 1, 0);
  Put(2, 1, 0, 3, 0);
  Put(2, 2, 0, 2, 0);
  Put(1, 3, 0, 1, 1);  // the far row raised
  SeeAll();
  V3E_SCENE* scene = Scene();
  // A fine screen: a pixel is a small fraction of a texel on the ground.
  V3e_Scene_Set_Resolution(scene, 0, 0, 8192, 6144, 8192, 1, 1, 10000);
  V3E_CAMERA* eye = V3e_Scene_Create_Camera(scene);
  V3e_Camera_Set_Type(eye, V3E_CAMERA_OUTDOOR);
  V3e_Camera_Set_Fov(eye, 60);
  const V3E_VECTOR position = {150, -150, 300, 0}, target = {160, 180, 20, 0};
  V3e_Camera_Set_Position(eye, &position);
  V3e_Camera_Set_Target(eye, &target);
  V3e_Camera_Make_Matrix(eye);
  V3e_Scene_Set_Active_Camera(scene, eye);
  cSceneTerrainCamera sceneCamera;
  terrain.Update();
  terrain.lpCamera = &sceneCamera;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(60, 280);
  V3E_MATRIX view;
  V3e_Camera_Get_Matrix(eye, &view);
  for (int i = 0; i < 40; ++i) {
    V3E_VECTOR ground = {across(random), across(random), 0, 1}, seen;
    ground.z = terrain.GetHauteurVisible(ground.x, ground.y);
    V3e_Matrix_Transform(&view, &ground, &seen);
    float sx = 0, sy = 0;
    ASSERT_TRUE(V3e_Scene_Convert_Camera_To_2d(scene, &seen, &sx, &sy));
    float x = -1, y = -1;
    terrain.PickGroundPoint(int(std::lround(sx)), int(std::lround(sy)), &x, &y);
    // The march overshoots by less than one step, a texel along each axis; the pixel's
    // rounding adds a little on the ground seen aslant.
    EXPECT_LT(std::fabs(x - ground.x), 0.78125f + 0.2f) << ground.x << ", " << ground.y;
    EXPECT_LT(std::fabs(y - ground.y), 0.78125f + 0.2f) << ground.x << ", " << ground.y;
  }
  // Straight down, the march has no horizontal run: the point under the eye. A line
  // of sight over the map's edge stops after its bounded march.
  const V3E_VECTOR above = {150, 150, 300, 0}, below = {150, 150.001f, 20, 0};
  V3e_Camera_Set_Position(eye, &above);
  V3e_Camera_Set_Target(eye, &below);
  V3e_Camera_Make_Matrix(eye);
  float x = -1, y = -1;
  terrain.PickGroundPoint(4096, 3072, &x, &y);
  EXPECT_NEAR(x, 150, 0.79);
  EXPECT_NEAR(y, 150, 0.79);
  const V3E_VECTOR away = {150, 9000, 290, 0};
  V3e_Camera_Set_Target(eye, &away);
  V3e_Camera_Make_Matrix(eye);
  terrain.PickGroundPoint(4096, 3072, &x, &y);
  EXPECT_GT(y, 350.0f) << "past the map";
  terrain.lpCamera = &camera;
}

}  // namespace

namespace {

using terrain_test::TerrainTest;

// The sample game's pack: every block's mesh stands on the heights the game reads,
// and the land blocks meet their neighbours at their base height.
TEST_F(TerrainTest, TheSampleBlocksStandOnTheirHeightsAndLandMeetsAtTheEdges) {
  for (const char* texture : {"dmf/terre.dmf", "dmf/vase.dmf"}) {
    std::ifstream in(BuiltDataFolder() + "/" + texture, std::ios::binary);
    folder.Write(texture, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  InitPackCacheDMF();
  FichierTerrain sample((BuiltDataFolder() + "/DTA/OBJECTS.DTA").c_str());
  ASSERT_EQ(sample.iNbEntries, 148u);
  grid.SetSize(2);
  terrain.Create(&grid, &sample);
  for (int kind = 0; kind < 148; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    for (NiveauCell& cell : grid.Cells) cell.kind = uint8_t(kind);
    const int8_t* map = terrain.HeightMaps[kind];
    ASSERT_NE(map, nullptr);
    if (!IsWaterKind(kind) && !IsFlowingWaterKind(kind)) {
      // Flat ground meets at its base on every edge; a slope between two levels (66..74)
      // keeps its edges between its base and the next level, 120 steps up.
      const bool slope = kind >= 66 && kind <= 74;
      int low = 0, high = 0;
      for (int i = 0; i < 128; ++i)
        for (int8_t h : {map[i], map[127 * 128 + i], map[i * 128], map[i * 128 + 127]}) {
          low = std::min(low, int(h));
          high = std::max(high, int(h));
        }
      EXPECT_EQ(low, 0);
      EXPECT_EQ(high, slope ? 120 : 0);
    }
    BYTE* data = nullptr;
    std::unique_ptr<ObjetSarvek3D> block(sample.CreateObjet(&data, 0, uint32_t(kind)));
    ASSERT_NE(block, nullptr);
    const V3E_OBJECT* mesh = block->lpObject;
    ASSERT_GT(mesh->vertexCount, 0);
    for (int i = 0; i < mesh->vertexCount; ++i) {
      const V3E_VECTOR& v = mesh->vertices[i];
      // The far edges read the next block's heights; the skirt hangs below the ground.
      if (v.x >= 50 || v.y >= 50 || v.z <= -64) continue;
      EXPECT_NEAR(terrain.GetHauteur(v.x, v.y), v.z, 1e-3) << v.x << ", " << v.y;
    }
  }
}

}  // namespace
