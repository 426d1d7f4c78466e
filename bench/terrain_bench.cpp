// The terrain's per-step costs on a 64 x 64 level of hills turned every way: the
// ground height and tilt under 2,000 insects (what every motion step asks), and one
// streaming pass of a camera that moves by one block column a pass, loading the
// column that comes into view and unloading the one that leaves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Services.h"
#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "net/Reseau.h"
#include "platform/engine3d/V3e.h"
#include "render/FichierTerrain.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tools/lib/ModelWriter.h"

namespace {

const int MAP_CELLS = 64;
const int NB_INSECTS = 2000;
const int NB_KINDS = 8;

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char(uint8_t(v >> (8 * i))));
}

// A pack of NB_KINDS hills, each entry a height map and a flat 2 x 2 quad.
std::string HillPack() {
  ModelDescription model;
  std::string error;
  ParseModelDescription("material m 120 160 90\nbox sol - m 0 0 -1 100 100 2\n", model, error);
  const std::vector<uint8_t> glb = WriteModelFile(model);
  std::string out = "BDTA";
  Put32(out, NB_KINDS);
  Put32(out, 8 * NB_KINDS);
  Put32(out, 0);
  const size_t offsets = out.size();
  out.append(4 * NB_KINDS, '\0');
  for (int i = 0; i < NB_KINDS; ++i) Put32(out, uint32_t(i)), Put32(out, 0);
  for (int i = 0; i < NB_KINDS; ++i) Put32(out, 0), Put32(out, 0);
  for (int k = 0; k < NB_KINDS; ++k) {
    std::string at;
    Put32(at, uint32_t(out.size()));
    out.replace(offsets + 4 * size_t(k), 4, at);
    for (int r = 0; r < 128; ++r)
      for (int c = 0; c < 128; ++c)
        out.push_back(char(int8_t(std::lround(60 * std::sin(3.14159 * c / 128) * std::sin(3.14159 * r / 128) +
                                              (k + 1) * 4 * std::sin(c * 0.3 + r * 0.2)))));
    Put32(out, uint32_t(glb.size()));
    Put32(out, 0);
    out.append(glb.begin(), glb.end());
  }
  return out;
}

// A camera whose side planes bound a box of the map.
struct BoxCamera : ITerrainCamera {
  bool GetFrustum(V3E_PLANE planes[6]) override {
    planes[0] = planes[5] = {0, 0, 0, 0, 0};
    planes[1] = {1, 0, 0, 0, x0};
    planes[2] = {-1, 0, 0, 0, -x0 - 1200};
    planes[3] = {0, 1, 0, 0, 1000};
    planes[4] = {0, -1, 0, 0, -2200};
    return true;
  }
  void GetEye(V3E_VECTOR* eye) override { *eye = {x0 + 600, 1600, 400, 0}; }
  void GetTarget(V3E_VECTOR* target) override { *target = {x0 + 600, 1600, 0, 0}; }
  void CenterOn(float, float) override {}
  float x0 = 1000;
};

// The level, its pack in a folder of its own, and the engine's scene.
class BenchTerrain {
 public:
  BenchTerrain() {
    char folder[] = "/tmp/sarvek-bench-terrain-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    path = std::string(folder) + "/OBJECTS.DTA";
    const std::string bytes = HillPack();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The kernel as the program starts it: block models are read from the pack's memory.
    InstallServices();
    V3e_Init_Kernel(16);
    V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
                 FreeHeaderBlock);
    lpS3DEngine = new S3DEngine;
    lpLumiereManager = new LumiereManager;
    lpLumiereManager->Puissance = 256;
    pack = std::make_unique<FichierTerrain>(path.c_str());
    grid.SetSize(MAP_CELLS);
    std::mt19937 rng(3);
    for (NiveauCell& cell : grid.Cells) {
      cell.kind = uint8_t(rng() % NB_KINDS);
      cell.orientation = uint8_t(rng() % 4);
      cell.level = int32_t(rng() % 3);
    }
    terrain.Create(&grid, pack.get());
    terrain.lpCamera = &camera;
    sol = &terrain;
  }
  ~BenchTerrain() {
    terrain.ClearTerrains();
    sol = nullptr;
    pack.reset();
    delete lpLumiereManager;
    lpLumiereManager = nullptr;
    InitPackObjetSarvek3D();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
  }
  BenchTerrain(const BenchTerrain&) = delete;
  BenchTerrain& operator=(const BenchTerrain&) = delete;

  std::string path;
  std::unique_ptr<FichierTerrain> pack;
  Niveau grid;
  Terrain terrain;
  BoxCamera camera;
};

void BM_HeightsAndTiltsOfInsects(benchmark::State& state) {
  BenchTerrain bench;
  // In a network game every block answers from its map, loaded or not.
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> coord(-50.0f, MAP_CELLS * 100.0f - 50.0f);
  std::vector<std::pair<float, float>> insects(NB_INSECTS);
  for (auto& p : insects) p = {coord(rng), coord(rng)};
  for (auto _ : state) {
    float sum = 0.0f, tilt[3];
    for (auto& p : insects) {
      sum += bench.terrain.GetHauteurVisible(p.first, p.second);
      bench.terrain.GetInclinaison(p.first, p.second, tilt);
      sum += tilt[0] + tilt[1];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_insect"] = benchmark::Counter(
      double(NB_INSECTS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ClosePackReseau();
}
BENCHMARK(BM_HeightsAndTiltsOfInsects);

void BM_StreamingPass(benchmark::State& state) {
  BenchTerrain bench;
  bench.terrain.Update();
  float step = 100.0f;
  for (auto _ : state) {
    // Back and forth across the map, a column a pass.
    if (bench.camera.x0 + step < 0 || bench.camera.x0 + step > MAP_CELLS * 100.0f - 1300.0f) step = -step;
    bench.camera.x0 += step;
    bench.terrain.Update();
    benchmark::DoNotOptimize(bench.terrain.LoadedCells.GetCount());
  }
}
BENCHMARK(BM_StreamingPass);

}  // namespace
