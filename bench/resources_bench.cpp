// One in-game frame of the resources: 60 zones of 511 items each (lying, falling,
// growing and rotting kinds), updated in autumn so that every item rots.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/Random.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/ResourceFiles.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"

namespace {

// Writes a zones file in memory, loads it through the zone list and times repeated updates of all
// the resources. The items are not reset between iterations, so each update carries on from the
// state the last one left.
const int NB_ZONES = 60;

std::vector<uint8_t> ZonesFile() {
  std::vector<uint8_t> out = {'R', 'E', 'S', 'S'};
  // Appends the lowest byte first: 60 becomes 60, 0, 0, 0.
  auto put = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto putFloat = [&put](float f) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, 4);
    put(bits);
  };
  put(NB_ZONES);
  put(0);
  put(0);
  for (int z = 0; z < NB_ZONES; ++z) {
    // Eight zones a row, 300 units wide with gaps of 100, so none overlap; zone 59 starts at
    // (1200, 2800).
    const float x = static_cast<float>(z % 8) * 400.0f, y = static_cast<float>(z / 8) * 400.0f;
    put(ZONE_FOOD);
    put(static_cast<uint32_t>(z));
    putFloat(x);
    putFloat(y);
    putFloat(x + 300.0f);
    putFloat(y + 300.0f);
    put(100000);  // far more than 511 one-point items
    put(0);
    // One byte for each type, not four, with 1 on the four kinds used.
    for (int t = 0; t < NB_RESOURCE_TYPES; ++t) out.push_back(t == 0 || t == 12 || t == 48 || t == 78 ? 1 : 0);
  }
  return out;
}

void BM_UpdateAllResources(benchmark::State& state) {
  CreateRandomTableFromSeed(1);
  iTailleNiveau = 32;
  lpSeasons = new cSeasons;
  lpSeasons->iSeasonDuration = 240000;
  lpSeasons->iSeason = cSeasons::AUTUMN;
  std::vector<S_RESOURCE_RECORD> types(NB_RESOURCE_TYPES);
  for (S_RESOURCE_RECORD& t : types) {
    t.Points = 1;
    t.RotPeriod = 1000000;
    t.GrowthPeriod = 100;
  }
  lpZRList = new cZRList(types);
  lpAllResources = new cAllResources(types);
  const std::vector<uint8_t> file = ZonesFile();
  // Comes after both lists have been created from the same types.
  lpZRList->LoadZonesBytes(file, "ZONES.FRS");
  for (auto _ : state) UpdateAllResources(40, false);
  // Read before the pack is closed.
  state.counters["items"] = lpAllResources->dwMaxInGameObjectsList;
  ClosePackAllResources();
  ClosePackZRList();
  delete lpSeasons;
  lpSeasons = nullptr;
  FreeRandomTable();
}
BENCHMARK(BM_UpdateAllResources);

}  // namespace
