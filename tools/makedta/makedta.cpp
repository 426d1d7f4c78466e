// makedta: writes the surface world's data packs from a description.
//   makedta terrain <description> <pack file>   a "BDTA" pack
//   makedta plants <description> <pack file>    a "BKP " pack
//   makedta anthill <room types file> <file>    the floors of a race's rooms
//
// Description, one item a line ('#' starts a comment; model files are relative to
// the description's folder):
//   entry <model description> <grid byte>   terrain: a block model, its 128 x 128
//                                           grid filled with the byte
//   ground <first> <last> <shape> <texture> terrain: the entries of kinds first to
//                                           last (continuing the pack), their heights
//                                           drawn by the shape and their mesh built on
//                                           them (tools/makedta/ground.h)
//   place <v1> <v2> <v3> <v4> <v5>          terrain: a 20-byte placement item of the
//                                           last entry (five 32-bit integers)
//   plant <model description>               plants: a plant model
//
// Every model is stored as one block {length, 0, bytes}, the form the engine's
// loader reads from memory.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"
#include "tools/lib/ModelWriter.h"
#include "tools/makedta/anthill.h"
#include "tools/makedta/ground.h"

namespace {

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

struct Entry {
  std::vector<uint8_t> model;  // the block
  uint8_t grid = 0;
  std::vector<int8_t> heights;  // when drawn, in place of the filled grid
  std::vector<int32_t> items;   // five per placement
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "anthill") == 0) return MakeAnthillGrids(argv[2], argv[3]);
  if (argc != 4 || (std::strcmp(argv[1], "terrain") != 0 && std::strcmp(argv[1], "plants") != 0)) {
    std::fprintf(stderr, "usage: makedta terrain|plants|anthill <description> <file>\n");
    return 2;
  }
  const bool terrain = std::strcmp(argv[1], "terrain") == 0;
  std::string text;
  if (!ReadText(argv[2], text)) {
    std::fprintf(stderr, "makedta: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<Entry> entries;
  bool read = ForEachStatement("makedta", argv[2], text, [&](const std::string& word, std::istringstream& words) {
    bool ok = true;
    if ((terrain && word == "entry") || (!terrain && word == "plant")) {
      std::string file, content, error;
      int grid = 0;
      ModelDescription model;
      ok = bool(words >> file) && (!terrain || bool(words >> grid)) && ReadText(Folder(argv[2]) + file, content) &&
           ParseModelDescription(content, model, error);
      if (ok) {
        Entry e;
        std::vector<uint8_t> glb = WriteModelFile(model);
        Put32(e.model, uint32_t(glb.size()));
        Put32(e.model, 0);
        e.model.insert(e.model.end(), glb.begin(), glb.end());
        e.grid = uint8_t(grid);
        entries.push_back(e);
      }
    } else if (terrain && word == "ground") {
      int first = 0, last = 0;
      std::string shape, texture, error;
      ok = bool(words >> first >> last >> shape >> texture) && first == int(entries.size()) && last >= first &&
           last <= 255;
      for (int kind = first; ok && kind <= last; ++kind) {
        GroundBlock block;
        ok = MakeGroundBlock(shape, kind, texture, block, error);
        if (!ok) {
          std::fprintf(stderr, "makedta: %s\n", error.c_str());
          break;
        }
        Entry e;
        std::vector<uint8_t> glb = WriteModelFile(block.model);
        Put32(e.model, uint32_t(glb.size()));
        Put32(e.model, 0);
        e.model.insert(e.model.end(), glb.begin(), glb.end());
        e.heights = block.heights;
        entries.push_back(e);
      }
    } else if (terrain && word == "place" && !entries.empty()) {
      int32_t v[5];
      ok = bool(words >> v[0] >> v[1] >> v[2] >> v[3] >> v[4]);
      if (ok) entries.back().items.insert(entries.back().items.end(), v, v + 5);
    } else {
      ok = false;
    }
    return ok;
  });
  if (!read) return 1;
  std::vector<uint8_t> out;
  const uint32_t n = uint32_t(entries.size());
  if (terrain) {
    std::vector<uint8_t> placements;
    for (const Entry& e : entries) {
      uint32_t k = uint32_t(e.items.size() / 5);
      Put32(placements, 0);
      Put32(placements, k);
      for (int32_t v : e.items) Put32(placements, uint32_t(v));
      placements.resize(placements.size() + ((20 * k + 7) / 8 * 8 - 20 * k), 0);
    }
    out = {'B', 'D', 'T', 'A'};
    Put32(out, n);
    Put32(out, uint32_t(placements.size()));
    Put32(out, 0);
    const size_t offsets = out.size();
    out.resize(out.size() + 4 * ((n + 1) & ~1u), 0);
    for (uint32_t i = 0; i < n; ++i) {
      Put32(out, i);  // entry record: its number, and a word not used
      Put32(out, 0);
    }
    out.insert(out.end(), placements.begin(), placements.end());
    for (uint32_t i = 0; i < n; ++i) {
      Set32(out, offsets + 4 * i, uint32_t(out.size()));
      if (entries[i].heights.empty())
        out.resize(out.size() + 128 * 128, entries[i].grid);
      else
        out.insert(out.end(), entries[i].heights.begin(), entries[i].heights.end());
      out.insert(out.end(), entries[i].model.begin(), entries[i].model.end());
    }
  } else {
    out = {'B', 'K', 'P', ' '};
    Put32(out, n);
    Put32(out, 0);
    Put32(out, 0);
    const size_t offsets = out.size();
    out.resize(out.size() + 4 * n, 0);
    for (uint32_t i = 0; i < n; ++i) {
      Set32(out, offsets + 4 * i, uint32_t(out.size()));
      out.insert(out.end(), entries[i].model.begin(), entries[i].model.end());
    }
  }
  std::ofstream file(argv[3], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  if (!file) {
    std::fprintf(stderr, "makedta: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
