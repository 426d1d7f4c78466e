// Writing the engine's model (".O3D") and animation (".A3D") files from a short
// description, for the model maker tool and the tests.
//
// Description text, one item a line ('#' starts a comment; numbers in the C locale;
// a parent "-" means none, otherwise the name of an earlier node):
//   material <name> <r> <g> <b> [<texture file>]
//   box <name> <parent> <material> <x> <y> <z> <size x> <size y> <size z>
//       a box centred on its node, the node at (x, y, z) in its parent
//   prism <name> <parent> <material> <x> <y> <z> <radius> <height> <sides>
//       an upright prism standing on its node's origin
//   node <name> <parent> <x> <y> <z>
//       a node without mesh
//   insect <name> <parent> <body material> <leg material> <x> <y> <z> <length> <legs>
//       a segmented insect body along x: a node <name> holding the segments
//       "<name>_head", "<name>_thorax", "<name>_abdomen"; the thorax holds the legs
//       "<name>_leg1" ... (odd on the left, even on the right)
//   walk <frames> <swing degrees>
//       the walk animation: every leg swings about its vertical axis, neighbours in
//       opposite phase, one full stride over the frames
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ModelMaterialDesc {
  std::string name;
  uint8_t r = 255, g = 255, b = 255;
  std::string texture;  // file name of the texture map, empty for none
};

struct ModelNodeDesc {
  std::string name;
  int parent = -1;    // index of an earlier node, -1 for a root
  int material = -1;  // index into the materials, -1 for none
  float translation[3] = {0, 0, 0};
  std::vector<float> positions;   // x, y, z per vertex
  std::vector<float> uvs;         // u, v per vertex
  std::vector<uint32_t> indices;  // three per face
  bool leg = false;               // swings in the walk
};

struct ModelDescription {
  std::vector<ModelMaterialDesc> materials;
  std::vector<ModelNodeDesc> nodes;
  int walkFrames = 0;  // 0: no walk animation
  float walkSwingDegrees = 0.0f;
};

// Parses a description; false with a message naming the line on a mistake.
bool ParseModelDescription(const std::string& text, ModelDescription& out, std::string& error);

// Shapes, as in the description (the parent and material by index).
void AddModelNode(ModelDescription& model, const std::string& name, int parent, float x, float y, float z);
void AddModelBox(ModelDescription& model, const std::string& name, int parent, int material, float x, float y, float z,
                 float sizeX, float sizeY, float sizeZ);
void AddModelPrism(ModelDescription& model, const std::string& name, int parent, int material, float x, float y,
                   float z, float radius, float height, int sides);
void AddModelInsect(ModelDescription& model, const std::string& name, int parent, int bodyMaterial, int legMaterial,
                    float x, float y, float z, float length, int legs);

// glTF 2.0 binary files: the model, and its walk animation (empty without one).
std::vector<uint8_t> WriteModelFile(const ModelDescription& model);
std::vector<uint8_t> WriteAnimationFile(const ModelDescription& model);
