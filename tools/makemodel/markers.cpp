#include "tools/makemodel/markers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/keyframes.h"
#include "tools/makemodel/output.h"

namespace {

const int kDestiFrames = 24;
const int kDestiFramesPerSecond = 24;

// A green arrow pointing down at the ground point over a flat ring.
ModelDescription Destination() {
  ModelDescription model;
  model.materials.push_back({"arrow", 60, 200, 70, ""});
  model.materials.push_back({"ring", 230, 230, 120, ""});
  AddModelNode(model, "desti", -1, 0.0f, 0.0f, 0.0f);
  AddModelPrism(model, "ring", 0, 1, 0.0f, 0.0f, 0.0f, 9.0f, 0.6f, 16);
  AddModelNode(model, "arrow", 0, 0.0f, 0.0f, 6.0f);
  AddModelPrism(model, "tip", 2, 0, 0.0f, 0.0f, 0.0f, 3.0f, 5.0f, 4);
  AddModelBox(model, "shaft", 2, 0, 0.0f, 0.0f, 9.0f, 2.0f, 2.0f, 8.0f);
  return model;
}

// The arrow bobs once a cycle above the ring.
std::vector<uint8_t> DestinationAnimation(const ModelDescription& model) {
  KeyframeAnimation animation(model, "desti", kDestiFrames, kDestiFramesPerSecond);
  std::vector<float> position;
  for (int f = 0; f <= kDestiFrames; ++f) {
    const float s = std::sin(6.2831853f * float(f) / float(kDestiFrames));
    position.insert(position.end(), {0.0f, 0.0f, 6.0f + 3.0f * s});
  }
  animation.Channel(2, "translation", position);
  return animation.File();
}

// A small bright post for each place of the ground ring.
ModelDescription Select() {
  ModelDescription model;
  model.materials.push_back({"post", 255, 220, 60, ""});
  AddModelNode(model, "select", -1, 0.0f, 0.0f, 0.0f);
  AddModelPrism(model, "post", 0, 0, 0.0f, 0.0f, 0.0f, 1.2f, 3.0f, 6);
  return model;
}

const int kBrancheFrames = 24;
const int kBrancheFramesPerSecond = 24;
const float kBudStart = -18.0f;
const float kBudEnd = 18.0f;

// A twig with two side shoots, and a bud that carries the branch's light: the first
// node under the root, where the game hangs the light in its owner's colour.
ModelDescription Branche() {
  ModelDescription model;
  model.materials.push_back({"bark", 110, 75, 40, ""});
  model.materials.push_back({"bud", 240, 230, 150, ""});
  AddModelNode(model, "branche", -1, 0.0f, 0.0f, 0.0f);
  AddModelNode(model, "light", 0, kBudStart, 0.0f, 4.0f);
  AddModelPrism(model, "bud", 1, 1, 0.0f, 0.0f, -1.0f, 2.0f, 3.0f, 6);
  AddModelBox(model, "stem", 0, 0, 0.0f, 0.0f, 0.0f, 40.0f, 3.0f, 3.0f);
  AddModelBox(model, "shoot1", 0, 0, -8.0f, 6.0f, 0.0f, 2.0f, 12.0f, 2.0f);
  AddModelBox(model, "shoot2", 0, 0, 10.0f, -5.0f, 0.0f, 2.0f, 10.0f, 2.0f);
  return model;
}

// The bud, and its light, climb along the stem as the next unit grows: the game shows
// the frame of its progress.
std::vector<uint8_t> BrancheAnimation(const ModelDescription& model) {
  KeyframeAnimation animation(model, "branche", kBrancheFrames, kBrancheFramesPerSecond);
  std::vector<float> position, scale;
  for (int f = 0; f <= kBrancheFrames; ++f) {
    const float t = float(f) / float(kBrancheFrames);
    position.insert(position.end(), {kBudStart + (kBudEnd - kBudStart) * t, 0.0f, 4.0f});
    const float s = 1.0f + t;
    scale.insert(scale.end(), {s, s, s});
  }
  animation.Channel(1, "translation", position);
  animation.Channel(1, "scale", scale);
  return animation.File();
}

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  if (std::strcmp(path, "-") == 0) return true;
  if (WriteToolOutput(path, bytes)) return true;
  std::fprintf(stderr, "makemodel: cannot write %s\n", path);
  return false;
}

}  // namespace

int MakeMarker(const char* kind, const char* modelPath, const char* animationPath) {
  ModelDescription model;
  const bool desti = std::strcmp(kind, "desti") == 0;
  if (desti)
    model = Destination();
  else if (std::strcmp(kind, "select") == 0)
    model = Select();
  else if (std::strcmp(kind, "branche") == 0)
    model = Branche();
  else {
    std::fprintf(stderr, "makemodel: no marker %s\n", kind);
    return 2;
  }
  const bool branche = std::strcmp(kind, "branche") == 0;
  if (!desti && !branche && std::strcmp(animationPath, "-") != 0) {
    std::fprintf(stderr, "makemodel: the marker %s has no animation\n", kind);
    return 2;
  }
  if (!Write(modelPath, WriteModelFile(model))) return 1;
  if (desti && !Write(animationPath, DestinationAnimation(model))) return 1;
  if (branche && !Write(animationPath, BrancheAnimation(model))) return 1;
  return 0;
}
