// The seven landslides of the anthills: clumps of earth that fall from the ceiling
// and break on the floor, over 20 frames.
#include "tools/makemodel/landslide.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"

namespace {

const int kFrames = 20;
const int kFramesPerSecond = 30;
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

int AddFloats(tinygltf::Model& m, const std::vector<float>& values, int type, int components) {
  tinygltf::Buffer& buffer = m.buffers[0];
  const size_t offset = buffer.data.size();
  buffer.data.resize(offset + values.size() * sizeof(float));
  std::memcpy(buffer.data.data() + offset, values.data(), values.size() * sizeof(float));
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = offset;
  view.byteLength = values.size() * sizeof(float);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = int(m.bufferViews.size() - 1);
  a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  a.type = type;
  a.count = values.size() / size_t(components);
  if (components == 1) {
    a.minValues = {values.front()};
    a.maxValues = {values.back()};
  }
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

void Channel(tinygltf::Model& m, tinygltf::Animation& animation, int input, int node, const char* path,
             const std::vector<float>& values) {
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = AddFloats(m, values, TINYGLTF_TYPE_VEC3, 3);
  sampler.interpolation = "LINEAR";
  animation.samplers.push_back(sampler);
  tinygltf::AnimationChannel channel;
  channel.sampler = int(animation.samplers.size() - 1);
  channel.target_node = node;
  channel.target_path = path;
  animation.channels.push_back(channel);
}

std::vector<uint8_t> AnimationFile(const ModelDescription& model, const std::vector<Clump>& clumps) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "makemodel";
  m.buffers.resize(1);
  tinygltf::Scene scene;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    tinygltf::Node n;
    n.name = model.nodes[i].name;
    const float* t = model.nodes[i].translation;
    if (t[0] != 0 || t[1] != 0 || t[2] != 0) n.translation = {t[0], t[1], t[2]};
    m.nodes.push_back(n);
    if (model.nodes[i].parent < 0)
      scene.nodes.push_back(int(i));
    else
      m.nodes[size_t(model.nodes[i].parent)].children.push_back(int(i));
  }
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  std::vector<float> times;
  for (int f = 0; f <= kFrames; ++f) times.push_back(float(f) / kFramesPerSecond);
  const int input = AddFloats(m, times, TINYGLTF_TYPE_SCALAR, 1);
  tinygltf::Animation animation;
  animation.name = "landslide";
  for (size_t k = 0; k < clumps.size(); ++k) {
    const Clump& c = clumps[k];
    const float floor = c.size * 0.5f;
    std::vector<float> position, scale;
    for (int f = 0; f <= kFrames; ++f) {
      if (f <= kFallFrames) {
        // Falling faster and faster.
        const float s = float(f) / kFallFrames;
        position.insert(position.end(), {c.x, c.y, c.z - (c.z - floor) * s * s});
        scale.insert(scale.end(), {1.0f, 1.0f, 1.0f});
      } else {
        // Broken: the clump flattens and its earth slides outwards.
        const float s = float(f - kFallFrames) / float(kFrames - kFallFrames);
        const float out = 1.0f + (c.spread - 1.0f) * s;
        const float flat = 1.0f - 0.75f * s;
        position.insert(position.end(), {c.x * out, c.y * out, floor * flat});
        scale.insert(scale.end(), {1.0f + 0.6f * s, 1.0f + 0.6f * s, flat});
      }
    }
    const int node = int(k) + 1;  // node 0 is the root
    Channel(m, animation, input, node, "translation", position);
    Channel(m, animation, input, node, "scale", scale);
  }
  m.animations.push_back(animation);

  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);
  std::ostringstream out;
  if (!writer.WriteGltfSceneToStream(&m, out, false, true)) return {};
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out) && !bytes.empty();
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
  if (std::strcmp(modelPath, "-") != 0 && !Write(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  if (std::strcmp(animationPath, "-") != 0 && !Write(animationPath, AnimationFile(model, clumps))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", animationPath);
    return 1;
  }
  return 0;
}
