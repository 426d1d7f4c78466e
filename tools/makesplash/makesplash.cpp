// Draws the 320 x 240 splash picture shown while the program starts: a dusk sky
// over a hill with an anthill mound, drawn from simple shapes.
#include <cmath>
#include <cstdio>

#include "platform/win/Bitmap.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makesplash <out.bmp>\n");
    return 2;
  }
  Bitmap bmp;
  bmp.width = 320;
  bmp.height = 240;
  bmp.pixels.resize(320 * 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double t = y / 240.0;
      int r = static_cast<int>(40 + 180 * t), g = static_cast<int>(40 + 90 * t), b = static_cast<int>(110 - 60 * t);
      double hill = 170 + 25 * std::sin(x / 60.0);
      if (y > hill) {
        r = 70;
        g = 110 - static_cast<int>((y - hill) / 3);
        b = 40;
      }
      double dx = (x - 200) / 60.0, dy = (y - 175) / 45.0;
      if (dx * dx + dy * dy < 1.0 && y < 175 + 10) {
        r = 120;
        g = 80;
        b = 45;
      }
      bmp.pixels[y * 320 + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  return WriteBmpFile(argv[1], bmp) ? 0 : 1;
}
