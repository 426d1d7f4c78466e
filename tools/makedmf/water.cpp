/*
 * Draws two tiling RGB textures in memory and saves them as PNG files. The ground sums octaves of
 * smoothed lattice noise and uses the result to blend two colours; the river multiplies two sine
 * waves and lays four frames side by side. Both end in the same writer, whose success or failure
 * becomes the exit status.
 */
#include "tools/makedmf/water.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const float kPi = 3.14159265f;

bool Write(const char* path, int width, int height, const std::vector<unsigned char>& pixels) {
  if (stbi_write_png(path, width, height, 3, pixels.data(), width * 3)) return true;
  std::fprintf(stderr, "makedmf: cannot write %s\n", path);
  return false;
}

// A lattice of fixed values, smoothly interpolated, wrapping every `period` cells.
float Lattice(int x, int y, int period, int salt) {
  // The remainder of a negative number is negative in C++, hence the second step: with period 4,
  // -1 becomes 3. Cell 4 becomes 0, so the right edge blends into the values of the left one.
  x = ((x % period) + period) % period, y = ((y % period) + period) % period;
  unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(salt) * 83492791u;
  h ^= h >> 13;
  h *= 1274126177u;
  // The 24 bits kept fit a float exactly, so the result is at least 0 and stays below 1.
  return float(h >> 8) / float(1u << 24);
}

float Noise(float x, float y, int period, int salt) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // The eased fractions have zero slope at both ends, which keeps the cell borders from showing as
  // creases.
  fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(ix, iy, period, salt), b = Lattice(ix + 1, iy, period, salt);
  const float c = Lattice(ix, iy + 1, period, salt), d = Lattice(ix + 1, iy + 1, period, salt);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace

int WriteGroundTexture(char** args) {
  // Text that is no number reads as 0 and is refused by the range check.
  const int side = std::atoi(args[1]);
  if (side < 16 || side > 1024) {
    std::fprintf(stderr, "makedmf: bad size\n");
    return 1;
  }
  int colours[2][3];
  for (int c = 0; c < 6; ++c) colours[c / 3][c % 3] = std::atoi(args[2 + c]);
  std::vector<unsigned char> pixels(size_t(side) * size_t(side) * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Three octaves, each tiling over the whole texture.
      float n = 0, weight = 0, w = 1;
      // The grids have 4, 8 and 16 cells with weights 1, 0.5 and 0.25; dividing by their sum,
      // 1.75, brings the noise back to 0 to 1.
      for (int octave = 0, cells = 4; octave < 3; ++octave, cells *= 2, w *= 0.5f) {
        n += w * Noise(float(x) * cells / side, float(y) * cells / side, cells, octave);
        weight += w;
      }
      // Stretches the contrast about the middle: 0.5 stays 0.5, while 0.1875 and less give the
      // pure first colour and 0.8125 and more the pure second.
      const float t = std::clamp(n / weight * 1.6f - 0.3f, 0.0f, 1.0f);
      for (int k = 0; k < 3; ++k)
        pixels[(size_t(y) * size_t(side) + size_t(x)) * 3 + size_t(k)] =
            (unsigned char)std::lround(colours[0][k] + (colours[1][k] - colours[0][k]) * t);
    }
  return Write(args[0], side, side, pixels) ? 0 : 1;
}

int WriteRiverTexture(const char* path) {
  const int width = 256, height = 64, side = 64;
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
  for (int frame = 0; frame < 4; ++frame) {
    // Frames 0 to 3 get shifts of 0, 0, 1/3 and 2/3.
    const float shift = float(frame == 0 ? 0 : frame - 1) / 3.0f;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < side; ++x) {
        const float u = float(x) / side, v = float(y) / side;
        // Whole multiples of u and v make each frame tile both ways, and a shift of 1 would bring
        // back the first ripple.
        const float wave = std::sin(2 * kPi * (2 * u + v + shift)) * std::sin(2 * kPi * (u - 2 * v - shift));
        // Troughs are cut to 0 and squaring narrows the crests. The glint stays within 0 to 1, so
        // the brightest colour is 160, 200, 240 and fits a byte.
        const float glint = std::max(0.0f, wave) * std::max(0.0f, wave);
        const unsigned char rgb[3] = {(unsigned char)std::lround(40 + 120 * glint),
                                      (unsigned char)std::lround(90 + 110 * glint),
                                      (unsigned char)std::lround(140 + 100 * glint)};
        for (int k = 0; k < 3; ++k) pixels[(size_t(y) * width + size_t(frame * side + x)) * 3 + size_t(k)] = rgb[k];
      }
  }
  return Write(path, width, height, pixels) ? 0 : 1;
}
