// The sample game's ground as the build makes it: its level laid on its terrain pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/surface/TerrainFixture.h"

namespace terrain_test {
namespace {

std::string ReadBuilt(const std::string& relative) {
  std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ground that joins its neighbours edge to edge: plain ground, the two ground
// families and the further ones, among them the slopes between two levels.
bool IsJoiningGround(int kind) { return kind <= 27 ? !IsWaterKind(kind) : kind >= 66 && kind <= 113; }

class SampleGroundTest : public TerrainTest {
 protected:
  void LaySample() {
    const std::string packBytes = ReadBuilt("DTA/OBJECTS.DTA");
    const std::string levelBytes = ReadBuilt("NIVEAUX/TEST/TEST.NIV");
    ASSERT_FALSE(packBytes.empty());
    ASSERT_FALSE(levelBytes.empty());
    folder.Write("DTA/OBJECTS.DTA", packBytes);
    pack = std::make_unique<FichierTerrain>(".\\DTA\\OBJECTS.DTA");
    grid.ChargerNiveau(std::span(reinterpret_cast<const uint8_t*>(levelBytes.data()), levelBytes.size()), "TEST.NIV");
    ASSERT_GT(grid.iSize, 0);
    terrain.Create(&grid, pack.get());
  }
};

// The hills rise on slope blocks turned toward the higher ground: across every edge
// between two land blocks the ground runs on without a step, so a slope turned the
// wrong way, or a level the slopes cannot join, shows here as a cliff.
TEST_F(SampleGroundTest, LandBlocksMeetWithoutSteps) {
  LaySample();
  const int n = grid.iSize;
  int highest = 0;
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) {
      const NiveauCell& cell = *grid.GetCell(column, row);
      highest = std::max(highest, int(cell.level));
      if (!IsJoiningGround(cell.kind)) continue;
      const float x = float(column * 100 + 50), y = float(row * 100 + 50);
      for (int k = 0; k <= 4; ++k) {
        // From one corner to the other, just inside the block.
        const float along = float(column * 100) - 49.9f + 24.95f * float(k);
        const float across = float(row * 100) - 49.9f + 24.95f * float(k);
        if (column + 1 < n && IsJoiningGround(grid.GetCell(column + 1, row)->kind)) {
          EXPECT_NEAR(terrain.GetHauteur(x - 0.05f, across), terrain.GetHauteur(x + 0.05f, across), 1.0f)
              << "between (" << column << ", " << row << ") and the block on its right, " << k << "/4 along";
        }
        if (row + 1 < n && IsJoiningGround(grid.GetCell(column, row + 1)->kind)) {
          EXPECT_NEAR(terrain.GetHauteur(along, y - 0.05f), terrain.GetHauteur(along, y + 0.05f), 1.0f)
              << "between (" << column << ", " << row << ") and the block above it, " << k << "/4 along";
        }
      }
    }
  // Hills worth the name: several levels of 30 units.
  EXPECT_GE(highest, 5);
}

// The outdoor camera starts over the map's centre, looking from behind toward the
// larger rows: the river's water and a hill lie within the blocks it sees there.
TEST_F(SampleGroundTest, TheCentreShowsWaterAndAHill) {
  LaySample();
  const int centre = grid.iSize / 2;
  bool water = false, hill = false;
  for (int row = centre - 3; row <= centre + 6; ++row)
    for (int column = centre - 6; column <= centre + 6; ++column) {
      const NiveauCell& cell = *grid.GetCell(column, row);
      water = water || IsWaterKind(cell.kind) || IsFlowingWaterKind(cell.kind);
      hill = hill || cell.level >= 3;
    }
  EXPECT_TRUE(water);
  EXPECT_TRUE(hill);
}

// Every resource zone of the sample lies on dry ground: its items fall anywhere in its
// rectangle, and workers sent to an item in the river or the pond never come back.
TEST_F(SampleGroundTest, TheResourceZonesLieOnDryGround) {
  LaySample();
  std::ifstream zones(std::string(SARVEK_SOURCE_DIR) + "/data/src/resources/zones.txt");
  ASSERT_TRUE(zones.good());
  int checked = 0;
  for (std::string line; std::getline(zones, line);) {
    std::istringstream in(line);
    std::string kind;
    int id = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!(in >> kind) || kind.empty() || kind[0] == '#' || !(in >> id >> x1 >> y1 >> x2 >> y2)) continue;
    ++checked;
    // A point belongs to the block whose centre is nearest.
    for (int row = (y1 + 50) / 100; row <= (y2 + 50) / 100; ++row)
      for (int column = (x1 + 50) / 100; column <= (x2 + 50) / 100; ++column) {
        const NiveauCell* cell = grid.GetCell(column, row);
        ASSERT_NE(cell, nullptr) << kind << " zone " << id;
        EXPECT_FALSE(IsWaterKind(cell->kind) || IsFlowingWaterKind(cell->kind))
            << kind << " zone " << id << " has water at (" << column << ", " << row << ")";
      }
  }
  EXPECT_EQ(checked, 10);
}

}  // namespace
}  // namespace terrain_test
