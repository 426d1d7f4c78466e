/*
 * Checks how a level grid loads from bytes, takes the edits kept in MapModifs.MMC and writes them
 * back when it closes. LevelGridTest hands byte buffers built in memory straight to ChargerNiveau,
 * while MissionGridTest goes through InitPackCodageNiveau, which finds the grid file by the
 * level's MISSTP.INI. Both rest on process-wide globals that choose the level folder and the
 * expected file tail, so a test sets them before the load and TearDown puts them back. Closing is
 * a step under test too: the overrides file is read only once the grid is gone. The last test
 * covers how a mission name is cut down to one folder name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "tests/support/TestSupport.h"
#include "tests/surface/LevelBytes.h"
#include "world/Niveaux.h"

namespace {

using namespace surface_test;

// The start of the text a failed load throws. The tests compare it with rfind(kLoadError, 0) == 0,
// which holds only when the message begins with it; the file name and the reason may follow
// anywhere.
const char* const kLoadError = "Niveau::ChargerNiveau : ERREUR LECTURE NIVEAU";

// Grids load in a data folder whose current level is "T", so that its overrides file
// is NIVEAUX/T/MapModifs.MMC.
class LevelGridTest : public testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(szMissionName, "T");
    // With -1 the level's name is taken from szMissionName. An index from 0 up would take it from
    // the catalogue instead, as TheCatalogueNamesTheCurrentLevel shows.
    iCurrentMission = -1;
  }
  // The globals outlive a test, since the tests of one run share the process. lpReseau matters
  // most: it can hold the address of a Reseau local to a test body, so it must be cleared before
  // another test loads a grid.
  void TearDown() override {
    szMissionName[0] = 0;
    iCurrentMission = 0;
    LOWDETAILGROUND = 0;
    bSkirmish = 0;
    lpReseau = nullptr;
    lpLevelSetup = nullptr;
  }

  // The grid is returned by pointer so that a test can destroy it at a chosen moment with reset(),
  // and then read the overrides file its end has written.
  std::unique_ptr<Niveau> Load(const GridFile& file) {
    auto grid = std::make_unique<Niveau>();
    grid->ChargerNiveau(file.Bytes(), "t.niv");
    return grid;
  }
  // The text the load throws, empty when it loads.
  static std::string LoadError(const std::vector<uint8_t>& bytes) {
    Niveau grid;
    try {
      grid.ChargerNiveau(bytes, "forged.niv");
    } catch (const char* text) {
      // The text is copied into the returned string before the grid is destroyed. An exception of
      // another type is not caught here and fails the test.
      return text;
    }
    return "";
  }

  TempDataFolder folder;
};

TEST_F(LevelGridTest, CellsLoadWithWaterFlagsAndNoCrossingsWhenTheFileEndsAfterThem) {
  GridFile file;
  // A cell is given as level, kind, orientation. An Override further down is given as kind,
  // orientation, level, so the two lists of numbers must not be swapped.
  file.At(1, 2) = {3, 28, 2};
  file.At(3, 3) = {-1, 65, 1};
  file.At(0, 0) = {2, 66, 0};
  // The two limits themselves must load; the refusal of one level beyond each is checked in
  // ForgedFilesAreRefusedNamingTheFile.
  file.At(2, 0) = {MAX_CELL_LEVEL, 1, 0};
  file.At(3, 0) = {MIN_CELL_LEVEL, 1, 0};
  auto grid = Load(file);
  EXPECT_EQ(grid->iSize, 4);
  EXPECT_EQ(grid->GetCell(2, 0)->level, MAX_CELL_LEVEL);
  EXPECT_EQ(grid->GetCell(3, 0)->level, MIN_CELL_LEVEL);
  // The density and the clustered share are not set in this test: 1.5 and 30 are what GridFile
  // writes in its header by default.
  EXPECT_FLOAT_EQ(grid->fPlantDensity, 1.5f);
  EXPECT_EQ(grid->iClusteredPlants, 30);
  const NiveauCell* water = grid->GetCell(1, 2);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->level, 3);
  EXPECT_EQ(water->kind, 28);
  EXPECT_EQ(water->orientation, 2);
  EXPECT_EQ(water->water, 1);
  EXPECT_EQ(grid->GetCell(3, 3)->water, 1);
  EXPECT_EQ(grid->GetCell(3, 3)->level, -1);
  EXPECT_EQ(grid->GetCell(0, 0)->water, 0);
  EXPECT_TRUE(grid->Crossings.empty());
  // One bit per cell, rounded up to whole bytes, and cleared.
  EXPECT_EQ(grid->UnknownArea, std::vector<uint8_t>(2, 0));
  EXPECT_EQ(grid->OldUnknownArea.size(), 2u);
  // A level never edited still gets its overrides file, every record none.
  folder.Write("NIVEAUX/T/t.niv", Text(file.Bytes()));
  grid.reset();
  // A 4 x 4 grid has 16 records, one per cell. The read must come after the reset, because the
  // file is written when the grid goes.
  EXPECT_EQ(folder.Read("NIVEAUX/T/MapModifs.MMC"), MmcText(std::vector<Override>(16, {-1, -1, -1})));
}

TEST_F(LevelGridTest, BitMapsRoundUpForSidesThatAreNoMultipleOfEight) {
  GridFile file;
  file.n = 3;
  // The cell list has to follow the side by hand: 3 x 3 is 9 cells. Their 9 bits need (9 + 7) / 8
  // = 2 bytes, where a plain 9 / 8 would give 1 and lose the last cell.
  file.cells.resize(9);
  auto grid = Load(file);
  EXPECT_EQ(grid->UnknownArea.size(), 2u);  // 9 bits
}

TEST_F(LevelGridTest, CrossingTail) {
  struct Case {
    const char* name;
    std::vector<int32_t> words;  // after the cells
    size_t crossings;
  };
  ByteWriter two;
  two.I32(2);
  PutCrossing(two, 1, 2);
  PutCrossing(two, 3, 0);
  std::vector<int32_t> twoWords;
  // The two records are cut back into 32-bit words so that they fit the table's word lists. The
  // step of 4 relies on the written data being a whole number of words.
  for (size_t i = 0; i < two.Data().size(); i += 4) twoWords.push_back(int32_t(ByteReader::Load32(&two.Data()[i])));
  // A count that is negative or too large yields no crossing at all instead of an error. In the
  // last case five records are claimed with seven words behind them; since a record has at least
  // seven fields, five cannot fit, and none is kept.
  const Case cases[] = {
      {"two records", twoWords, 2},
      {"count zero", {0}, 0},
      {"negative count", {-3}, 0},
      {"count past the end", {5, 0, 0, 1, 1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    GridFile file;
    for (int32_t w : c.words) file.tail.I32(w);
    auto grid = Load(file);
    EXPECT_EQ(grid->Crossings.size(), c.crossings) << c.name;
  }
  GridFile file;
  file.tail.I32(2);
  PutCrossing(file.tail, 1, 2);
  PutCrossing(file.tail, 3, 0);
  file.tail.U8(0xAB);  // a stray byte after the tail is no network tail outside network games
  auto grid = Load(file);
  ASSERT_EQ(grid->Crossings.size(), 2u);
  EXPECT_EQ(grid->Crossings[1].Column(), 3);
  EXPECT_EQ(grid->Crossings[1].Row(), 0);
  EXPECT_EQ(grid->Crossings[0].fields[6], 11);  // carried
  // The crossing module opens a passage at each record; the records are then freed.
  struct Passages {
    // ApplyCrossingRecords accepts this local type because it has a BuildPassage(column, row). The
    // list keeps the order of the calls, so the comparison below also checks that records are
    // applied in file order.
    std::vector<std::pair<int, int>> opened;
    void BuildPassage(int column, int row) { opened.emplace_back(column, row); }
  } passages;
  grid->ApplyCrossingRecords(passages);
  EXPECT_EQ(passages.opened, (std::vector<std::pair<int, int>>{{1, 2}, {3, 0}}));
  EXPECT_TRUE(grid->Crossings.empty());
}

TEST_F(LevelGridTest, LowDetailGroundShowsEachFamilyByItsFirstKind) {
  const struct {
    int kind, shown;
  } cases[] = {{30, 28}, {64, 64}, {116, 116}, {8, 0},     {18, 9},    {27, 19},   {35, 32},  {63, 36},
               {65, 65}, {68, 66}, {83, 81},   {113, 109}, {122, 122}, {147, 147}, {255, 255}};
  LOWDETAILGROUND = 1;
  GridFile file;
  file.n = 4;
  // Cells are filled by plain index, and the 15 cases fit the 16 cells of a 4 x 4 grid. More than
  // 16 cases would need a larger side and a longer cell list.
  for (size_t i = 0; i < std::size(cases); ++i) file.cells[i].kind = static_cast<uint8_t>(cases[i].kind);
  auto grid = Load(file);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(grid->Cells[i].kind, cases[i].shown) << "kind " << cases[i].kind;
  // The reduction happens during the load: with the setting off, the same bytes give kind 30 again
  // instead of 28.
  LOWDETAILGROUND = 0;
  EXPECT_EQ(Load(file)->Cells[0].kind, 30);
}

TEST_F(LevelGridTest, OverridesReplaceKindLevelAndOrientationBeforeLowDetail) {
  GridFile file;
  file.At(0, 0) = {1, 5, 1};
  file.At(1, 0) = {2, 6, 2};
  file.At(2, 0) = {3, 7, 3};
  file.At(3, 0) = {4, 8, 0};
  // A kind of -1 means that the cell has no override, whatever the other two fields hold. Record 0
  // therefore leaves cell (0, 0) with its own level 1 and orientation 1, although its fields say 0
  // and 0.
  std::vector<Override> records(16, {-1, 0, 0});
  // Records run row by row, so index 1 is cell (1, 0). The result 32 proves the order: the
  // override first makes the kind 33, then low detail reduces it. In the other order 33 would
  // remain.
  records[1] = {33, 3, 200};  // low detail then shows 32
  records[2] = {256, 0, 9};   // refused: no kind past 255
  records[3] = {9, 4, 9};     // refused: no fifth turn
  folder.Write("NIVEAUX/T/MapModifs.MMC", MmcText(records));
  LOWDETAILGROUND = 1;
  auto grid = Load(file);
  EXPECT_EQ(grid->GetCell(0, 0)->kind, 0);  // untouched, low detail 5 -> 0
  EXPECT_EQ(grid->GetCell(0, 0)->level, 1);
  EXPECT_EQ(grid->GetCell(0, 0)->orientation, 1);
  EXPECT_EQ(grid->GetCell(1, 0)->kind, 32);
  EXPECT_EQ(grid->GetCell(1, 0)->level, 200);  // the whole int32
  EXPECT_EQ(grid->GetCell(1, 0)->orientation, 3);
  // The file's kind 6 is land, so the water flag has to be worked out from the overridden kind and
  // not from the one first read.
  EXPECT_EQ(grid->GetCell(1, 0)->water, 1);
  // Refused records leave the file's cells.
  EXPECT_EQ(grid->GetCell(2, 0)->kind, 0);
  EXPECT_EQ(grid->GetCell(2, 0)->level, 3);
  EXPECT_EQ(grid->GetCell(3, 0)->kind, 0);
  EXPECT_EQ(grid->GetCell(3, 0)->orientation, 0);
  EXPECT_EQ(grid->GetCell(3, 0)->level, 4);
  // Closed unedited, the file keeps the records its load refused.
  grid.reset();
  EXPECT_EQ(folder.Read("NIVEAUX/T/MapModifs.MMC"), MmcText(records));
}

TEST_F(LevelGridTest, AShortOverridesFileIsReadAsFarAsItGoes) {
  GridFile file;
  // Two whole records for a grid of 16 cells, then seven bytes that do not make up a third. The
  // whole records apply, the leftover is ignored and cell (2, 0) keeps the file's kind.
  folder.Write("NIVEAUX/T/MapModifs.MMC", MmcText({{-1, 0, 0}, {12, 1, 5}}) + std::string(7, '\x01'));
  auto grid = Load(file);
  EXPECT_EQ(grid->GetCell(1, 0)->kind, 12);
  EXPECT_EQ(grid->GetCell(1, 0)->level, 5);
  EXPECT_EQ(grid->GetCell(2, 0)->kind, 0);
}

TEST_F(LevelGridTest, ForgedFilesAreRefusedNamingTheFile) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the message
  };
  GridFile good;
  // Each damaged file starts from a new valid GridFile and changes one thing, so a refusal can
  // only come from that change.
  auto with = [&](auto change) {
    GridFile f;
    change(f);
    return f.Bytes();
  };
  // Writes a header of 16 bytes and a free number of zero bytes as cells, so that the side and the
  // amount of data can disagree. For the bad sides the expected reason is the range and not
  // missing cells, so the side has to be checked before the cells are measured.
  auto header = [](int32_t n, size_t cellBytes) {
    ByteWriter out;
    out.Bytes("NIV ", 4);
    out.I32(n);
    out.F32(0);
    out.I32(0);
    out.Zeros(cellBytes);
    return out.Take();
  };
  std::vector<uint8_t> shortCells = good.Bytes();
  shortCells.resize(shortCells.size() - 1);
  std::vector<uint8_t> shortHeader = good.Bytes();
  shortHeader.resize(10);
  const Case cases[] = {
      {"bad magic", good.Bytes("NIV\0"), "NIV"},
      {"empty file", {}, "header"},
      {"short header", shortHeader, "header"},
      {"side zero", header(0, 0), "outside 1..1024"},
      {"negative side", header(-4, 128), "outside 1..1024"},
      {"side past 1024", header(1025, 64), "outside 1..1024"},
      {"huge side", header(0x7fffffff, 64), "outside 1..1024"},
      {"short cells", shortCells, "cells"},
      {"no cells at all", header(64, 8), "cells"},
      {"fifth turn", with([](GridFile& f) { f.At(2, 1).orientation = 4; }), "(2, 1)"},
      // A level whose height, level x 30, no int32 holds, or past the levels a grid holds.
      {"highest level", with([](GridFile& f) { f.At(1, 2).level = INT32_MAX; }), "(1, 2) has level 2147483647"},
      {"lowest level", with([](GridFile& f) { f.At(3, 3).level = INT32_MIN; }), "(3, 3) has level -2147483648"},
      {"level one past the top", with([](GridFile& f) { f.At(0, 0).level = MAX_CELL_LEVEL + 1; }), "(0, 0)"},
      {"level one past the bottom", with([](GridFile& f) { f.At(0, 3).level = MIN_CELL_LEVEL - 1; }), "(0, 3)"},
      {"crossing off the map", with([](GridFile& f) {
         // A 4 x 4 grid has columns 0 to 3, so column 4 is the first one outside. Unlike a bad
         // count, which drops the list, a record that lies off the grid refuses the whole file.
         f.tail.I32(1);
         PutCrossing(f.tail, 4, 0);
       }),
       "(4, 0)"},
      {"crossing at a negative row", with([](GridFile& f) {
         f.tail.I32(1);
         PutCrossing(f.tail, 0, -1);
       }),
       "(0, -1)"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.bytes);
    EXPECT_EQ(error.rfind(kLoadError, 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find("forged.niv"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

// Network games read four counted lists after the crossings.
TEST_F(LevelGridTest, NetworkListsAreReadWholeAndCheckedAgainstTheGrid) {
  Reseau network;
  network.bGameStarted = 1;
  lpReseau = &network;
  // Builds a network file: a crossing count of zero, the start points as pairs of words, then
  // branches, preys and predators as triples. Only the predators use lastColumn, so a bad cell
  // there is found only if the reader has stepped over the earlier lists by exactly the right
  // size.
  auto tail = [](int32_t starts, int32_t branches, int32_t preys, int32_t predators, int32_t lastColumn) {
    GridFile f;
    f.tail.I32(0);  // no crossings
    f.tail.I32(starts);
    for (int i = 0; i < starts; ++i) {
      f.tail.I32(i);
      f.tail.I32(i);
    }
    const int32_t counts[3] = {branches, preys, predators};
    for (int list = 0; list < 3; ++list) {
      f.tail.I32(counts[list]);
      for (int i = 0; i < counts[list]; ++i) {
        f.tail.I32(list == 2 ? lastColumn : 1);
        f.tail.I32(2);
        f.tail.I32(7);
      }
    }
    return f.Bytes();
  };
  // Without modules every list is skipped, and the position stays right: the last
  // list's cell is still checked.
  EXPECT_EQ(LoadError(tail(2, 3, 1, 1, 3)), "");
  // Column 4 is outside the 4 x 4 grid. The message names (4, 2), which shows that the reader took
  // the right words as column and row.
  EXPECT_NE(LoadError(tail(2, 3, 1, 1, 4)).find("predator spawn point at (4, 2)"), std::string::npos);
  std::vector<uint8_t> pastTheEnd = tail(2, 0, 0, 0, 0);
  // With the last list empty the file ends in that list's count. Words are little-endian, so the
  // byte four from the end is the lowest one and the count becomes 200 with no records behind it.
  pastTheEnd[pastTheEnd.size() - 4] = 200;  // the predators' count
  std::vector<uint8_t> negative = tail(0, 0, 0, 0, 0);
  // The last byte is the highest of the final count: 0 becomes 0xff000000, which is -16777216 as a
  // signed word.
  negative[negative.size() - 1] = 0xff;
  // A crossing count that claims more records than the file holds: the bytes after it
  // belong to those records, even when they would read as four lists.
  auto crossingsPastTheEnd = [](std::vector<int32_t> after) {
    GridFile f;
    f.tail.I32(5);
    for (int32_t w : after) f.tail.I32(w);
    return f.Bytes();
  };
  // The network rules are stricter than the usual ones. A file that ends after its cells, or
  // claims too many crossings, loads outside a network game, but here the lists that must follow
  // could not be located. The words 1, 1, 1, 0, 0, 0, for instance, would read as one start point
  // at (1, 1) and three empty lists.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the message, when the case has its own
  } refused[] = {
      {"no lists", GridFile().Bytes(), ""},
      {"count past the end", pastTheEnd, ""},
      {"negative count", negative, ""},
      {"crossings past the end, four empty lists after", crossingsPastTheEnd({0, 0, 0, 0}), "5 crossing records"},
      {"crossings past the end, one start point after", crossingsPastTheEnd({1, 1, 1, 0, 0, 0}), "5 crossing records"},
      {"crossings past the end, nothing after", crossingsPastTheEnd({}), "5 crossing records"},
  };
  for (const auto& c : refused) {
    const std::string error = LoadError(c.bytes);
    EXPECT_EQ(error.rfind(kLoadError, 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find("forged.niv"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(LevelGridTest, CellClassesAndShores) {
  // The kinds sit at the ends of each run of one class: 9 and 18 both give class 1, while their
  // neighbours 8 and 19 give 0 and 2. Moving a limit by one therefore fails a case.
  const struct {
    int kind, cellClass;
  } classes[] = {{0, 0},  {8, 0},   {9, 1},   {18, 1},  {19, 2},  {27, 2},  {28, 0},  {74, 0},  {75, 2},  {83, 2},
                 {84, 0}, {120, 0}, {121, 1}, {125, 1}, {126, 2}, {129, 2}, {130, 1}, {141, 1}, {142, 0}, {220, 0}};
  for (const auto& c : classes) {
    NiveauCell cell;
    cell.kind = static_cast<uint8_t>(c.kind);
    EXPECT_EQ(GetCellClass(cell), c.cellClass) << "kind " << c.kind;
  }
  // A 5 x 5 lake: its centre is no shore; a cell with one land neighbour, even a
  // diagonal one, is.
  GridFile file;
  file.n = 5;
  file.cells.assign(25, {0, 40, 0});
  file.At(4, 4).kind = 0;
  auto grid = Load(file);
  EXPECT_FALSE(grid->IsWaterShore(2, 2));
  EXPECT_FALSE(grid->IsWaterShore(1, 1));
  EXPECT_TRUE(grid->IsWaterShore(3, 3));  // land on the diagonal
  EXPECT_TRUE(grid->IsWaterShore(3, 4));
  EXPECT_FALSE(grid->IsWaterShore(4, 4));  // land
  // SetWaterCellValue leaves a land cell alone, so (4, 4) stays 0 while the water cell (3, 3)
  // takes 9. SetCellValue has no such condition, and ClearCellValues resets both.
  grid->SetWaterCellValue(4, 4, 9);
  grid->SetWaterCellValue(3, 3, 9);
  EXPECT_EQ(grid->GetCellValue(4, 4), 0);
  EXPECT_EQ(grid->GetCellValue(3, 3), 9);
  grid->SetCellValue(4, 4, 5);
  EXPECT_EQ(grid->GetCellValue(4, 4), 5);
  grid->ClearCellValues();
  EXPECT_EQ(grid->GetCellValue(3, 3), 0);
  EXPECT_EQ(grid->GetCellValue(4, 4), 0);
}

// The mission's grid comes from the current level's MISSTP.INI.
class MissionGridTest : public LevelGridTest {
 protected:
  // The grid is closed while szMissionName still names level "T" and the temporary folder still
  // exists, as closing writes the overrides file there. Tests that have already closed it come
  // here too, so a second close must do nothing.
  void TearDown() override {
    ClosePackCodageNiveau();
    LevelGridTest::TearDown();
  }
  std::string StartError() {
    return ThrownText([] { InitPackCodageNiveau(); });
  }
};

TEST_F(MissionGridTest, TheLevelsMisstpNamesTheGridFile) {
  GridFile file;
  file.At(2, 3).kind = 147;
  // Only a bare file name stands in MISSTP.INI; the grid is looked for in the same level folder.
  folder.Write("NIVEAUX/T/MISSTP.INI", Crlf("[MAP]\nFILENAME=grid.niv\n"));
  folder.Write("NIVEAUX/T/grid.niv", Text(file.Bytes()));
  EXPECT_EQ(StartError(), "");
  ASSERT_NE(lpCodageNiveau, nullptr);
  EXPECT_EQ(iTailleNiveau, 4);
  EXPECT_EQ(lpCodageNiveau->GetCellKind(2, 3), 147);
  EXPECT_EQ(lpMapModifs != nullptr, true);
  ClosePackCodageNiveau();
  EXPECT_EQ(lpCodageNiveau, nullptr);
  EXPECT_EQ(lpMapModifs, nullptr);
}

TEST_F(MissionGridTest, TheCatalogueNamesTheCurrentLevel) {
  folder.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=3\n[0]\nNAME=A\n[1]\nNAME=B\n"));
  GridFile file;
  folder.Write("NIVEAUX/B/MISSTP.INI", Crlf("[MAP]\nFILENAME=b.niv\n"));
  folder.Write("NIVEAUX/B/b.niv", Text(file.Bytes()));
  InitPackNiveaux();
  ASSERT_NE(lpNiveaux, nullptr);
  EXPECT_EQ(lpNiveaux->nb, 3);
  // The catalogue announces three levels but has sections for 0 and 1 only. The missing name is
  // filled with a marker, so the list still has nb entries.
  EXPECT_STREQ(lpNiveaux->names[2], "INDEXERROR");
  // Index 1 selects "B". The name "T" left in szMissionName by SetUp is then not used, and no
  // folder of that name exists in this test.
  iCurrentMission = 1;
  EXPECT_EQ(StartError(), "");
  EXPECT_NE(lpCodageNiveau, nullptr);
  ClosePackNiveaux();
}

TEST_F(MissionGridTest, ABadFileNameStopsTheStartWithAReason) {
  const struct {
    const char* misstp;
    const char* part;
  } cases[] = {
      {"[MAP]\nOTHER=1\n", "NULL"},                           // the default name is missing too
      {"[MAP]\nFILENAME=..\\OTHER\\grid.niv\n", "FILENAME"},  // not a bare name
      {"[MAP]\nFILENAME=/etc/passwd\n", "FILENAME"},
      {"[MAP]\nFILENAME=absent.niv\n", "absent.niv"},
  };
  GridFile file;
  // The target of the second case really exists, so that case is refused for the form of its name
  // and not because the file is absent.
  folder.Write("NIVEAUX/OTHER/grid.niv", Text(file.Bytes()));
  for (const auto& c : cases) {
    folder.Write("NIVEAUX/T/MISSTP.INI", Crlf(c.misstp));
    const std::string error = StartError();
    EXPECT_EQ(error.rfind(kLoadError, 0), 0u) << c.misstp << error;
    EXPECT_NE(error.find(c.part), std::string::npos) << error;
    // A failed start must leave both globals null; the next turn of the loop calls the start again
    // from that state.
    EXPECT_EQ(lpCodageNiveau, nullptr);
    EXPECT_EQ(lpMapModifs, nullptr);
  }
}

TEST_F(MissionGridTest, SkirmishAndNetworkLevelsLiveInTheirOwnFolders) {
  GridFile file;
  file.n = 2;
  file.cells.resize(4);
  folder.Write("NIVEAUX/SKIRMISH/T/MISSTP.INI", Crlf("[MAP]\nFILENAME=s.niv\n"));
  folder.Write("NIVEAUX/SKIRMISH/T/s.niv", Text(file.Bytes()));
  bSkirmish = 1;
  EXPECT_EQ(StartError(), "");
  EXPECT_EQ(iTailleNiveau, 2);
  ClosePackCodageNiveau();
  bSkirmish = 0;

  Reseau network;
  network.bGameStarted = 1;
  lpReseau = &network;
  // Four empty lists and the crossing count make five zero words. Without them a network load
  // would refuse the file.
  for (int i = 0; i < 4; ++i) file.tail.I32(0);
  file.tail.I32(0);  // the crossing count comes first
  folder.Write("NIVEAUX/MP/T/MISSTP.INI", Crlf("[MAP]\nFILENAME=m.niv\n"));
  folder.Write("NIVEAUX/MP/T/m.niv", Text(file.Bytes()));
  EXPECT_EQ(StartError(), "");
  EXPECT_NE(lpCodageNiveau, nullptr);
}

TEST_F(MissionGridTest, EditedCellsAreWrittenAtTheCloseAndLoadBackWhole) {
  GridFile file;
  folder.Write("NIVEAUX/T/MISSTP.INI", Crlf("[MAP]\nFILENAME=grid.niv\n"));
  folder.Write("NIVEAUX/T/grid.niv", Text(file.Bytes()));
  ASSERT_EQ(StartError(), "");
  ASSERT_NE(lpMapModifs, nullptr);
  // The arguments are column, row, kind, orientation and level. The edit reaches the loaded grid
  // at once but the file only at the close.
  lpMapModifs->SetBlock(1, 2, 66, 3, 200);
  // The grid holds the level as the file will.
  EXPECT_EQ(lpCodageNiveau->GetCell(1, 2)->level, 200);
  EXPECT_EQ(lpCodageNiveau->GetCell(1, 2)->kind, 66);
  ClosePackCodageNiveau();
  std::vector<Override> expected(16, {-1, -1, -1});
  // Cell (1, 2) of a grid of side 4 is record 2 x 4 + 1 = 9. The other 15 cells keep the "none"
  // record.
  expected[9] = {66, 3, 200};
  EXPECT_EQ(folder.Read("NIVEAUX/T/MapModifs.MMC"), MmcText(expected));

  // grid.niv itself was never changed, so the values found after this second start can only come
  // from the overrides file.
  ASSERT_EQ(StartError(), "");
  EXPECT_EQ(lpCodageNiveau->GetCell(1, 2)->level, 200);
  EXPECT_EQ(lpCodageNiveau->GetCell(1, 2)->orientation, 3);
  EXPECT_EQ(lpCodageNiveau->GetCell(1, 2)->kind, 66);
}

TEST_F(MissionGridTest, AnOverridesFileThatCannotBeWrittenIsTraced) {
  GridFile file;
  folder.Write("NIVEAUX/T/MISSTP.INI", Crlf("[MAP]\nFILENAME=grid.niv\n"));
  folder.Write("NIVEAUX/T/grid.niv", Text(file.Bytes()));
  ASSERT_EQ(StartError(), "");
  lpMapModifs->SetBlock(0, 0, 1, 0, 0);
  // A folder where the file should be.
  folder.Write("NIVEAUX/T/MapModifs.MMC/x", "");
  // The hook is a lambda without captures, so it can reach only a static or global string. Being
  // static, the string also survives a repeated run of the test and has to be emptied first.
  static std::string traced;
  traced.clear();
  TRACE_HOOK previous = SetTraceHook([](const char* text) { traced += text; });
  ClosePackCodageNiveau();
  SetTraceHook(previous);
  EXPECT_NE(traced.find("MapModifs.MMC not written"), std::string::npos) << traced;
}

TEST_F(MissionGridTest, TheSampleLevel) {
  CopyBuiltData(folder.Path());
  std::strcpy(szMissionName, "TEST");
  ASSERT_EQ(StartError(), "");
  const Niveau& grid = *lpCodageNiveau;
  EXPECT_EQ(grid.iSize, 64);
  int levels[10] = {}, shores = 0, flowing = 0, anchors = 0;
  // The outer ring of cells is left out, so the eight neighbours that the shore test looks at all
  // lie on the grid.
  for (int row = 1; row < 63; ++row)
    for (int column = 1; column < 63; ++column) {
      const NiveauCell& c = *grid.GetCell(column, row);
      // This has to stop the test before the next line, which uses the level as an index into ten
      // counters.
      ASSERT_TRUE(c.level >= 0 && c.level <= 9);
      ++levels[c.level];
      shores += grid.IsWaterShore(column, row);
      flowing += IsFlowingWaterKind(c.kind);
      anchors += (IsSmallSpotKind(c.kind) && c.orientation <= 1) || (IsLargeSpotKind(c.kind) && c.orientation == 0);
    }
  for (int l = 0; l < 6; ++l) EXPECT_GT(levels[l], 0) << "level " << l;
  EXPECT_GT(shores, 0);
  EXPECT_GT(flowing, 0);
  EXPECT_EQ(anchors, 2);
  EXPECT_FALSE(grid.IsWaterShore(28, 33));  // the middle of the lake
  EXPECT_EQ(grid.Crossings.size(), 1u);
  int entrances[256] = {};
  // This count takes the whole grid, outer ring included, and has a counter for each value a
  // one-byte kind can hold.
  for (const NiveauCell& c : grid.Cells) ++entrances[c.kind];
  EXPECT_EQ(entrances[147], 2);  // the player's race, and a computer camp of it
  EXPECT_EQ(entrances[145], 1);
}

}  // namespace

namespace {

TEST(LevelName, ANameFromOutsideIsOneFolderOfTheLevels) {
  const struct {
    const char* given;
    const char* used;
  } cases[] = {{"TEST", "TEST"}, {"..\\..\\INI", "INI"}, {"a/b", "b"}, {"C:x", "x"}, {"..", ""}, {".", ""}};
  // What is kept is the part after the last backslash, slash or colon: "..\..\INI" gives "INI" and
  // "C:x" gives "x". If that part is "." or "..", the name becomes empty, so it cannot lead out of
  // the levels' folder.
  for (const auto& c : cases) {
    std::strcpy(szMissionName, c.given);
    iCurrentMission = -1;
    EXPECT_EQ(CurrentLevelName(), c.used) << c.given;
  }
  std::strcpy(szMissionName, "");
  iCurrentMission = 0;
}

}  // namespace
