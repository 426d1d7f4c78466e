/*
 * Encodes a four-pixel picture as PNG in memory, for tests needing a texture.
 */
#include "tests/platform/engine3d_fixture.h"

#include <stb/stb_image_write.h>

namespace engine3d_test {

std::vector<uint8_t> SmallPng() {
  const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<uint8_t> bytes;
  // Each row is 2 pixels × 4 bytes = 8; if encoding fails, the callback never runs and the result
  // is empty.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &bytes, 2, 2, 4, rgba, 8);
  return bytes;
}

}  // namespace engine3d_test
