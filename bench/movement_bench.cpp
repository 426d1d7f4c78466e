// One 50 ms step of the world manager with 2,000 insects in 100 groups walking on the
// sample level (its grid and ground as the build makes them), back and forth between
// two points each: seen from the anthill, where each group steps its members itself,
// and from the surface, where every insect walks its own path. Then the flight step of
// 1,000 airborne members in 50 groups, crossing the level and hovering at its end. It
// reads the built data folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anthill/TheAnthills.h"
#include "app/Services.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/InsecteVolant.h"
#include "render/FichierTerrain.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupCreation.h"
#include "world/GroupOfFlying.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

const int NB_GROUPS = 100;
const int NB_MEMBERS = 20;
const int CLASS = 1;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The world of a mission on the sample level, for the length of one benchmark.
class SampleWorld {
 public:
  SampleWorld() {
    if (chdir(SARVEK_DATA_DIR) != 0) std::perror(SARVEK_DATA_DIR);
    // The cameras ask the world about the level through the program's services.
    InstallServices();
    const std::string bytes = ReadFile("NIVEAUX/TEST/TEST.NIV");
    pack = std::make_unique<FichierTerrain>(".\\DTA\\OBJECTS.DTA");
    grid.ChargerNiveau(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "TEST.NIV");
    terrain.Create(&grid, pack.get());
    sol = &terrain;
    lpCodageNiveau = &grid;
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    lpTheAnthills = new C_AH_THE_ANTHILLS;
    lpTheAnthills->BuildLattice();
    C_THE_CAMPS_InitPack();
    InitPackMonde();
    lpGlobals = new cGlobals;
    InitPackInsecteTypes();
    CreateRandomTableFromSeed(1);
    Time.MotionStep = 1000;
    Time.MotionTime = 50000;
  }
  ~SampleWorld() {
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    C_THE_CAMPS_ClosePack();
    delete lpTheAnthills;
    lpTheAnthills = nullptr;
    FreeRandomTable();
    lpCodageNiveau = nullptr;
    sol = nullptr;
    PopAllStates();
    Time.MotionStep = 0;
    Time.MotionTime = 0;
  }
  SampleWorld(const SampleWorld&) = delete;
  SampleWorld& operator=(const SampleWorld&) = delete;

  // Groups of fighters on the plain at the foot of the map, ten rows of ten, each sent
  // 600 units east and back.
  void AddGroups() {
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = NB_MEMBERS;
    for (int i = 0; i < NB_GROUPS; ++i) {
      S_GROUP_CREATION record;
      record.camp = 0;
      record.x = 500.0f + 100.0f * static_cast<float>(i % 10);
      record.y = 5500.0f + 80.0f * static_cast<float>(i / 10);
      record.count = NB_MEMBERS;
      record.lpModel = &model;
      GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
      g->iRace = 5;
      for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = g->Members.Get(slot)) {
          m->fBaseSpeed = m->fSpeed = 10.0f;
          m->bCanMove = 1;
        }
      groups.push_back({g, record.x, record.y, false});
      Send(groups.back());
    }
  }
  // Flying fighters in the air over the plain, each group heading 3,000 units east.
  std::vector<InsecteVolant*> AddFlyers(int nbGroups) {
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = NB_MEMBERS;
    std::vector<InsecteVolant*> flyers;
    for (int i = 0; i < nbGroups; ++i) {
      S_GROUP_CREATION record;
      record.camp = 0;
      record.x = 500.0f + 40.0f * static_cast<float>(i % 10);
      record.y = 1000.0f + 100.0f * static_cast<float>(i / 10);
      record.count = NB_MEMBERS;
      record.lpModel = &model;
      GroupeDravonel* g = CreateGroup(GROUP_FLYING_FIGHTERS, CLASS, &record);
      for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
        ElementGroupe* m = g->Members.Get(slot);
        InsecteVolant* v = m ? m->lpFlyingPart : nullptr;
        if (!v) continue;
        v->bFlying = 1;
        v->status = STATE_MOVING;
        v->fSpeed = 0.5f;
        v->Destination[0] = record.x + 3000.0f;
        v->Destination[1] = record.y;
        flyers.push_back(v);
      }
    }
    return flyers;
  }
  // One 50 ms step; a group whose walk ended turns back.
  void Step() {
    static const bool none[Monde::NB_PERIODIC_FLAGS] = {false, false, false, false};
    ++Time.MotionStep;
    Time.MotionTime += 50;
    monde->UpdateGroups(false, false, none);
    for (Walker& w : groups)
      if (w.group->Actions[LEVEL_PLAYER].IsEmpty()) Send(w);
  }

 private:
  struct Walker {
    GroupeDravonel* group;
    float x, y;
    bool out;
  };
  static void Send(Walker& w) {
    w.out = !w.out;
    w.group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, w.x + (w.out ? 600.0f : 0.0f), w.y, 0);
  }

  Niveau grid;
  Terrain terrain;
  std::unique_ptr<FichierTerrain> pack;
  DefObjet3D model{};
  std::vector<Walker> groups;
};

// range(0): the view the step runs under.
void BM_MovementStep(benchmark::State& state) {
  PushState(static_cast<int>(state.range(0)));
  SampleWorld world;
  world.AddGroups();
  // Under way before the measure starts.
  for (int i = 0; i < 64; ++i) world.Step();
  for (auto _ : state) world.Step();
  state.counters["per_insect"] = benchmark::Counter(
      NB_GROUPS * NB_MEMBERS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MovementStep)->ArgName("view")->Arg(STATE_ANTHILL)->Arg(STATE_SURFACE)->Unit(benchmark::kMicrosecond);

// Every airborne member's flight step, as the group step runs it, its new position
// taken at once.
void BM_FlightStep(benchmark::State& state) {
  SampleWorld world;
  const std::vector<InsecteVolant*> flyers = world.AddFlyers(50);
  for (auto _ : state) {
    for (InsecteVolant* v : flyers) {
      v->lpGroup->lpFlightPart->StepFlyingMember(v, 0);
      v->x = v->NextPosition[0];
      v->y = v->NextPosition[1];
      v->z = v->NextPosition[2];
    }
  }
  state.counters["per_member"] = benchmark::Counter(
      static_cast<double>(flyers.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlightStep)->Unit(benchmark::kMicrosecond);

}  // namespace
