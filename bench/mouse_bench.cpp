// The unit searches of the mouse over 2,000 insects: the pick under the cursor and a
// band over a quarter of the map.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "render/QspSquare.h"
#include "ui/UnitPick.h"

namespace {

class BenchUnit : public QspItem {
 public:
  BenchUnit(float px, float py) : x(px), y(py) {}
  float GetQspX() const override { return x; }
  float GetQspY() const override { return y; }
  bool IsQspDead() const override { return false; }
  float x, y;
};

// The ground seen from above at two pixels a unit; units have no group, so the band
// only walks and projects.
class TopDown : public IUnitScreen {
 public:
  bool Project(QspItem* item, float* px, float* py, float* r2) override {
    auto* unit = static_cast<BenchUnit*>(item);
    *px = unit->x * 2.0f;
    *py = unit->y * 2.0f;
    *r2 = 36.0f;
    return true;
  }
  GroupeDravonel* GroupOf(QspItem*) override { return nullptr; }
};

struct Field {
  Field() {
    QspSetTreeSize(64, 400.0f);
    root.ResetRoot(64);
    std::mt19937 draw(11);
    std::uniform_real_distribution<float> where(0.0f, 6300.0f);
    for (int i = 0; i < 2000; ++i) {
      units.push_back(std::make_unique<BenchUnit>(where(draw), where(draw)));
      QspSquare::Insert(&root, units.back().get());
    }
  }
  QspSquare root;
  std::vector<std::unique_ptr<BenchUnit>> units;
  TopDown screen;
};

void BM_PickUnitAtScreenPoint(benchmark::State& state) {
  Field field;
  size_t i = 0;
  for (auto _ : state) {
    const BenchUnit* u = field.units[i++ % field.units.size()].get();
    benchmark::DoNotOptimize(PickUnitAtScreenPoint(&field.root, u->x, u->y, u->x * 2.0f, u->y * 2.0f, field.screen));
  }
}
BENCHMARK(BM_PickUnitAtScreenPoint);

void BM_CollectUnitsInScreenBox(benchmark::State& state) {
  Field field;
  const UNIT_BAND band{2000.0f, 2000.0f, 8000.0f, 8000.0f, 1000.0f, 1000.0f, 4000.0f, 4000.0f, 0};
  int32_t list[700];
  for (auto _ : state) benchmark::DoNotOptimize(CollectUnitsInScreenBox(&field.root, band, field.screen, list, 0, 700));
}
BENCHMARK(BM_CollectUnitsInScreenBox);

}  // namespace
