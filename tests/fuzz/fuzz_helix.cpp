// Any bytes as a fall path: refused (no point) or every point the count names, all
// inside the input.
#include <cstdint>
#include <cstdlib>

#include "surface/ResourceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<S_HELIX_POINT> points = ReadHelixPoints({data, size});
  if (!points.empty() && 16 + points.size() * 48 > size) std::abort();
  return 0;
}
