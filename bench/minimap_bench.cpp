// The minimap's heaviest frame on a level of 128 x 128 cells with 2,000 groups (half
// of them the player's): the visibility pass (a disk for each seen group) and the
// composition of the surface picture with every unit on it.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/IniVariables.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/Minimap.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

void BM_MinimapFrame(benchmark::State& state) {
  const int32_t n = 128;
  IniVariables.SizeOfQspSquare = 400.0f;
  Niveau level;
  level.SetSize(n);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> height(0, 31);
  for (NiveauCell& cell : level.Cells) cell.kind = 1, cell.level = height(rng);
  Terrain terrain;
  terrain.lpNiveau = &level;
  sol = &terrain;
  lpCodageNiveau = &level;
  Objet_Monde__InitPack();
  InitPackObjetMonde();
  InitPackMonde();
  CampJoueur = 0;
  std::uniform_real_distribution<float> coord(100.0f, n * 100.0f - 200.0f);
  for (int i = 0; i < 2000; ++i) {
    S_GROUP_CREATION record;
    record.camp = i % 2;
    auto* group = new GroupeDravonel(&record);
    group->vCurrentPos[0] = coord(rng);
    group->vCurrentPos[1] = coord(rng);
    // It sees through its leader.
    auto* leader = new ElementGroupe("", group, nullptr);
    leader->lpOwnFeatures = new C_INSECT_FEATURES();
    leader->lpOwnFeatures->VisibilityRange = 80;
    group->AddMember(leader);
    group->UpdateSituation(group->vCurrentPos[0], group->vCurrentPos[1]);
  }
  {
    Minimap map;
    map.iZoom = 512;
    map.BuildImage(level);
    for (auto _ : state) {
      map.UpdateVisibility();
      map.DrawSurfaceMap(level);
      benchmark::DoNotOptimize(map.Picture.data());
    }
  }
  monde->DeleteObjetsMonde();
  ClosePackMonde();
  sol = nullptr;
  lpCodageNiveau = nullptr;
}
BENCHMARK(BM_MinimapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
