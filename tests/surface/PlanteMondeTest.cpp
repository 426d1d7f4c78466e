/*
 * Checks how plants are placed on a grid, saved as bytes and loaded back. PlantsTest builds a grid
 * in memory, runs Generate or LoadBytes on it and examines the cell table, the plant records and
 * the world positions. PlantFilesTest adds a temporary level folder, where PlacePlants writes
 * p.set on the first run and reads it on later ones, and where PLANTS.INI gives type counts,
 * weights and sway flags. In both, the grid has to be sized and handed over with SetGrid before
 * anything is placed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "surface/Niveau.h"
#include "surface/PlanteMonde.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// A grid of plain ground (kind 0) with one kind per chosen cell, and plants on it.
class PlantsTest : public testing::Test {
 protected:
  void SetUp() override { Use(8); }

  // The number of types and the weights are set by hand, as no PLANTS.INI is read here. Weights
  // has one row per cell class and one column per type, so each row needs iNbTypes entries; equal
  // ones give no type a preference.
  void Use(int n) {
    grid.SetSize(n);
    plants.SetGrid(&grid, nullptr);
    plants.iNbTypes = 3;
    plants.Weights = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  }
  // Changes the kind directly and leaves the cell's water flag as it was. Tests that use it for
  // water therefore rely on the plant code judging by the kind.
  void SetKind(int column, int row, uint8_t kind, uint8_t orientation = 0) {
    NiveauCell* c = grid.GetCell(column, row);
    c->kind = kind;
    c->orientation = orientation;
  }
  // Every plant with its world position, from the cells' walk.
  std::vector<V3E_VECTOR> AllPlants() {
    std::vector<V3E_VECTOR> out;
    for (int row = 0; row < grid.iSize; ++row)
      for (int column = 0; column < grid.iSize; ++column) {
        V3E_VECTOR p;
        // GetNextPlantOfCell is given no cell: it goes on with the one the last
        // GetFirstPlantOfCell began. A cell has to be walked to its end before another is started.
        for (bool more = plants.GetFirstPlantOfCell(column, row, &p); more; more = plants.GetNextPlantOfCell(&p))
          out.push_back(p);
      }
    return out;
  }

  Niveau grid;
  PlanteMonde plants{nullptr};
};

TEST_F(PlantsTest, ThePlantTestRefusesWaterExcludedKindsAndForbiddenRectangles) {
  // Kinds: water and the four plantless ranges refuse, their neighbours accept.
  const struct {
    int kind;
    bool allowed;
  } kinds[] = {{0, true},    {27, true},   {28, false},  {65, false},  {66, true},   {121, true},
               {122, false}, {129, false}, {130, true},  {133, true},  {134, false}, {173, false},
               {174, true},  {179, true},  {180, false}, {194, false}, {195, true},  {201, true},
               {202, false}, {207, false}, {208, true},  {255, true}};
  for (const auto& k : kinds) {
    SetKind(1, 1, static_cast<uint8_t>(k.kind));
    EXPECT_EQ(plants.TestPlant(1, 1, 128, 128), k.allowed) << "kind " << k.kind;
  }
  EXPECT_FALSE(plants.TestPlant(8, 0, 0, 0)) << "off the grid";

  // One forbidding rectangle of kind 5 (x 10..50, y 20..60) and an allowing one, turned
  // by the cell's orientation.
  plants.KindRects[5] = {{10, 20, 50, 60, 0}, {100, 100, 200, 200, 1}};
  const struct {
    int orientation, subX, subY;
    bool allowed;
  } spots[] = {
      {0, 30, 40, false},  {0, 10, 20, false},  {0, 50, 60, false},  {0, 51, 40, true},    {0, 150, 150, true},
      {1, 40, 220, false}, {1, 20, 206, false}, {1, 30, 40, true},   {2, 220, 210, false}, {2, 206, 196, false},
      {2, 30, 40, true},   {3, 210, 30, false}, {3, 236, 50, false}, {3, 30, 40, true},
  };
  // The spots are points of a turned cell, 256 units wide. For a half turn, (206, 196) goes back
  // to (256 - 206, 256 - 196) = (50, 60), the far corner of the forbidding rectangle, so it is
  // refused; (30, 40) goes back to (226, 216) and is accepted.
  for (const auto& s : spots) {
    SetKind(2, 3, 5, static_cast<uint8_t>(s.orientation));
    EXPECT_EQ(plants.TestPlant(2, 3, s.subX, s.subY), s.allowed)
        << "orientation " << s.orientation << " at " << s.subX << "," << s.subY;
  }
}

TEST_F(PlantsTest, NoDensityGivesAnEmptyPlacement) {
  plants.Generate(0.0f, 50);
  const std::vector<uint8_t> bytes = plants.SaveBytes();
  // The saved form begins with one four-byte entry per cell, where 0xffffffff means no plant. The
  // plant count follows, then the records, of which there are none here.
  std::vector<uint8_t> expected(8 * 8 * 4, 0xff);
  expected.insert(expected.end(), {0, 0, 0, 0});
  EXPECT_EQ(bytes, expected);
  EXPECT_TRUE(AllPlants().empty());
}

TEST_F(PlantsTest, EveryClusterShareGivesItsCountOfAllowedPlantsTwentyUnitsApart) {
  // Water on a column and plantless kinds on a row: no plant may stand there.
  for (int i = 0; i < 8; ++i) SetKind(3, i, 40), SetKind(i, 5, 150);
  std::vector<std::vector<uint8_t>> placements;
  for (int k : {0, 100, 50}) {
    SCOPED_TRACE(k);
    plants.Generate(0.75f, k);
    const std::vector<V3E_VECTOR> all = AllPlants();
    // The count comes from the whole area, 64 x 0.75 = 48. The column and the row that refuse
    // plants do not lower it; the plants are fitted into the cells that remain.
    ASSERT_EQ(all.size(), size_t(48)) << "int(8 x 8 x 0.75)";
    for (size_t i = 0; i < all.size(); ++i) {
      // A cell reaches 50 units to each side of its centre at column x 100. Adding 50 before the
      // division therefore finds the cell again: x = 200 gives 250 / 100, so column 2.
      const int column = int((all[i].x + 50.0f) / 100.0f), row = int((all[i].y + 50.0f) / 100.0f);
      EXPECT_NE(column, 3);
      EXPECT_NE(row, 5);
      EXPECT_EQ(all[i].z, 2.0f);
      for (size_t j = 0; j < i; ++j) {
        const float dx = all[i].x - all[j].x, dy = all[i].y - all[j].y;
        // Squared distances are compared, so 400 stands for 20 units and no square root is needed.
        EXPECT_GE(dx * dx + dy * dy, 400.0f) << i << " and " << j;
      }
    }
    for (const PlantRecord& p : plants.Plants) {
      EXPECT_GE(p.rotation, -3);
      EXPECT_LE(p.rotation, 3);
    }
    placements.push_back(plants.SaveBytes());
  }
  EXPECT_NE(placements[0], placements[1]) << "clusters place the plants otherwise";
}

TEST_F(PlantsTest, TypesFollowTheWeightsOfTheCellsEnvironment) {
  // Class 0 (kind 0) weights only type 2; class 1 (kind 10) only type 1, a negative
  // weight counting nothing; class 2 (kind 20) has no weight at all: type 0.
  plants.Weights = {{0, 0, 4}, {-5, 3, 0}, {0, 0, 0}};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) SetKind(column, row, row < 3 ? 0 : row < 6 ? 10 : 20);
  // A density of 2 puts 128 plants on the 64 cells. That leaves enough in each band of rows for
  // the three checks at the end, which make sure that no class went untested.
  plants.Generate(2.0f, 0);
  int seen[3] = {};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const uint32_t entry = plants.CellTable[size_t(row * 8 + column)];
      if (entry == 0xffffffffu) continue;
      // A table entry packs two numbers: the index of the cell's first plant in the low 24 bits
      // and the number of plants in the high 8. A cell's plants therefore lie next to each other
      // in Plants.
      for (uint32_t i = entry & 0xffffff; i < (entry & 0xffffff) + (entry >> 24); ++i) {
        const int expected = row < 3 ? 2 : row < 6 ? 1 : 0;
        EXPECT_EQ(plants.Plants[i].type, expected) << column << "," << row;
        ++seen[expected];
      }
    }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(PlantsTest, WhenNoSpotIsLeftThePlantsStackAtTheFirstCell) {
  Use(2);
  // Kind 30 is water, so all four cells refuse plants, yet the density still asks for 2 x 2 x 1 =
  // 4.
  for (int i = 0; i < 4; ++i) SetKind(i % 2, i / 2, 30);
  plants.Generate(1.0f, 0);
  ASSERT_EQ(plants.Plants.size(), size_t(4));
  // Four plants starting at index 0. The search must end and keep the count even when no spot can
  // be found.
  EXPECT_EQ(plants.CellTable[0], 4u << 24);
  for (const PlantRecord& p : plants.Plants) EXPECT_EQ(p.subX + p.subY, 0);
}

TEST_F(PlantsTest, TheCellsWalkGivesEachPlantsWorldPoint) {
  Use(4);
  ASSERT_TRUE(plants.LoadBytes(
      [] {
        std::vector<uint8_t> b(4 * 4 * 4, 0xff);
        // Cell (2, 1) holds plants 0 and 1.
        const size_t at = (1 * 4 + 2) * 4;
        // The entry is little-endian: first plant 0 in the low three bytes and a count of 2 in the
        // highest.
        b[at] = 0, b[at + 1] = 0, b[at + 2] = 0, b[at + 3] = 2;
        // After the count of 2 come two records of four bytes: the position within the cell in x
        // and y, the rotation and the type. 0xfd is -3 as a signed byte, the lowest rotation
        // Generate gives.
        b.insert(b.end(), {2, 0, 0, 0, 128, 64, 3, 1, 0, 255, 0xfd, 2});
        return b;
      }(),
      4));
  V3E_VECTOR p;
  ASSERT_TRUE(plants.GetFirstPlantOfCell(2, 1, &p));
  // Column 2 gives 200 + 128 x 100 / 256 - 50 = 200. In y, row 1 gives 100 + 64 x 100 / 256 - 50 =
  // 75.
  EXPECT_FLOAT_EQ(p.x, 200.0f);
  EXPECT_FLOAT_EQ(p.y, 75.0f);
  ASSERT_TRUE(plants.GetNextPlantOfCell(&p));
  EXPECT_FLOAT_EQ(p.x, 150.0f);
  EXPECT_FLOAT_EQ(p.y, 149.609375f);
  EXPECT_FALSE(plants.GetNextPlantOfCell(&p));
  EXPECT_FALSE(plants.GetFirstPlantOfCell(0, 0, &p));
  // Column 4 is outside this grid of side 4. The walk answers false, as it does for the empty cell
  // (0, 0).
  EXPECT_FALSE(plants.GetFirstPlantOfCell(4, 0, &p));
}

TEST_F(PlantsTest, APlacementThatDisagreesWithItselfIsRefused) {
  plants.Generate(1.0f, 30);
  const std::vector<uint8_t> good = plants.SaveBytes();
  const size_t countAt = 8 * 8 * 4;
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  auto setCell = [](std::vector<uint8_t>& b, size_t cell, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[cell * 4 + size_t(i)] = uint8_t(v >> (8 * i));
  };
  // The highest byte of an entry tells a used cell from an empty one. The cases below need one of
  // each, so the good placement must have both; 64 plants spread at random over 64 cells are
  // expected to leave some cell empty.
  size_t firstUsed = 0;
  while (good[firstUsed * 4 + 3] == 0xff) ++firstUsed;
  size_t firstEmpty = 0;
  while (good[firstEmpty * 4 + 3] != 0xff) ++firstEmpty;
  // The good placement holds plants 0 to 63, each owned by exactly one cell. An entry of five
  // plants from 60 would reach plant 64, which does not exist. A count of zero is refused as well,
  // because an empty cell has only one valid form, 0xffffffff.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"shorter than its table", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"a record missing", std::vector<uint8_t>(good.begin(), good.end() - 4)},
      {"a record too many", with([](std::vector<uint8_t>& b) {
         b.insert(b.end(), {1, 2, 3, 4});
       })},
      {"a count too big", with([&](std::vector<uint8_t>& b) { b[countAt] += 1; })},
      {"a cell past the plants", with([&](std::vector<uint8_t>& b) { setCell(b, firstEmpty, 60u | 5u << 24); })},
      {"two cells sharing a plant", with([&](std::vector<uint8_t>& b) { setCell(b, firstEmpty, 0u | 1u << 24); })},
      {"a plant no cell holds", with([&](std::vector<uint8_t>& b) { setCell(b, firstUsed, 0xffffffffu); })},
      {"a cell of no plant", with([&](std::vector<uint8_t>& b) { setCell(b, firstEmpty, 0); })},
  };
  for (const auto& c : bad) {
    PlanteMonde other(nullptr);
    EXPECT_FALSE(other.LoadBytes(c.bytes, 8)) << c.what;
    // A refused load must leave no half-read plants behind.
    EXPECT_TRUE(other.Plants.empty()) << c.what;
  }
  PlanteMonde other(nullptr);
  ASSERT_TRUE(other.LoadBytes(good, 8));
  EXPECT_EQ(other.SaveBytes(), good);
  EXPECT_FALSE(other.LoadBytes(good, 7)) << "another grid's placement";
}

TEST_F(PlantsTest, GenerationIsTheSameEverywhereAndMovesNoOtherDraws) {
  for (int i = 0; i < 8; ++i) SetKind(i, 2, 12), SetKind(6, i, 22);
  CreateRandomTableFromSeed(5);
  RandomTable->Cursor = 17;
  win::srand(42);
  plants.Generate(1.5f, 40);
  // Neither the run-time sequence nor the table's cursor moved.
  EXPECT_EQ(RandomTable->Cursor, 17);
  // If Generate had drawn from this sequence, this would not be the first number after the seed.
  // Seeding again with 42 and drawing once gives the number to compare with.
  const int next = win::rand();
  win::srand(42);
  EXPECT_EQ(win::rand(), next);

  // Another process, whose own draws stand elsewhere, makes the same bytes.
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // The child gets a copy of the grid as it stands here, so both processes place plants on the
  // same kinds. Only the state of their random sequences differs.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipes[0]);
    CreateRandomTableFromSeed(77);
    win::srand(9);
    for (int i = 0; i < 100; ++i) (void)GetRandom(), (void)win::rand();
    PlanteMonde again(nullptr);
    again.SetGrid(&grid, nullptr);
    again.iNbTypes = 3;
    again.Weights = {{1, 2, 3}, {0, 1, 0}, {4, 0, 1}};
    plants.Weights = again.Weights;
    again.Generate(1.5f, 40);
    const std::vector<uint8_t> bytes = again.SaveBytes();
    // The placement takes 256 + 4 + 96 x 4 = 644 bytes. That fits in the pipe's buffer, so one
    // write is enough and the child does not wait for the parent.
    const ssize_t written = write(pipes[1], bytes.data(), bytes.size());
    // _exit ends the child at once. A normal return would let it carry on with the remaining tests
    // as a second test program.
    _exit(written == ssize_t(bytes.size()) ? 0 : 1);
  }
  // The parent has to close its own writing end, or the read loop below would never see the end of
  // the data and would wait forever.
  close(pipes[1]);
  std::vector<uint8_t> fromChild;
  uint8_t buffer[4096];
  for (ssize_t got; (got = read(pipes[0], buffer, sizeof buffer)) > 0;)
    fromChild.insert(fromChild.end(), buffer, buffer + got);
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child's weights were set in its own memory and did not reach this process, so they are
  // repeated here. Without the same weights the types would differ.
  plants.Weights = {{1, 2, 3}, {0, 1, 0}, {4, 0, 1}};
  plants.Generate(1.5f, 40);
  EXPECT_EQ(plants.SaveBytes(), fromChild);
  FreeRandomTable();
}

// The level folder's files: "p.set" made once and read back, one that does not fit
// the grid made again, PLANTS.INI's weights and sway flags.
class PlantFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(szMissionName, "T");
    iCurrentMission = -1;
    grid.SetSize(6);
    grid.fPlantDensity = 2.0f;
    grid.iClusteredPlants = 50;
  }
  void TearDown() override {
    szMissionName[0] = 0;
    iCurrentMission = 0;
  }
  // Each call uses a new PlanteMonde, so a result can pass from one call to the next only through
  // the file p.set.
  std::vector<uint8_t> Place() {
    PlanteMonde plants(nullptr);
    plants.iNbTypes = 4;
    plants.SetGrid(&grid, nullptr);
    plants.PlacePlants();
    return plants.SaveBytes();
  }
  std::vector<uint8_t> FileBytes() {
    std::ifstream in(folder.Path() + "/NIVEAUX/T/p.set", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  TempDataFolder folder;
  Niveau grid;
};

TEST_F(PlantFilesTest, ThePlacementIsWrittenOnceAndReadBackUnchanged) {
  // Creates the INI folder. The paths to PLANTS.INI climb out of it with "..", so it has to exist.
  folder.Write("INI/placeholder", "");
  // In a section name the letter is the cell class and the number the type: A1 weights type 1 for
  // class 0. The grid is all class 0, and A7 is outside the two types allowed, so type 1 is the
  // only choice.
  folder.Write("NIVEAUX/T/PLANTS.INI", "[GLOBAL]\nMAX_PLANTES=2\n[A1]\nREPARTITION=5\n[A7]\nREPARTITION=9\n");
  const std::vector<uint8_t> made = Place();
  ASSERT_EQ(FileBytes(), made);
  ASSERT_GT(made.size(), size_t(6 * 6 * 4 + 4));
  PlanteMonde check(nullptr);
  ASSERT_TRUE(check.LoadBytes(made, 6));
  for (const PlantRecord& p : check.Plants) EXPECT_EQ(p.type, 1) << "A7 is past MAX_PLANTES";

  // Another grid density does not matter any more: the file holds the plants.
  grid.fPlantDensity = 0.5f;
  EXPECT_EQ(Place(), made);
  EXPECT_EQ(FileBytes(), made);

  // A file that does not fit is placed anew, from the grid, and rewritten.
  folder.Write("NIVEAUX/T/p.set", "short");
  const std::vector<uint8_t> again = Place();
  EXPECT_EQ(FileBytes(), again);
  PlanteMonde fewer(nullptr);
  ASSERT_TRUE(fewer.LoadBytes(again, 6));
  EXPECT_EQ(fewer.Plants.size(), size_t(18));
}

TEST_F(PlantFilesTest, TheTypeCountAndTheWeightsAreReadApart) {
  folder.Write("INI/placeholder", "");
  const struct {
    const char* global;
    int32_t types;
  } counts[] = {
      {"", 4}, {"MAX_PLANTES=-3\n", 4}, {"MAX_PLANTES=5\n", 4}, {"MAX_PLANTES=2\n", 2}, {"MAX_PLANTES=0\n", 0}};
  for (const auto& c : counts) {
    folder.Write("NIVEAUX/T/PLANTS.INI", std::string("[GLOBAL]\n") + c.global);
    PlanteMonde plants(nullptr);
    // MAX_PLANTES can lower this number but not raise it. 0 and 2 are taken, while -3, 5 and a
    // missing key leave the 4 as it is.
    plants.iNbTypes = 4;  // the pack's count, with no pack
    plants.LoadMaxPlants("..\\NIVEAUX\\T\\PLANTS.INI");
    EXPECT_EQ(plants.iNbTypes, c.types) << c.global;
  }

  // Only a section named by A, B or C and digits alone gives a weight, to a type below T.
  folder.Write("NIVEAUX/T/PLANTS.INI",
               "[A0]\nREPARTITION=3\n[B2]\nREPARTITION=7\n[C01]\nREPARTITION=5\n[A1x]\nREPARTITION=9\n"
               "[D1]\nREPARTITION=9\n[B]\nREPARTITION=9\n[C4]\nREPARTITION=9\n[A3]\n");
  PlanteMonde plants(nullptr);
  plants.iNbTypes = 4;
  plants.GetEnvironmentDistribution("..\\NIVEAUX\\T\\PLANTS.INI");
  // Row 0 is class A. Its section A3 has no REPARTITION, so type 3 stays at 0; a section alone
  // gives no weight.
  EXPECT_EQ(plants.Weights[0], (std::vector<int32_t>{3, 0, 0, 0}));
  EXPECT_EQ(plants.Weights[1], (std::vector<int32_t>{0, 0, 7, 0}));
  // C01 counts as type 1, since the digits are read as a number. C4 is dropped because the types
  // run from 0 to 3.
  EXPECT_EQ(plants.Weights[2], (std::vector<int32_t>{0, 5, 0, 0}));
}

TEST_F(PlantFilesTest, SwayFlagsDefaultToSwaying) {
  folder.Write("INI/placeholder", "");
  folder.Write("NIVEAUX/T/PLANTS.INI", "[VENT]\nP1=0\nP2=1\n");
  PlantTypes types;
  types.LoadIniFeatures("..\\NIVEAUX\\T\\PLANTS.INI", 4);
  EXPECT_TRUE(types.Sways(0));
  EXPECT_FALSE(types.Sways(1));
  EXPECT_TRUE(types.Sways(2));
  EXPECT_TRUE(types.Sways(3));
  EXPECT_FALSE(types.Sways(4)) << "no such type";
  // The file does not exist, so the defaults apply. Type 1, still before this call, sways again,
  // which shows that a load replaces the earlier flags.
  types.LoadIniFeatures("..\\NIVEAUX\\T\\NONE.INI", 2);
  EXPECT_TRUE(types.Sways(0) && types.Sways(1));
}

}  // namespace
