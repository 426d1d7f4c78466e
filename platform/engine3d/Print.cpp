// Text on a 16-bit buffer, drawn with a small built-in vector font.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include "platform/engine3d/V3e.h"

void V3e_Print(const char* text, int x, int y, int pitch, uint16_t colour, uint16_t* buffer) {
  if (!text || !buffer || pitch <= 0) return;
  // The font gives axis-aligned quads of 4 vertices, 16 bytes each (x, y, z, colour).
  struct Vertex {
    float x, y, z;
    unsigned char colour[4];
  };
  // The font has glyphs for the printable ASCII characters only: any other byte (a tab,
  // an accented letter) would index past its tables, so it is drawn as a blank.
  std::string printable(text);
  for (char& c : printable)
    if (c != '\n' && (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)) c = ' ';
  size_t length = printable.size();
  std::vector<Vertex> quads(length * 70 + 4);  // generous: up to ~70 vertices a character
  unsigned char white[4] = {255, 255, 255, 255};
  int count = stb_easy_font_print(float(x), float(y), printable.data(), white, quads.data(),
                                  int(quads.size() * sizeof(Vertex)));
  for (int q = 0; q < count; ++q) {
    const Vertex* v = &quads[size_t(q) * 4];
    int x0 = std::max(0, int(v[0].x)), y0 = std::max(0, int(v[0].y));
    int x1 = std::min(pitch, int(v[2].x)), y1 = int(v[2].y);
    for (int row = y0; row < y1; ++row)
      for (int col = x0; col < x1; ++col) buffer[size_t(row) * size_t(pitch) + size_t(col)] = colour;
  }
}
