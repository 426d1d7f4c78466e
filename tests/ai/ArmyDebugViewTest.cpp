// The army debug view: the cells' colours from the territory and the zone map, the
// map's y axis up, and the window's stretched picture under its grid.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ArmyDebugView.h"
#include "ai/ArmyManager.h"
#include "ai/Territoire.h"
#include "tests/support/TestSupport.h"

// Builds for players leave the view out, and its tests with it.
#ifndef NDEBUG

namespace {

TEST(ArmyDebugView, CellsAreColouredFromTheTerritoryAndTheZoneMapWithYUp) {
  TempDataFolder data;
  const int32_t n = 4;
  std::vector<BlockTerritoire> cells(static_cast<size_t>(n * n));
  cells[0] = {1, 40};           // (0, 0): inside, strength 40
  cells[1] = {0, 90};           // (1, 0): outside, whatever its strength
  cells[2 + 3 * n] = {1, 100};  // (2, 3)
  C_ARMY_MANAGER manager(8);
  manager.MapCase.assign(static_cast<size_t>(n * n), CASE{});
  manager.MapCase[1].Danger_See = 3;       // (1, 0)
  manager.MapCase[2 + 3 * n].Interet = 1;  // (2, 3)
  manager.MapCase[3 + n].Danger_See = 1;   // (3, 1)
  manager.MapCase[3 + n].Interet = 2;

  C_ARMY_MANAGER_DEBUG view(77);
  EXPECT_EQ(NbArmyDebugViews, 1);
  EXPECT_EQ(ArmyDebugViews[0], &view);
  view.Refresh(cells.data(), n, &manager);
  auto at = [&](int32_t x, int32_t y) { return view.Picture[static_cast<size_t>(n - 1 - y) * n + x]; };
  EXPECT_EQ(at(0, 0), 40u + 0x7F00u) << "green, with the strength in the red byte";
  EXPECT_EQ(at(1, 0), 0xFFu) << "danger: red at its brightest";
  EXPECT_EQ(at(2, 3), 100u + 0x7F00u + 0xFF0000u);
  EXPECT_EQ(at(3, 1), 0xFF00FFu);
  EXPECT_EQ(at(3, 3), 0u);
  EXPECT_EQ(view.Picture[0 * n + 2], at(2, 3)) << "the top row is the map's last";

  view.Repaint();
  const Bitmap& client = view.Client;
  ASSERT_EQ(client.width, ARMY_DEBUG_SIZE);
  auto pixel = [&](int32_t x, int32_t y) {
    return client.pixels[static_cast<size_t>(y) * ARMY_DEBUG_SIZE + x] & 0xFFFFFFu;
  };
  const uint32_t grid = 0x2F2F2F;
  // 64 pixels a cell: lines at 63, 127, 191, 255.
  for (int32_t line : {63, 127, 191, 255}) {
    EXPECT_EQ(pixel(line, 10), grid) << line;
    EXPECT_EQ(pixel(10, line), grid) << line;
  }
  EXPECT_EQ(pixel(10, 200), (40u << 16) | 0x7F00u) << "cell (0, 0) is at the bottom left, red byte shown red";
  EXPECT_EQ(pixel(140, 10), (100u << 16) | 0x7F00u | 0xFFu) << "interest shows blue";
}

TEST(ArmyDebugView, ClosedViewsLeaveTheTable) {
  {
    C_ARMY_MANAGER_DEBUG a(1), b(2);
    EXPECT_EQ(NbArmyDebugViews, 2);
    EXPECT_NE(a.hWnd, nullptr);
    a.Refresh(nullptr, 0, nullptr);  // nothing to show: a black window
    a.Repaint();
    EXPECT_EQ(a.Client.pixels[0] & 0xFFFFFFu, 0u);
  }
  EXPECT_EQ(NbArmyDebugViews, 0);
}

}  // namespace

#endif  // NDEBUG
