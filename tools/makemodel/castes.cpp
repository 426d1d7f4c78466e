/*
 * Produces a pack of home castes from a text description, or one stage of the queen's
 * transformation. For a pack, MakeCastePack reads statements into Caste values, DescribeCaste
 * reshapes a common insect for each, and the result is written with four animations drawn from
 * that same description. For a transformation, kStages gives the timing and scales while the model
 * stays the same. Parents and animation channels refer to nodes by index, so the order of adding
 * nodes matters.
 */
#include "tools/makemodel/castes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"
#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/keyframes.h"
#include "tools/makemodel/output.h"
#include "tools/makemodel/packentry.h"

namespace {

struct Caste {
  std::string name;
  int classIndex = 0;
  std::string kind;
  int rgb[3] = {0, 0, 0};
  float length = 12.0f;
};

// Walk, stand, death and strike: frames and leg swing of each.
const int kFrames[4] = {24, 48, 20, 12};
const float kSwings[4] = {25.0f, 3.0f, 40.0f, 35.0f};

// Gives null when no node has the name; DescribeCaste uses the result unchecked, so it must ask
// for names that AddModelInsect makes. The pointer aims into model.nodes, so finish with it before
// adding nodes.
ModelNodeDesc* Node(ModelDescription& model, const std::string& name) {
  for (ModelNodeDesc& node : model.nodes)
    if (node.name == name) return &node;
  return nullptr;
}

// Grows a box node about its own centre.
void Grow(ModelNodeDesc& node, float sx, float sy, float sz) {
  for (size_t i = 0; i + 2 < node.positions.size(); i += 3) {
    node.positions[i] *= sx;
    node.positions[i + 1] *= sy;
    node.positions[i + 2] *= sz;
  }
}

ModelDescription DescribeCaste(const Caste& c) {
  ModelDescription model;
  model.materials.push_back({"shell", uint8_t(c.rgb[0]), uint8_t(c.rgb[1]), uint8_t(c.rgb[2]), ""});
  model.materials.push_back({"legs", uint8_t(c.rgb[0] / 2), uint8_t(c.rgb[1] / 2), uint8_t(c.rgb[2] / 2), ""});
  model.materials.push_back({"wing", 230, 230, 240, ""});
  AddModelNode(model, c.name, -1, 0.0f, 0.0f, 0.0f);
  AddModelInsect(model, "body", 0, 0, 1, 0.0f, 0.0f, 0.0f, c.length, 6);
  const float s = c.length / 3.0f;
  ModelNodeDesc* abdomen = Node(model, "body_abdomen");
  if (c.kind == "gourd" || c.kind == "nurse") {
    // From here on the node can't be found as "body_abdomen", but the pointer still reaches it. A
    // nurse gets the new name and keeps the plain insect's size.
    abdomen->name = "gour_abd";
    if (c.kind == "gourd") Grow(*abdomen, 1.6f, 2.0f, 2.0f);
  }
  if (c.kind == "greenfly") {
    Grow(*abdomen, 0.9f, 1.4f, 1.5f);
    Grow(*Node(model, "body_head"), 0.7f, 0.7f, 0.7f);
  }
  // A burst soldier's abdomen is the node "Soldexabd" that swells in stages; a
  // doorkeeper's head is a wide plug for a doorway; a punching ball is round all over.
  if (c.kind == "burst") {
    abdomen->name = "Soldexabd";
    Grow(*abdomen, 1.2f, 1.3f, 1.3f);
  }
  if (c.kind == "doorkeeper") Grow(*Node(model, "body_head"), 1.6f, 2.2f, 1.8f);
  if (c.kind == "punchingball") {
    Grow(*abdomen, 1.5f, 1.8f, 1.8f);
    Grow(*Node(model, "body_thorax"), 1.4f, 1.6f, 1.6f);
  }
  if (c.kind == "princess") {
    int thorax = -1;
    // The wings need their parent's index, which Node does not give. With a length of 12, s is 4,
    // so they sit at y 3.6 and -3.6 and measure 8.8 by 4.8 by 0.2.
    for (size_t i = 0; i < model.nodes.size(); ++i)
      if (model.nodes[i].name == "body_thorax") thorax = int(i);
    AddModelBox(model, "wing_left", thorax, 2, -s * 0.8f, s * 0.9f, s * 0.5f, s * 2.2f, s * 1.2f, s * 0.05f);
    AddModelBox(model, "wing_right", thorax, 2, -s * 0.8f, -s * 0.9f, s * 0.5f, s * 2.2f, s * 1.2f, s * 0.05f);
  }
  return model;
}

// Keep in step with the branches of DescribeCaste: a kind missing here is refused on reading, and
// one listed only here would come out as a plain insect.
bool IsKind(const std::string& kind) {
  return kind == "princess" || kind == "gourd" || kind == "nurse" || kind == "greenfly" || kind == "burst" ||
         kind == "doorkeeper" || kind == "punchingball";
}

// The three stages: frames, and the cocoon's scale at the start and the end.
struct Stage {
  const char* name;
  int frames;
  float from, to;
  bool open;  // the cocoon opens on the queen
};
// Each row's "from" equals the "to" of the row above (1.0, then 1.3), so change them in pairs.
const Stage kStages[3] = {
    {"XformA30", 30, 0.2f, 1.0f, false}, {"XformB18", 18, 1.0f, 1.3f, false}, {"XformC30", 30, 1.3f, 1.0f, true}};

ModelDescription DescribeTransformation() {
  ModelDescription model;
  model.materials.push_back({"silk", 235, 225, 200, ""});
  model.materials.push_back({"queen", 160, 80, 40, ""});
  model.materials.push_back({"legs", 80, 40, 20, ""});
  // The order fixes the indices that TransformationAnimation uses: root 0, cocoon 1, queen 2.
  AddModelNode(model, "xform", -1, 0.0f, 0.0f, 0.0f);
  AddModelBox(model, "cocoon", 0, 0, 0.0f, 0.0f, 4.0f, 14.0f, 8.0f, 8.0f);
  AddModelInsect(model, "queen", 0, 1, 2, 0.0f, 0.0f, 0.0f, 20.0f, 6);
  return model;
}

std::vector<uint8_t> TransformationAnimation(const ModelDescription& model, const Stage& stage) {
  KeyframeAnimation animation(model, stage.name, stage.frames, 30);
  std::vector<float> cocoon, queen;
  // The last frame is included, so 30 frames give 31 keys and t ends at 1.
  for (int f = 0; f <= stage.frames; ++f) {
    const float t = float(f) / float(stage.frames);
    // In XformC30 at frame 15, t is 0.5 and s is 1.15, so the cocoon's scale is 1.15 * 0.5 + 0.01
    // = 0.585 and the queen's is 0.5.
    const float s = stage.from + (stage.to - stage.from) * t;
    // The cocoon hides the queen until the last stage, where it shrinks away.
    const float c = stage.open ? s * (1.0f - t) + 0.01f : s;
    cocoon.insert(cocoon.end(), {c, c, c});
    const float q = stage.open ? t : 0.01f;
    queen.insert(queen.end(), {q, q, q});
  }
  animation.Channel(1, "scale", cocoon);
  animation.Channel(2, "scale", queen);
  return animation.File();
}

}  // namespace

int MakeCastePack(const char* descriptionPath, const char* packPath) {
  std::string text;
  if (!ReadText(descriptionPath, text)) {
    std::fprintf(stderr, "makemodel: cannot read %s\n", descriptionPath);
    return 1;
  }
  int race = -1;
  std::vector<Caste> castes;
  const bool read = ForEachStatement("makemodel", descriptionPath, text, [&](const std::string& word, auto& rest) {
    if (word == "race") return bool(rest >> race) && race >= 0 && race < 256;
    if (word != "caste") return false;
    Caste c;
    // All seven fields are needed: a missing length fails the statement instead of falling back on
    // the default of 12.
    bool ok = bool(rest >> c.name >> c.classIndex >> c.kind >> c.rgb[0] >> c.rgb[1] >> c.rgb[2] >> c.length) &&
              c.name.size() <= 16 && c.classIndex >= 0 && c.classIndex < 110 && c.length > 0.0f && IsKind(c.kind);
    // DescribeCaste narrows the colours to uint8_t, where 256 would wrap to 0.
    for (int v : c.rgb) ok = ok && v >= 0 && v <= 255;
    if (ok) castes.push_back(c);
    return ok;
  });
  if (!read) return 1;
  if (race < 0 || castes.empty()) {
    std::fprintf(stderr, "makemodel: %s: a race and at least one caste are needed\n", descriptionPath);
    return 1;
  }
  // Must match the lengths of kFrames and kSwings, which are read with the same index.
  const int kRecords = 4;
  std::vector<uint8_t> out = {'M', 'K', 'P', ' '};
  Put32(out, uint32_t(castes.size()));
  Put32(out, uint32_t(castes.size() * kRecords));
  Put32(out, 0);
  for (const Caste& c : castes) {
    ModelDescription model = DescribeCaste(c);
    const std::vector<uint8_t> o3d = WriteModelFile(model);
    std::vector<std::vector<uint8_t>> animations;
    for (int r = 0; r < kRecords; ++r) {
      model.walkFrames = kFrames[r];
      model.walkSwingDegrees = kSwings[r];
      animations.push_back(WriteAnimationFile(model));
    }
    bool empty = o3d.empty();
    for (const auto& a : animations) empty = empty || a.empty();
    if (empty) {
      std::fprintf(stderr, "makemodel: cannot model %s\n", c.name.c_str());
      return 1;
    }
    PutModelEntry(out, o3d.size(), kRecords, race, c.classIndex, c.name);
    PutPackBlock(out, o3d);
    // All four records, with their sizes, go before the first animation block; merging the two
    // loops would interleave them and change the pack's layout.
    for (const auto& a : animations) PutAnimationRecord(out, MKP_RECORD_DATA, a.size(), S_PACK_MOTION{});
    for (const auto& a : animations) PutPackBlock(out, a);
  }
  // The pack is gathered in memory first, so a caste that cannot be modelled ends the run before
  // packPath is written.
  if (!WriteToolOutput(packPath, out)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", packPath);
    return 1;
  }
  return 0;
}

// Returns 2 for an unknown stage and 1 for a failed write. The model goes out first, so it may
// already be written when the animation fails.
int MakeTransformation(const char* name, const char* modelPath, const char* animationPath) {
  const Stage* stage = nullptr;
  for (const Stage& s : kStages)
    if (std::strcmp(s.name, name) == 0) stage = &s;
  if (!stage) {
    std::fprintf(stderr, "makemodel: transformation %s: XformA30, XformB18 or XformC30\n", name);
    return 2;
  }
  const ModelDescription model = DescribeTransformation();
  if (std::strcmp(modelPath, "-") != 0 && !WriteToolOutput(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  if (std::strcmp(animationPath, "-") != 0 && !WriteToolOutput(animationPath, TransformationAnimation(model, *stage))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", animationPath);
    return 1;
  }
  return 0;
}
