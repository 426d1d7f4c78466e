// makegrk: writes a "GRK " image pack from PNG or BMP pictures and a text description.
//
//   makegrk <description> <output pack>
//
// The description, one statement a line ("#" starts a comment):
//   picture <file>      the picture the next frames are cut from (relative to the
//                       description's folder)
//   key <r> <g> <b>     the picture colour that becomes transparent black (pixels
//                       whose alpha is below 128 do too)
//   sprite              starts a sprite: its frames are chained by the "more" byte
//   frame <x> <y> <w> <h> <hot x> <hot y> <flags>
//                       one image cut from the picture; flags as in the pack
//                       (2 in memory, 4 colour key, 8 front buffer, 0x20 scaled)
// Pixels are written as 5-6-5. A visible pixel that would come out black is written as
// the darkest blue instead, so that only the key colour is transparent.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/PakGrafWriter.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

[[noreturn]] void Fail(const std::string& where, int line, const std::string& what) {
  std::cerr << "makegrk: " << where << ":" << line << ": " << what << "\n";
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: makegrk <description> <output pack>\n";
    return 2;
  }
  const std::string descPath = argv[1];
  std::ifstream desc(descPath);
  if (!desc) Fail(descPath, 0, "cannot open the description");
  std::string folder = descPath.substr(0, descPath.find_last_of('/') + 1);

  Picture picture;
  int keyR = 0, keyG = 0, keyB = 0;
  bool haveKey = false;
  std::vector<std::vector<GrkImage>> sprites;
  std::string text;
  int lineNo = 0;
  while (std::getline(desc, text)) {
    ++lineNo;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) continue;
    if (word == "picture") {
      std::string name;
      if (!(in >> name)) Fail(descPath, lineNo, "picture needs a file");
      int channels = 0;
      unsigned char* data = stbi_load((folder + name).c_str(), &picture.width, &picture.height, &channels, 4);
      if (!data) Fail(descPath, lineNo, "cannot read picture " + name);
      picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
      stbi_image_free(data);
    } else if (word == "key") {
      if (!(in >> keyR >> keyG >> keyB)) Fail(descPath, lineNo, "key needs three numbers");
      haveKey = true;
    } else if (word == "sprite") {
      sprites.emplace_back();
    } else if (word == "frame") {
      int x, y, w, h, hx, hy;
      std::string flagText;
      if (!(in >> x >> y >> w >> h >> hx >> hy >> flagText)) Fail(descPath, lineNo, "frame needs seven values");
      if (sprites.empty()) Fail(descPath, lineNo, "frame outside a sprite");
      if (picture.rgba.empty()) Fail(descPath, lineNo, "frame before any picture");
      if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > picture.width || y + h > picture.height)
        Fail(descPath, lineNo, "frame outside the picture");
      GrkImage f;
      f.width = w;
      f.height = h;
      f.hotX = hx;
      f.hotY = hy;
      f.flags = static_cast<uint32_t>(std::strtoul(flagText.c_str(), nullptr, 0));
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          const unsigned char* p = &picture.rgba[(static_cast<size_t>(y + j) * picture.width + (x + i)) * 4];
          bool transparent = p[3] < 128 || (haveKey && p[0] == keyR && p[1] == keyG && p[2] == keyB);
          uint16_t v = 0;
          if (!transparent) {
            v = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            if (v == 0) v = 0x0001;
          }
          f.pixels.push_back(v);
        }
      sprites.back().push_back(std::move(f));
    } else {
      Fail(descPath, lineNo, "unknown statement " + word);
    }
  }

  if (!WriteGrkPack(argv[2], sprites)) {
    std::cerr << "makegrk: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
