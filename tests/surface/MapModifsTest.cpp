/*
 * Checks cMapModifs, which holds one override (kind, orientation, height) for each cell of a level
 * and the editor's current choice. The tests step that choice, pass records through LoadBytes and
 * SaveBytes, and write blocks through SetBlock into a Niveau. Spots and the editor's preview go
 * through the global terrain sol, so the tests that need them point sol at a local Terrain and put
 * the earlier one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/surface/LevelBytes.h"

namespace {

using namespace surface_test;

TEST(MapModifs, EditorStepsWrap) {
  cMapModifs modifs(16);
  // Kinds run from 0 to 220 and wrap at both ends.
  const struct {
    const char* step;
    void (cMapModifs::*call)();
    int before, after;
  } kinds[] = {
      {"PrevKind from 0", &cMapModifs::PrevKind, 0, 220},
      {"NextKind from 220", &cMapModifs::NextKind, 220, 0},
      {"NextKind", &cMapModifs::NextKind, 5, 6},
      {"PrevKind", &cMapModifs::PrevKind, 5, 4},
  };
  for (const auto& k : kinds) {
    modifs.iKind = k.before;
    (modifs.*k.call)();
    EXPECT_EQ(modifs.iKind, k.after) << k.step;
  }
  // The favourite slots, 0 to 7, wrap too, and each step also copies the slot's kind into iKind:
  // slot 5 gives 122.
  const struct {
    void (cMapModifs::*call)();
    int before, after, kind;
  } favourites[] = {
      {&cMapModifs::NextFavouriteKind, 7, 0, 0},
      {&cMapModifs::NextFavouriteKind, 4, 5, 122},
      {&cMapModifs::PrevFavouriteKind, 0, 7, 188},
      {&cMapModifs::PrevFavouriteKind, 2, 1, 28},
  };
  for (const auto& f : favourites) {
    modifs.iFavourite = f.before;
    (modifs.*f.call)();
    EXPECT_EQ(modifs.iFavourite, f.after);
    EXPECT_EQ(modifs.iKind, f.kind);
  }
  modifs.iOrientation = 3;
  modifs.NextOrientation();
  EXPECT_EQ(modifs.iOrientation, 0);
  modifs.PrevOrientation();
  EXPECT_EQ(modifs.iOrientation, 3);
  // Height does not stop or wrap at zero: 0, -1, -2, then up to -1.
  modifs.iHeight = 0;
  modifs.LowerHeight();
  modifs.LowerHeight();
  modifs.RaiseHeight();
  EXPECT_EQ(modifs.iHeight, -1);
}

TEST(MapModifs, RecordsRoundTripAndBadOnesAreRefused) {
  cMapModifs modifs(4);
  const std::string text = MmcText({{200, 3, 200}, {-1, 9, 9}, {-2, 0, 0}, {12, 4, 1}});
  // Two are refused: kind -2 and orientation 4. Kind -1 means no override, so its record is not
  // counted as refused whatever its other words hold, and it is saved back as three -1s.
  EXPECT_EQ(modifs.LoadBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 2);
  EXPECT_EQ(modifs.Kinds, (std::vector<int32_t>{200, -1, -1, -1}));
  EXPECT_EQ(modifs.Heights[0], 200);
  EXPECT_EQ(Text(modifs.SaveBytes()), MmcText({{200, 3, 200}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}));
  // More records than cells: the rest is ignored.
  cMapModifs one(1);
  // Only the first record is read, so the bad ones after it are not counted.
  EXPECT_EQ(one.LoadBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 0);
  EXPECT_EQ(one.Kinds, (std::vector<int32_t>{200}));
}

// A height is a level of the grid: one past the levels a grid may hold is refused as
// the grid file's own would be, so that no block's height overflows.
TEST(MapModifs, HeightsOutsideTheGridsLevelsAreRefused) {
  // INT32_MAX / 30 + 1 is 71582789, the first height whose product with 30 (2147483670) passes
  // INT32_MAX.
  const struct {
    int32_t height;
    bool taken;
  } cases[] = {{MAX_CELL_LEVEL, true}, {MIN_CELL_LEVEL, true}, {MAX_CELL_LEVEL + 1, false}, {MIN_CELL_LEVEL - 1, false},
               {INT32_MAX, false},     {INT32_MIN, false},     {INT32_MAX / 30 + 1, false}};
  std::vector<Override> records;
  for (const auto& c : cases) records.push_back({5, 1, c.height});
  const std::string text = MmcText(records);
  // One cell for each record, so that none is dropped as surplus and record i belongs to cell i.
  cMapModifs modifs(static_cast<int32_t>(records.size()));
  int refused = 0;
  for (const auto& c : cases) refused += c.taken ? 0 : 1;
  EXPECT_EQ(modifs.LoadBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), refused);
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(cases[i].height);
    EXPECT_EQ(modifs.IsOverridden(static_cast<int32_t>(i)), cases[i].taken);
    // A refused record leaves -1, which is also a legal height, so IsOverridden has to be checked
    // as well.
    EXPECT_EQ(modifs.Heights[i], cases[i].taken ? cases[i].height : -1);
  }
}

TEST(MapModifs, SetBlockWritesTheGridAndASpotKindRebuildsTheSpots) {
  Niveau grid;
  grid.SetSize(4);
  Terrain terrain;
  terrain.lpNiveau = &grid;
  Terrain* previous = sol;
  sol = &terrain;
  terrain.ResetSpots();
  EXPECT_TRUE(terrain.Spots.Records.empty());

  // Given a grid, SetBlock changes the grid's cell along with its own record.
  cMapModifs modifs(16, &grid);
  modifs.SetBlock(1, 1, 40, 2, -3);
  EXPECT_EQ(grid.GetCell(1, 1)->kind, 40);
  EXPECT_EQ(grid.GetCell(1, 1)->orientation, 2);
  EXPECT_EQ(grid.GetCell(1, 1)->level, -3);
  // Kind 40 marks the cell as water but adds no spot.
  EXPECT_EQ(grid.GetCell(1, 1)->water, 1);
  EXPECT_TRUE(terrain.Spots.Records.empty());
  modifs.SetBlock(2, 2, 122, 1, 0);
  ASSERT_EQ(terrain.Spots.Records.size(), 1u);
  // The cell holds the index of its spot record, here the first.
  EXPECT_EQ(grid.GetCell(2, 2)->spot, 0);
  EXPECT_TRUE(terrain.IsInsideSpot(240, 200));
  // Off the grid, or a kind or turn that no block has: nothing.
  modifs.SetBlock(4, 0, 1, 0, 0);
  modifs.SetBlock(-1, 0, 1, 0, 0);
  modifs.SetBlock(0, 0, 256, 0, 0);
  modifs.SetBlock(0, 0, 1, 4, 0);
  modifs.SetBlock(0, 0, 1, 0, MAX_CELL_LEVEL + 1);
  EXPECT_EQ(modifs.Kinds[0], -1);
  EXPECT_EQ(grid.GetCell(0, 0)->kind, 0);
  // Records are indexed by row * 4 + column: cell (1, 1) is 5 and cell (2, 2) is 10.
  EXPECT_EQ(modifs.Kinds[5], 40);
  EXPECT_EQ(modifs.Kinds[10], 122);
  sol = previous;
}

TEST(MapModifs, TheEditorNeedsABlockModelForItsPreview) {
  Terrain terrain;
  // The local terrain dies with the test, so sol must not keep pointing at it.
  Terrain* previous = sol;
  sol = &terrain;
  cMapModifs modifs(16);
  // No loaded block and no pack: the preview cannot be made.
  try {
    modifs.StartEdit();
    ADD_FAILURE() << "no preview, no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Terrain::LoadBlockTerrain : LectureTerrain");
  }
  // The throw must leave the editor off, as the steps below would otherwise ask for a preview
  // again.
  EXPECT_EQ(modifs.bEdit, 0);
  // With the editor off, drawing and kind steps make no preview.
  modifs.Draw();
  modifs.NextKind();
  EXPECT_EQ(modifs.lpPreview, nullptr);
  sol = previous;
}

}  // namespace
