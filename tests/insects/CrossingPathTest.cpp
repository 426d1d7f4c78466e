// Paths through crossings: the search dives into a tunnel where the water is too deep,
// and the list of crossings it took bounds how deep it goes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "insects/Crossing.h"
#include "insects/WayPoint.h"
#include "tests/insects/PathGrid.h"

namespace {

using path_test::CrossingGridTest;

// One deep river two rows thick across the grid with a tunnel under it at each of
// `tunnels` columns (every other one from column 1), and a shallow cell beside each
// mouth on the bank side. The start lies on the top row, the target at the bottom:
// on the open bank, or on an island of deep water none of the tunnels reaches.
std::vector<std::string> RiverWithTunnels(int tunnels, bool islandTarget) {
  const int size = 2 * tunnels + 4;
  std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
  std::string& north = rows[4];
  std::string& south = rows[5];
  north.assign(static_cast<size_t>(size), '~');
  south.assign(static_cast<size_t>(size), '~');
  for (int k = 0; k < tunnels; ++k) {
    const size_t column = static_cast<size_t>(1 + 2 * k);
    north[column] = 'v';
    south[column] = '^';
  }
  north[0] = 's';
  south[static_cast<size_t>(2 * tunnels)] = 's';
  rows[0][1] = 'S';
  const size_t last = static_cast<size_t>(size - 2);
  rows[last][2] = 'T';
  if (islandTarget) {
    rows[last - 1].replace(1, 3, "~~~");
    rows[last].replace(1, 3, "~T~");
    rows[last + 1].replace(1, 3, "~~~");
  }
  return rows;
}

// The start's walk meets the river at (4, 4); only the tunnel at column 6 leads to the
// shallow cell (7, 5), from which the target is in sight, and back to (5, 4). Shallow cells lie off
// the lines the walks take, so that none of them leads across by itself.
const std::vector<std::string> kRiver = {".S........",  //
                                         "..........",  //
                                         "..........",  //
                                         "..........",  //
                                         "~~~~~sv~~~",  //
                                         "~~~~~~^s~~",  //
                                         "..........",  //
                                         "..........",  //
                                         "..........",  //
                                         "........T."};

TEST_F(CrossingGridTest, ADeepRiverIsCrossedThroughItsTunnelBothWays) {
  DrawWithPassages(kRiver);
  EXPECT_EQ(Find(false), PATH_NONE);
  EXPECT_EQ(Find(true), 0);
  EXPECT_NE(Find(true, true), PATH_NONE);
  std::swap(start, target);
  EXPECT_EQ(Find(false), PATH_NONE);
  EXPECT_EQ(Find(true), 0);
  EXPECT_NE(Find(true, true), PATH_NONE);
}

TEST_F(CrossingGridTest, ACrossingNeedsBothEndsOpen) {
  // The far end's crossing value cleared: no longer a crossing cell.
  DrawWithPassages(kRiver);
  grid.GetCell(6, 5)->water = 0;
  EXPECT_EQ(Find(true), PATH_NONE);
  // Without passages (no crossing object) the cells lead nowhere either.
  ClosePackcCrossing();
  path_test::Draw(grid, kRiver, &start, &target);
  EXPECT_EQ(Find(true), PATH_NONE);
}

TEST_F(CrossingGridTest, SeventyTunnelsUnderOneRiverEndTheSearch) {
  // Each tunnel leads to a bank where all the others are in reach again: the search
  // may take them in any order, more than its list of visited crossings can hold.
  for (bool island : {false, true}) {
    DrawWithPassages(RiverWithTunnels(70, island));
    const auto began = std::chrono::steady_clock::now();
    const int32_t expected = island ? PATH_NONE : 0;
    EXPECT_EQ(Find(true), expected) << island;
    EXPECT_EQ(Find(true, true) == PATH_NONE, island) << island;
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)) << island;
    ClosePackcCrossing();
  }
}

}  // namespace
