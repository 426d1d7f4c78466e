// The seven landslides of the anthills: clumps of earth that fall from the ceiling
// and break on the floor, over 20 frames.
#include "tools/makemodel/landslide.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/keyframes.h"
#include "tools/makemodel/output.h"

namespace {

const int kSlideFrames = 20;
const int kSlideFramesPerSecond = 30;
const int kFallFrames = 12;  // then the clumps break and spread

struct Clump {
  float x, y, z;  // start, above the floor
  float size;
  float spread;  // how far out the pieces slide when it breaks
};

// A small fixed sequence per landslide, so every build makes the same files.
class Sequence {
 public:
  explicit Sequence(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  float Next(float low, float high) {
    state = state * 1664525u + 1013904223u;
    return low + (high - low) * float(state >> 8) / float(1u << 24);
  }

 private:
  uint32_t state;
};

std::vector<Clump> Clumps(int number) {
  Sequence random{static_cast<uint32_t>(number)};
  std::vector<Clump> clumps(size_t(5 + number));
  for (Clump& c : clumps) {
    const float angle = random.Next(0.0f, 6.2831853f);
    const float radius = random.Next(0.0f, 7.0f);
    c.x = radius * std::cos(angle);
    c.y = radius * std::sin(angle);
    c.size = random.Next(1.5f, 4.5f);
    c.z = random.Next(14.0f, 24.0f);
    c.spread = random.Next(1.3f, 1.8f);
  }
  return clumps;
}

std::vector<uint8_t> AnimationFile(const ModelDescription& model, const std::vector<Clump>& clumps) {
  KeyframeAnimation animation(model, "landslide", kSlideFrames, kSlideFramesPerSecond);
  for (size_t k = 0; k < clumps.size(); ++k) {
    const Clump& c = clumps[k];
    const float floor = c.size * 0.5f;
    std::vector<float> position, scale;
    for (int f = 0; f <= kSlideFrames; ++f) {
      if (f <= kFallFrames) {
        // Falling faster and faster.
        const float s = float(f) / kFallFrames;
        position.insert(position.end(), {c.x, c.y, c.z - (c.z - floor) * s * s});
        scale.insert(scale.end(), {1.0f, 1.0f, 1.0f});
      } else {
        // Broken: the clump flattens and its earth slides outwards.
        const float s = float(f - kFallFrames) / float(kSlideFrames - kFallFrames);
        const float out = 1.0f + (c.spread - 1.0f) * s;
        const float flat = 1.0f - 0.75f * s;
        position.insert(position.end(), {c.x * out, c.y * out, floor * flat});
        scale.insert(scale.end(), {1.0f + 0.6f * s, 1.0f + 0.6f * s, flat});
      }
    }
    const int node = int(k) + 1;  // node 0 is the root
    animation.Channel(node, "translation", position);
    animation.Channel(node, "scale", scale);
  }
  return animation.File();
}

}  // namespace

int MakeLandslide(int number, const char* modelPath, const char* animationPath) {
  if (number < 1 || number > 7) {
    std::fprintf(stderr, "makemodel: landslide number %d is not 1 to 7\n", number);
    return 2;
  }
  const std::vector<Clump> clumps = Clumps(number);
  ModelDescription model;
  model.materials.push_back({"earth", 120, 85, 50, ""});
  model.materials.push_back({"clay", 150, 105, 65, ""});
  AddModelNode(model, "eboul", -1, 0.0f, 0.0f, 0.0f);
  for (size_t k = 0; k < clumps.size(); ++k) {
    const Clump& c = clumps[k];
    AddModelBox(model, "clump" + std::to_string(k + 1), 0, int(k % 2), c.x, c.y, c.z, c.size, c.size * 0.9f,
                c.size * 0.8f);
  }
  if (std::strcmp(modelPath, "-") != 0 && !WriteToolOutput(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  if (std::strcmp(animationPath, "-") != 0 && !WriteToolOutput(animationPath, AnimationFile(model, clumps))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", animationPath);
    return 1;
  }
  return 0;
}
