// The tunnel mouths of the crossings: an arch of earth blocks over a dark hole that
// leads down under the water, with a mound of earth over the arch. The mouth looks
// along -y (the game turns it so), the tunnel running on toward +y. The three mouths
// differ in their earth, to sit in plain ground, in grass and in sand.
#include "tools/makemodel/tunnel.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"

namespace {

struct Earth {
  uint8_t arch[3];
  uint8_t mound[3];
};
const Earth kEarths[3] = {
    {{128, 96, 62}, {104, 80, 52}},      // plain ground
    {{118, 100, 60}, {86, 120, 58}},     // grass over the mound
    {{196, 170, 120}, {214, 192, 142}},  // sand
};

const float kTunnelPi = 3.14159265f;
const int kArchBlocks = 9;
const float kArchRadius = 11.0f;  // to the middle of the blocks
const float kBlockSize = 5.0f;

int AddMaterial(ModelDescription& model, const char* name, const uint8_t rgb[3]) {
  ModelMaterialDesc material;
  material.name = name;
  material.r = rgb[0], material.g = rgb[1], material.b = rgb[2];
  model.materials.push_back(material);
  return static_cast<int>(model.materials.size()) - 1;
}

ModelDescription TunnelMouth(const Earth& earth) {
  ModelDescription model;
  const uint8_t dark[3] = {14, 10, 8};
  const int archMaterial = AddMaterial(model, "arch", earth.arch);
  const int moundMaterial = AddMaterial(model, "mound", earth.mound);
  const int holeMaterial = AddMaterial(model, "hole", dark);
  AddModelNode(model, "tunnel", -1, 0, 0, 0);
  // The hole: a dark floor sinking into the tunnel and a dark back wall.
  AddModelBox(model, "hole_floor", 0, holeMaterial, 0, 6, 0.2f, 2 * kArchRadius - kBlockSize, 12, 0.4f);
  AddModelBox(model, "hole_back", 0, holeMaterial, 0, 12, kArchRadius / 2, 2 * kArchRadius, 1, kArchRadius + 2);
  // The arch: blocks on a half circle standing in the plane y = 0.
  for (int k = 0; k < kArchBlocks; ++k) {
    const float angle = kTunnelPi * static_cast<float>(k) / static_cast<float>(kArchBlocks - 1);
    const float x = kArchRadius * std::cos(angle);
    const float z = kArchRadius * std::sin(angle) + kBlockSize / 2;
    AddModelBox(model, "arch" + std::to_string(k), 0, archMaterial, x, 0, z, kBlockSize, kBlockSize + 2, kBlockSize);
  }
  // The mound over the tunnel behind the arch.
  AddModelBox(model, "mound", 0, moundMaterial, 0, 9, kArchRadius + 2, 2 * kArchRadius + 10, 16, 6);
  AddModelBox(model, "mound_side_left", 0, moundMaterial, -kArchRadius - 4, 9, 5, 6, 16, 10);
  AddModelBox(model, "mound_side_right", 0, moundMaterial, kArchRadius + 4, 9, 5, 6, 16, 10);
  return model;
}

}  // namespace

int MakeTunnelMouth(int number, const char* path) {
  if (number < 1 || number > 3) {
    std::fprintf(stderr, "makemodel: tunnel mouth %d: 1 to 3 expected\n", number);
    return 2;
  }
  const std::vector<uint8_t> bytes = WriteModelFile(TunnelMouth(kEarths[number - 1]));
  if (!WriteToolOutput(path, bytes)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
