// The territory's recomputation on a 128-cell level with 512 owned zones spread over
// it: the corridors of every zone to the anthill, the strengths and the disc.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/Territoire.h"
#include "surface/Niveau.h"

namespace {

void BM_Recompute(benchmark::State& state) {
  iTailleNiveau = 128;
  cTerritoire territory(8);
  std::vector<S_AI_RESOURCE_ZONE> zones(512);
  for (int32_t i = 0; i < 512; ++i) {
    S_AI_RESOURCE_ZONE& z = zones[static_cast<size_t>(i)];
    z.index = i;
    z.type = AI_ZONE_FOOD;
    z.owner = 8;
    z.centreX = static_cast<float>((i * 37) % 128) * 100.0f + 50.0f;
    z.centreY = static_cast<float>((i * 91) % 128) * 100.0f + 50.0f;
    const float half = 100.0f + static_cast<float>(i % 4) * 100.0f;
    z.fXMin = z.centreX - half, z.fXMax = z.centreX + half;
    z.fYMin = z.centreY - half, z.fYMax = z.centreY + half;
  }
  for (auto _ : state) {
    territory.Recompute(zones, 64, 64);
    benchmark::DoNotOptimize(territory.world.data());
  }
  iTailleNiveau = 0;
}
BENCHMARK(BM_Recompute)->Unit(benchmark::kMicrosecond);

}  // namespace
