// The whole map drawn over the 3D view and the anthill map painted place by place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "anthill/Junction.h"
#include "anthill/PatternOfPlace.h"
#include "anthill/TheAnthills.h"
#include "core/Random.h"
#include "surface/NetworkModules.h"
#include "surface/ReinforcementBranches.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/ui/MinimapFixture.h"
#include "ui/WholeMap.h"

namespace {

// A level of 32 cells on the 640 x 480 screen: a 390-pixel square from x = 125 over
// the playable square (world 250 to 2850).
class WholeMapDrawTest : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    Start();
    terrain.lpNiveau = &level;
    sol = &terrain;
  }
  void TearDown() override {
    sol = nullptr;
    bShiftKeyDown = 0;
    MinimapTest::TearDown();
  }
  void Draw() {
    ASSERT_TRUE(lpScreen->LockBack());
    Map().DrawWholeMap();
    lpScreen->UnlockBack();
  }
  void Clear() {
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, 0);
  }
  Terrain terrain;
};

TEST_F(WholeMapDrawTest, ThePlayableSquareFillsTheSquareAndItsCornersShow) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(WorldToMaxiMap(250.0f, 250.0f, &x, &y));
  EXPECT_EQ(std::pair(x, y), std::pair(125, 390)) << "the bottom-left corner";
  EXPECT_FALSE(WorldToMaxiMap(32 * 100.0f - 350.0f, 32 * 100.0f - 350.0f, &x, &y));
  EXPECT_FALSE(WorldToMaxiMap(249.0f, 1000.0f, &x, &y));
  float wx = 0.0f, wy = 0.0f;
  ASSERT_TRUE(MaxiMapToWorld(125 + 195, 195, &wx, &wy));
  ASSERT_TRUE(WorldToMaxiMap(wx, wy, &x, &y));
  EXPECT_NEAR(x, 125 + 195, 1);
  EXPECT_NEAR(y, 195, 1);

  // Shift held: a white frame; otherwise only the corners, blended.
  Clear();
  bShiftKeyDown = 1;
  Draw();
  EXPECT_EQ(Back()->GetPixel(125 + 195, 0), 0xFFFF);
  EXPECT_EQ(Back()->GetPixel(125, 195), 0xFFFF);
  Clear();
  bShiftKeyDown = 0;
  Draw();
  EXPECT_NE(Back()->GetPixel(125 + 10, 0), 0);
  EXPECT_NE(Back()->GetPixel(125 + 10, 0), 0xFFFF) << "half white over black";
  EXPECT_EQ(Back()->GetPixel(125 + 195, 0), 0) << "no frame between the corners";
}

// A network game's branches on the whole map: circles of S / N / 2 = 6 pixels in the
// holder's colour, opaque while Shift is held and half over the view otherwise; a
// branch on unexplored ground is not drawn.
TEST_F(WholeMapDrawTest, ReinforcementBranchesShowInTheirHoldersColours) {
  struct NoSetup : C_LEVEL_SETUP_SERVICES {
    int32_t CreateStartUnit(const char*, int32_t, int32_t, int32_t) override { return -1; }
  } setup;
  C_SELFRANDOM random;
  C_REINFORCEMENT_BRANCHES branches(3, random, setup);
  const int32_t savedPlayer = CampJoueur;
  CampJoueur = 1;
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  struct Case {
    int32_t column, owner;
    bool exhausted, explored;
    uint16_t colour;  // 5-6-5, opaque
  } cases[] = {
      {6, -1, false, true, 0xFFFF}, {11, 1, false, true, 0x07E0},   {16, 2, false, true, 0xF800},
      {21, 2, true, true, 0x0000},  {26, -1, false, false, 0xFFFF},
  };
  for (const Case& c : cases) {
    branches.AddBranch(c.column, 16, 2);
    C_REINFORCEMENT_BRANCH* branch = branches.GetBranch(branches.GetCount() - 1);
    branch->iOwner = c.owner;
    if (c.exhausted) branch->iUnitsGiven = branch->iMaxUnits;
    if (!c.explored) Map().IsDiscovered[static_cast<size_t>(Map().FogIndex(branch->fX, branch->fY))] = 0;
  }
  // A blend rounds: a pixel matches a colour within one step of each channel.
  auto near = [](uint16_t a, uint16_t b) {
    return std::abs((a >> 11) - (b >> 11)) <= 1 && std::abs((a >> 5 & 63) - (b >> 5 & 63)) <= 1 &&
           std::abs((a & 31) - (b & 31)) <= 1;
  };
  auto ring = [&](int32_t i, uint16_t colour) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(WorldToMaxiMap(branches.GetBranch(i)->fX, branches.GetBranch(i)->fY, &x, &y));
    int n = 0;
    for (int dy = -7; dy <= 7; ++dy)
      for (int dx = -7; dx <= 7; ++dx) n += near(Back()->GetPixel(x + dx, y + dy), colour);
    return n;
  };
  const uint16_t grey = 0x4208;  // the ground seen through the map
  for (const bool bright : {true, false}) {
    SCOPED_TRACE(bright);
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, grey);
    ASSERT_TRUE(lpScreen->LockBack());
    Map().DrawBranchesOnWholeMap(branches, bright);
    lpScreen->UnlockBack();
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      const int changed = 225 - ring(static_cast<int32_t>(i), grey);
      if (!cases[i].explored) {
        EXPECT_EQ(changed, 0);
        continue;
      }
      EXPECT_GE(changed, 16);
      if (bright) {
        EXPECT_EQ(ring(static_cast<int32_t>(i), cases[i].colour), changed);
      } else {
        EXPECT_EQ(ring(static_cast<int32_t>(i), cases[i].colour), 0) << "half over the ground";
      }
    }
  }
  CampJoueur = savedPlayer;
}

TEST_F(WholeMapDrawTest, LevelsWithoutAPlayableSquareHaveNoWholeMap) {
  level.SetSize(6);
  int32_t x = 0, y = 0;
  float wx = 0.0f, wy = 0.0f;
  EXPECT_FALSE(WorldToMaxiMap(300.0f, 300.0f, &x, &y));
  EXPECT_FALSE(MaxiMapToWorld(200, 200, &wx, &wy));
  Clear();
  Draw();
  EXPECT_EQ(CountNot(Back(), 0), 0);
}

// The lattice of the anthills, for the anthill map's places.
class AnthillMapTest : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    Start();
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    C_AH_THE_ANTHILLS_InitPack();
  }
  void TearDown() override {
    C_AH_THE_ANTHILLS_ClosePack();
    MinimapTest::TearDown();
  }
  static int32_t PixelOf(float v) { return static_cast<int32_t>((v + 2500.0f) * 0.0512f); }
  uint16_t At(int32_t x, int32_t y) { return Map().AnthillPicture[static_cast<size_t>(y) * 256 + x]; }
};

TEST_F(AnthillMapTest, RoomsHaveCutCornersAndCorridorsLeaveThemAlone) {
  // A corridor and the two rooms at its ends.
  const C_AH_PATTERN_OF_PLACE* corridor = lpTheAnthills->GetLatticePlace(NB_AH_ROOMS);
  ASSERT_NE(corridor, nullptr);
  const int32_t ends[2] = {corridor->GetJunction(0)->Adjacent, corridor->GetJunction(1)->Adjacent};
  Map().FillAnthillPlace(ends[0], 0x1111);
  const C_AH_PATTERN_OF_PLACE* room = lpTheAnthills->GetLatticePlace(ends[0]);
  const int32_t cx = PixelOf(room->x), cy = PixelOf(room->y);
  // Half size 6 (a radius of 54 units and 4 pixels): rows of 9, 11, then 13 pixels.
  struct Row {
    int32_t dy, half;
  } rows[] = {{-6, 4}, {-5, 5}, {-4, 6}, {0, 6}, {5, 5}, {6, 4}};
  for (const Row& r : rows) {
    EXPECT_EQ(At(cx - r.half, cy + r.dy), 0x1111) << r.dy;
    EXPECT_EQ(At(cx + r.half, cy + r.dy), 0x1111) << r.dy;
    EXPECT_NE(At(cx - r.half - 1, cy + r.dy), 0x1111) << r.dy;
  }
  EXPECT_EQ(At(cx, cy - 7), 0);
  EXPECT_EQ(At(cx, cy + 7), 0);

  // The corridor painted after the room keeps the room whole and fills the rest.

  const std::vector<uint16_t> before = Map().AnthillPicture;
  Map().FillAnthillPlace(NB_AH_ROOMS, 0x2222);
  int painted = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != 0) {
      EXPECT_EQ(Map().AnthillPicture[i], before[i]) << "a room's pixel was overwritten";
    }
    painted += Map().AnthillPicture[i] == 0x2222;
  }
  EXPECT_GT(painted, 0);
}

TEST_F(AnthillMapTest, TheZoomedCopyFollowsTheZoomAndItsPointsMapBack) {
  Map().FillAnthillPlace(0, 0x1234);
  Map().iAHZoom = 1000;
  Map().RescaleImage();
  EXPECT_EQ(Map().iAHZoomedWidth, 184) << "just above W";
  EXPECT_EQ(Map().iAHZoomedHeight, 79) << "just above H";
  Map().iAHZoom = 256;
  Map().RescaleImage();
  ASSERT_EQ(Map().iAHZoomedWidth, 720);
  // The copy's bottom row is the picture's row 0.
  EXPECT_EQ(Map().AnthillZoomed[static_cast<size_t>(Map().iAHZoomedHeight - 1) * 720 + 0], Map().AnthillPicture[0]);
  // A screen point of the map gives back the local point it shows.
  Map().iScreenX = 10, Map().iScreenY = 20;
  float local[4];
  Map().AnthillMapToLocal(10 + 90, 20 + 39, local);
  int32_t px, py;
  Map().AnthillToMinimap(local[0], local[1], &px, &py);
  EXPECT_NEAR(px, 90, 1);
  EXPECT_NEAR(py, 39, 1);
  EXPECT_LE(local[2], 0.0f);
}

}  // namespace
