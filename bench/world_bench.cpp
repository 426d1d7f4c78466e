// The unit quadtree's radius search on a 64-cell map (leaves of 400 units), and the
// world manager's per-object costs from 512 to 8,192 objects: one 50 ms step, one pass
// over the registry, and creating then deleting every object. Each object is a band of
// five fighters standing where it was placed. The map grows with the count so that a
// group sees as many neighbours at every size (2,000 objects on 64 cells); the
// per-object figures ("per_object") should then stay flat. It reads the built data
// folder (the insect classes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/Services.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

namespace {

const int MAP_CELLS = 64;
const int NB_OBJECTS = 2000;
const int NB_MEMBERS = 5;
const int CLASS = 1;  // fighters

class BenchUnit : public QspUnit {
 public:
  BenchUnit(float atX, float atY) : x(atX), y(atY) {}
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

// A world manager on a level sized for n objects, for the length of one benchmark.
class BenchWorld {
 public:
  explicit BenchWorld(int n)
      : cells(static_cast<int>(std::lround(MAP_CELLS * std::sqrt(static_cast<double>(n) / NB_OBJECTS)))) {
    if (chdir(SARVEK_DATA_DIR) != 0) std::perror(SARVEK_DATA_DIR);
    // The cameras ask the world about the level through the program's services.
    InstallServices();
    IniVariables.SizeOfQspSquare = 400.0f;
    level.iSize = cells;
    terrain.lpNiveau = &level;
    sol = &terrain;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    lpGlobals = new cGlobals;
    LoadClassINI();
    InitPackInsecteTypes();
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = NB_MEMBERS;
    // The bands see through their leaders.
    lpInsecteTypes->lpFeatures[CLASS]->VisibilityRange = 300;
    CreateRandomTableFromSeed(1);
  }
  ~BenchWorld() {
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    FreeRandomTable();
    sol = nullptr;
    Time.MotionStep = 0;
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  // n bands spread over the map, their members round the point each was placed at,
  // each band targeting the one created before it.
  std::vector<GroupeDravonel*> AddGroups(int n) {
    std::uniform_real_distribution<float> coord(0.0f, static_cast<float>(cells) * 100.0f - 100.0f);
    std::vector<GroupeDravonel*> groups;
    groups.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      S_GROUP_CREATION record;
      record.camp = i % 4;
      record.x = coord(rng);
      record.y = coord(rng);
      record.count = NB_MEMBERS;
      record.lpModel = &model;
      GroupeDravonel* group = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
      if (!group) std::abort();
      if (!groups.empty()) group->iTargetID = groups.back()->GetId();
      groups.push_back(group);
    }
    return groups;
  }

  // A band and its members moved by (dx, dy), kept on the map.
  static void Move(GroupeDravonel* group, float dx, float dy) {
    const float x = group->vCurrentPos[0], y = group->vCurrentPos[1];
    group->SetPosition(x + dx, y + dy);
    dx = group->vCurrentPos[0] - x;
    dy = group->vCurrentPos[1] - y;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = group->Members.Get(slot)) {
        m->x += dx;
        m->y += dy;
      }
  }

  std::mt19937 rng{2};

 private:
  int cells;
  Niveau level;
  Terrain terrain;
  DefObjet3D model{};
};

void Counts(benchmark::internal::Benchmark* b) {
  for (int n : {512, 1024, 2048, 4096, 8192}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

void PerObject(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One 50 ms step of the world manager as the frame runs it: perception (three steps
// out of four), timers and the group schedule (each band steps its members on its
// turn), with every band moving a little. A scan reads its neighbours' fields all over
// memory: the time per object grows once the bands outgrow the caches.
void BM_WorldStep(benchmark::State& state) {
  BenchWorld world(static_cast<int>(state.range(0)));
  std::vector<GroupeDravonel*> groups = world.AddGroups(static_cast<int>(state.range(0)));
  std::uniform_real_distribution<float> step(-20.0f, 20.0f);
  int motionStep = 0;
  for (auto _ : state) {
    Time.MotionStep = ++motionStep;
    for (GroupeDravonel* group : groups) BenchWorld::Move(group, step(world.rng), step(world.rng));
    if (motionStep % 4 != 0) monde->UpdateMonde(200);
    bool flags[Monde::NB_PERIODIC_FLAGS];
    const bool any = monde->UpdateTimers(flags);
    monde->UpdateGroups(true, any, flags);
    monde->DeleteScheduledObjects();
  }
  PerObject(state);
}
BENCHMARK(BM_WorldStep)->Apply(Counts);

// One walk of the registry through its own iteration.
void BM_RegistryPass(benchmark::State& state) {
  BenchWorld world(static_cast<int>(state.range(0)));
  world.AddGroups(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    monde->Registry.ResetIteration();
    ObjetMonde* object = nullptr;
    int32_t n = 0;
    while (monde->Registry.GetNext(object)) ++n;
    benchmark::DoNotOptimize(n);
  }
  PerObject(state);
}
BENCHMARK(BM_RegistryPass)->Apply(Counts);

// Every object created, then deleted at the end of a step as dying groups are. The
// first creation at a size takes new memory from the system for the pooled storage,
// once for the program (on a virtual machine whose host took the pages back, up to
// tens of milliseconds for each large page): the warm-up leaves it out of the figure.
void BM_CreateDeleteAll(benchmark::State& state) {
  BenchWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Objet_Monde__InitPack();
    for (GroupeDravonel* group : world.AddGroups(static_cast<int>(state.range(0)))) monde->ScheduleDelete(group);
    monde->DeleteScheduledObjects();
  }
  PerObject(state);
}
BENCHMARK(BM_CreateDeleteAll)->Apply(Counts)->MinWarmUpTime(0.2);

}  // namespace
