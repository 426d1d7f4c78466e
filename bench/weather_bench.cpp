// One surface frame of the plants: 5,000 swaying plants spread over the loaded blocks
// of a 32 x 32 level, each a 40-vertex stem bent by the wind's period. The blocks are
// the built data folder's ground models, loaded under full daylight.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Services.h"
#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "platform/display/V3a.h"
#include "platform/engine3d/V3e.h"
#include "render/CacheDMF.h"
#include "render/FichierTerrain.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/PlanteMonde.h"
#include "surface/Terrain.h"
#include "surface/Vent.h"
#include "tools/lib/ModelWriter.h"

namespace {

const int MAP_CELLS = 32;
const int NB_PLANTS = 5000;

// A stem of ten rings of four vertices.
std::vector<uint8_t> StemModel() {
  ModelDescription model;
  model.materials.push_back({"tige", 60, 160, 60, ""});
  ModelNodeDesc node;
  node.name = "tige";
  node.material = 0;
  for (int ring = 0; ring < 10; ++ring)
    for (int k = 0; k < 4; ++k) {
      node.positions.insert(node.positions.end(), {k % 2 ? 0.5f : -0.5f, k / 2 ? 0.5f : -0.5f, float(ring) * 2.0f});
      node.uvs.insert(node.uvs.end(), {0.0f, 0.0f});
    }
  for (uint32_t ring = 0; ring < 9; ++ring)
    for (uint32_t k = 0; k < 4; ++k) {
      const uint32_t a = ring * 4 + k, b = ring * 4 + (k + 1) % 4;
      node.indices.insert(node.indices.end(), {a, b, b + 4, a, b + 4, a + 4});
    }
  model.nodes.push_back(node);
  return WriteModelFile(model);
}

// Every cell loaded, as a camera above the whole map would have it.
struct WholeMapCamera : ITerrainCamera {
  bool GetFrustum(V3E_PLANE planes[6]) override {
    for (int i = 0; i < 6; ++i) planes[i] = {0, 0, 0, 0, 0};
    return true;
  }
  void GetEye(V3E_VECTOR* eye) override { *eye = {1600, 1600, 800, 0}; }
  void GetTarget(V3E_VECTOR* target) override { *target = {1600, 1600, 0, 0}; }
  void CenterOn(float, float) override {}
};

void BM_UpdatePlantes(benchmark::State& state) {
  char folder[] = "/tmp/sarvek-bench-plants-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string path = std::string(folder) + "/tige.o3d";
  const std::vector<uint8_t> bytes = StemModel();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  InstallServices();
  V3e_Init_Kernel(16);
  V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
               FreeHeaderBlock);
  lpS3DEngine = new S3DEngine;
  // A block loads its ground model from the pack, its textures through the caches, and
  // only while there is light.
  if (chdir(SARVEK_DATA_DIR) != 0) std::perror(SARVEK_DATA_DIR);
  InitPackCacheDMF();
  InitPackCacheTexture();
  lpLumiereManager = new LumiereManager;
  lpLumiereManager->Puissance = 256;
  {
    FichierTerrain pack(".\\DTA\\OBJECTS.DTA");
    Niveau grid;
    grid.SetSize(MAP_CELLS);
    Terrain terrain;
    terrain.Create(&grid, &pack);
    WholeMapCamera camera;
    terrain.lpCamera = &camera;
    sol = &terrain;
    terrain.Update();
    lpPlanteMonde = new PlanteMonde(nullptr);
    lpPlantTypes = new PlantTypes;
    lpPlantTypes->Sway.assign(1, 1);
    InitPackVent();

    ObjetSarvek3DPlante master(path.c_str());
    master.CopyRestVertices();
    std::vector<TerrainSlot*> slots;
    TerrainSlot* slot = nullptr;
    for (bool more = terrain.GetFirstLoadedBlock(&slot); more; more = terrain.GetNextLoadedBlock(&slot))
      slots.push_back(slot);
    if (slots.empty()) std::abort();
    for (int i = 0; i < NB_PLANTS; ++i) {
      Plante* plant = new Plante;
      plant->lpMaillon = new MaillonObjet3D;
      plant->lpMaillon->lpObjet = new ObjetSarvek3DPlante(master);
      slots[size_t(i) % slots.size()]->Plants.Add(plant);
    }
    // Plants sway only in a scene a display draws: a display that says it has OpenGL
    // (nothing is rendered here) makes the sway run as in a window.
    V3A_DISPLAY display{};
    alignas(std::max_align_t) unsigned char stand_in[16] = {};
    display.lpGL = reinterpret_cast<GlDisplay*>(stand_in);
    void* const headless = lpS3DEngine->lpScene->display;
    lpS3DEngine->lpScene->display = &display;
    if (!V3e_Scene_Is_Drawn(lpS3DEngine->lpScene)) std::abort();
    for (auto _ : state) {
      UpdateVent(33);
      UpdatePlantes(33);
    }
    lpS3DEngine->lpScene->display = headless;
    state.counters["per_plant"] = benchmark::Counter(
        double(NB_PLANTS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (TerrainSlot* s : slots) {
      Plante* plant = nullptr;
      for (bool more = s->Plants.GetFirst(plant); more; more = s->Plants.GetNext(plant)) {
        s->Plants.RemoveCurrent();
        plant->lpMaillon->ReleaseObjet();
        delete plant->lpMaillon;
        delete plant;
      }
    }
    ClosePackVent();
    delete lpPlantTypes, lpPlantTypes = nullptr;
    delete lpPlanteMonde, lpPlanteMonde = nullptr;
    terrain.ClearTerrains();
    sol = nullptr;
  }
  delete lpLumiereManager;
  lpLumiereManager = nullptr;
  ClosePackCacheTexture();
  ClosePackCacheDMF();
  InitPackObjetSarvek3D();
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
  std::remove(path.c_str());
  rmdir(folder);
}
BENCHMARK(BM_UpdatePlantes);

}  // namespace
