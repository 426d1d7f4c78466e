// makempb: draws a 180 x 78 insect portrait from a text description and writes it as
// a scrambled ".MPB" file or as a 16-bit ".TGA" file (chosen by the output's extension).
//
//   makempb <description> <output .MPB or .TGA>
//
// The description, one statement a line ("#" starts a comment), drawn in order:
//   gradient <r> <g> <b> <r> <g> <b>        the whole picture, top colour to bottom colour
//   ellipse <cx> <cy> <rx> <ry> <r> <g> <b> a filled ellipse
//   bar <x0> <y0> <x1> <y1> <width> <r> <g> <b>
//                                           a straight stroke (legs and antennae)
// Pixels are 5-5-5. The ".MPB" form is {width, height} (two 32-bit words) and the pixel
// words scrambled with the game's two portrait keys (render/MPBKeys.h).
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "render/MPBKeys.h"

namespace {

const int W = 180, H = 78;

uint16_t Pixel555(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

int Fail(const std::string& where, int line, const std::string& what) {
  std::cerr << "makempb: " << where << ":" << line << ": " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: makempb <description> <output .MPB or .TGA>\n";
    return 2;
  }
  std::ifstream desc(argv[1]);
  if (!desc) return Fail(argv[1], 0, "cannot open the description");
  std::vector<uint16_t> px(W * H, 0);
  std::string text;
  int lineNo = 0;
  while (std::getline(desc, text)) {
    ++lineNo;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) continue;
    if (word == "gradient") {
      int r0, g0, b0, r1, g1, b1;
      if (!(in >> r0 >> g0 >> b0 >> r1 >> g1 >> b1)) return Fail(argv[1], lineNo, "gradient needs six values");
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          px[y * W + x] =
              Pixel555(r0 + (r1 - r0) * y / (H - 1), g0 + (g1 - g0) * y / (H - 1), b0 + (b1 - b0) * y / (H - 1));
    } else if (word == "ellipse") {
      double cx, cy, rx, ry;
      int r, g, b;
      if (!(in >> cx >> cy >> rx >> ry >> r >> g >> b) || rx <= 0 || ry <= 0)
        return Fail(argv[1], lineNo, "ellipse needs seven values");
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const double dx = (x - cx) / rx, dy = (y - cy) / ry;
          if (dx * dx + dy * dy <= 1.0) px[y * W + x] = Pixel555(r, g, b);
        }
    } else if (word == "bar") {
      double x0, y0, x1, y1, width;
      int r, g, b;
      if (!(in >> x0 >> y0 >> x1 >> y1 >> width >> r >> g >> b)) return Fail(argv[1], lineNo, "bar needs eight values");
      const double lx = x1 - x0, ly = y1 - y0, len2 = lx * lx + ly * ly;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          double t = len2 > 0 ? ((x - x0) * lx + (y - y0) * ly) / len2 : 0;
          t = t < 0 ? 0 : t > 1 ? 1 : t;
          const double dx = x - (x0 + t * lx), dy = y - (y0 + t * ly);
          if (std::sqrt(dx * dx + dy * dy) <= width / 2) px[y * W + x] = Pixel555(r, g, b);
        }
    } else {
      return Fail(argv[1], lineNo, "unknown statement " + word);
    }
  }

  const std::string out = argv[2];
  const std::string ext = out.size() >= 4 ? out.substr(out.size() - 4) : "";
  std::vector<uint8_t> file;
  if (ext == ".MPB" || ext == ".mpb") {
    for (uint32_t v : {static_cast<uint32_t>(W), static_cast<uint32_t>(H)}) {
      Put16(file, v & 0xffff);
      Put16(file, v >> 16);
    }
    std::vector<uint8_t> data;
    for (uint16_t v : px) Put16(data, v);
    BrouilleMPB(data.data(), data.size());
    file.insert(file.end(), data.begin(), data.end());
  } else if (ext == ".TGA" || ext == ".tga") {
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, W & 0xff, W >> 8, H & 0xff, H >> 8, 16, 0};
    file.assign(header, header + 18);
    for (int y = H - 1; y >= 0; --y)  // rows bottom-up
      for (int x = 0; x < W; ++x) Put16(file, px[y * W + x] | 0x8000u);
  } else {
    return Fail(out, 0, "the output must end in .MPB or .TGA");
  }
  std::ofstream o(out, std::ios::binary);
  if (!o.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()))) {
    std::cerr << "makempb: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
