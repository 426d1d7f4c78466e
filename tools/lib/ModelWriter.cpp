/*
 * Turns a text description of a model into binary glTF files held in memory. ParseModelDescription
 * reads the lines and fills a ModelDescription through the AddModel functions, which can also be
 * called directly. WriteModelFile then writes the materials and meshes, and WriteAnimationFile the
 * swing of the legs. Nodes and materials are referred to by their position in the description, and
 * a parent must come before its children. Both writers start from AddTree, so a node has the same
 * index in both files.
 */
#include "tools/lib/ModelWriter.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets the length of a walk: 24 frames last 0.8 seconds.
constexpr int kFramesPerSecond = 30;

// Gives -1 for "-", which means no parent, and -2 for an unknown name, so that the caller can tell
// a root from a mistake. Of nodes with the same name the first is found.
int FindNode(const ModelDescription& model, const std::string& name) {
  if (name == "-") return -1;
  for (size_t i = 0; i < model.nodes.size(); ++i)
    if (model.nodes[i].name == name) return int(i);
  return -2;
}

// Here -1 means unknown, as there is no name for "no material".
int FindMaterial(const ModelDescription& model, const std::string& name) {
  for (size_t i = 0; i < model.materials.size(); ++i)
    if (model.materials[i].name == name) return int(i);
  return -1;
}

// Adds a quad (four corners in order round the face) with the whole texture on it.
void Quad(ModelNodeDesc& node, const float corners[4][3]) {
  // Each quad brings its own four vertices, so neighbouring faces share none and each has the
  // whole texture. The second quad of a node starts at 4 and adds the triangles 4, 5, 6 and 4, 6,
  // 7.
  uint32_t first = uint32_t(node.positions.size() / 3);
  static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    node.positions.insert(node.positions.end(), corners[i], corners[i] + 3);
    node.uvs.insert(node.uvs.end(), uv[i], uv[i] + 2);
  }
  uint32_t faces[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
  node.indices.insert(node.indices.end(), faces, faces + 6);
}

// The node's origin is the centre of the box. The corners of each face run counter-clockwise seen
// from outside, the front side in glTF; reversing an order would turn that face inwards. A box has
// 24 vertices and 36 indices.
void BoxMesh(ModelNodeDesc& node, float sx, float sy, float sz) {
  float x = sx / 2, y = sy / 2, z = sz / 2;
  const float faces[6][4][3] = {
      {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}},      // top
      {{-x, y, -z}, {x, y, -z}, {x, -y, -z}, {-x, -y, -z}},  // bottom
      {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}},  // front (-y)
      {{x, y, -z}, {-x, y, -z}, {-x, y, z}, {x, y, z}},      // back (+y)
      {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}},      // +x
      {{-x, y, -z}, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}},  // -x
  };
  for (const auto& f : faces) Quad(node, f);
}

// The reference points into model.nodes, and adding another node may move the vector's contents.
// Finish with it before the next node is added.
ModelNodeDesc& NewNode(ModelDescription& model, const std::string& name, int parent, int material, float x, float y,
                       float z) {
  ModelNodeDesc node;
  node.name = name;
  node.parent = parent;
  node.material = material;
  node.translation[0] = x;
  node.translation[1] = y;
  node.translation[2] = z;
  model.nodes.push_back(node);
  return model.nodes.back();
}

// Appends raw bytes to the buffer, 4-byte aligned, and returns a view over them.
int AddView(tinygltf::Model& m, const void* data, size_t bytes, int target) {
  // All data goes into buffer 0, which AddTree creates, so AddTree has to run first. The padding
  // keeps offsets at multiples of 4, as glTF wants for floats and 32-bit indices: after 10 bytes,
  // the next view would start at 12.
  std::vector<unsigned char>& buffer = m.buffers[0].data;
  while (buffer.size() % 4) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  m.bufferViews.push_back(view);
  return int(m.bufferViews.size() - 1);
}

// The values lie flat, one component after another, and count is in whole elements: 72 floats of a
// VEC3 make 24. Bounds are asked for where glTF requires them, on positions and on animation
// times.
int AddFloats(tinygltf::Model& m, const std::vector<float>& values, int type, int components, bool bounds, int target) {
  tinygltf::Accessor a;
  a.bufferView = AddView(m, values.data(), values.size() * sizeof(float), target);
  a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  a.type = type;
  a.count = values.size() / size_t(components);
  if (bounds) {
    // The limits start the wrong way round, so the first value of each component replaces both.
    a.minValues.assign(size_t(components), 1e30);
    a.maxValues.assign(size_t(components), -1e30);
    for (size_t i = 0; i < values.size(); ++i) {
      // Picks the component a value belongs to: value 4 of a VEC3 array is a y, since 4 % 3 = 1.
      size_t c = i % size_t(components);
      a.minValues[c] = std::min(a.minValues[c], double(values[i]));
      a.maxValues[c] = std::max(a.maxValues[c], double(values[i]));
    }
  }
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

// The node tree: nodes and the scene, shared by both files.
void AddTree(tinygltf::Model& m, const ModelDescription& model) {
  m.asset.version = "2.0";
  m.asset.generator = "makemodel";
  // The one buffer that AddView appends to.
  m.buffers.resize(1);
  tinygltf::Scene scene;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNodeDesc& d = model.nodes[i];
    tinygltf::Node n;
    n.name = d.name;
    // A zero translation is the default in glTF and can be left out.
    if (d.translation[0] != 0 || d.translation[1] != 0 || d.translation[2] != 0)
      n.translation = {d.translation[0], d.translation[1], d.translation[2]};
    m.nodes.push_back(n);
    // Nodes without a parent hang from the scene. For the others the parent's entry must already
    // be in m.nodes, which holds because a parent's index is lower than its child's.
    if (d.parent < 0)
      scene.nodes.push_back(int(i));
    else
      m.nodes[size_t(d.parent)].children.push_back(int(i));
  }
  m.scenes.push_back(scene);
  m.defaultScene = 0;
}

std::vector<uint8_t> Serialize(tinygltf::Model& m) {
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);  // images stay files named by their URI
  std::ostringstream out;
  // The flags ask for compact output in the binary form. An empty vector reports a failure.
  if (!writer.WriteGltfSceneToStream(&m, out, false, true)) return {};
  std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// A node without a mesh or material, used to group and move its children.
void AddModelNode(ModelDescription& model, const std::string& name, int parent, float x, float y, float z) {
  NewNode(model, name, parent, -1, x, y, z);
}

void AddModelBox(ModelDescription& model, const std::string& name, int parent, int material, float x, float y, float z,
                 float sizeX, float sizeY, float sizeZ) {
  BoxMesh(NewNode(model, name, parent, material, x, y, z), sizeX, sizeY, sizeZ);
}

// Unlike a box, a prism has its origin at the centre of its base and rises to z = height. With 8
// sides the walls take 32 vertices and the two caps 9 each, 50 in all.
void AddModelPrism(ModelDescription& model, const std::string& name, int parent, int material, float x, float y,
                   float z, float radius, float height, int sides) {
  ModelNodeDesc& node = NewNode(model, name, parent, material, x, y, z);
  if (sides < 3) sides = 3;
  // Corner i lies at i / sides of a full turn: with 8 sides and radius 4, corner 1 is at about
  // (2.83, 2.83). Corner "sides" falls back on corner 0, apart from rounding, which closes the
  // last wall.
  auto corner = [&](int i, float zz, float* p) {
    float a = 2 * kPi * float(i) / float(sides);
    p[0] = radius * std::cos(a);
    p[1] = radius * std::sin(a);
    p[2] = zz;
  };
  for (int i = 0; i < sides; ++i) {
    float q[4][3];
    corner(i, 0, q[0]);
    corner(i + 1, 0, q[1]);
    corner(i + 1, height, q[2]);
    corner(i, height, q[3]);
    Quad(node, q);
  }
  // Caps as fans round the centre.
  for (int cap = 0; cap < 2; ++cap) {
    float zz = cap ? height : 0.0f;
    // The caps need vertices of their own because their texture coordinates differ from those of
    // the walls. The centre comes first and the rim follows from centre + 1.
    uint32_t centre = uint32_t(node.positions.size() / 3);
    node.positions.insert(node.positions.end(), {0.0f, 0.0f, zz});
    node.uvs.insert(node.uvs.end(), {0.5f, 0.5f});
    for (int i = 0; i < sides; ++i) {
      float p[3];
      corner(i, zz, p);
      node.positions.insert(node.positions.end(), p, p + 3);
      float a = 2 * kPi * float(i) / float(sides);
      // Maps the rim to the circle that fits inside the texture.
      node.uvs.insert(node.uvs.end(), {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i) {
      // The remainder joins the last triangle to the first rim vertex: with 8 sides, i = 7 gives b
      // = centre + 1.
      uint32_t a = centre + 1 + uint32_t(i), b = centre + 1 + uint32_t((i + 1) % sides);
      // The bottom cap has the opposite order, so that it faces down.
      if (cap)
        node.indices.insert(node.indices.end(), {centre, a, b});
      else
        node.indices.insert(node.indices.end(), {centre, b, a});
    }
  }
}

// Builds a body node with a head, thorax and abdomen, and hangs the legs from the thorax. A length
// of 12 gives s = 4 and h = 1.8. The front is towards +x.
void AddModelInsect(ModelDescription& model, const std::string& name, int parent, int material, int legMaterial,
                    float x, float y, float z, float length, int legs) {
  // Taken before the node is added, when the size of the list is the index the new node will get.
  int body = int(model.nodes.size());
  AddModelNode(model, name, parent, x, y, z);
  float s = length / 3.0f;   // one segment's length
  float h = length * 0.15f;  // the body's height above the ground
  AddModelBox(model, name + "_head", body, material, s * 1.1f, 0, h, s * 0.6f, s * 0.6f, s * 0.6f);
  int thorax = int(model.nodes.size());
  AddModelBox(model, name + "_thorax", body, material, 0, 0, h, s * 0.9f, s * 0.5f, s * 0.5f);
  AddModelBox(model, name + "_abdomen", body, material, -s * 1.2f, 0, h, s * 1.3f, s * 0.8f, s * 0.7f);
  // Rounds up, so an odd last leg gets a pair to itself: 5 legs make 3 pairs.
  int pairs = (legs + 1) / 2;
  for (int i = 0; i < legs; ++i) {
    int pair = i / 2;
    float side = (i % 2 == 0) ? 1.0f : -1.0f;  // odd legs (1, 3, ...) on the left (+y)
    // Spreads the pairs evenly from front to back: with s = 4 and three pairs, x is 1.6, 0 and
    // -1.6. A single pair sits in the middle, which also avoids dividing by zero.
    float along = pairs > 1 ? s * 0.4f - s * 0.8f * float(pair) / float(pairs - 1) : 0.0f;
    std::string legName = name + "_leg" + std::to_string(i + 1);
    // The position is relative to the thorax, whose centre is at height h, so a leg of height h
    // centred h / 2 lower reaches exactly down to the ground. Its inner end touches the thorax:
    // with s = 4 it starts at 1.8 - 0.8 = 1.0, half the thorax's width.
    AddModelBox(model, legName, thorax, legMaterial, along, side * s * 0.45f, -h * 0.5f, s * 0.08f, s * 0.4f, h);
    // AddModelBox has added exactly one node, so the last one is this leg. WriteAnimationFile
    // moves the nodes marked here.
    model.nodes.back().leg = true;
  }
}

// Appends to "out" without clearing it, so pass an empty description. Names are looked up among
// the lines already read, which makes declaration before use a rule and keeps parents ahead of
// children. After a failure "out" still holds the items of the earlier lines.
bool ParseModelDescription(const std::string& text, ModelDescription& out, std::string& error) {
  std::istringstream lines(text);
  lines.imbue(std::locale::classic());
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    // The classic locale reads "0.5" with a point whatever the program's global locale is.
    in.imbue(std::locale::classic());
    std::string kind;
    if (!(in >> kind)) continue;
    std::string name, parentName, materialName;
    float x = 0, y = 0, z = 0;
    auto parent = [&](int& index) {
      index = FindNode(out, parentName);
      return index != -2;
    };
    auto material = [&](int& index) {
      index = FindMaterial(out, materialName);
      return index >= 0;
    };
    int p = -1, m = -1;
    if (kind == "material") {
      // Read as int because extracting into a uint8_t would take a single character; the range
      // check makes the casts below exact.
      int r, g, b;
      ModelMaterialDesc d;
      if (!(in >> d.name >> r >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return fail("material <name> <r> <g> <b> [<texture>] expected");
      d.r = uint8_t(r);
      d.g = uint8_t(g);
      d.b = uint8_t(b);
      in >> d.texture;
      out.materials.push_back(d);
    } else if (kind == "box") {
      float sx, sy, sz;
      if (!(in >> name >> parentName >> materialName >> x >> y >> z >> sx >> sy >> sz))
        return fail("box <name> <parent> <material> <x> <y> <z> <sx> <sy> <sz> expected");
      if (!parent(p)) return fail("unknown parent " + parentName);
      if (!material(m)) return fail("unknown material " + materialName);
      AddModelBox(out, name, p, m, x, y, z, sx, sy, sz);
    } else if (kind == "prism") {
      float radius, height;
      int sides;
      if (!(in >> name >> parentName >> materialName >> x >> y >> z >> radius >> height >> sides) || sides < 3 ||
          sides > 256)
        return fail("prism <name> <parent> <material> <x> <y> <z> <radius> <height> <sides 3-256> expected");
      if (!parent(p)) return fail("unknown parent " + parentName);
      if (!material(m)) return fail("unknown material " + materialName);
      AddModelPrism(out, name, p, m, x, y, z, radius, height, sides);
    } else if (kind == "node") {
      if (!(in >> name >> parentName >> x >> y >> z)) return fail("node <name> <parent> <x> <y> <z> expected");
      if (!parent(p)) return fail("unknown parent " + parentName);
      AddModelNode(out, name, p, x, y, z);
    } else if (kind == "insect") {
      float length;
      int legs, legMaterial;
      std::string legMaterialName;
      if (!(in >> name >> parentName >> materialName >> legMaterialName >> x >> y >> z >> length >> legs) || legs < 0 ||
          legs > 16)
        return fail("insect <name> <parent> <body material> <leg material> <x> <y> <z> <length> <legs 0-16> expected");
      if (!parent(p)) return fail("unknown parent " + parentName);
      if (!material(m)) return fail("unknown material " + materialName);
      legMaterial = FindMaterial(out, legMaterialName);
      if (legMaterial < 0) return fail("unknown material " + legMaterialName);
      AddModelInsect(out, name, p, m, legMaterial, x, y, z, length, legs);
    } else if (kind == "walk") {
      // The smallest count is 1, since WriteAnimationFile takes 0 to mean that there is no walk
      // and divides by the count.
      if (!(in >> out.walkFrames >> out.walkSwingDegrees) || out.walkFrames < 1 || out.walkFrames > 1000)
        return fail("walk <frames 1-1000> <swing degrees> expected");
    } else {
      return fail("unknown item " + kind);
    }
    std::string extra;
    // Refuses leftover words. A material line without its optional texture has already put the
    // stream in a failed state, so nothing is found here.
    if (in >> extra) return fail("unexpected " + extra);
  }
  // Materials or a walk alone make no model. This error concerns the whole text and carries no
  // line number.
  if (out.nodes.empty()) {
    error = "no node";
    return false;
  }
  return true;
}

// Materials are written in their order in the description, so a node's material index can be used
// unchanged in the file.
std::vector<uint8_t> WriteModelFile(const ModelDescription& model) {
  tinygltf::Model m;
  AddTree(m, model);
  for (const ModelMaterialDesc& d : model.materials) {
    tinygltf::Material material;
    material.name = d.name;
    material.pbrMetallicRoughness.baseColorFactor = {d.r / 255.0, d.g / 255.0, d.b / 255.0, 1.0};
    if (!d.texture.empty()) {
      // Every textured material gets an image and a texture entry of its own, even when two name
      // the same picture.
      tinygltf::Image image;
      image.uri = d.texture;
      m.images.push_back(image);
      tinygltf::Texture texture;
      texture.source = int(m.images.size() - 1);
      m.textures.push_back(texture);
      material.pbrMetallicRoughness.baseColorTexture.index = int(m.textures.size() - 1);
    }
    m.materials.push_back(material);
  }
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNodeDesc& d = model.nodes[i];
    // Group nodes have no geometry and stay without a mesh, so mesh numbers can differ from node
    // numbers.
    if (d.positions.empty()) continue;
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = d.material;
    primitive.attributes["POSITION"] =
        AddFloats(m, d.positions, TINYGLTF_TYPE_VEC3, 3, true, TINYGLTF_TARGET_ARRAY_BUFFER);
    primitive.attributes["TEXCOORD_0"] =
        AddFloats(m, d.uvs, TINYGLTF_TYPE_VEC2, 2, false, TINYGLTF_TARGET_ARRAY_BUFFER);
    tinygltf::Accessor indices;
    indices.bufferView =
        AddView(m, d.indices.data(), d.indices.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    indices.type = TINYGLTF_TYPE_SCALAR;
    indices.count = d.indices.size();
    m.accessors.push_back(indices);
    primitive.indices = int(m.accessors.size() - 1);
    tinygltf::Mesh mesh;
    mesh.name = d.name;
    mesh.primitives.push_back(primitive);
    m.meshes.push_back(mesh);
    // AddTree wrote one node for each description node in the same order, so index i fits both
    // lists.
    m.nodes[i].mesh = int(m.meshes.size() - 1);
  }
  return Serialize(m);
}

// Gives an empty vector for a model without a walk. The file holds the node tree and the leg
// rotations but no meshes.
std::vector<uint8_t> WriteAnimationFile(const ModelDescription& model) {
  if (model.walkFrames <= 0) return {};
  tinygltf::Model m;
  AddTree(m, model);
  std::vector<float> times;
  // One more key than there are frames: 24 frames give 25 keys from 0 to 0.8 seconds, and the last
  // pose equals the first, so the walk can loop without a jump.
  for (int f = 0; f <= model.walkFrames; ++f) times.push_back(float(f) / kFramesPerSecond);
  // The times are stored once and shared by the samplers of all the legs.
  int input = AddFloats(m, times, TINYGLTF_TYPE_SCALAR, 1, true, 0);
  tinygltf::Animation animation;
  animation.name = "walk";
  int legIndex = 0;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    if (!model.nodes[i].leg) continue;
    // The counter advances on legs only, so the two legs of a pair are half a cycle apart and turn
    // in opposite senses.
    float phase = (legIndex++ % 2 == 0) ? 0.0f : kPi;
    std::vector<float> rotations;
    for (int f = 0; f <= model.walkFrames; ++f) {
      // With 24 frames and 25 degrees, frame 6 is a quarter of the cycle: the sine is 1 and the
      // swing is 25 degrees, or 0.436 radians.
      float swing =
          model.walkSwingDegrees * kPi / 180.0f * std::sin(2 * kPi * float(f) / float(model.walkFrames) + phase);
      // A rotation about z as a quaternion in glTF's order x, y, z, w, which uses half the angle:
      // 25 degrees give about 0.216 and 0.976.
      rotations.insert(rotations.end(), {0.0f, 0.0f, std::sin(swing / 2), std::cos(swing / 2)});
    }
    tinygltf::AnimationSampler sampler;
    sampler.input = input;
    sampler.output = AddFloats(m, rotations, TINYGLTF_TYPE_VEC4, 4, false, 0);
    sampler.interpolation = "LINEAR";
    animation.samplers.push_back(sampler);
    tinygltf::AnimationChannel channel;
    channel.sampler = int(animation.samplers.size() - 1);
    // The target is the node's index in this file's tree, the same as in the model file.
    channel.target_node = int(i);
    channel.target_path = "rotation";
    animation.channels.push_back(channel);
  }
  m.animations.push_back(animation);
  return Serialize(m);
}
