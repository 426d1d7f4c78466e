/*
 * Builds a binary glTF animation in memory. The constructor lays down the node tree and one time
 * line, Channel adds keyed values that share that time line, and File turns the whole into bytes.
 * The floats go into a single buffer, with a view and an accessor for each array.
 */
#include "tools/makemodel/keyframes.h"

#include <cstring>
#include <sstream>

KeyframeAnimation::KeyframeAnimation(const ModelDescription& model, const char* name, int frames, int framesPerSecond) {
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
    // A parent must come before its children in the description, since its node is reached here at
    // once.
    if (model.nodes[i].parent < 0)
      scene.nodes.push_back(int(i));
    else
      m.nodes[size_t(model.nodes[i].parent)].children.push_back(int(i));
  }
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  std::vector<float> times;
  // Both ends get a key: 20 frames at 30 a second make 21 times, from 0 to 0.667 s.
  for (int f = 0; f <= frames; ++f) times.push_back(float(f) / float(framesPerSecond));
  input = AddFloats(times, TINYGLTF_TYPE_SCALAR, 1);
  animation.name = name;
}

int KeyframeAnimation::AddFloats(const std::vector<float>& values, int type, int components) {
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
  // glTF requires bounds for key times. First and last serve because the times rise, so a
  // one-component array must be ascending and not empty.
  if (components == 1) {
    a.minValues = {values.front()};
    a.maxValues = {values.back()};
  }
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

// `values` needs three floats for each key time: 63 for 20 frames.
void KeyframeAnimation::Channel(int node, const char* path, const std::vector<float>& values) {
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = AddFloats(values, TINYGLTF_TYPE_VEC3, 3);
  sampler.interpolation = "LINEAR";
  animation.samplers.push_back(sampler);
  tinygltf::AnimationChannel channel;
  channel.sampler = int(animation.samplers.size() - 1);
  channel.target_node = node;
  channel.target_path = path;
  animation.channels.push_back(channel);
}

std::vector<uint8_t> KeyframeAnimation::File() {
  // The animation joins the model only for the write and is taken out even on failure, so a later
  // call does not hold it twice.
  m.animations.push_back(animation);
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);
  std::ostringstream out;
  const bool written = writer.WriteGltfSceneToStream(&m, out, false, true);
  m.animations.pop_back();
  if (!written) return {};
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
