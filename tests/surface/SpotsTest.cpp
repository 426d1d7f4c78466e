#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "platform/engine3d/V3e.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Spots.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/lib/ModelWriter.h"

namespace {

// A grid of plain ground with the cells the test sets: {column, row, kind, orientation, level}.
struct Put {
  int column, row, kind, orientation, level;
};
void Fill(Niveau& grid, int n, const std::vector<Put>& cells) {
  grid.SetSize(n);
  for (const Put& p : cells) {
    NiveauCell& c = *grid.GetCell(p.column, p.row);
    c.kind = static_cast<uint8_t>(p.kind);
    c.orientation = static_cast<uint8_t>(p.orientation);
    c.level = p.level;
  }
}

std::vector<int> SpotIndexes(const Niveau& grid) {
  std::vector<int> out;
  for (const NiveauCell& c : grid.Cells) out.push_back(c.spot);
  return out;
}

// A large grid may hold more spots than 16 bits number: the last ones keep their
// own numbers and their inside test.
TEST(Spots, SpotsPastThirtyTwoThousandKeepTheirNumbers) {
  Niveau grid;
  const int n = 200;  // every cell a lone small spot: 40000 spots
  grid.SetSize(n);
  for (NiveauCell& c : grid.Cells) c.kind = 122;
  TerrainSpots spots;
  spots.ResetSpots(grid);
  ASSERT_EQ(iNbSpots, n * n);
  struct Case {
    int column, row;
  } cases[] = {{0, 0}, {167, 163}, {168, 163}, {199, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    const int number = c.row * n + c.column;
    EXPECT_EQ(grid.GetCell(c.column, c.row)->spot, number);
    const SpotRecord* record = spots.GetSpot(grid, c.column, c.row);
    EXPECT_EQ(record, &spots.Records[static_cast<size_t>(number)]);
    // Centred on the border with the cell below, inside the cell.
    const float x = c.column * 100.0f, y = c.row * 100.0f + 40.0f;
    EXPECT_TRUE(spots.IsInsideSpot(grid, x, y));
    EXPECT_FALSE(spots.IsInsideSpot(grid, x + 45.0f, y));
  }
}

TEST(Spots, AnchorsNumberTheirSpotsAndTheirTurnedNeighbours) {
  Niveau grid;
  // Row 0: a small spot turned 0 at (0, 0) over (0, 1); a small spot turned 1 at
  // (1, 0) beside (2, 0); a large spot at (2, 2) over its right, lower and lower-right
  // cells; an anchor on the last row and one on the last column.
  Fill(grid, 4,
       {{0, 0, 122, 0, 0},
        {0, 1, 129, 2, 0},
        {1, 0, 126, 1, 0},
        {2, 0, 125, 3, 0},
        {2, 2, 134, 0, 0},
        {3, 2, 141, 1, 0},
        {2, 3, 135, 2, 0},
        {3, 3, 136, 3, 0},
        {0, 3, 123, 0, 0},
        {3, 1, 124, 1, 0}});
  TerrainSpots spots;
  EXPECT_EQ(TerrainSpots::CountSpots(grid), 5);
  spots.ResetSpots(grid);
  EXPECT_EQ(iNbSpots, 5);
  // Numbers go by the anchors' cell order.
  EXPECT_EQ(SpotIndexes(grid), (std::vector<int>{0, 1, 1, -1,   //
                                                 0, -1, -1, 2,  //
                                                 -1, -1, 3, 3,  //
                                                 4, -1, 3, 3}));
  const struct {
    int spot;
    float x, y, radius;
    int type;
  } records[] = {{0, 0, 50, 49.9f, 0},
                 {1, 150, 0, 49.9f, 0},
                 {2, 350, 100, 49.9f, 0},
                 {3, 250, 250, 75, 1},
                 {4, 0, 350, 49.9f, 0}};
  for (const auto& r : records) {
    const SpotRecord& s = spots.Records[static_cast<size_t>(r.spot)];
    EXPECT_FLOAT_EQ(s.fCentreX, r.x) << r.spot;
    EXPECT_FLOAT_EQ(s.fCentreY, r.y) << r.spot;
    EXPECT_FLOAT_EQ(s.fRayon, r.radius) << r.spot;
    EXPECT_EQ(s.iType, r.type) << r.spot;
  }
  EXPECT_FLOAT_EQ(spots.Records[0].fRayonCarre, 2490.01f);
  EXPECT_FLOAT_EQ(spots.Records[3].fRayonCarre, 5625.0f);
}

TEST(Spots, NeighboursOfAnotherSizeOrUnturnedKeepNoNumber) {
  Niveau grid;
  // Below a small anchor: a large kind, then an unturned small kind beside another.
  Fill(grid, 3, {{0, 0, 122, 0, 0}, {0, 1, 134, 2, 0}, {1, 0, 122, 1, 0}, {2, 0, 122, 0, 0}});
  TerrainSpots spots;
  spots.ResetSpots(grid);
  EXPECT_EQ(SpotIndexes(grid), (std::vector<int>{0, 1, 2, -1, -1, -1, -1, -1, -1}));
}

TEST(Spots, InsideTestReachesNineTenthsOfTheRadius) {
  Niveau grid;
  Fill(grid, 6,
       {{1, 1, 122, 0, 0},
        {1, 2, 122, 2, 0},
        {3, 3, 134, 0, 0},
        {4, 3, 134, 1, 0},
        {3, 4, 134, 2, 0},
        {4, 4, 134, 3, 0},
        {0, 5, 130, 0, 0},
        {5, 0, 122, 2, 0}});
  TerrainSpots spots;
  spots.ResetSpots(grid);
  // Small spot centre (100, 150); large spot centre (350, 350).
  const struct {
    float x, y;
    bool inside;
  } cases[] = {
      {100, 150 - 44, true}, {100, 150 - 45, false}, {100 + 44, 150, true},
      {100, 150 + 44, true}, {350 + 67, 350, true},  {350 + 68, 350, false},
      {350, 350 - 67, true}, {350, 350 - 68, false}, {0, 500, false},  // kind 130: no spot
      {500, 0, false},                                                 // a spot cell without its anchor
      {-60, 150, false},     {99999, 150, false},                      // off the map
  };
  for (const auto& c : cases) EXPECT_EQ(spots.IsInsideSpot(grid, c.x, c.y), c.inside) << c.x << ", " << c.y;
  EXPECT_EQ(grid.GetCell(5, 0)->spot, -1);
  EXPECT_EQ(grid.GetCell(0, 5)->spot, -1);
  EXPECT_EQ(TerrainSpots::CountSpots(grid), 2);
}

// Showing spots makes engine objects from the stone models.
class SpotObjects : public render3d_test::Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    ModelDescription model;
    std::string error;
    ASSERT_TRUE(ParseModelDescription("material rock 120 116 108\nprism stone - rock 0 0 0 40 8 12\n", model, error));
    const std::vector<uint8_t> bytes = WriteModelFile(model);
    for (const char* name : {"O3D/Divers/Pt_00.o3d", "O3D/Divers/Gb_00.o3d"})
      folder.Write(name, std::string(bytes.begin(), bytes.end()));
    // Two small spots and a large one.
    Fill(grid, 6,
         {{0, 0, 122, 0, 2},
          {0, 1, 122, 2, 3},
          {2, 0, 122, 1, 0},
          {3, 0, 122, 3, 0},
          {3, 3, 134, 0, 1},
          {4, 3, 134, 1, 1},
          {3, 4, 134, 2, 1},
          {4, 4, 134, 3, 1}});
    spots.ResetSpots(grid);
  }
  void TearDown() override {
    spots.ResetSpots(grid);
    Engine3DTest::TearDown();
  }
  static int Objects() {
    int n = 0;
    for (ObjetSarvek3D* o = lpFirstObjetSarvek3D; o; o = o->lpNext) ++n;
    return n;
  }

  Niveau grid;
  TerrainSpots spots;
};

TEST_F(SpotObjects, OneObjectForTheLoadedCellsOfASpotGoneAfterTheLast) {
  spots.ShowSpot(grid, 0, 0);
  spots.ShowSpot(grid, 0, 1);
  EXPECT_EQ(Objects(), 1);
  const SpotRecord& spot = spots.Records[0];
  ASSERT_NE(spot.lpObjet, nullptr);
  EXPECT_EQ(spot.iShowCount, 2);
  EXPECT_EQ(spot.lpObjet->bNeverCulled, 1);
  // Placed at the centre, level x 30 - 12 of the cell that made it.
  EXPECT_FLOAT_EQ(spot.lpObjet->fPosX, 0.0f);
  EXPECT_FLOAT_EQ(spot.lpObjet->fPosY, 50.0f);
  EXPECT_FLOAT_EQ(spot.lpObjet->fPosZ, 48.0f);
  EXPECT_EQ(spots.Pools[0].GetCount(), 1);

  spots.HideSpot(grid, 0, 0);
  EXPECT_EQ(Objects(), 1);
  spots.HideSpot(grid, 0, 1);
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(spot.lpObjet, nullptr);
  EXPECT_EQ(spots.Pools[0].GetCount(), 0);
  // A hide too many changes nothing.
  spots.HideSpot(grid, 0, 1);
  EXPECT_EQ(spot.iShowCount, 0);
}

TEST_F(SpotObjects, ASecondSpotOfATypeCopiesTheShownOneAndPoolsAreKeptByType) {
  spots.ShowSpot(grid, 0, 1);
  spots.ShowSpot(grid, 3, 0);
  spots.ShowSpot(grid, 4, 4);
  spots.ShowSpot(grid, 1, 1);  // plain ground: nothing
  EXPECT_EQ(Objects(), 3);
  EXPECT_EQ(spots.Pools[0].GetCount(), 2);
  EXPECT_EQ(spots.Pools[1].GetCount(), 1);
  EXPECT_EQ(spots.Pools[0].lpHead->value, 1);  // newest first
  EXPECT_FLOAT_EQ(spots.Records[2].lpObjet->fPosZ, 18.0f);
  spots.HideSpot(grid, 0, 1);
  EXPECT_EQ(spots.Pools[0].GetCount(), 1);
  // The model is copied from the spot still shown.
  spots.ShowSpot(grid, 0, 0);
  EXPECT_EQ(Objects(), 3);
}

TEST_F(SpotObjects, RebuildingReleasesTheShownObjects) {
  spots.ShowSpot(grid, 0, 0);
  spots.ShowSpot(grid, 3, 3);
  ASSERT_EQ(Objects(), 2);
  grid.GetCell(0, 0)->kind = 0;
  spots.ResetSpots(grid);
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(spots.Pools[0].GetCount() + spots.Pools[1].GetCount(), 0);
  EXPECT_EQ(iNbSpots, 2);
  EXPECT_EQ(grid.GetCell(0, 1)->spot, -1);  // its anchor is gone
  spots.ShowSpot(grid, 0, 1);
  EXPECT_EQ(Objects(), 0);
}

}  // namespace
