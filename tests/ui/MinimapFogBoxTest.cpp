// A mission script keeps a box free of fog: its element puts the box in the terrain,
// and every visibility pass of the minimap's frame step reveals a disk around the
// box's middle until the opposite element lifts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mission/VodizoZcenario.h"
#include "surface/Terrain.h"
#include "tests/ui/MinimapFixture.h"
#include "tools/lib/SceText.h"

namespace {

class MinimapFogBox : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    sol = new Terrain;
    lpVodizoZcenarioList = &list;
  }
  void TearDown() override {
    list.Clear();
    lpVodizoZcenarioList = nullptr;
    delete sol;
    sol = nullptr;
    MinimapTest::TearDown();
  }
  // Eight frames of the minimap: one visibility pass.
  void Frames() {
    for (int i = 0; i < 8; ++i) Map().Update(10);
  }
  // The world point of the middle of a fog cell.
  static float CellX(int column) { return (static_cast<float>(column) + 0.5f) * 12.5f - 50.0f; }
  static float CellY(int row) { return (static_cast<float>(row) + 0.5f) * 25.0f - 50.0f; }

  cVodizoZcenarioList list;
};

TEST_F(MinimapFogBox, TheScriptsBoxIsRevealedAroundItsMiddleUntilItIsLifted) {
  Start(false, 32);
  // Box (1150, 1550)-(1250, 1650): middle (1200, 1600), fog cell (100, 66). The lift
  // waits for the box element and 100 ms more.
  ASSERT_EQ(list.LoadBytes(SceFromText("90 -1 -1 0 0 1150.0 1550.0 1250.0 1650.0\n91 0 100 0 1\n"), "FOG.SCE"), 0);
  Frames();
  EXPECT_FALSE(Map().IsFogExplored(1200.0f, 1600.0f)) << "nothing reveals it before the script";

  list.Update(50);
  ASSERT_EQ(sol->bNoFog, 1);
  EXPECT_FLOAT_EQ(sol->NoFogBox[0], 1150.0f);
  EXPECT_FLOAT_EQ(sol->NoFogBox[3], 1650.0f);
  Frames();
  // A disk 16 columns to each side of the middle row, 8 rows up and down in all.
  struct Case {
    int column, row;
    bool revealed;
  };
  const Case cases[] = {{100, 66, true}, {84, 66, true},  {116, 66, true},  {83, 66, false}, {117, 66, false},
                        {100, 59, true}, {100, 73, true}, {100, 58, false}, {100, 74, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + ", " + std::to_string(c.row));
    EXPECT_EQ(Map().IsFogExplored(CellX(c.column), CellY(c.row)), c.revealed);
    EXPECT_EQ(Map().IsFogInSight(CellX(c.column), CellY(c.row)), c.revealed);
  }

  // The lift clears the flag only: the ground stays explored but is no longer seen.
  for (int i = 0; i < 10 && sol->bNoFog; ++i) list.Update(50);
  ASSERT_EQ(sol->bNoFog, 0);
  EXPECT_FLOAT_EQ(sol->NoFogBox[0], 1150.0f);
  Frames();
  EXPECT_TRUE(Map().IsFogExplored(1200.0f, 1600.0f));
  EXPECT_FALSE(Map().IsFogInSight(1200.0f, 1600.0f));
}

TEST_F(MinimapFogBox, ABoxOnTheMapsEdgeRevealsOnlyCellsOfTheMap) {
  Start(false, 32);
  sol->bNoFog = 1;
  const float corner[4] = {-50.0f, -50.0f, -50.0f, -50.0f};
  std::copy(corner, corner + 4, sol->NoFogBox);
  Frames();
  EXPECT_TRUE(Map().IsFogExplored(CellX(0), CellY(0)));
  EXPECT_TRUE(Map().IsFogInSight(CellX(16), CellY(0)));
  EXPECT_TRUE(Map().IsFogInSight(CellX(0), CellY(7)));
  EXPECT_FALSE(Map().IsFogExplored(CellX(17), CellY(0)));
  EXPECT_FALSE(Map().IsFogExplored(CellX(0), CellY(8)));
  EXPECT_FALSE(Map().IsFogExplored(CellX(8 * 32 - 1), CellY(4 * 32 - 1))) << "no wrap to the far side";
}

// The screen shows the 3D frame through a 0 pixel: unexplored ground leaves the map
// as the darkest blue, explored ground as it is.
TEST_F(MinimapFogBox, TheBlittedMapStaysOpaqueOverUnexploredGround) {
  Start(false, 32);
  Map().DrawSurfaceMap(level);
  ASSERT_EQ(PicturePixel(90, 20), 0);
  Map().Blit(100, 200);
  EXPECT_EQ(Back()->GetPixel(100 + 90, 200 + 20), 1);
  EXPECT_EQ(PicturePixel(90, 20), 0) << "the picture itself keeps its black";
  std::fill(Map().IsDiscovered.begin(), Map().IsDiscovered.end(), 1);
  std::fill(Map().InSight.begin(), Map().InSight.end(), 1);
  Map().DrawSurfaceMap(level);
  Map().Blit(100, 200);
  EXPECT_EQ(Back()->GetPixel(100 + 90, 200 + 20), PicturePixel(90, 20));
  EXPECT_NE(PicturePixel(90, 20), 0);
}

}  // namespace
