// The grid path search on a 128 x 128 map with a winding deep river down most of it
// and a pond: a search that walks straight, one that crosses the river by following
// its shore round its end, and one toward a cell in the pond that finds no way, each
// asked as a test (is there a path?) and as a build.
#include <benchmark/benchmark.h>

#include <cmath>

#include "insects/WayPoint.h"
#include "surface/Niveau.h"

namespace {

const int SIZE = 128;

struct RiverMap {
  RiverMap() {
    grid.SetSize(SIZE);
    for (int r = 8; r < SIZE - 8; ++r) {
      // The river winds down the map, three cells wide: deep (level 1) but for its
      // shallow east bank (level 0), where a walk round its end can start again.
      const int middle = SIZE / 2 + static_cast<int>(12.0 * std::sin(r * 0.1));
      Water(middle - 1, r, 64, 1);
      Water(middle, r, 64, 1);
      Water(middle + 1, r, 36, 0);
    }
    for (int r = 20; r < 30; ++r)
      for (int c = 10; c < 20; ++c) Water(c, r, 64, 1);
    lpCodageNiveau = &grid;
  }
  ~RiverMap() { lpCodageNiveau = nullptr; }
  void Water(int c, int r, int kind, int level) {
    NiveauCell& cell = *grid.GetCell(c, r);
    cell.kind = static_cast<uint8_t>(kind);
    cell.level = level;
    cell.water = 1;
  }
  Niveau grid;
};

void BM_FindPath(benchmark::State& state) {
  RiverMap map;
  static const int routes[3][4] = {{10, 40, 40, 100}, {10, 60, 120, 60}, {40, 25, 15, 25}};
  const int* route = routes[state.range(0)];
  const bool build = state.range(1) != 0;
  const bool reachable = state.range(0) != 2;
  if ((FindPathAroundObstacles(nullptr, route[0], route[1], route[2], route[3], true, build) != PATH_NONE) != reachable)
    state.SkipWithError("the route does not give the expected answer");
  for (auto _ : state)
    benchmark::DoNotOptimize(FindPathAroundObstacles(nullptr, route[0], route[1], route[2], route[3], true, build));
}
// Routes: 0 straight, 1 across the river round its end, 2 into the pond.
BENCHMARK(BM_FindPath)->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_StraightPathLength(benchmark::State& state) {
  RiverMap map;
  for (auto _ : state) {
    int32_t column = 0, row = 0;
    benchmark::DoNotOptimize(StraightPathLength(&column, &row, SIZE - 1, SIZE - 1));
  }
}
BENCHMARK(BM_StraightPathLength);

}  // namespace
