// Any bytes as a terrain pack ("BDTA") and as a plant pack ("BKP "): offsets,
// counts and placement lists are held to the file, every entry's object is made
// from memory or refused, and the placement walk stays inside its list.
#include <cstdint>
#include <cstdlib>

#include "render/FichierTerrain.h"
#include "tests/fuzz/Engine3DKernel.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("dta", {"DTA"});
  fuzz::StartEngineKernel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("DTA/FUZZ.DTA", data, size);
  fuzz::NewEngine();
  try {
    FichierTerrain terrain(".\\DTA\\FUZZ.DTA");
    for (uint32_t i = 0; i <= terrain.iNbEntries && i < 8; ++i) {
      BYTE* item = nullptr;
      volatile BYTE sink = 0;
      for (bool more = terrain.GetFirstPlacement(i, &item); more; more = terrain.GetNextPlacement(&item))
        sink = static_cast<BYTE>(sink + item[0] + item[19]);
      try {
        BYTE* grid = nullptr;
        delete terrain.CreateObjet(&grid, 0, i);
        if (grid) sink = static_cast<BYTE>(sink + grid[0] + grid[FichierTerrain::GRID_BYTES - 1]);
      } catch (const char*) {
      }
    }
  } catch (const char*) {
  }
  try {
    FichierPlante plants(".\\DTA\\FUZZ.DTA");
    for (uint32_t i = 0; i <= plants.iNbEntries && i < 8; ++i) {
      try {
        delete plants.CreatePlante(i);
      } catch (const char*) {
      }
    }
  } catch (const char*) {
  }
  fuzz::DeleteEngine();
  return 0;
}
