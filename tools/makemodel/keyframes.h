// Animation files whose nodes follow keyframes: the node tree of a model description,
// one time line of frames, and a channel per animated node and property.
#pragma once
#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"

class KeyframeAnimation {
 public:
  // The model's nodes, and the time line of frames 0 to `frames` at `framesPerSecond`.
  KeyframeAnimation(const ModelDescription& model, const char* name, int frames, int framesPerSecond);
  // One value of three floats per frame for `path` ("translation" or "scale") of the node.
  void Channel(int node, const char* path, const std::vector<float>& values);
  // The binary file; empty when it cannot be written.
  std::vector<uint8_t> File();

 private:
  int AddFloats(const std::vector<float>& values, int type, int components);

  tinygltf::Model m;
  tinygltf::Animation animation;
  int input = -1;
};
