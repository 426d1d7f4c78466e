// Acid shots at scale: 1,000 shots in flight at once over a 64-cell level, fired by
// one band of soldiers at 100 enemy bands of ten, each flying its arc (20 steps) and
// landing among its targets with the unit search and the blows. One iteration fires
// the 1,000 shots and steps them until the last has landed. The blows take no life,
// so that every iteration sees the same fight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Chronos.h"
#include "core/EngineFile.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Memoire.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/Projectile.h"
#include "insects/Unit3D.h"
#include "insects/Unit3DServices.h"
#include "render/CacheDMF.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

const int MAP_CELLS = 64;
const int NB_SHOTS = 1000;
const int NB_TARGET_GROUPS = 100;
const int MEMBERS = 10;
const int SHOOTER_CLASS = 1;

class ShotsWorld {
 public:
  ShotsWorld() {
    V3e_Init_Kernel(16);
    V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
                 FreeHeaderBlock);
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    Unit3DServices.Install(&bodies);
    IniVariables.SizeOfQspSquare = 400.0f;
    level.SetSize(MAP_CELLS);
    terrain.lpNiveau = &level;
    terrain.iSide = MAP_CELLS;
    terrain.iWorldSize = MAP_CELLS * 100;
    lpTerrain = &terrain;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
    CreateUnitLists();
    lpGlobals = new cGlobals;
    CreateRandomTableFromSeed(1);
    C_THE_CAMPS_InitPack();
    InitPackInsecteTypes();
    C_INSECT_FEATURES& f = *lpInsecteTypes->lpFeatures[SHOOTER_CLASS];
    f.vie = 100;
    f.MaxUnit = MEMBERS;
    f.tir_puissance = 0;  // blows that take nothing
    f.tir_impact = 10;
    model.iClasse = SHOOTER_CLASS;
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
  ~ShotsWorld() {
    projectile.reset();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    lpS3DEngine->FreeCorpses();
    ClosePackInsecteTypes();
    C_THE_CAMPS_ClosePack();
    FreeRandomTable();
    delete lpGlobals;
    lpGlobals = nullptr;
    FreeUnitLists();
    lpTerrain = nullptr;
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheTexture();
    Unit3DServices.Install(nullptr);
  }
  ShotsWorld(const ShotsWorld&) = delete;
  ShotsWorld& operator=(const ShotsWorld&) = delete;

  GroupeDravonel* Band(int32_t camp, float x, float y) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = MEMBERS;
    record.lpModel = &model;
    return CreateGroup(GROUP_FIGHTERS, SHOOTER_CLASS, &record);
  }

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

  cUnit3DServices bodies;
  Niveau level;
  Terrain terrain;
  DefObjet3D model{};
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
