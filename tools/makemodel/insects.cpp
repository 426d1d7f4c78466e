#include "tools/makemodel/insects.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"
#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"
#include "tools/makemodel/packentry.h"

namespace {

// Animation records of a pack: flag bit 0 no animation, bit 2 data follows.
const int kAntWalkFrames = 24;
const float kAntWalkSwing = 25.0f;
// Standing, the legs only shift a little, slowly.
const int kAntStandFrames = 48;
const float kAntStandSwing = 3.0f;
// Dying, the legs kick wide once; striking, they lunge fast.
const int kDeathFrames = 20;
const float kDeathSwing = 40.0f;
const int kStrikeFrames = 12;
const float kStrikeSwing = 35.0f;
// The records' words: the spline's period (ms per frame of 30 a second), the strip's
// period, and the motion words (walking speed x 30 / 8, turn rate x 1920, which is
// also the tilt speed in radians per ms).
const int32_t kAntSplinePeriod = 33;
const int32_t kAntStripPeriod = 100;
const int32_t kAntWalkSpeedWord = 30;
const int32_t kAntTurnRateWord = 10;

struct Ant {
  std::string name;
  int classIndex = 0;
  std::string caste;
  int rgb[3] = {0, 0, 0};
  float length = 12.0f;
};

// Grows a box node in place about its own centre, and moves it along x.
void Reshape(ModelDescription& model, const std::string& name, float sx, float sy, float sz, float dx) {
  for (ModelNodeDesc& node : model.nodes) {
    if (node.name != name) continue;
    for (size_t i = 0; i + 2 < node.positions.size(); i += 3) {
      node.positions[i] *= sx;
      node.positions[i + 1] *= sy;
      node.positions[i + 2] *= sz;
    }
    node.translation[0] += dx;
  }
}

int FindNode(const ModelDescription& model, const std::string& name) {
  for (size_t i = 0; i < model.nodes.size(); ++i)
    if (model.nodes[i].name == name) return int(i);
  return -1;
}

// One body of the ant under the root: the castes differ in head and abdomen.
void AddBody(ModelDescription& model, const Ant& ant, const std::string& name, int body, int legs) {
  AddModelInsect(model, name, 0, body, legs, 0.0f, 0.0f, 0.0f, ant.length, ant.caste == "spider" ? 8 : 6);
  const float s = ant.length / 3.0f;
  // The wild animals: a spider's small head and round abdomen; an aphid's fat one.
  if (ant.caste == "spider") {
    Reshape(model, name + "_head", 0.7f, 0.7f, 0.7f, -s * 0.2f);
    Reshape(model, name + "_abdomen", 1.3f, 1.8f, 1.6f, -s * 0.2f);
  }
  if (ant.caste == "aphid") {
    Reshape(model, name + "_head", 0.6f, 0.6f, 0.6f, -s * 0.3f);
    Reshape(model, name + "_abdomen", 1.2f, 1.7f, 1.7f, s * 0.3f);
  }
  if (ant.caste == "soldier") Reshape(model, name + "_head", 1.7f, 1.7f, 1.5f, s * 0.3f);
  if (ant.caste == "queen") Reshape(model, name + "_abdomen", 2.0f, 1.3f, 1.2f, -s * 0.7f);
  if (ant.caste == "worker") {
    const int abdomen = FindNode(model, name + "_abdomen");
    AddModelBox(model, name + "_load_anim4", abdomen, legs, 0.0f, 0.0f, s * 0.45f, s * 0.5f, s * 0.5f, s * 0.2f);
  }
}

ModelDescription DescribeAnt(const Ant& ant) {
  ModelDescription model;
  model.materials.push_back({"shell", uint8_t(ant.rgb[0]), uint8_t(ant.rgb[1]), uint8_t(ant.rgb[2]), ""});
  model.materials.push_back(
      {"legs", uint8_t(ant.rgb[0] / 2), uint8_t(ant.rgb[1] / 2), uint8_t(ant.rgb[2] / 2), "worker.dmf"});
  model.materials.push_back({"dead", uint8_t(ant.rgb[0] / 3), uint8_t(ant.rgb[1] / 3), uint8_t(ant.rgb[2] / 3), ""});
  AddModelNode(model, ant.name, -1, 0.0f, 0.0f, 0.0f);
  // The first child is the last variant: the death body, then the living one.
  AddBody(model, ant, "Ma_dead", 2, 2);
  AddBody(model, ant, "Ma_body", 0, 1);
  return model;
}

void PutAntRecord(std::vector<uint8_t>& out, uint32_t flags, size_t dataSize) {
  PutAnimationRecord(out, flags, dataSize,
                     S_PACK_MOTION{kAntSplinePeriod, kAntStripPeriod, kAntWalkSpeedWord, kAntTurnRateWord});
}

}  // namespace

int MakeAntPack(const char* descriptionPath, const char* packPath) {
  std::string text;
  if (!ReadText(descriptionPath, text)) {
    std::fprintf(stderr, "makemodel: cannot read %s\n", descriptionPath);
    return 1;
  }
  int race = -1;
  std::vector<Ant> ants;
  const bool read = ForEachStatement("makemodel", descriptionPath, text, [&](const std::string& word, auto& rest) {
    if (word == "race") return bool(rest >> race) && race >= 0 && race < 256;
    if (word != "ant") return false;
    Ant ant;
    bool ok =
        bool(rest >> ant.name >> ant.classIndex >> ant.caste >> ant.rgb[0] >> ant.rgb[1] >> ant.rgb[2] >> ant.length) &&
        ant.name.size() <= 16 && ant.classIndex >= 0 && ant.classIndex < 110 && ant.length > 0.0f &&
        (ant.caste == "worker" || ant.caste == "soldier" || ant.caste == "queen" || ant.caste == "spider" ||
         ant.caste == "aphid");
    for (int c : ant.rgb) ok = ok && c >= 0 && c <= 255;
    if (ok) ants.push_back(ant);
    return ok;
  });
  if (!read) return 1;
  if (race < 0 || ants.empty()) {
    std::fprintf(stderr, "makemodel: %s: a race and at least one ant are needed\n", descriptionPath);
    return 1;
  }

  const int kRecords = 4;  // walk, stand, death, strike
  std::vector<uint8_t> out = {'M', 'K', 'P', ' '};
  Put32(out, uint32_t(ants.size()));
  Put32(out, uint32_t(ants.size() * kRecords));
  Put32(out, 0);
  for (const Ant& ant : ants) {
    ModelDescription model = DescribeAnt(ant);
    const std::vector<uint8_t> o3d = WriteModelFile(model);
    model.walkFrames = kAntWalkFrames;
    model.walkSwingDegrees = kAntWalkSwing;
    const std::vector<uint8_t> walk = WriteAnimationFile(model);
    model.walkFrames = kAntStandFrames;
    model.walkSwingDegrees = kAntStandSwing;
    const std::vector<uint8_t> stand = WriteAnimationFile(model);
    model.walkFrames = kDeathFrames;
    model.walkSwingDegrees = kDeathSwing;
    const std::vector<uint8_t> death = WriteAnimationFile(model);
    model.walkFrames = kStrikeFrames;
    model.walkSwingDegrees = kStrikeSwing;
    const std::vector<uint8_t> strike = WriteAnimationFile(model);
    if (o3d.empty() || walk.empty() || stand.empty() || death.empty() || strike.empty()) {
      std::fprintf(stderr, "makemodel: cannot model %s\n", ant.name.c_str());
      return 1;
    }
    PutModelEntry(out, o3d.size(), kRecords, race, ant.classIndex, ant.name);
    PutPackBlock(out, o3d);
    PutAntRecord(out, MKP_RECORD_DATA, walk.size());
    PutAntRecord(out, MKP_RECORD_DATA, stand.size());
    PutAntRecord(out, MKP_RECORD_DATA, death.size());
    PutAntRecord(out, MKP_RECORD_DATA, strike.size());
    PutPackBlock(out, walk);
    PutPackBlock(out, stand);
    PutPackBlock(out, death);
    PutPackBlock(out, strike);
  }
  if (!WriteToolOutput(packPath, out)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", packPath);
    return 1;
  }
  return 0;
}

int MakeImpact(int n, const char* modelPath) {
  if (n < 1 || n > 4) {
    std::fprintf(stderr, "makemodel: impact %d: 1 to 4\n", n);
    return 1;
  }
  // Four flashes of different colours and sizes; the material's last digit makes the
  // texture a strip of four frames.
  static const uint8_t kColours[4][3] = {{255, 230, 120}, {255, 160, 60}, {250, 250, 220}, {230, 90, 40}};
  static const float kSizes[4] = {5.0f, 6.0f, 4.0f, 7.0f};
  ModelDescription model;
  model.materials.push_back({"impact_anim4", kColours[n - 1][0], kColours[n - 1][1], kColours[n - 1][2], ""});
  AddModelBox(model, "flash", -1, 0, 0.0f, 0.0f, 0.0f, kSizes[n - 1], 0.2f, kSizes[n - 1]);
  if (!WriteToolOutput(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  return 0;
}
