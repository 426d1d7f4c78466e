#include "tools/makedta/ground.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const int kSide = 128;
const int kStride = 8;  // texels between two mesh vertices
const float kUnitsPerTexel = 0.78125f;
const float kPi = 3.14159265f;
// The skirt under the block's edges hides the step down to a lower neighbour.
const float kSkirtDepth = -64.0f;

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// 0 on the edges, rising within a fifth of the block to 1 over its middle: ground
// that rolls across the block instead of doming over it.
float Plateau(float s, float t) {
  return Smooth(0.0f, 0.2f, s) * Smooth(0.0f, 0.2f, 1.0f - s) * Smooth(0.0f, 0.2f, t) * Smooth(0.0f, 0.2f, 1.0f - t);
}

// A small fixed variation per kind, so that every build makes the same pack.
float Phase(int kind, int salt) {
  uint32_t h = uint32_t(kind) * 2654435761u + uint32_t(salt) * 40503u;
  h ^= h >> 13;
  h *= 1274126177u;
  return float(h >> 8) / float(1u << 24);
}

using Shape = std::function<float(float s, float t)>;

Shape Bumps(int kind, float height) {
  const float p = Phase(kind, 1), q = Phase(kind, 2);
  return [=](float s, float t) {
    const float wave = 0.5f + 0.5f * std::sin(2 * kPi * (s + p)) * std::sin(2 * kPi * (t + q));
    return height * Plateau(s, t) * wave;
  };
}

Shape Hill(int kind) {
  const float p = Phase(kind, 3);
  return [=](float s, float t) {
    const float roll = 0.6f + 0.4f * std::sin(2 * kPi * (0.5f * s + 0.3f * t + p));
    return 40.0f * Plateau(s, t) * roll;
  };
}

// Standing water. The shore kinds 28 to 63 come in shapes of four kinds each, the
// shape being ((kind / 4) - 7) modulo 3: a straight shore along the block's first
// column, an outer corner whose land lies along its first row and column, and an
// inner corner whose land touches its first column's last texel only. Turned by the
// cell, the shore faces the edge or corner that the path search walks to. The shore
// part stays dry past the block's centre, so that a walk can start from the centre
// of any shore cell, and drops past it to the depth of open water, which the kinds
// 64 and 65 have everywhere: deeper than the water stands at any river level.
Shape Basin(int kind) {
  const int shape = kind >= 28 && kind <= 63 ? (kind / 4 - 7) % 3 : -1;
  return [=](float s, float t) {
    float fromShore = 1.0f;
    if (shape == 0) fromShore = s;
    if (shape == 1) fromShore = std::min(s, t);
    if (shape == 2) fromShore = std::max(s, 1.0f - t);
    return -128.0f * Smooth(0.6f, 0.8f, fromShore);
  };
}

// A channel running down the block (toward the next row before it is turned): a deep
// bed rising a little along both sides, below spring water, so that channels side by
// side make one wide river between the cliffs of their land neighbours.
Shape Channel(int kind) {
  const float p = Phase(kind, 4);
  return [=](float s, float t) {
    const float bank = Smooth(0.25f, 0.0f, std::min(s, 1.0f - s));
    return -112.0f + 8.0f * bank + 3.0f * std::sin(2 * kPi * (2 * t + p));
  };
}

// The slopes between two levels (30 units apart, 120 height steps): each rises evenly
// from its low corners to its high ones, so that neighbouring slopes and the flat
// ground of either level meet edge to edge and a hill's side reads as one slope. Before it is turned a ramp
// rises toward its last row, a corner toward its last row and column only, and an
// inner corner everywhere but toward its first row and column.
// The last texel row or column reaches the full rise.
float Rise(float x) { return std::clamp(x * kSide / float(kSide - 1), 0.0f, 1.0f); }
Shape Ramp() {
  return [](float, float t) { return 120.0f * Rise(t); };
}
Shape Corner() {
  return [](float s, float t) { return 120.0f * Rise(s) * Rise(t); };
}
Shape InnerCorner() {
  return [](float s, float t) { return 120.0f * (1.0f - (1.0f - Rise(s)) * (1.0f - Rise(t))); };
}

// The mound of an anthill entrance with its hole on top.
Shape Mound(int) {
  return [](float s, float t) {
    const float r = std::sqrt((s - 0.5f) * (s - 0.5f) + (t - 0.5f) * (t - 0.5f));
    const float mound = 100.0f * Smooth(0.48f, 0.1f, r);
    const float hole = 70.0f * Smooth(0.09f, 0.02f, r);
    return mound - hole;
  };
}

int8_t Byte(float v) { return int8_t(std::clamp(int(std::lround(v)), -128, 127)); }

// The mesh: a vertex every eight texels at the heights the game reads (the last row
// and column read texel 127 again), and a skirt down each edge with vertices of its
// own, so that the ground's normals are not bent by it.
void BuildMesh(const std::vector<int8_t>& heights, int material, ModelDescription& model) {
  ModelNodeDesc node;
  node.name = "sol";
  node.material = material;
  const int n = kSide / kStride + 1;
  auto at = [&](int i) { return std::min(i * kStride, kSide - 1); };
  auto height = [&](int i, int j) { return float(heights[size_t(at(j) * kSide + at(i))]) * 0.25f; };
  auto vertex = [&](float x, float y, float z, float u, float v) {
    node.positions.insert(node.positions.end(), {x, y, z});
    node.uvs.insert(node.uvs.end(), {u, v});
    return uint32_t(node.positions.size() / 3 - 1);
  };
  auto local = [](int i) { return float(i * kStride) * kUnitsPerTexel - 50.0f; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      vertex(local(i), local(j), height(i, j), float(i) / (n - 1) * 2, float(j) / (n - 1) * 2);
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const uint32_t a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n), d = c + 1;
      node.indices.insert(node.indices.end(), {a, b, d, a, d, c});
    }
  // The four edges, each walked from one corner to the next.
  const int edges[4][4] = {{0, 0, 1, 0}, {n - 1, 0, 0, 1}, {n - 1, n - 1, -1, 0}, {0, n - 1, 0, -1}};
  for (const auto& e : edges) {
    uint32_t previousTop = 0, previousBottom = 0;
    for (int k = 0; k < n; ++k) {
      const int i = e[0] + e[2] * k, j = e[1] + e[3] * k;
      const float u = float(k) / (n - 1) * 2;
      const uint32_t top = vertex(local(i), local(j), height(i, j), u, 0.0f);
      const uint32_t bottom = vertex(local(i), local(j), kSkirtDepth, u, 1.0f);
      if (k > 0)
        node.indices.insert(node.indices.end(), {previousTop, top, bottom, previousTop, bottom, previousBottom});
      previousTop = top, previousBottom = bottom;
    }
  }
  model.nodes.push_back(node);
}

}  // namespace

bool MakeGroundBlock(const std::string& shape, int kind, const std::string& texture, GroundBlock& out,
                     std::string& error) {
  Shape draw;
  ModelMaterialDesc material;
  material.texture = texture;
  if (shape == "plain") {
    draw = Bumps(kind, 8.0f);
    material = {"plain", 225, 230, 205, texture};
  } else if (shape == "meadow") {
    draw = Bumps(kind, 16.0f);
    material = {"meadow", 200, 240, 180, texture};
  } else if (shape == "hill") {
    draw = Hill(kind);
    material = {"hill", 235, 220, 180, texture};
  } else if (shape == "basin") {
    draw = Basin(kind);
    material = {"bed", 170, 150, 120, texture};
  } else if (shape == "channel") {
    draw = Channel(kind);
    material = {"bed", 170, 150, 120, texture};
  } else if (shape == "mound") {
    draw = Mound(kind);
    material = {"mound", 190, 150, 110, texture};
  } else if (shape == "ramp" || shape == "corner" || shape == "inner") {
    draw = shape == "ramp" ? Ramp() : shape == "corner" ? Corner() : InnerCorner();
    material = {"slope", 225, 225, 195, texture};
  } else if (shape == "flat") {
    draw = [](float, float) { return 0.0f; };
    material = {"plain", 225, 230, 205, texture};
  } else {
    error = "unknown ground shape " + shape;
    return false;
  }
  out.heights.assign(size_t(kSide) * kSide, 0);
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) out.heights[size_t(j * kSide + i)] = Byte(draw(float(i) / kSide, float(j) / kSide));
  out.model = ModelDescription();
  out.model.materials.push_back(material);
  BuildMesh(out.heights, 0, out.model);
  return true;
}
