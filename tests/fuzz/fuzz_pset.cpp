// Any bytes as the plant placement "p.set" of grids of side 1 to 8: a placement the
// reader accepts is written back byte for byte, and the walk of every cell stays
// within the plants it holds.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "surface/PlanteMonde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int32_t side = 1; side <= 8; ++side) {
    PlanteMonde plants(nullptr);
    plants.iSide = side;
    if (!plants.LoadBytes({data, size}, side)) {
      if (!plants.Plants.empty() || !plants.CellTable.empty()) std::abort();
      continue;
    }
    if (plants.SaveBytes() != std::vector<uint8_t>(data, data + size)) std::abort();
    size_t walked = 0;
    for (int32_t row = 0; row < side; ++row)
      for (int32_t column = 0; column < side; ++column) {
        V3E_VECTOR p;
        for (bool more = plants.GetFirstPlantOfCell(column, row, &p); more; more = plants.GetNextPlantOfCell(&p)) {
          if (p.x < column * 100.0f - 50.0f || p.x >= column * 100.0f + 50.0f) std::abort();
          ++walked;
        }
      }
    if (walked != plants.Plants.size()) std::abort();
  }
  return 0;
}
