// The grid path search on text-drawn grids: the straight walk, the shore point of a
// water cell, the shore probes and the search's answers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "insects/WayPoint.h"
#include "surface/Niveau.h"
#include "tests/insects/PathGrid.h"

namespace {

using path_test::PathGridTest;

TEST_F(PathGridTest, StraightWalkCountsTenUnitStepsAndStopsAtWater) {
  Draw({".........",  //
        "....~....",  //
        ".s..~....",  //
        ".........",  //
        ".........",  //
        ".........",  //
        ".........",  //
        ".........",  //
        "........."});
  const struct {
    GridCell from, to;
    int32_t length;
    GridCell stop;
  } cases[] = {
      {{3, 3}, {3, 3}, 0, {3, 3}},          // the same cell
      {{0, 3}, {4, 3}, 3, {4, 3}},          // 36 steps of 10: 360 / 100
      {{0, 8}, {8, 0}, 10, {8, 0}},         // a diagonal
      {{0, 2}, {3, 2}, 2, {3, 2}},          // shallow shore water is crossed
      {{0, 1}, {8, 1}, PATH_NONE, {4, 1}},  // deep water stops the walk in its cell
      {{4, 1}, {4, 8}, PATH_NONE, {4, 1}},  // a walk that starts in deep water goes nowhere
      {{0, 0}, {9, 0}, PATH_NONE, {0, 0}},  // a target off the map
  };
  for (const auto& c : cases) {
    GridCell at = c.from;
    EXPECT_EQ(StraightPathLength(&at.column, &at.row, c.to.column, c.to.row), c.length)
        << c.from.column << "," << c.from.row << " -> " << c.to.column << "," << c.to.row;
    EXPECT_EQ(at, c.stop) << c.from.column << "," << c.from.row;
  }
}

TEST_F(PathGridTest, WaterBarsTheWalkUnlessItsGroundStandsTwoAboveItsSurface) {
  // A deep cell between two land cells, all of level 1: the water surface is at 0 (no
  // river), the land at 30.
  Draw({"...",  //
        ".~.",  //
        "..."});
  for (NiveauCell& cell : grid.Cells) cell.level = 1;
  const struct {
    const char* what;
    bool hasMap;
    int8_t bed;  // every height of the kind's map; the ground is 30 + bed / 4
    int32_t length;
  } cases[] = {
      {"2 below the surface", true, path_test::DEEP_BED, PATH_NONE},
      {"1 above", true, -116, PATH_NONE},
      {"2 above", true, -112, 1},  // 15 steps of 10 into the target's cell
      {"no map: the flat ground of its level", false, 0, 1},
  };
  for (const auto& c : cases) {
    const std::vector<int8_t> map(Terrain::MAP_SIDE * Terrain::MAP_SIDE, c.bed);
    terrain.HeightMaps[64] = c.hasMap ? map.data() : nullptr;
    GridCell at{0, 1};
    EXPECT_EQ(StraightPathLength(&at.column, &at.row, 2, 1), c.length) << c.what;
  }
}

TEST(WaterCellEdgePoint, ShoreShapesByOrientation) {
  Niveau grid;
  grid.SetSize(4);
  lpCodageNiveau = &grid;
  // Cell (2, 1): centre (200, 100). Kinds 28..63 by shape s = (k / 4 - 7) mod 3.
  const struct {
    int kind, orientation;
    float x, y;
  } cases[] = {
      {28, 0, 150, 100},       {28, 1, 200, 149.9f},    {28, 2, 249.9f, 100},    {28, 3, 200, 50},     // s = 0
      {32, 0, 150, 50},        {32, 1, 150, 149.9f},    {32, 2, 249.9f, 149.9f}, {32, 3, 249.9f, 50},  // s = 1
      {36, 0, 150, 149.9f},    {36, 1, 249.9f, 149.9f}, {36, 2, 249.9f, 50},     {36, 3, 150, 50},     // s = 2
      {63, 1, 249.9f, 149.9f},                                                                         // kind 63: s = 2
      {64, 1, 200, 100},       {0, 2, 200, 100},        {114, 0, 200, 100},                            // no shore shape
  };
  for (const auto& c : cases) {
    NiveauCell& cell = *grid.GetCell(2, 1);
    cell.kind = static_cast<uint8_t>(c.kind);
    cell.orientation = static_cast<uint8_t>(c.orientation);
    float x = -1, y = -1;
    WaterCellEdgePoint(2, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << c.kind << "/" << c.orientation;
    EXPECT_FLOAT_EQ(y, c.y) << c.kind << "/" << c.orientation;
  }
  lpCodageNiveau = nullptr;
}

TEST_F(PathGridTest, ShoreProbesGoBothWaysAlongTheWater) {
  Draw({".......",  //
        ".~~~~~.",  //
        ".~~~~~.",  //
        ".~~~~~.",  //
        ".......",  //
        ".......",  //
        "......."});
  std::vector<GridCell> probes[2];
  FollowShore(3, 1, 512, probes);
  // The first probe turns west along the top edge and round the lake; the second cannot
  // enter its cells and goes east.
  ASSERT_FALSE(probes[0].empty());
  ASSERT_FALSE(probes[1].empty());
  EXPECT_EQ(probes[0].front(), (GridCell{3, 1}));
  EXPECT_EQ(probes[1].front(), (GridCell{3, 1}));
  // Between them the probes visit every cell of the ring once, the start twice.
  EXPECT_EQ(probes[0].size() + probes[1].size(), 12u + 1u);
  // Only water cells beside land are followed, and marked with this generation.
  for (const auto& probe : probes)
    for (const GridCell& c : probe) {
      EXPECT_TRUE(grid.IsWaterCell(c.column, c.row));
      EXPECT_EQ(grid.GetCellValue(c.column, c.row), iPathGeneration);
    }
  EXPECT_NE(grid.GetCellValue(3, 2), iPathGeneration);  // the middle of the lake
  // A limit keeps each probe short.
  FollowShore(3, 1, 3, probes);
  EXPECT_EQ(probes[0].size(), 3u);
  EXPECT_EQ(probes[1].size(), 3u);
}

TEST_F(PathGridTest, GenerationsRestartOnClearedMarksBeforeOverflow) {
  Draw({"....",  //
        ".~~.",  //
        "....",  //
        "...."});
  grid.SetCellValue(1, 1, INT32_MAX);  // a stale mark that equals the last generation
  grid.SetCellValue(2, 1, 1);
  iPathGeneration = INT32_MAX;
  std::vector<GridCell> probes[2];
  FollowShore(1, 1, 512, probes);
  EXPECT_EQ(iPathGeneration, 1);
  // Both cells are reached again: the old marks were cleared, not taken for new ones.
  EXPECT_EQ(probes[0].size() + probes[1].size(), 3u);
  EXPECT_EQ(grid.GetCellValue(0, 0), 0);
}

TEST_F(PathGridTest, SearchAnswersWhetherAPathExists) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int32_t found;
  } cases[] = {
      {"same cell", {"....", ".S..", "....", "...."}, 0},
      {"open ground",
       {"......",  //
        ".S..T.",  //
        "......",  //
        "......",  //
        "......",  //
        "......"},
       0},
      {"round a lake by its shallow shore",
       {"...........",  //
        "...sssss...",  //
        "..~~~~~~s..",  //
        ".S~~~~~~s.T",  //
        "..~~~~~~s..",  //
        "...sssss...",  //
        "...........",  //
        "...........",  //
        "...........",  //
        "...........",  //
        "..........."},
       0},
      {"a deep river from edge to edge",
       {"......",  //
        "..S...",  //
        "~~~~~~",  //
        "~~~~~~",  //
        "...T..",  //
        "......"},
       PATH_NONE},
      {"an island in deep water",
       {".......",  //
        ".S.....",  //
        "..~~~..",  //
        "..~T~..",  //
        "..~~~..",  //
        ".......",  //
        "......."},
       PATH_NONE},
  };
  for (const auto& c : cases) {
    Draw(c.rows);
    EXPECT_EQ(Find(false), c.found) << c.what;
    EXPECT_EQ(Find(true), c.found) << c.what << " (crossings allowed, none there)";
  }
}

TEST_F(PathGridTest, BuildingSearchMeasuresTheWayRoundTheLake) {
  Draw({"...........",  //
        "...sssss...",  //
        "..~~~~~~s..",  //
        ".S~~~~~~s.T",  //
        "..~~~~~~s..",  //
        "...sssss...",  //
        "...........",  //
        "...........",  //
        "...........",  //
        "...........",  //
        "..........."});
  // The walk east stops at (2, 3) against the deep western face; the probes follow it
  // to the shallow cells round the lake, from which the target is in sight.
  const int32_t length = Find(false, true);
  EXPECT_NE(length, PATH_NONE);
  EXPECT_GT(length, 1);
  // Without a group nothing is built, but the answer is the same each time.
  EXPECT_EQ(Find(false, true), length);
}

}  // namespace
