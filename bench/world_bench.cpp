// The unit quadtree's radius search and the world update, with 2,000 objects on a
// 64-cell map (leaves of 400 units).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/Chronos.h"
#include "core/IniVariables.h"
#include "render/QspSquare.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

namespace {

const int MAP_CELLS = 64;
const int NB_OBJECTS = 2000;

class BenchUnit : public QspUnit {
 public:
  BenchUnit(float x, float y) : x(x), y(y) {}
  float GetQspX() const override { return x; }
  float GetQspY() const override { return y; }
  bool IsQspDead() const override { return false; }
  void UpdateModel() override {}
  void AddToRenderLists() override {}
  void RemoveFromScene() override {}
  void RemoveFromRenderLists() override {}
  float x, y;
};

void BM_RadiusSearch(benchmark::State& state) {
  QspSetTreeSize(MAP_CELLS, 400.0f);
  QspSquare root;
  root.ResetRoot(MAP_CELLS);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> coord(0.0f, MAP_CELLS * 100.0f - 100.0f);
  std::vector<BenchUnit> units;
  units.reserve(NB_OBJECTS);
  for (int i = 0; i < NB_OBJECTS; ++i) units.emplace_back(coord(rng), coord(rng));
  for (BenchUnit& unit : units) QspSquare::InsertUnit(&root, &unit);
  const float radius = static_cast<float>(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    const BenchUnit& centre = units[i++ % units.size()];
    qsp_recherche_point search(centre.x, centre.y, radius, 16);
    QspSquare::Recherche(&root, &search);
    benchmark::DoNotOptimize(search.iCount);
  }
  for (BenchUnit& unit : units) QspSquare::Remove(&unit);
}
BENCHMARK(BM_RadiusSearch)->Arg(8)->Arg(100)->Arg(400);

// One 50 ms step of the world manager as the frame runs it: perception (three steps
// out of four), timers and the group schedule, with every group moving a little.
void BM_WorldStep(benchmark::State& state) {
  IniVariables.SizeOfQspSquare = 400.0f;
  Niveau level;
  level.iSize = MAP_CELLS;
  Terrain terrain;
  terrain.lpNiveau = &level;
  lpTerrain = &terrain;
  Objet_Monde__InitPack();
  InitPackObjetMonde();
  InitPackMonde();

  std::mt19937 rng(2);
  std::uniform_real_distribution<float> coord(0.0f, MAP_CELLS * 100.0f - 100.0f);
  std::uniform_real_distribution<float> step(-20.0f, 20.0f);
  std::vector<GroupeDravonel*> groups;
  for (int i = 0; i < NB_OBJECTS; ++i) {
    S_GROUP_CREATION record;
    record.camp = i % 4;
    GroupeDravonel* group = new GroupeDravonel(&record);
    group->vCurrentPos[0] = coord(rng);
    group->vCurrentPos[1] = coord(rng);
    group->fVisibilityRange = 300.0f;
    group->UpdateSituation(group->vCurrentPos[0], group->vCurrentPos[1]);
    groups.push_back(group);
  }

  int motionStep = 0;
  for (auto _ : state) {
    Time.MotionStep = ++motionStep;
    for (GroupeDravonel* group : groups) group->SetPosition(group->vCurrentPos[0] + step(rng), group->vCurrentPos[1] + step(rng));
    if (motionStep % 4 != 0) monde->UpdateMonde(200);
    bool flags[Monde::NB_PERIODIC_FLAGS];
    const bool any = monde->UpdateTimers(flags);
    monde->UpdateGroups(true, any, flags);
    monde->DeleteScheduledObjects();
  }

  monde->DeleteObjetsMonde();
  ClosePackMonde();
  lpTerrain = nullptr;
  Time.MotionStep = 0;
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
