/*
 * Turns a text description into one pack of flying insects. All statements are read and checked
 * first; then each flyer becomes a node tree, from which a model file and three animations are
 * made with different swing settings. Entry, model, six records and animation blocks go into one
 * buffer in that order. A flyer that fails stops the run before anything is written.
 */
#include "tools/makemodel/flyers.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/DescriptionFile.h"
#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"
#include "tools/makemodel/packentry.h"

namespace {

// Animation records of a pack: flag bit 0 no animation, bit 2 data follows.
// Records 0 to 5: walk, stand, then none up to the flight.
const int kRecords = 6;
const int kWalkFrames = 24;
const float kWalkSwing = 25.0f;
const int kStandFrames = 48;
const float kStandSwing = 3.0f;
// The wings beat quickly through a wide arc.
const int kFlightFrames = 4;
const float kFlightSwing = 70.0f;
// At 33 ms a frame the 24 walk frames last about 0.8 s, the 48 standing ones 1.6 s and the 4 of
// flight 0.13 s.
const int32_t kSplinePeriod = 33;
const int32_t kStripPeriod = 100;
const int32_t kWalkSpeedWord = 30;
// In the air the speed is the share of a curve segment flown at each full update (the
// flight record's word counts 0.04 of a walking one): about half a segment.
const int32_t kFlightSpeedWord = 48;
const int32_t kTurnRateWord = 10;

struct Flyer {
  std::string name;
  int classIndex = 0;
  int rgb[3] = {0, 0, 0};
  float length = 12.0f;
  // A transport beetle carries its load on its back: a node that the game shows
  // while the beetles carry a group.
  bool load = false;
};

const char* const kLoadNode = "cac_thr";

void PutRecord(std::vector<uint8_t>& out, uint32_t flags, size_t dataSize, int32_t speedWord = kWalkSpeedWord) {
  PutAnimationRecord(out, flags, dataSize, S_PACK_MOTION{kSplinePeriod, kStripPeriod, speedWord, kTurnRateWord});
}

ModelDescription DescribeFlyer(const Flyer& flyer) {
  ModelDescription model;
  // Materials are used by position: 0 shell, 1 legs, 2 wings, and 3 the load, pushed last so the
  // others keep their numbers without it.
  model.materials.push_back({"shell", uint8_t(flyer.rgb[0]), uint8_t(flyer.rgb[1]), uint8_t(flyer.rgb[2]), ""});
  model.materials.push_back(
      {"legs", uint8_t(flyer.rgb[0] / 2), uint8_t(flyer.rgb[1] / 2), uint8_t(flyer.rgb[2] / 2), "worker.dmf"});
  model.materials.push_back({"wings", 225, 235, 245, ""});
  AddModelNode(model, flyer.name, -1, 0.0f, 0.0f, 0.0f);
  AddModelInsect(model, "Ma_body", 0, 0, 1, 0.0f, 0.0f, 0.0f, flyer.length, 6);
  // The wings and the load hang from the thorax; its index is looked up by name because
  // AddModelInsect adds several nodes.
  int thorax = -1;
  for (size_t i = 0; i < model.nodes.size(); ++i)
    if (model.nodes[i].name == "Ma_body_thorax") thorax = int(i);
  // A length of 12 gives s = 4: wings 6.4 long, 5.2 wide and 0.2 thick, set 3.6 to either side.
  const float s = flyer.length / 3.0f;
  for (const float side : {1.0f, -1.0f}) {
    AddModelBox(model, side > 0 ? "Ma_body_wing_left" : "Ma_body_wing_right", thorax, 2, -s * 0.4f, side * s * 0.9f,
                s * 0.45f, s * 1.6f, s * 1.3f, s * 0.05f);
  }
  if (flyer.load) {
    model.materials.push_back({"load", 120, 85, 50, ""});
    AddModelBox(model, kLoadNode, thorax, 3, s * 0.2f, 0.0f, s * 0.75f, s * 1.8f, s * 1.1f, s * 0.7f);
  }
  return model;
}

// The flight: the wings swing, the legs keep still.
ModelDescription FlightOf(ModelDescription model) {
  // Overwriting the flag on every node also clears it on the real legs. The model is a copy, so
  // the caller's keeps its legs.
  for (ModelNodeDesc& node : model.nodes) node.leg = node.name.find("_wing_") != std::string::npos;
  model.walkFrames = kFlightFrames;
  model.walkSwingDegrees = kFlightSwing;
  return model;
}

}  // namespace

int MakeFlyerPack(const char* descriptionPath, const char* packPath) {
  std::string text;
  if (!ReadText(descriptionPath, text)) {
    std::fprintf(stderr, "makemodel: cannot read %s\n", descriptionPath);
    return 1;
  }
  int race = -1;
  std::vector<Flyer> flyers;
  const bool read = ForEachStatement("makemodel", descriptionPath, text, [&](const std::string& word, auto& rest) {
    if (word == "race") return bool(rest >> race) && race >= 0 && race < 256;
    if (word != "flyer") return false;
    Flyer flyer;
    bool ok =
        bool(rest >> flyer.name >> flyer.classIndex >> flyer.rgb[0] >> flyer.rgb[1] >> flyer.rgb[2] >> flyer.length) &&
        flyer.name.size() <= 16 && flyer.classIndex >= 0 && flyer.classIndex < 110 && flyer.length > 0.0f;
    // The colours stay int until checked: 256 is refused here, where a cast to uint8_t would make
    // it 0.
    for (int c : flyer.rgb) ok = ok && c >= 0 && c <= 255;
    std::string option;
    // The only word accepted after the length is "load"; another one rejects the statement.
    if (ok && rest >> option) {
      flyer.load = option == "load";
      ok = flyer.load;
    }
    if (ok) flyers.push_back(flyer);
    return ok;
  });
  if (!read) return 1;
  if (race < 0 || flyers.empty()) {
    std::fprintf(stderr, "makemodel: %s: a race and at least one flyer are needed\n", descriptionPath);
    return 1;
  }

  std::vector<uint8_t> out = {'M', 'K', 'P', ' '};
  Put32(out, uint32_t(flyers.size()));
  // Empty records count too: three flyers give 18.
  Put32(out, uint32_t(flyers.size() * kRecords));
  Put32(out, 0);
  for (const Flyer& flyer : flyers) {
    ModelDescription model = DescribeFlyer(flyer);
    const std::vector<uint8_t> o3d = WriteModelFile(model);
    model.walkFrames = kWalkFrames;
    model.walkSwingDegrees = kWalkSwing;
    const std::vector<uint8_t> walk = WriteAnimationFile(model);
    model.walkFrames = kStandFrames;
    model.walkSwingDegrees = kStandSwing;
    const std::vector<uint8_t> stand = WriteAnimationFile(model);
    const std::vector<uint8_t> flight = WriteAnimationFile(FlightOf(model));
    if (o3d.empty() || walk.empty() || stand.empty() || flight.empty()) {
      std::fprintf(stderr, "makemodel: cannot model %s\n", flyer.name.c_str());
      return 1;
    }
    PutModelEntry(out, o3d.size(), kRecords, race, flyer.classIndex, flyer.name);
    PutPackBlock(out, o3d);
    // A record's position is its animation number, so 2 to 4 are filled with empty ones to keep
    // the flight at 5. The data blocks then follow in the order of their records.
    PutRecord(out, MKP_RECORD_DATA, walk.size());
    PutRecord(out, MKP_RECORD_DATA, stand.size());
    for (int r = 2; r < 5; ++r) PutRecord(out, MKP_RECORD_NONE, 0);
    // Read as a walking word, 48 is a speed of 12.8 (48 x 8 / 30); 0.04 of that is 0.51 of a
    // segment.
    PutRecord(out, MKP_RECORD_DATA, flight.size(), kFlightSpeedWord);
    PutPackBlock(out, walk);
    PutPackBlock(out, stand);
    PutPackBlock(out, flight);
  }
  if (!WriteToolOutput(packPath, out)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", packPath);
    return 1;
  }
  return 0;
}
