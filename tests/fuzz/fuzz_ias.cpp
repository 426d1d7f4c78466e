// Any bytes as a player's adaptation file: only 13 finite floats are taken, each kept
// within its bounds; anything else leaves the modifiers as they were.
#include <cstdint>
#include <span>

#include "ai/IASFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t modifiers[13] = {};
  if (ParseIASModifiers(std::span<const uint8_t>(data, size), modifiers))
    for (int32_t m : modifiers)
      if (m < -1000 || m > 1000) __builtin_trap();
  return 0;
}
