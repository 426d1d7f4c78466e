#include "tools/makemodel/scrolltext.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/keyframes.h"
#include "tools/makemodel/output.h"

namespace {

const int PLATES = 24, ACROSS = 3;
const int MAP_SIDE = 256;
// A plate's side: three across fill most of the picture's width at the camera's
// distance of 130 with its field of view of 70 degrees.
const float PLATE = 48.0f;
const float TILT_DEGREES = 35.0f;
// Along the plane, where the text's top edge enters the picture at the bottom and
// where a point leaves it at the top.
const float ENTER = -62.0f, LEAVE = 137.0f;

struct Kind {
  const char* kind;  // as the command line names it
  const char* name;  // base name of the files and nodes
  int usedBands;     // bands that hold text: the roll ends when the last one has gone
  int seconds;       // length of the roll
};
const Kind KINDS[] = {{"letexte", "LETEXTE", 2, 20}, {"lescredits", "LESCREDITS", 2, 24}};

struct Plane {
  float upY, upZ;  // the plane's up direction
};

Plane TiltedPlane() {
  const float a = TILT_DEGREES * 3.14159265f / 180.0f;
  return {std::sin(a), std::cos(a)};
}

// The plate of band b, column c, with the top edge of the text `s` along the plane.
void PlateCentre(int plate, float s, const Plane& p, float out[3]) {
  const int band = plate / ACROSS, column = plate % ACROSS;
  const float along = s - (float(band) + 0.5f) * PLATE;
  out[0] = (float(column) - 1.0f) * PLATE;
  out[1] = along * p.upY;
  out[2] = along * p.upZ;
}

ModelDescription Plates(const char* base, const Plane& p) {
  ModelDescription model;
  AddModelNode(model, base, -1, 0.0f, 0.0f, 0.0f);
  const float h = PLATE / 2.0f;
  for (int i = 0; i < PLATES; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", base, i);
    model.materials.push_back({name, 255, 255, 255, std::string(name) + ".dmf"});
    ModelNodeDesc node;
    node.name = name;
    node.parent = 0;
    node.material = i;
    PlateCentre(i, ENTER, p, node.translation);
    // Corners: top-left, top-right, bottom-right, bottom-left; the map's top row at
    // the plate's top edge.
    const float corners[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      node.positions.insert(node.positions.end(), {corners[k][0], corners[k][1] * p.upY, corners[k][1] * p.upZ});
      node.uvs.insert(node.uvs.end(), {uvs[k][0], uvs[k][1]});
    }
    node.indices = {0, 1, 2, 0, 2, 3};
    model.nodes.push_back(node);
  }
  return model;
}

std::vector<uint8_t> Roll(const ModelDescription& model, const Kind& kind, const Plane& p) {
  // One key a second, straight lines between them.
  KeyframeAnimation animation(model, kind.name, kind.seconds, 1);
  const float end = LEAVE + float(kind.usedBands) * PLATE + 5.0f;
  for (int i = 0; i < PLATES; ++i) {
    std::vector<float> position;
    for (int k = 0; k <= kind.seconds; ++k) {
      const float s = ENTER + (end - ENTER) * float(k) / float(kind.seconds);
      float at[3];
      PlateCentre(i, s, p, at);
      position.insert(position.end(), {at[0], at[1], at[2]});
    }
    animation.Channel(i + 1, "translation", position);
  }
  return animation.File();
}

bool WriteScrollFile(const char* path, const std::vector<uint8_t>& bytes) {
  if (std::strcmp(path, "-") == 0) return true;
  if (WriteToolOutput(path, bytes)) return true;
  std::fprintf(stderr, "makemodel: cannot write %s\n", path);
  return false;
}

}  // namespace

int MakeScrollText(const char* kind, const char* modelPath, const char* animationPath, const char* textureFolder) {
  const Kind* found = nullptr;
  for (const Kind& k : KINDS)
    if (std::strcmp(kind, k.kind) == 0) found = &k;
  if (!found) {
    std::fprintf(stderr, "makemodel: no scrolling text %s\n", kind);
    return 2;
  }
  const Plane plane = TiltedPlane();
  const ModelDescription model = Plates(found->name, plane);
  if (!WriteScrollFile(modelPath, WriteModelFile(model))) return 1;
  if (!WriteScrollFile(animationPath, Roll(model, *found, plane))) return 1;
  if (std::strcmp(textureFolder, "-") == 0) return 0;
  const std::vector<uint8_t> black(size_t(MAP_SIDE) * MAP_SIDE * 3, 0);
  for (int i = 0; i < PLATES; ++i) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/%s%02d.dmf", textureFolder, found->name, i);
    if (!stbi_write_png(path, MAP_SIDE, MAP_SIDE, 3, black.data(), MAP_SIDE * 3)) {
      std::fprintf(stderr, "makemodel: cannot write %s\n", path);
      return 1;
    }
  }
  return 0;
}
