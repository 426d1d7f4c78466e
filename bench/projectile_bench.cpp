// Acid shots at scale: 1,000 shots in flight at once over a 64-cell level, fired by
// one band of soldiers at 100 enemy bands of ten, each flying its arc (20 steps) and
// landing among its targets with the unit search and the blows. One iteration fires
// the 1,000 shots and steps them until the last has landed. The blows take no life,
// so that every iteration sees the same fight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FightWorld.h"
#include "insects/Projectile.h"

namespace {

const int NB_SHOTS = 1000;
const int NB_TARGET_GROUPS = 100;

class ShotsWorld : public FightWorld {
 public:
  ShotsWorld() {
    C_INSECT_FEATURES& f = Features();
    f.tir_puissance = 0;  // blows that take nothing
    f.tir_impact = 10;
    shooters = Band(0, 3200.0f, 3200.0f);
    for (int g = 0; g < NB_TARGET_GROUPS; ++g) {
      const float x = 400.0f + float(g % 10) * 550.0f;
      const float y = 400.0f + float(g / 10) * 550.0f;
      GroupeDravonel* band = Band(9, x, y);
      for (int32_t s = 0; s <= band->Members.GetHighestSlot(); ++s)
        if (ElementGroupe* m = band->Members.Get(s)) {
          m->iLife = 100;
          m->fSize = 2.0f;
          targets.push_back(m);
        }
    }
    for (int32_t s = 0; s <= shooters->Members.GetHighestSlot(); ++s)
      if (ElementGroupe* m = shooters->Members.Get(s)) firing.push_back(m);
  }
  ~ShotsWorld() { projectile.reset(); }
  ShotsWorld(const ShotsWorld&) = delete;
  ShotsWorld& operator=(const ShotsWorld&) = delete;

  // Every shot from a shooter, each aimed at the next target in turn.
  void FireAll() {
    for (int i = 0; i < NB_SHOTS; ++i) {
      ElementGroupe* shooter = firing[static_cast<size_t>(i) % firing.size()];
      const ElementGroupe* target = targets[static_cast<size_t>(i) % targets.size()];
      // Each shot starts beside its target, so that all fly their 20 steps.
      shooter->x = target->x - 30.0f;
      shooter->y = target->y;
      projectile->AddShot(shooter, target->x, target->y, target->z, 0);
    }
  }

  GroupeDravonel* shooters = nullptr;
  std::vector<ElementGroupe*> firing;
  std::vector<ElementGroupe*> targets;
  std::unique_ptr<Projectile> projectile = std::make_unique<Projectile>();
};

void BM_ShotsInFlight(benchmark::State& state) {
  ShotsWorld world;
  int64_t steps = 0;
  for (auto _ : state) {
    world.FireAll();
    while (world.projectile->GetFirstShot()) {
      world.projectile->CalculeTrajectoireTirs(true);
      ++steps;
    }
  }
  state.counters["per_shot_step"] =
      benchmark::Counter(double(steps) * NB_SHOTS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShotsInFlight)->Unit(benchmark::kMillisecond);

}  // namespace
