// The crossings' passages: where their mouths lie and how they face, which cells make
// a crossing, and the tunnel models that follow the terrain blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Erreur.h"
#include "insects/Crossing.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/insects/PathGrid.h"
#include "world/IconizedObject.h"

namespace {

using path_test::CrossingGridTest;

// Where the trace hook in AnEndOffTheMapIsRefusedAndNamed stores its lines. The hook is a lambda
// without captures, so it can reach the test's local vector only through this pointer, which is
// null while no hook is installed.
std::vector<std::string>* traced = nullptr;

// Counts mouths rather than pairs: each end of a passage is an object of its own in the list, so
// one complete passage gives 2.
int CountPassages() { return lpCrossing->lpCrossingObjectsList->iNb_Slot_Inserted; }

TEST_F(CrossingGridTest, MouthsLieOnTheFarSideOfTheirCellsFacingAway) {
  // The crossing at (2, 3) in each orientation, the other end beside it.
  const struct {
    // `side` is what CrossingNeighbourCell returns: 0 north, 1 east, 2 south, 3 west. A mouth lies
    // 35 from its cell's centre, on the side away from its partner. In the east case cell (2, 3)
    // is centred on (200, 300), so its mouth is at 200 - 35 = 165 and its partner's at 300 + 35 =
    // 335. The two angles are always half a turn apart, here 3 and 1 quarter turns.
    const char* what;
    std::vector<std::string> rows;
    GridCell other;
    int32_t side;
    float x, y, angle, otherX, otherY, otherAngle;
  } cases[] = {
      {"east",
       {"......", "......", "......", "..><..", "......", "......"},
       {3, 3},
       1,
       165,
       300,
       3 * 1.5707964f,
       335,
       300,
       1.5707964f},
      {"north",
       {"......", "......", "..v...", "..^...", "......", "......"},
       {2, 2},
       0,
       200,
       335,
       2 * 1.5707964f,
       200,
       165,
       0},
      {"west",
       {"......", "......", "......", ".><...", "......", "......"},
       {1, 3},
       3,
       235,
       300,
       1.5707964f,
       65,
       300,
       3 * 1.5707964f},
      {"south",
       {"......", "......", "......", "..v...", "..^...", "......"},
       {2, 4},
       2,
       200,
       265,
       0,
       200,
       435,
       2 * 1.5707964f},
  };
  for (const auto& c : cases) {
    path_test::Draw(grid, c.rows);
    // The crossing cell of the case is (2, 3); its partner is the other end.
    InitPackcCrossing();
    // Starting from -1, outputs left unwritten would fail the comparison with the expected partner
    // cell.
    int32_t column = -1, row = -1;
    EXPECT_EQ(CrossingNeighbourCell(2, 3, &column, &row), c.side) << c.what;
    EXPECT_EQ((GridCell{column, row}), c.other) << c.what;
    EXPECT_TRUE(IsCrossingCell(2, 3)) << c.what;
    EXPECT_EQ(lpCrossing->BuildPassage(2, 3), 0) << c.what;
    const cCrossingObject* here = lpCrossing->GetPassage(2, 3);
    const cCrossingObject* there = lpCrossing->GetPassage(c.other.column, c.other.row);
    ASSERT_TRUE(here && there) << c.what;
    EXPECT_FLOAT_EQ(here->fPosX, c.x) << c.what;
    EXPECT_FLOAT_EQ(here->fPosY, c.y) << c.what;
    EXPECT_FLOAT_EQ(here->fOrientation, c.angle) << c.what;
    EXPECT_FLOAT_EQ(there->fPosX, c.otherX) << c.what;
    EXPECT_FLOAT_EQ(there->fPosY, c.otherY) << c.what;
    EXPECT_FLOAT_EQ(there->fOrientation, c.otherAngle) << c.what;
    EXPECT_TRUE(here->HasKindFlag(KIND_PASSAGE));
    EXPECT_EQ(here->GetIconType(), cCrossing::ICON_PASSAGE);
    EXPECT_FLOAT_EQ(here->vCurrentPos[0], c.x);
    // Only the two mouth cells know a passage.
    int known = 0;
    // A cell without a passage holds -1 in this array, so the sum counts the cells that refer to
    // one.
    for (int32_t slot : lpCrossing->lpiWorldIDArray) known += slot != -1;
    EXPECT_EQ(known, 2) << c.what;
    // Building it again, from either end, makes no second pair.
    EXPECT_EQ(lpCrossing->BuildPassage(c.other.column, c.other.row), 0) << c.what;
    // A repeated build reports success, 0, just like the first one; only the unchanged count shows
    // that nothing was added.
    EXPECT_EQ(lpCrossing->BuildPassage(2, 3), 0) << c.what;
    EXPECT_EQ(CountPassages(), 2) << c.what;
    // Each case needs an empty passage list, or the mouths of the case before would add to the
    // count of 2.
    ClosePackcCrossing();
  }
}

TEST_F(CrossingGridTest, CrossingCellsNeedTheKindAndAValueAtBothEnds) {
  path_test::Draw(grid, {"......", "......", "......", "......", "......", "......"});
  InitPackcCrossing();
  // (2, 2) turned east toward (3, 2); kinds and crossing values vary.
  const struct {
    // IsCrossingCell and BuildPassage ask for different things. Both want an accepted kind at each
    // end, with 28, 31, 40, 43, 52 and 55 as accepted samples and 32, 39 and 56 lying just
    // outside. Only IsCrossingCell also wants a crossing value other than 0 at both ends, which is
    // why `crossing` and `built` differ in the two rows with a zero.
    int kind, value, otherKind, otherValue;
    bool crossing, built;
  } cases[] = {
      {28, 1, 31, 1, true, true},   {40, 1, 43, 1, true, true},   {52, 1, 55, 1, true, true},
      {28, 0, 28, 1, false, true},  // no crossing value here: the passage is built all the same
      {28, 1, 28, 0, false, true},  // nor there
      {28, 1, 32, 1, false, false}, {39, 1, 28, 1, false, false}, {56, 1, 28, 1, false, false},
      {64, 1, 28, 1, false, false}, {0, 1, 28, 1, false, false},
  };
  for (const auto& c : cases) {
    NiveauCell& here = *grid.GetCell(2, 2);
    NiveauCell& there = *grid.GetCell(3, 2);
    here.kind = static_cast<uint8_t>(c.kind), here.water = static_cast<int16_t>(c.value), here.orientation = 0;
    there.kind = static_cast<uint8_t>(c.otherKind), there.water = static_cast<int16_t>(c.otherValue);
    there.orientation = 2;
    EXPECT_EQ(IsCrossingCell(2, 2), c.crossing)
        << c.kind << "/" << c.value << " " << c.otherKind << "/" << c.otherValue;
    // The cells are rewritten in place, so the crossing object is made anew to drop the pair that
    // the previous row may have built at these same cells.
    ClosePackcCrossing();
    InitPackcCrossing();
    EXPECT_EQ(lpCrossing->BuildPassage(2, 2), c.built ? 0 : -1) << c.kind << " " << c.otherKind;
    EXPECT_EQ(CountPassages(), c.built ? 2 : 0) << c.kind << " " << c.otherKind;
  }
}

TEST_F(CrossingGridTest, AnEndOffTheMapIsRefusedAndNamed) {
  path_test::Draw(grid, {">..", "...", "..v"});
  grid.GetCell(0, 0)->orientation = 2;  // its other end would be (-1, 0)
  InitPackcCrossing();
  std::vector<std::string> lines;
  traced = &lines;
  TRACE_HOOK previous = SetTraceHook([](const char* text) { traced->push_back(text); });
  EXPECT_EQ(lpCrossing->BuildPassage(0, 0), -1);
  EXPECT_EQ(lpCrossing->BuildPassage(2, 2), -1);  // (2, 3)
  EXPECT_EQ(lpCrossing->BuildPassage(5, 1), -1);  // the cell itself
  EXPECT_EQ(lpCrossing->BuildPassage(-1, 0), -1);
  // The hook is taken out before the first ASSERT, which could leave the test early and keep a
  // hook that writes into a destroyed vector.
  SetTraceHook(previous);
  traced = nullptr;
  EXPECT_EQ(CountPassages(), 0);
  // One line for each refusal. The fourth, for (-1, 0), is only counted; its text is not checked.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("(0, 0)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("(2, 2)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("(5, 1)"), std::string::npos) << lines[2];
}

TEST_F(CrossingGridTest, TheLevelsRecordsOpenPassagesOnceAndAreFreed) {
  path_test::Draw(grid, {"......", "......", "..><..", "......", "......", "......"});
  // Both ends listed, and one record that is no crossing.
  for (auto [column, row] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{0, 0}}) {
    NiveauCrossing record;
    record.fields[2] = column;
    record.fields[3] = row;
    grid.Crossings.push_back(record);
  }
  InitPackcCrossing();
  grid.ApplyCrossingRecords(*lpCrossing);
  EXPECT_TRUE(grid.Crossings.empty());
  EXPECT_EQ(CountPassages(), 2);
}

TEST_F(CrossingGridTest, NoMoreThan256Mouths) {
  // 129 crossings side by side: 258 mouths wanted.
  std::vector<std::string> rows(260, std::string(260, '.'));
  // The pairs stand on the even rows 0 to 256, with an empty row between neighbours.
  for (int k = 0; k < 129; ++k) {
    rows[static_cast<size_t>(2 * k)][0] = '>';
    rows[static_cast<size_t>(2 * k)][1] = '<';
  }
  DrawWithPassages(rows);
  // 128 pairs fill the 256 places. The last to fit is k = 127 on row 254; k = 128 on row 256 gets
  // no mouth at all.
  EXPECT_EQ(CountPassages(), 256);
  EXPECT_EQ(lpCrossing->GetPassage(0, 256), nullptr);
  EXPECT_NE(lpCrossing->GetPassage(1, 254), nullptr);
}

TEST_F(CrossingGridTest, TunnelModelsFollowTheirBlocksAndThePassagesStay) {
  path_test::Draw(grid, {"......", "......", "..><..", "......", "......", "......"});
  InitPackcCrossing();
  ASSERT_EQ(lpCrossing->BuildPassage(2, 2), 0);
  // The loaded tunnel models stay hidden themselves; a passage has no model until ShowPassageModel
  // gives it one.
  for (ObjetSarvek3D* master : lpCrossing->lpTunnelModels) EXPECT_EQ(master->bHidden, 1);
  cCrossingObject* passage = lpCrossing->GetPassage(2, 2);
  ASSERT_NE(passage, nullptr);
  EXPECT_EQ(passage->lpModel, nullptr);
  // Cells are numbered row by row: column + row * width, here 2 + 2 * 6 = 14.
  const int32_t cell = 2 + 2 * 6;
  lpCrossing->ShowPassageModel(cell);
  ASSERT_NE(passage->lpModel, nullptr);
  EXPECT_EQ(passage->lpModel->bHidden, 0);
  EXPECT_FLOAT_EQ(passage->lpModel->fPosX, 165.0f);
  EXPECT_FLOAT_EQ(passage->lpModel->fPosY, 200.0f);
  // Just above the ground of its block, as the terrain's attitude there gives it.
  float attitude[3];
  sol->GetInclinaison(165.0f, 200.0f, attitude);
  EXPECT_NE(attitude[2], 30.0f) << "the block's own ground, not the flat level 1";
  EXPECT_FLOAT_EQ(passage->lpModel->fPosZ, attitude[2] + 0.2f);
  EXPECT_FLOAT_EQ(passage->lpModel->fAngleZ, passage->fOrientation);
  // Shown twice: the same model.
  const ObjetSarvek3D* shown = passage->lpModel;
  lpCrossing->ShowPassageModel(cell);
  EXPECT_EQ(passage->lpModel, shown);
  // Unloaded: the model goes, the passage and its slot stay; reloaded: a new model.
  lpCrossing->HidePassageModel(cell);
  EXPECT_EQ(passage->lpModel, nullptr);
  EXPECT_EQ(lpCrossing->GetPassage(2, 2), passage);
  lpCrossing->ShowPassageModel(cell);
  // Only its presence is checked, since a new model may well be allocated at the address of the
  // old one.
  EXPECT_NE(passage->lpModel, nullptr);
  // Cells without a passage, or off the grid, are left alone.
  lpCrossing->ShowPassageModel(0);
  lpCrossing->HidePassageModel(-1);
  // 36 is the first number past a grid of 6 by 6, whose cells run from 0 to 35.
  lpCrossing->ShowPassageModel(36);
  EXPECT_EQ(CountPassages(), 2);
}

TEST_F(CrossingGridTest, AMissingTunnelModelIsNamed) {
  // An unreadable file takes the place of one tunnel model, so that loading it has to fail.
  folder.Write("O3D/PASSAGE/2TUN1.O3D", "not a model");
  path_test::Draw(grid, {"..", ".."});
  try {
    InitPackcCrossing();
    FAIL() << "no error";
  } catch (const char* text) {
    EXPECT_NE(std::string(text).find("2TUN1"), std::string::npos) << text;
  }
  // A failed start leaves the global pointer null, so no half-built crossing object can be reached
  // through it.
  EXPECT_EQ(lpCrossing, nullptr);
}

}  // namespace

namespace {

TEST_F(CrossingGridTest, TheSampleLevelHasATunnelUnderItsChannel) {
  grid.ChargerNiveau((BuiltDataFolder() + "/NIVEAUX/TEST/TEST.NIV").c_str());
  ASSERT_EQ(grid.Crossings.size(), 1u);
  // The cell is copied out now because ApplyCrossingRecords empties the list. The size is asserted
  // first, as entry 0 must exist.
  const GridCell cell{grid.Crossings[0].Column(), grid.Crossings[0].Row()};
  EXPECT_TRUE(IsCrossingCell(cell.column, cell.row));
  InitPackcCrossing();
  grid.ApplyCrossingRecords(*lpCrossing);
  EXPECT_EQ(CountPassages(), 2);
  int32_t column = -1, row = -1;
  // The record names one end only; the other is worked out from the cell's orientation, and both
  // must know their passage.
  CrossingNeighbourCell(cell.column, cell.row, &column, &row);
  EXPECT_NE(lpCrossing->GetPassage(cell.column, cell.row), nullptr);
  EXPECT_NE(lpCrossing->GetPassage(column, row), nullptr);
}

}  // namespace
