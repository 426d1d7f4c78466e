// Construction sites: a ring of wall pieces round a room's floor (small for a guard
// room, large for a queen's or mycelium room), or the two walls of a corridor, whose
// pieces rise out of the floor one after another. A corridor climbing from its lower
// room is walled from that end, one going down from the other.
#include "tools/makemodel/construction.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/keyframes.h"
#include "tools/makemodel/output.h"

namespace {

const int kFramesPerSecond = 30;
const float kLow = 0.05f;  // a piece not yet risen

struct Piece {
  float x, y;
  float sizeX, sizeY, height;
};

struct Site {
  const char* name;
  int frames;  // one per material
  std::vector<Piece> pieces;
};

bool MakeSite(const std::string& name, Site& site) {
  site.name = "site";
  if (name == "COU_MONT" || name == "COU_DESC") {
    // Two walls of six pieces along the corridor, from its lower end or its upper one.
    site.frames = 3;
    for (int i = 0; i < 6; ++i) {
      const int k = name == "COU_MONT" ? i : 5 - i;
      const float y = -100.0f + 40.0f * float(k);
      site.pieces.push_back({-11.0f, y, 4.0f, 38.0f, 24.0f});
      site.pieces.push_back({11.0f, y, 4.0f, 38.0f, 24.0f});
    }
    return true;
  }
  float radius;
  int count;
  if (name == "S1_CONST") {
    site.frames = 5, radius = 40.0f, count = 8;
  } else if (name == "S2_CONST") {
    site.frames = 10, radius = 54.0f, count = 12;
  } else if (name == "S3_CONST") {
    site.frames = 15, radius = 62.0f, count = 16;
  } else {
    return false;
  }
  const float step = 6.2831853f / float(count);
  const float length = radius * step * 1.1f;
  for (int i = 0; i < count; ++i) {
    const float a = step * float(i);
    // Pieces square to the ring's radius would need a turn; the boxes are set along
    // whichever axis the ring runs closer to there.
    const bool alongX = std::fabs(std::sin(a)) > std::fabs(std::cos(a));
    site.pieces.push_back(
        {radius * std::cos(a), radius * std::sin(a), alongX ? length : 5.0f, alongX ? 5.0f : length, 28.0f});
  }
  return true;
}

// The animation: piece k rises over a share of the frames, each starting after the
// one before it, so the walls go up round the ring (or along the corridor).
std::vector<uint8_t> AnimationFile(const ModelDescription& model, const Site& site) {
  KeyframeAnimation animation(model, "construction", site.frames, kFramesPerSecond);
  const float pieces = float(site.pieces.size());
  for (size_t k = 0; k < site.pieces.size(); ++k) {
    std::vector<float> scale;
    for (int f = 0; f <= site.frames; ++f) {
      // Each piece takes two pieces' worth of the whole time to rise.
      const float t = float(f) / float(site.frames) * (pieces + 1.0f) - float(k);
      const float s = t <= 0.0f ? kLow : t >= 2.0f ? 1.0f : kLow + (1.0f - kLow) * t * 0.5f;
      scale.insert(scale.end(), {1.0f, 1.0f, s});
    }
    animation.Channel(int(k) + 1, "scale", scale);  // node 0 is the root
  }
  return animation.File();
}

}  // namespace

int MakeConstruction(const char* name, const char* modelPath, const char* animationPath) {
  Site site;
  if (!MakeSite(name, site)) {
    std::fprintf(stderr, "makemodel: no construction site named %s\n", name);
    return 2;
  }
  ModelDescription model;
  model.materials.push_back({"earth", 125, 90, 55, ""});
  model.materials.push_back({"fresh earth", 160, 120, 75, ""});
  AddModelNode(model, site.name, -1, 0.0f, 0.0f, 0.0f);
  for (size_t k = 0; k < site.pieces.size(); ++k) {
    const Piece& p = site.pieces[k];
    AddModelBox(model, "wall" + std::to_string(k + 1), 0, int(k % 2), p.x, p.y, 0.0f, p.sizeX, p.sizeY, p.height);
  }
  if (std::strcmp(modelPath, "-") != 0 && !WriteToolOutput(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  if (std::strcmp(animationPath, "-") != 0 && !WriteToolOutput(animationPath, AnimationFile(model, site))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", animationPath);
    return 1;
  }
  return 0;
}
