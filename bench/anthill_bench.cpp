// The anthill's routes and neighbours on a whole anthill (every room and corridor of
// the lattice built): the neighbours of 500 insects standing in its places, a route
// request that fills its table row (cold) and one that finds it filled (warm).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/CollectAnthillNeighbours.h"
#include "anthill/Place.h"
#include "anthill/Routes.h"
#include "anthill/TheAnthills.h"
#include "insects/Unit3D.h"

namespace {

namespace fs = std::filesystem;

const int32_t CAMP = 0;
const int32_t GUARD_CODE = 13;
const int32_t CORRIDOR_CODE = 15;

// A data folder with a working "THE_ANTHILLS.INI" and the container made from it.
class WholeAnthill {
 public:
  WholeAnthill() : folder(fs::temp_directory_path() / ("sarvek_anthill_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(folder / "INI");
    std::ofstream(folder / "INI" / "THE_ANTHILLS.INI")
        << "[Mycelium]\r\nGrowthValue=1\r\nMaxGrowth=10\r\nNbMaxGraphicalMushrooms=4\r\n"
           "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n";
    previous = fs::current_path();
    fs::current_path(folder);
    C_AH_THE_ANTHILLS_InitPack();
    lpTheAnthills->CreateAnthill(0, 0, 50000.0f, 50000.0f, CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    for (int32_t room = 0; room < NB_AH_ROOMS; ++room) anthill->CreateBuiltPlace(room, GUARD_CODE, CAMP, 1, -1.0f);
    for (int32_t corridor = NB_AH_ROOMS; corridor < NB_AH_PLACES; ++corridor)
      anthill->CreateBuiltPlace(corridor, CORRIDOR_CODE, CAMP, 1, -1.0f);
  }
  ~WholeAnthill() {
    C_AH_THE_ANTHILLS_ClosePack();
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
  }
  bool Route(int32_t from, int32_t to) {
    S_AH_ROUTE_REQUEST request;
    request.Init(from, to, 0, nullptr, -1, 0, 0, 0, 0);
    return anthill->FindRoute(request);
  }

  fs::path folder;
  fs::path previous;
  C_AH_ANTHILL* anthill = nullptr;
};

void BM_CollectAnthillNeighbours(benchmark::State& state) {
  WholeAnthill whole;
  std::vector<std::unique_ptr<Unit3D>> insects;
  for (int32_t i = 0; i < 500; ++i) {
    insects.push_back(std::make_unique<Unit3D>(nullptr));
    Unit3D* insect = insects.back().get();
    insect->iSituation = CAMP + 1;
    // Crowds in the upper rooms and corridors, a few further down.
    whole.anthill->GetPlace(i % 2 == 0 ? i % 20 : NB_AH_ROOMS + i % 30)->AddLocatedObject(insect);
  }
  for (auto _ : state)
    for (auto& insect : insects) CollectAnthillNeighbours(insect.get());
  for (auto& insect : insects) whole.anthill->GetPlace(insect->iSituation_Index)->RemoveLocatedObject(insect.get());
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_CollectAnthillNeighbours);

void BM_FindRouteCold(benchmark::State& state) {
  WholeAnthill whole;
  if (!whole.Route(0, NB_AH_ROOMS - 1)) state.SkipWithError("no route across the anthill");
  for (auto _ : state) {
    whole.anthill->ClearRouteTables();
    benchmark::DoNotOptimize(whole.Route(0, NB_AH_ROOMS - 1));
  }
}
BENCHMARK(BM_FindRouteCold);

void BM_FindRouteWarm(benchmark::State& state) {
  WholeAnthill whole;
  if (!whole.Route(0, NB_AH_ROOMS - 1)) state.SkipWithError("no route across the anthill");
  for (auto _ : state) benchmark::DoNotOptimize(whole.Route(0, NB_AH_ROOMS - 1));
}
BENCHMARK(BM_FindRouteWarm);

}  // namespace
