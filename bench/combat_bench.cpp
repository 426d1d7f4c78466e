// Fights at scale: 2,000 fighters in 200 groups of ten, each group facing an enemy
// group a few units away on a 64-cell level. One pass of every insect's contacts
// (neighbour search, blows within their cooldowns, pushes), and one pass of every
// group's gauges (health, aggressivity, stress and hunger). The blows deal nothing, so
// that every pass sees the same fight. It runs in the built data folder, as the
// program does: the blows show the hit impacts' models.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "FightWorld.h"

namespace {

const int NB_GROUPS = 200;

class CombatWorld : public FightWorld {
 public:
  CombatWorld() {
    C_INSECT_FEATURES& f = Features();
    f.GenericPower = 10;
    f.corps_a_corps_impact = 10;
    f.corps_a_corps_bouclier = 10;
    f.corps_a_corps_vitesse = 2;
    f.AgrFoesInfluence = f.StrFoesInfluence = 0.01f;
    f.AgrDecreaseTime = f.StrDecreaseTime = 1.0f;
    f.HgrIncreaseTime = 1.0f;
    for (int g = 0; g < NB_GROUPS; ++g) {
      // Pairs of groups of camps 0 and 9, a pair every 400 units.
      const int pair = g / 2;
      const float x = 200.0f + float(pair % 10) * 400.0f + float(g % 2) * 6.0f;
      const float y = 200.0f + float(pair / 10) * 300.0f;
      GroupeDravonel* group = Band(g % 2 ? 9 : 0, x, y);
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
  std::vector<GroupeDravonel*> groups;
  std::vector<ElementGroupe*> members;
};

bool HasImpactModels() { return std::filesystem::exists("O3D/impact/imp1.o3d"); }

void BM_Contacts(benchmark::State& state) {
  if (chdir(SARVEK_DATA_DIR) != 0) std::perror(SARVEK_DATA_DIR);
  if (!HasImpactModels()) {
    state.SkipWithError("the data folder lacks the hit impacts' models");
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
