// Zone effects at scale: 200 live effects over 2,000 insects in 200 bands of ten on a
// 64-cell level, one effect on each band. One 50 ms step of every effect; each acts
// every second step, searching the unit tree around it and setting the stress of the
// groups it reaches, so that every pass sees the same world.
#include <benchmark/benchmark.h>

#include "FightWorld.h"
#include "mission/ZoneEffets.h"

namespace {

const int NB_GROUPS = 200;

class ZoneEffectsWorld : public FightWorld {
 public:
  ZoneEffectsWorld() {
    S_TYPE_ZONE_EFFET stress;
    stress.Def_ZoneAction = ZONE_ACTION_STRESS;
    stress.Rayon = 60.0f;
    // An action every 100 ms for far longer than any run.
    stress.TimeDuration = 100000000;
    stress.TimeToRepeat = 1000000;
    stress.WhoIsAffected = 4;
    // Whatever catalogue the folder holds, the one kind measured is kind 0.
    effects.Types.assign(1, stress);
    for (int g = 0; g < NB_GROUPS; ++g) {
      const float x = 200.0f + float(g % 20) * 300.0f;
      const float y = 200.0f + float(g / 20) * 600.0f;
      Band(g % 2 ? 9 : 0, x, y);
      effects.CreateZoneEffect(0, 1.0f, x, y, 0, nullptr);
    }
  }
  C_The_ZoneEffets effects;
};

void BM_ZoneEffectsStep(benchmark::State& state) {
  ZoneEffectsWorld world;
  for (auto _ : state) world.effects.Update(50);
  state.SetItemsProcessed(state.iterations() * world.effects.GetNbActive());
}
BENCHMARK(BM_ZoneEffectsStep);

}  // namespace
