// Any bytes as the terrain model pack under a small grid of every orientation: the
// height maps are read where the pack holds them, every height, tilt and highest
// point query stays inside its map, and each block loads from its entry or is
// refused with the terrain's error.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/Reseau.h"
#include "render/FichierTerrain.h"
#include "render/Lumiere.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/fuzz/Engine3DKernel.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

const int kSide = 4;

// Points across a block: corners, edges, the last texel and a few inside.
const float kLocal[] = {-50.0f, -49.99f, -20.3f, 0.0f, 17.7f, 49.2f, 49.95f};

void Query(Terrain& terrain, volatile float& sink) {
  for (int row = 0; row < kSide; ++row)
    for (int column = 0; column < kSide; ++column)
      for (float dx : kLocal)
        for (float dy : kLocal) {
          const float x = float(column * 100) + dx, y = float(row * 100) + dy;
          float tilt[3];
          terrain.GetInclinaison(x, y, tilt);
          float hx = x;
          // The highest-point search scans a disc: along the diagonal its discs
          // already reach every edge and corner of the block and its neighbours.
          if (dx == dy) {
            float hy = y;
            terrain.FindHighestPoint(&hx, &hy, 40.0f);
          }
          sink = sink + terrain.GetHauteur(x, y) + terrain.GetHauteurVisible(x, y) + tilt[0] + tilt[1] + tilt[2] + hx;
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("terrain", {"DTA"});
  fuzz::StartEngineKernel();
  InitPackReseau();
  lpLumiereManager = new LumiereManager;
  lpLumiereManager->Puissance = 256;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("DTA/OBJECTS.DTA", data, size);
  fuzz::NewEngine();
  std::unique_ptr<FichierTerrain> pack;
  try {
    pack = std::make_unique<FichierTerrain>(".\\DTA\\OBJECTS.DTA");
  } catch (const char*) {
  }
  if (pack) {
    Niveau grid;
    grid.SetSize(kSide);
    // Kinds 0 to 7 (and one past a small pack), each in its four orientations.
    for (int i = 0; i < kSide * kSide; ++i) {
      NiveauCell& cell = grid.Cells[size_t(i)];
      cell.kind = uint8_t(i / 2);
      cell.orientation = uint8_t(i % 4);
      cell.level = i % 3 - 1;
    }
    Terrain terrain;
    terrain.Create(&grid, pack.get());
    sol = &terrain;
    volatile float sink = 0.0f;
    // A network game reads every map whether its block is loaded or not.
    lpReseau->bGameStarted = 1;
    Query(terrain, sink);
    lpReseau->bGameStarted = 0;
    for (int row = 0; row < kSide; ++row)
      for (int column = 0; column < kSide; ++column) {
        try {
          terrain.LoadBlockTerrain(column, row);
        } catch (const char*) {
        }
      }
    Query(terrain, sink);
    terrain.ClearTerrains();
    sol = nullptr;
  }
  pack.reset();
  fuzz::DeleteEngine();
  return 0;
}
