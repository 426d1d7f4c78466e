// Any bytes as a level grid file, read once as in a one-player game and once as in a
// network game with the low-detail ground: the reader loads it or refuses it with its
// error, and the loaded grid answers its queries and builds its spots in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/MenuPreferences.h"
#include "net/Reseau.h"
#include "surface/Niveau.h"
#include "surface/Spots.h"

namespace {
std::string folder;

void RemoveFolder() { rmdir(folder.c_str()); }

void Exercise(Niveau& grid) {
  TerrainSpots spots;
  spots.ResetSpots(grid);
  const int32_t n = grid.iSize;
  for (int32_t row = 0; row < n; ++row)
    for (int32_t column = 0; column < n; ++column) {
      grid.IsWaterShore(column, row);
      spots.IsInsideSpot(grid, column * 100.0f + 20.0f, row * 100.0f + 30.0f);
    }
  grid.ClearCellValues();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // An empty folder: the grid looks for its overrides file beside the level, and finds none.
  folder = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/sarvek-fuzz-level-XXXXXX";
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reseau network;
  network.bGameStarted = 1;
  for (int pass = 0; pass < 2; ++pass) {
    lpReseau = pass ? &network : nullptr;
    LOWDETAILGROUND = pass;
    Niveau grid;
    try {
      grid.ChargerNiveau({data, size}, "fuzz.niv");
    } catch (const char*) {
      continue;  // refused with its error
    }
    Exercise(grid);
  }
  lpReseau = nullptr;
  LOWDETAILGROUND = 0;
  return 0;
}
