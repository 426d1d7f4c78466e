// Level grids drawn as text for the path and crossing tests, and the tunnel models a
// crossing object loads.
//
//   .  land            ~  deep water (level 1: the ground stands below its surface)
//   s  shallow shore water (level 0: a walk may cross it, a probe follows it)
//   >  ^  <  v  a crossing cell whose other end lies east, north, west or south; deep,
//               so that only the tunnel leads across
//   S  T  land cells the tests name as start and target
//
// The walk reads whether water bars it from the ground heights of the terrain; a
// terrain over the grid needs the heights of GiveDrawnHeights for the kinds to mean
// the above.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insects/Crossing.h"
#include "insects/WayPoint.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"

namespace path_test {

// Kinds used: 0 land, 64 open water, 36 a shore shape, 28 a crossing kind.
inline void Draw(Niveau& grid, const std::vector<std::string>& rows, GridCell* start = nullptr,
                 GridCell* target = nullptr) {
  grid.SetSize(static_cast<int32_t>(rows.size()));
  if (start) *start = GridCell{-1, -1};
  if (target) *target = GridCell{-1, -1};
  for (int32_t r = 0; r < grid.iSize; ++r) {
    ASSERT_EQ(rows[static_cast<size_t>(r)].size(), rows.size()) << "row " << r;
    for (int32_t c = 0; c < grid.iSize; ++c) {
      NiveauCell& cell = *grid.GetCell(c, r);
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const std::string crossings = "^<v";
      switch (ch) {
        case '~': cell.kind = 64, cell.level = 1; break;
        case 's': cell.kind = 36, cell.level = 0; break;
        case '>':
        case '^':
        case '<':
        case 'v':
          cell.kind = 28, cell.level = 1;
          cell.orientation = static_cast<uint8_t>(ch == '>' ? 0 : crossings.find(ch) + 1);
          break;
        case 'S':
          if (start) *start = GridCell{c, r};
          break;
        case 'T':
          if (target) *target = GridCell{c, r};
          break;
        default: break;
      }
      if (IsWaterKind(cell.kind)) cell.water = 1;
    }
  }
  // Without a target cell the search goes from the start to itself.
  if (start && target && target->column < 0) *target = *start;
}

// The drawn water kinds' beds, with no river (water level 0): deep water (64, and the
// crossing kind 28) lies 2 below the surface of its level, so it bars the walk; shore
// water (36) 3 above it, so the walk crosses it. Land keeps its level's height.
enum { DEEP_BED = -128, SHORE_BED = -108 };
inline void GiveDrawnHeights(Terrain& terrain) {
  static const std::vector<int8_t> deep(Terrain::MAP_SIDE * Terrain::MAP_SIDE, DEEP_BED);
  static const std::vector<int8_t> shore(Terrain::MAP_SIDE * Terrain::MAP_SIDE, SHORE_BED);
  terrain.HeightMaps[64] = terrain.HeightMaps[28] = deep.data();
  terrain.HeightMaps[36] = shore.data();
}

// The mission's grid drawn from text under a terrain with the drawn heights, for the
// path search.
class PathGridTest : public testing::Test {
 protected:
  void SetUp() override {
    lpCodageNiveau = &grid;
    terrain.lpNiveau = &grid;
    GiveDrawnHeights(terrain);
    sol = &terrain;
  }
  void TearDown() override {
    sol = nullptr;
    lpCodageNiveau = nullptr;
  }
  void Draw(const std::vector<std::string>& rows) { path_test::Draw(grid, rows, &start, &target); }
  int32_t Find(bool useCrossings, bool build = false) {
    return FindPathAroundObstacles(nullptr, start.column, start.row, target.column, target.row, useCrossings, build);
  }

  Niveau grid;
  Terrain terrain;
  GridCell start{-1, -1};
  GridCell target{-1, -1};
};

// The same with the engine running and the tunnel models in the data folder, so that
// the crossing object can be made and open its passages.
class CrossingGridTest : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    ModelDescription model;
    std::string error;
    ASSERT_TRUE(ParseModelDescription("material earth 110 80 50\nprism arch - earth 0 0 0 30 20 10\n", model, error))
        << error;
    const std::vector<uint8_t> bytes = WriteModelFile(model);
    for (const char* name : {"O3D/PASSAGE/1TUN1.O3D", "O3D/PASSAGE/2TUN1.O3D", "O3D/PASSAGE/3TUN1.O3D"})
      folder.Write(name, std::string(bytes.begin(), bytes.end()));
    lpCodageNiveau = &grid;
    terrain.lpNiveau = &grid;
    GiveDrawnHeights(terrain);
    sol = &terrain;
  }
  void TearDown() override {
    ClosePackcCrossing();
    sol = nullptr;
    lpCodageNiveau = nullptr;
    Engine3DTest::TearDown();
  }
  // Draws the grid, makes the crossing object and opens a passage at every crossing cell.
  void DrawWithPassages(const std::vector<std::string>& rows) {
    path_test::Draw(grid, rows, &start, &target);
    InitPackcCrossing();
    for (int32_t r = 0; r < grid.iSize; ++r)
      for (int32_t c = 0; c < grid.iSize; ++c)
        if (IsCrossingKind(grid.GetCell(c, r)->kind)) lpCrossing->BuildPassage(c, r);
  }
  int32_t Find(bool useCrossings, bool build = false) {
    return FindPathAroundObstacles(nullptr, start.column, start.row, target.column, target.row, useCrossings, build);
  }

  Niveau grid;
  Terrain terrain;
  GridCell start{-1, -1};
  GridCell target{-1, -1};
};

}  // namespace path_test
