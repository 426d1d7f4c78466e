// Fights at scale: 2,000 fighters in 200 groups of ten, each group facing an enemy
// group a few units away on a 64-cell level. One pass of every insect's contacts
// (neighbour search, blows within their cooldowns, pushes), and one pass of every
// group's gauges (health, aggressivity, stress and hunger). The blows deal nothing, so
// that every pass sees the same fight. Run it in the data folder, as the program: the
// blows show the hit impacts' models.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "core/Chronos.h"
#include "core/EngineFile.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Memoire.h"
#include "core/Random.h"
#include "core/Service.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3D.h"
#include "insects/Unit3DServices.h"
#include "render/CacheDMF.h"
#include "render/LookAt.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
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
const int NB_GROUPS = 200;
const int MEMBERS = 10;
const int FIGHTER_CLASS = 1;

class CombatWorld {
 public:
  CombatWorld() {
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
    C_INSECT_FEATURES& f = *lpInsecteTypes->lpFeatures[FIGHTER_CLASS];
    f.vie = 100;
    f.MaxUnit = MEMBERS;
    f.GenericPower = 10;
    f.corps_a_corps_impact = 10;
    f.corps_a_corps_bouclier = 10;
    f.corps_a_corps_vitesse = 2;
    f.AgrFoesInfluence = f.StrFoesInfluence = 0.01f;
    f.AgrDecreaseTime = f.StrDecreaseTime = 1.0f;
    f.HgrIncreaseTime = 1.0f;
    model.iClasse = FIGHTER_CLASS;
    for (int g = 0; g < NB_GROUPS; ++g) {
      // Pairs of groups of camps 0 and 9, a pair every 400 units.
      const int pair = g / 2;
      const float x = 200.0f + float(pair % 10) * 400.0f + float(g % 2) * 6.0f;
      const float y = 200.0f + float(pair / 10) * 300.0f;
      S_GROUP_CREATION record;
      record.camp = g % 2 ? 9 : 0;
      record.x = x;
      record.y = y;
      record.count = MEMBERS;
      record.lpModel = &model;
      GroupeDravonel* group = CreateGroup(GROUP_FIGHTERS, FIGHTER_CLASS, &record);
      group->Actions[LEVEL_PLAYER].code = ORDER_ATTACK;
      group->Actions[LEVEL_PLAYER].level = LEVEL_PLAYER;
      group->iCurrentAction = LEVEL_PLAYER;
      group->iEnemyStrength = 1;
      groups.push_back(group);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      GroupeDravonel* enemy = groups[g ^ 1];
      int32_t slot = 0;
      for (int32_t s = 0; s <= groups[g]->Members.GetHighestSlot(); ++s) {
        ElementGroupe* m = groups[g]->Members.Get(s);
        if (!m) continue;
        m->iLife = 100;
        m->fSize = 1.0f;
        m->status = STATE_MELEE;
        while (slot <= enemy->Members.GetHighestSlot() && !enemy->Members.Get(slot)) ++slot;
        m->dwInsectCible = enemy->Members.Get(slot);
        members.push_back(m);
      }
    }
  }
  ~CombatWorld() {
    CloseImpact();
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
  CombatWorld(const CombatWorld&) = delete;
  CombatWorld& operator=(const CombatWorld&) = delete;

  cUnit3DServices bodies;
  Niveau level;
  Terrain terrain;
  DefObjet3D model{};
  std::vector<GroupeDravonel*> groups;
  std::vector<ElementGroupe*> members;
};

bool HasImpactModels() { return std::filesystem::exists("O3D/impact/imp1.o3d"); }

void BM_Contacts(benchmark::State& state) {
  if (!HasImpactModels()) {
    state.SkipWithError("run in the data folder: the hit impacts' models are missing");
    return;
  }
  CombatWorld world;
  for (auto _ : state) {
    for (ElementGroupe* m : world.members) {
      m->bPushed = 0;
      m->Cooldowns[ATTACK_MELEE] = 0;
      m->HandleContacts();
    }
  }
  state.counters["per_insect"] = benchmark::Counter(double(state.iterations()) * double(world.members.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Contacts)->Unit(benchmark::kMillisecond);

void BM_Gauges(benchmark::State& state) {
  CombatWorld world;
  for (auto _ : state) {
    for (GroupeDravonel* g : world.groups) {
      g->UpdateGlobalHealth();
      g->ComputeAgressiviteVariation();
      g->ComputeStressVariation();
      g->UpdateAgressivite(0.0f);
      g->UpdateStress(0.0f);
      g->IncreaseHunger(0);
      g->FeedMembers(1.0f);
    }
  }
  state.counters["per_group"] = benchmark::Counter(double(state.iterations()) * double(world.groups.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Gauges)->Unit(benchmark::kMicrosecond);

}  // namespace
