// Any bytes as MINIMAP.INI, and as one ground group's value: the minimap must read its
// sizes, colours and groups without reading or writing out of bounds, and keep its
// picture and fog grids within the sizes it allows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzFolder.h"
#include "ui/Minimap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("minimap", {"INI"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t kinds[256] = {}, low[3] = {}, high[3] = {};
  ParseMinimapGroup(text.c_str(), kinds, low, high);

  fuzz::WriteFile("INI/MINIMAP.INI", data, size);
  Minimap map;
  if (map.XSiz < Minimap::MIN_SIDE || map.XSiz > Minimap::MAX_SIDE || map.YSiz < Minimap::MIN_SIDE ||
      map.YSiz > Minimap::MAX_SIDE || map.Picture.size() != static_cast<size_t>(map.XSiz) * map.YSiz ||
      map.IsDiscovered.size() < static_cast<size_t>(map.XSiz) * map.YSiz * 32 || map.iSeasonSections < 1)
    std::abort();
  return 0;
}
