// makedmf: writes a texture file (".DMF", a PNG image).
//   makedmf <texture file> <width> <height> <square> <r1> <g1> <b1> <r2> <g2> <b2>
//       two-colour squares
//   makedmf ground <texture file> <side> <r1> <g1> <b1> <r2> <g2> <b2>
//       ground: the two colours mixed by a smooth noise that tiles
//   makedmf river <texture file>
//       the river's water, 256 x 64: the frame shown, then three ripple frames
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/makedmf/water.h"

int main(int argc, char** argv) {
  if (argc == 10 && std::strcmp(argv[1], "ground") == 0) return WriteGroundTexture(argv + 2);
  if (argc == 3 && std::strcmp(argv[1], "river") == 0) return WriteRiverTexture(argv[2]);
  if (argc != 11) {
    std::fprintf(stderr, "usage: makedmf <texture file> <width> <height> <square> <r1> <g1> <b1> <r2> <g2> <b2>\n");
    return 2;
  }
  int width = std::atoi(argv[2]), height = std::atoi(argv[3]), square = std::atoi(argv[4]);
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || square <= 0) {
    std::fprintf(stderr, "makedmf: bad size\n");
    return 1;
  }
  unsigned char colours[2][3];
  for (int c = 0; c < 6; ++c) colours[c / 3][c % 3] = (unsigned char)std::atoi(argv[5 + c]);
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* c = colours[((x / square) + (y / square)) & 1];
      for (int k = 0; k < 3; ++k) pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(k)] = c[k];
    }
  if (!stbi_write_png(argv[1], width, height, 3, pixels.data(), width * 3)) {
    std::fprintf(stderr, "makedmf: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
