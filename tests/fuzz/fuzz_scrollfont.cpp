// Any bytes as the rolling texts' font picture: it is refused, or read as 256 × 256
// pixels of three bytes, and a line of every character code written with it into
// maps of odd sizes stays inside each map.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/ScrollingText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> font;
  if (!ReadScrollFont(data, size, font)) return 0;
  if (font.size() != SCROLL_FONT_BYTES) std::abort();
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  text += "\n\nshort\n";
  std::vector<std::vector<uint16_t>> pixels(SCROLL_TEXT_MAPS);
  ScrollMap maps[SCROLL_TEXT_MAPS];
  for (int i = 0; i < SCROLL_TEXT_MAPS; ++i) {
    // The first map sets the layout; the others are smaller, larger or missing.
    const int w = i == 0 ? 64 : 8 + 13 * (i % 7), h = i == 0 ? 32 : 5 + 11 * (i % 5);
    if (i % 6 == 5) continue;
    pixels[size_t(i)].assign(size_t(w) * size_t(h), 0);
    maps[i] = {pixels[size_t(i)].data(), w, h};
  }
  WriteScrollText(text, font, maps, data[0] & 1);
  return 0;
}
