// makempk: writes a model pack ("MKP ") from a pack description.
//   makempk <pack description> <pack file>
//
// Description, one item a line ('#' starts a comment; model files are relative to
// the description's folder):
//   model <name> <race> <class> <scale> <model description>
//   anim walk <m1> <m2> <m3> <m4>   the model's walk, embedded (flag bit 2)
//   anim empty <m1> <m2> <m3> <m4>  an animation without data
//   anim none                       no animation at this number (flag bit 0)
//
// Pack layout, little-endian: a 16-byte header {"MKP ", models, animation records,
// 0}; per model a 56-byte entry, its model as one block {length, 0, bytes}, its
// 72-byte animation records, then the blocks of the records that carry data.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"
#include "tools/lib/ModelWriter.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}
void PutBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  Put32(out, uint32_t(bytes.size()));
  Put32(out, 0);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

struct Anim {
  int kind = 0;  // 0 none, 1 empty, 2 walk
  int32_t motion[4] = {0, 0, 0, 0};
};

struct Model {
  std::string name;
  int race = 0, classe = 0;
  float scale = 1.0f;
  ModelDescription description;
  std::vector<Anim> anims;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makempk <pack description> <pack file>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::fprintf(stderr, "makempk: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<Model> models;
  bool read = ForEachStatement("makempk", argv[1], text, [&](const std::string& word, std::istringstream& words) {
    bool ok = true;
    if (word == "model") {
      Model m;
      std::string file, content, error;
      ok = bool(words >> m.name >> m.race >> m.classe >> m.scale >> file) && m.name.size() <= 16 &&
           ReadText(Folder(argv[1]) + file, content) && ParseModelDescription(content, m.description, error);
      if (ok) models.push_back(m);
    } else if (word == "anim" && !models.empty()) {
      Anim a;
      std::string kind;
      ok = bool(words >> kind);
      if (ok && kind != "none") {
        a.kind = kind == "walk" ? 2 : kind == "empty" ? 1 : -1;
        ok = a.kind > 0 && bool(words >> a.motion[0] >> a.motion[1] >> a.motion[2] >> a.motion[3]) &&
             (a.kind != 2 || models.back().description.walkFrames > 0);
      }
      if (ok) models.back().anims.push_back(a);
    } else {
      ok = false;
    }
    return ok;
  });
  if (!read) return 1;
  std::vector<uint8_t> out = {'M', 'K', 'P', ' '};
  uint32_t records = 0;
  for (const Model& m : models) records += uint32_t(m.anims.size());
  Put32(out, uint32_t(models.size()));
  Put32(out, records);
  Put32(out, 0);
  for (const Model& m : models) {
    std::vector<uint8_t> o3d = WriteModelFile(m.description);
    Put32(out, uint32_t(o3d.size() + 8));
    Put32(out, uint32_t(m.anims.size()));
    Put16(out, uint16_t(m.race));
    Put16(out, uint16_t(m.classe));
    Put32(out, 0);
    PutFloat(out, m.scale);
    Put32(out, 0);
    char name[16] = {};
    std::memcpy(name, m.name.data(), m.name.size());
    out.insert(out.end(), name, name + 16);
    out.insert(out.end(), 16, 0);
    PutBlock(out, o3d);
    std::vector<uint8_t> walk =
        m.description.walkFrames > 0 ? WriteAnimationFile(m.description) : std::vector<uint8_t>();
    std::vector<uint8_t> blocks;
    for (const Anim& a : m.anims) {
      uint32_t flags = a.kind == 0 ? 1u : a.kind == 2 ? 4u : 0u;
      Put32(out, a.kind == 2 ? uint32_t(walk.size() + 8) : 0);
      Put32(out, 0);
      Put32(out, flags);
      Put32(out, 0);
      Put32(out, 0);
      Put32(out, 0);
      for (int32_t v : a.motion) Put32(out, uint32_t(v));
      out.insert(out.end(), 32, 0);
      if (a.kind == 2) PutBlock(blocks, walk);
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
  }
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  if (!file) {
    std::fprintf(stderr, "makempk: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
