// Any bytes as a map modifications file of a 64 x 64 level: the reader keeps the
// records it accepts, and what it kept is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "surface/MapModifs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cMapModifs modifs(64 * 64);
  modifs.LoadBytes({data, size});
  for (size_t i = 0; i < modifs.Kinds.size(); ++i) {
    const int32_t kind = modifs.Kinds[i], turn = modifs.Orientations[i];
    if (kind != -1 && (kind < 0 || kind > 255 || turn < 0 || turn > 3)) std::abort();
  }
  const std::vector<uint8_t> written = modifs.SaveBytes();
  cMapModifs again(64 * 64);
  if (again.LoadBytes(written) != 0 || again.SaveBytes() != written) std::abort();
  return 0;
}
