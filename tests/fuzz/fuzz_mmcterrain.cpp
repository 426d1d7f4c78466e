// Any bytes as the sample level's map modifications file, applied as the level grid
// loads and then under the terrain of the running sample level: whatever heights,
// kinds and orientations the file gives, the grid loads or is refused with its error,
// and the terrain answers its height, tilt and view queries for every cell.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "surface/MapModifs.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/fuzz/FuzzMission.h"

namespace {

std::vector<uint8_t> level;

// A view from above the map's centre, looking down, whose side planes lean inwards.
void ViewPlanes(float side, V3E_PLANE planes[6]) {
  planes[0] = {0.0f, 0.0f, 1.0f, 0.0f, -10000.0f};
  planes[5] = {0.0f, 0.0f, -1.0f, 0.0f, -10000.0f};
  planes[1] = {1.0f, 0.0f, 0.2f, 0.0f, 0.25f * side};
  planes[2] = {-1.0f, 0.0f, 0.2f, 0.0f, -0.75f * side};
  planes[3] = {0.0f, 1.0f, 0.2f, 0.0f, 0.25f * side};
  planes[4] = {0.0f, -1.0f, 0.2f, 0.0f, -0.75f * side};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSampleMission("mmcterrain");
  std::ifstream in("NIVEAUX/TEST/TEST.NIV", std::ios::binary);
  level.assign(std::istreambuf_iterator<char>(in), {});
  if (level.empty() || !sol || !sol->lpFichierTerrain) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("NIVEAUX/TEST/MapModifs.MMC", data, size);
  cMapModifs* missionModifs = lpMapModifs;
  {
    Niveau grid;
    bool loaded = true;
    try {
      grid.ChargerNiveau(level, "TEST.NIV");
    } catch (const char*) {
      loaded = false;  // refused with its error
    }
    if (loaded) {
      Terrain terrain;
      terrain.Create(&grid, sol->lpFichierTerrain);
      const int32_t n = grid.iSize;
      V3E_PLANE planes[6];
      ViewPlanes(static_cast<float>(n * 100), planes);
      volatile float sink = 0.0f;
      for (int32_t cell = 0; cell < n * n; ++cell) {
        const float x = static_cast<float>(cell % n * 100) + 17.0f, y = static_cast<float>(cell / n * 100) - 23.0f;
        float tilt[3];
        terrain.GetInclinaison(x, y, tilt);
        sink = sink + terrain.GetHauteur(x, y) + tilt[2] + (terrain.IsBlockInFrustum(cell, planes) ? 1.0f : 0.0f);
      }
    }
  }
  lpMapModifs = missionModifs;
  std::remove("NIVEAUX/TEST/MapModifs.MMC");
  return 0;
}
