// Reading models (".O3D"), animations (".A3D") and textures (".DMF").
//
// Models and animations are glTF 2.0 binary files (the mapping is described in
// V3e.h); textures are PNG files. Everything is read through the kernel's file
// callbacks, and every index and size a file gives is checked before use: a bad
// file makes the load return null.
#include <stb/stb_image.h>
#include <strings.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "platform/ByteStream.h"
#include "platform/engine3d/Internal.h"

using namespace v3e;

namespace {

// Turns glTF bytes into engine objects and animations, and PNG bytes into 16-bit texture maps. A
// model load parses the file, then ModelBuilder walks the node tree, merges each node's primitives
// into one mesh and fetches textures through FindOrLoadMap; the finished object is linked into the
// scene. An animation load reads the channels first and then samples them at a fixed frame rate
// into a tree of key arrays, which V3e_Spline_Set_Frame later blends onto nodes. Both trees keep
// the file's child order, because they are matched by position and not by name. Loads share the
// scene's list of maps, and model loads also share the text of the last texture error.
constexpr int kFramesPerSecond = 30;
constexpr int kMaxFrames = 10000;              // about five and a half minutes
// Limits the product, since each node gets its own keys for each frame. With 100 nodes, 9999
// frames still pass: (9999 + 1) × 100 is exactly 1000000.
constexpr size_t kMaxAnimationKeys = 1000000;  // nodes × frames: 48 MB of keys
// Bounds the recursion of both builders: a node at depth 64 is still taken, one at depth 65 fails
// the load.
constexpr int kMaxDepth = 64;                  // node tree depth

// The parser must not look for files on its own: images stay named by their URI and
// are read by the engine through the kernel's callbacks.
bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool NoRead(std::vector<unsigned char>*, std::string*, const std::string&, void*) { return false; }
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Returning true tells the parser the image was handled although no pixels were made.
// ModelBuilder::Material needs only the URI, and the picture is decoded later in FindOrLoadMap.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                        void*) {
  return true;
}

// Why the last model load failed on one of its textures; empty otherwise.
std::string lastLoadError;

void SetLoadError(const std::string& text) { lastLoadError = text; }

// A texture named by a model is looked up inside the data folder only: the name is
// reduced to a relative path of plain components ("." dropped, ".." taking back the
// component before it); an absolute name, a drive, or a ".." above the data folder is
// refused. Both separators are taken; the result is written with backslashes, as the
// program writes its paths.
bool SafeRelativePath(const std::string& name, std::string& out) {
  // A colon is refused anywhere in the name, so "C:tex.png" fails even without a slash after the
  // drive.
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  std::vector<std::string> parts;
  size_t start = 0;
  // The "<=" lets a name ending in a separator produce one last empty part, which is dropped like
  // the one between two separators. For "a/./b/../c.png" the parts grow to a, b, shrink to a, and
  // end as a, c.png, giving "a\c.png".
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == "..") {
      // Tested at each "..", not on the final result: "a/../../b" is refused at its second "..",
      // when nothing is left to take back.
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // A name such as "a/.." reduces to nothing and names no file.
  if (parts.empty()) return false;
  out.clear();
  for (const std::string& part : parts) out += (out.empty() ? "" : "\\") + part;
  return true;
}

// Checks a PNG's chunks before anything is decoded: each chunk must lie inside the
// file, the header must come first, and the image data must be able to hold the
// picture the header announces (deflate packs at most about 1032 bytes into one).
// Returns the reason for refusing it, or null.
const char* CheckPng(const std::vector<uint8_t>& bytes) {
  // Reads past the end surface as ByteStreamError and become the "is cut short" answer, so the
  // steps below need no length test for the small fixed reads.
  try {
    ByteReader png(bytes.data(), bytes.size(), "texture");
    if (!IsPngSignature(png.View(8).data())) return "is not a PNG image";
    uint64_t width = 0, height = 0, bitsPerPixel = 0, imageData = 0;
    // The loop ends only at IEND, at a refusal or when the reader runs out, so a file without IEND
    // is refused.
    for (bool first = true;; first = false) {
      uint32_t length = BigEndian32(png.View(4).data());
      std::span<const uint8_t> type = png.View(4);
      // Besides its data a chunk needs 4 bytes for the CRC. The first comparison keeps the
      // subtraction from wrapping: with 10 bytes left and a length of 7, 10 - 7 = 3 is too few and
      // the file is refused.
      if (length > png.Remaining() || png.Remaining() - length < 4) return "has a chunk running past its end";
      std::span<const uint8_t> data = png.View(length);
      png.Skip(4);  // CRC
      if (first) {
        // The fixed length of 13 is what makes the reads of bytes 0 to 9 below valid.
        if (std::memcmp(type.data(), "IHDR", 4) != 0 || length != 13) return "is not a PNG image";
        width = BigEndian32(data.data());
        height = BigEndian32(data.data() + 4);
        // The zeros stand for colour types PNG does not define; they make bitsPerPixel 0 and so
        // refuse the file. Type 6 with 8 bits per channel gives 4 × 8 = 32.
        static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
        int colourType = data[9];
        int channels = colourType <= 6 ? kChannels[colourType] : 0;
        bitsPerPixel = uint64_t(channels) * data[8];
        if (bitsPerPixel == 0) return "is not a PNG image";
      } else if (std::memcmp(type.data(), "IDAT", 4) == 0) {
        // The picture may be split over several IDAT chunks that form one compressed stream, so
        // their lengths are added up.
        imageData += length;
      } else if (std::memcmp(type.data(), "IEND", 4) == 0) {
        break;
      }
    }
    // The sides are bounded before they are multiplied below.
    if (width == 0 || height == 0 || width > uint64_t(kMaxTextureSide) || height > uint64_t(kMaxTextureSide))
      return "is larger than the engine takes";
    // A row is rounded up to whole bytes and has one filter byte in front. A 100 × 50 picture at
    // 24 bits needs (300 + 1) × 50 = 15050 bytes, so 15 bytes of image data could hold it (15480)
    // but 14 could not (14448).
    uint64_t rows = height * ((width * bitsPerPixel + 7) / 8 + 1);
    if (rows > imageData * 1032) return "holds less image data than its size needs";
  } catch (const ByteStreamError&) {
    return "is cut short";
  }
  return nullptr;
}

bool ParseGlb(const std::vector<uint8_t>& bytes, tinygltf::Model& model) {
  // A binary glTF header alone takes 12 bytes, and the parser takes the size as a 32-bit number,
  // so a larger one would be cut by the cast below.
  if (bytes.size() < 12 || bytes.size() > 0xFFFFFFFFu) return false;
  tinygltf::TinyGLTF parser;
  parser.SetFsCallbacks(tinygltf::FsCallbacks{NoFile, SamePath, NoRead, NoWrite, nullptr});
  parser.SetImageLoader(KeepImageUndecoded, nullptr);
  std::string err, warn;
  // The parser's error and warning texts are dropped; callers learn only that the file could not
  // be parsed.
  return parser.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
}

// A checked window on an accessor's elements.
struct Elements {
  // Points into the model's own buffer and owns nothing, so it is valid only while that model
  // lives unchanged. At() does no check: the index must be below count.
  const uint8_t* base = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int componentType = 0;
  int components = 0;
  const uint8_t* At(size_t i) const { return base + i * stride; }
};

// Follows accessor, buffer view and buffer, checking each index and range, and fills `out` only
// when all of them hold. An accessor with no elements passes with count 0, so callers that need
// data must test for that.
bool GetElements(const tinygltf::Model& model, int index, Elements& out) {
  if (index < 0 || size_t(index) >= model.accessors.size()) return false;
  const tinygltf::Accessor& a = model.accessors[size_t(index)];
  if (a.sparse.isSparse || a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size()) return false;
  const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
  if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size()) return false;
  const std::vector<unsigned char>& data = model.buffers[size_t(view.buffer)].data;
  int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
  if (componentSize <= 0 || components <= 0) return false;
  size_t element = size_t(componentSize) * size_t(components);
  // A stride of 0 means the elements are packed tightly, one right after another.
  size_t stride = view.byteStride ? view.byteStride : element;
  if (stride < element) return false;
  // Offsets are compared before they are subtracted, so no huge value from the file can wrap
  // around and pass.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) return false;
  if (a.byteOffset > view.byteLength) return false;
  size_t room = view.byteLength - a.byteOffset;
  if (a.count > 0) {
    // The last element needs only its own size, not a full stride. With 44 bytes of room, elements
    // of 12 and a stride of 16, (44 - 12) / 16 = 2 allows a count of 3, whose last element ends
    // exactly at 32 + 12 = 44.
    if (element > room || (a.count - 1) > (room - element) / stride) return false;
  }
  out.base = data.data() + view.byteOffset + a.byteOffset;
  out.stride = stride;
  out.count = a.count;
  out.componentType = a.componentType;
  out.components = components;
  return true;
}

// The caller must have checked that the components are floats and that `component` is in range.
// The bytes are copied because nothing checks that the file's offsets are aligned for a float.
float FloatAt(const Elements& e, size_t i, int component) {
  float value;
  std::memcpy(&value, e.At(i) + size_t(component) * 4, 4);
  return value;
}

// Widens the three unsigned index types to 32 bits. The range is not checked here; Mesh compares
// the result with the vertex count.
bool GetIndex(const Elements& e, size_t i, uint32_t& out) {
  const uint8_t* p = e.At(i);
  switch (e.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = p[0]; return true;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      out = v;
      return true;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, p, 4); return true;
    default: return false;
  }
}

void QuaternionToMatrix(float x, float y, float z, float w, V3E_MATRIX& m) {
  // Blended keys are usually shorter than unit length, so dividing here lets callers interpolate
  // component by component. A zero quaternion has no direction and becomes the identity.
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n == 0.0f) {
    V3e_Matrix_Identity(&m);
    return;
  }
  x /= n;
  y /= n;
  z /= n;
  w /= n;
  // Fills row 3 and column 3 too, so a translation previously held in the matrix is gone. For a
  // quarter turn about Z, (0, 0, 0.7071, 0.7071), m[0][0] becomes 0 and m[0][1] becomes 1: (1, 0,
  // 0) goes to (0, 1, 0), as with V3e_Matrix_Rotate_Z.
  V3e_Matrix_Identity(&m);
  // Row-vector form: the transpose of the usual column-vector rotation.
  m.m[0][0] = 1 - 2 * (y * y + z * z);
  m.m[0][1] = 2 * (x * y + z * w);
  m.m[0][2] = 2 * (x * z - y * w);
  m.m[1][0] = 2 * (x * y - z * w);
  m.m[1][1] = 1 - 2 * (x * x + z * z);
  m.m[1][2] = 2 * (y * z + x * w);
  m.m[2][0] = 2 * (x * z + y * w);
  m.m[2][1] = 2 * (y * z - x * w);
  m.m[2][2] = 1 - 2 * (x * x + y * y);
}

// The nodes of the default scene; with no scene, every node that is nobody's child.
bool RootNodes(const tinygltf::Model& model, std::vector<int>& roots) {
  if (!model.scenes.empty()) {
    // A negative default scene means the file names none; the first scene is taken then.
    size_t s = model.defaultScene >= 0 ? size_t(model.defaultScene) : 0;
    if (s >= model.scenes.size()) return false;
    roots = model.scenes[s].nodes;
  } else {
    // Child indices out of range are merely passed over here; the builders refuse them when they
    // reach such a child. If nodes form a closed ring, no root is found and the callers refuse the
    // empty list.
    std::vector<bool> isChild(model.nodes.size(), false);
    for (const tinygltf::Node& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && size_t(c) < isChild.size()) isChild[size_t(c)] = true;
    for (size_t i = 0; i < model.nodes.size(); ++i)
      if (!isChild[i]) roots.push_back(int(i));
  }
  // After this check both builders may index the nodes with a root without testing it again.
  for (int r : roots)
    if (r < 0 || size_t(r) >= model.nodes.size()) return false;
  return true;
}

// Takes the name of the first root node, or an empty text when the roots are unusable; Build then
// refuses the same file by itself.
std::string ModelName(const tinygltf::Model& model) {
  std::vector<int> roots;
  if (!RootNodes(model, roots) || roots.empty()) return "";
  return model.nodes[size_t(roots[0])].name;
}

struct ModelBuilder {
  // Only referenced, so the parsed model must outlive the builder.
  const tinygltf::Model& model;
  V3E_SCENE* scene;
  std::string modelName;                 // for messages
  // Each entry holds one reference for the builder, which Finish gives back. This keeps a material
  // alive between its making and the moment a node takes its own reference.
  std::vector<V3E_MATERIAL*> materials;  // per glTF material, made on first use
  V3E_MATERIAL* plain = nullptr;         // faces without material share it
  // glTF nodes form a tree, so an index met a second time means a loop or a shared child, and Node
  // refuses it.
  std::set<int> visited;

  // Returns the material for a glTF index, making it at the first request, or null when the file
  // is bad or the texture cannot be had. A null result fails the whole model.
  V3E_MATERIAL* Material(int index) {
    if (index < 0) {
      if (!plain) {
        plain = NewMaterial(scene, "");
        plain->references = 1;  // held by the builder until the load ends
      }
      return plain;
    }
    if (size_t(index) >= model.materials.size()) return nullptr;
    // Grows the list to its full size at once, so the reference `m` taken below stays valid.
    if (materials.size() < model.materials.size()) materials.resize(model.materials.size(), nullptr);
    V3E_MATERIAL*& m = materials[size_t(index)];
    if (m) return m;
    const tinygltf::Material& source = model.materials[size_t(index)];
    V3E_MATERIAL* made = NewMaterial(scene, source.name.c_str());
    made->references = 1;  // held by the builder until the load ends
    const std::vector<double>& colour = source.pbrMetallicRoughness.baseColorFactor;
    // Without a usable colour the white set by NewMaterial stays. Rounding is to the nearest: 0.5
    // × 255 + 0.5 = 128, and values outside 0 to 1 are clamped first.
    if (colour.size() >= 3) {
      made->r = uint8_t(std::clamp(colour[0], 0.0, 1.0) * 255.0 + 0.5);
      made->g = uint8_t(std::clamp(colour[1], 0.0, 1.0) * 255.0 + 0.5);
      made->b = uint8_t(std::clamp(colour[2], 0.0, 1.0) * 255.0 + 0.5);
    }
    // Recorded before the texture is looked up, so that Finish also releases this material when
    // the lookup fails or the file callback throws.
    m = made;
    int texture = source.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0) {
      if (size_t(texture) >= model.textures.size()) return nullptr;
      int image = model.textures[size_t(texture)].source;
      if (image < 0 || size_t(image) >= model.images.size()) return nullptr;
      const std::string& uri = model.images[size_t(image)].uri;
      std::string name;
      if (!SafeRelativePath(uri, name)) {
        SetLoadError("texture \"" + uri + "\" of model \"" + modelName + "\" lies outside the data folder");
        return nullptr;
      }
      std::string why;
      // FindOrLoadMap counts a reference for its caller. It passes to the material here and is
      // dropped when the material is freed.
      made->map = FindOrLoadMap(scene, name.c_str(), &why);
      if (!made->map) {
        SetLoadError("texture \"" + name + "\" of model \"" + modelName + "\" " + why);
        return nullptr;
      }
    }
    return made;
  }

  // Drops the builder's own hold on its materials (nodes keep theirs).
  void Finish() {
    // Build calls this on success, failure and exception alike. A material used by two nodes goes
    // from 3 references to 2 and lives on; one that no node took goes from 1 to 0 and is freed.
    for (V3E_MATERIAL* m : materials)
      if (m) V3e_Material_Ref_Down(scene, m);
    materials.clear();
    if (plain) V3e_Material_Ref_Down(scene, plain);
    plain = nullptr;
  }

  // Merges the triangle primitives of a mesh into one set of arrays on the node. All data is
  // gathered in local vectors first, so a refused file leaves the node's arrays untouched. A node
  // without a mesh is valid and returns true.
  bool Mesh(V3E_OBJECT* node, int meshIndex) {
    if (meshIndex < 0) return true;
    if (size_t(meshIndex) >= model.meshes.size()) return false;
    std::vector<V3E_VECTOR> vertices;
    std::vector<V3E_UV> uvs;
    std::vector<V3E_FACE> faces;
    std::vector<V3E_MATERIAL*> used;
    for (const tinygltf::Primitive& p : model.meshes[size_t(meshIndex)].primitives) {
      // Points, lines, strips and fans are passed over without failing the load.
      if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
      auto position = p.attributes.find("POSITION");
      if (position == p.attributes.end()) return false;
      Elements pos;
      if (!GetElements(model, position->second, pos) || pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
          pos.components != 3)
        return false;
      size_t first = vertices.size();
      // The first test keeps the sum in the second from wrapping. At most 16777216 vertices per
      // node also keeps the counts and face indices well inside int32_t.
      if (pos.count > 0x1000000 || first + pos.count > 0x1000000) return false;
      for (size_t i = 0; i < pos.count; ++i)
        vertices.push_back(Vec(FloatAt(pos, i, 0), FloatAt(pos, i, 1), FloatAt(pos, i, 2)));
      auto texcoord = p.attributes.find("TEXCOORD_0");
      if (texcoord != p.attributes.end()) {
        Elements uv;
        // The count must equal that of the positions, because one glTF index serves both arrays.
        if (!GetElements(model, texcoord->second, uv) || uv.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            uv.components != 2 || uv.count != pos.count)
          return false;
        for (size_t i = 0; i < uv.count; ++i) uvs.push_back(V3E_UV{FloatAt(uv, i, 0), FloatAt(uv, i, 1)});
      } else {
        // Pads with zeros so that uvs stays as long as vertices; otherwise the coordinates of a
        // later primitive would slip onto the wrong vertices.
        uvs.resize(vertices.size(), V3E_UV{0.0f, 0.0f});
      }
      V3E_MATERIAL* material = Material(p.material);
      if (!material) return false;
      // Listed once per node, so the node holds one reference per distinct material and
      // V3e_Object_Find_Next_Material can step through the list.
      if (std::find(used.begin(), used.end(), material) == used.end()) used.push_back(material);
      std::vector<uint32_t> corners;
      if (p.indices >= 0) {
        Elements idx;
        if (!GetElements(model, p.indices, idx) || idx.components != 1) return false;
        for (size_t i = 0; i < idx.count; ++i) {
          uint32_t v;
          // Checked against this primitive's own vertices, before the offset is added; a wrong
          // index could otherwise land in another primitive's part.
          if (!GetIndex(idx, i, v) || v >= pos.count) return false;
          corners.push_back(v);
        }
      } else {
        for (size_t i = 0; i < pos.count; ++i) corners.push_back(uint32_t(i));
      }
      // Corners left over after the last full triple are dropped: 7 corners make 2 faces.
      for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        V3E_FACE f{};
        // File indices count from the start of their primitive. If 100 vertices came before it,
        // index 5 becomes 105, the same for position and texture coordinate.
        for (int k = 0; k < 3; ++k) f.vertex[k] = f.uv[k] = int32_t(first + corners[i + size_t(k)]);
        f.material = material;
        faces.push_back(f);
      }
    }
    // Nothing below can refuse the file any more, so counts and arrays are set together.
    node->vertexCount = int32_t(vertices.size());
    node->vertices = AllocArray<V3E_VECTOR>(vertices.size());
    if (!vertices.empty()) std::memcpy(node->vertices, vertices.data(), vertices.size() * sizeof(V3E_VECTOR));
    node->uvCount = int32_t(uvs.size());
    node->uvs = AllocArray<V3E_UV>(uvs.size());
    if (!uvs.empty()) std::memcpy(node->uvs, uvs.data(), uvs.size() * sizeof(V3E_UV));
    node->faceCount = int32_t(faces.size());
    node->faces = AllocArray<V3E_FACE>(faces.size());
    if (!faces.empty()) std::memcpy(node->faces, faces.data(), faces.size() * sizeof(V3E_FACE));
    node->materials = AllocArray<V3E_MATERIAL*>(used.size());
    for (size_t i = 0; i < used.size(); ++i) {
      node->materials[i] = used[i];
      V3e_Material_Ref_Up(scene, used[i]);
      // Raised one by one with the references, so the count covers exactly the entries
      // ReleaseMaterials has to give back.
      node->materialCount = int32_t(i + 1);
    }
    return true;
  }

  // Builds node `index` under `parent` (already linked there); false on a bad file.
  bool Node(V3E_OBJECT* node, int index, int depth) {
    // The index itself must already be checked: RootNodes does it for roots, the loop below for
    // children.
    if (depth > kMaxDepth || !visited.insert(index).second) return false;
    const tinygltf::Node& source = model.nodes[size_t(index)];
    CopyName(node->name, source.name.c_str());
    // A matrix takes precedence over separate translation, rotation and scale. glTF stores it by
    // columns for column vectors, which is the row order of this row-vector form, so elements are
    // copied straight: element 12 lands in m[3][0].
    if (source.matrix.size() == 16) {
      for (int i = 0; i < 16; ++i) node->matrix.m[i / 4][i % 4] = float(source.matrix[size_t(i)]);
      // LocalMatrix ignores row 3 of the matrix, so the translation has to be repeated in the
      // position to take effect.
      node->position = Vec(node->matrix.m[3][0], node->matrix.m[3][1], node->matrix.m[3][2]);
    } else {
      if (source.translation.size() == 3)
        node->position = Vec(float(source.translation[0]), float(source.translation[1]), float(source.translation[2]));
      if (source.rotation.size() == 4)
        QuaternionToMatrix(float(source.rotation[0]), float(source.rotation[1]), float(source.rotation[2]),
                           float(source.rotation[3]), node->matrix);
      if (source.scale.size() == 3)
        node->scale = Vec(float(source.scale[0]), float(source.scale[1]), float(source.scale[2]));
    }
    if (!Mesh(node, source.mesh)) return false;
    // Children are appended at the tail to keep the file's order, on which SetTree relies when it
    // pairs a model with its animation.
    V3E_OBJECT** link = &node->child;
    for (int c : source.children) {
      if (c < 0 || size_t(c) >= model.nodes.size()) return false;
      // Linked before it is built, so FreeTree finds the child and whatever it already holds if
      // building fails.
      V3E_OBJECT* child = NewNode(node);
      *link = child;
      link = &child->sibling;
      if (!Node(child, c, depth + 1)) return false;
    }
    return true;
  }

  // Sets the parent only; the caller must link the node into the child list. The defaults give a
  // local transform that changes nothing.
  V3E_OBJECT* NewNode(V3E_OBJECT* parent) {
    V3E_OBJECT* node = AllocRecord<V3E_OBJECT>();
    node->scene = scene;
    node->parent = parent;
    node->position = Vec(0, 0, 0);
    node->scale = Vec(1, 1, 1);
    node->pivot = Vec(0, 0, 0);
    V3e_Matrix_Identity(&node->matrix);
    return node;
  }

  // Returns the finished object without linking it into the scene; the caller does that. On
  // failure the partial tree is freed and null comes back.
  V3E_OBJECT* Build() {
    std::vector<int> roots;
    if (!RootNodes(model, roots) || roots.empty()) return nullptr;
    V3E_OBJECT* object = NewNode(nullptr);
    bool ok = true;
    try {
      // A single root becomes the object itself. Several roots are hung under an extra object, so
      // their depth starts at 1; V3e_Load_Sdk_a3d shapes its tree the same way.
      if (roots.size() == 1) {
        ok = Node(object, roots[0], 0);
      } else {
        V3E_OBJECT** link = &object->child;
        for (int r : roots) {
          V3E_OBJECT* child = NewNode(object);
          *link = child;
          link = &child->sibling;
          if (!(ok = Node(child, r, 1))) break;
        }
      }
    } catch (...) {
      // The program's file callback may throw (a texture it does not know): the
      // half-built object goes before the exception goes on.
      Finish();
      FreeTree(object);
      throw;
    }
    Finish();
    if (!ok) {
      FreeTree(object);
      return nullptr;
    }
    return object;
  }
};

// Packs a pixel as 5-5-5 for depth 15 and as 5-6-5 otherwise; alpha is dropped. (255, 128, 0)
// gives 0x7E00 in the first form and 0xFC00 in the second.
uint16_t Pixel16(const uint8_t* rgba, int depth) {
  if (depth == 15) return uint16_t(((rgba[0] >> 3) << 10) | ((rgba[1] >> 3) << 5) | (rgba[2] >> 3));
  return uint16_t(((rgba[0] >> 3) << 11) | ((rgba[1] >> 2) << 5) | (rgba[2] >> 3));
}

// Samples one channel of the animation at time t into `out` (components 3 or 4).
struct Channel {
  // In seconds, never falling and never empty; ReadChannel sees to both, and Sample depends on it.
  std::vector<float> times;
  std::vector<float> values;  // components per key
  int components = 0;
  bool step = false;

  void Sample(float t, float* out) const {
    size_t n = times.size();
    // Finds the first key later than t; the one before it starts the interval. With keys at 0, 1
    // and 2, t = 1.25 gives a = 1, b = 2 and f = 0.25. Before the first key or after the last, a
    // and b are the same key, so the end value is held.
    size_t k = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t a = k == 0 ? 0 : k - 1;
    size_t b = std::min(k, n - 1);
    float f = 0.0f;
    // Step channels keep f at 0 and so hold the earlier key; the time comparison prevents a
    // division by zero.
    if (!step && a != b && times[b] > times[a]) f = (t - times[a]) / (times[b] - times[a]);
    f = std::clamp(f, 0.0f, 1.0f);
    const float* va = &values[a * size_t(components)];
    const float* vb = &values[b * size_t(components)];
    float sign = 1.0f;
    if (components == 4) {
      float d = va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2] + va[3] * vb[3];
      // A quaternion and its negative mean the same rotation, so flipping the second one avoids
      // blending the long way round.
      if (d < 0.0f) sign = -1.0f;  // the shortest arc
    }
    // Rotations are not brought back to unit length here; QuaternionToMatrix does that when the
    // key is used.
    for (int c = 0; c < components; ++c) out[c] = va[c] + (sign * vb[c] - va[c]) * f;
  }
};

bool ReadChannel(const tinygltf::Model& model, const tinygltf::AnimationSampler& sampler, int components,
                 Channel& out) {
  Elements in, values;
  // An empty channel is refused because Sample reads at least one key and the loader takes the
  // last time.
  if (!GetElements(model, sampler.input, in) || in.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      in.components != 1 || in.count == 0)
    return false;
  if (!GetElements(model, sampler.output, values) || values.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      values.components != components)
    return false;
  bool cubic = sampler.interpolation == "CUBICSPLINE";
  size_t perKey = cubic ? 3 : 1;  // in-tangent, value, out-tangent: only the value is used
  // Dividing instead of multiplying avoids overflow. Ten cubic values are enough for 10 / 3 = 3
  // keys.
  if (in.count > values.count / perKey) return false;
  float last = -1.0f;
  for (size_t i = 0; i < in.count; ++i) {
    float t = FloatAt(in, i, 0);
    // Written as a negation so that NaN fails as well. Two equal times pass, and Sample copes with
    // the zero gap.
    if (!(t >= last) || !std::isfinite(t)) return false;  // times must rise
    last = t;
    out.times.push_back(t);
    // For cubic data, key 2 has its value at element 2 × 3 + 1 = 7, between its tangents at 6 and
    // 8.
    size_t e = i * perKey + (cubic ? 1 : 0);
    for (int c = 0; c < components; ++c) out.values.push_back(FloatAt(values, e, c));
  }
  out.components = components;
  // Everything but STEP is blended in a straight line, cubic channels included.
  out.step = sampler.interpolation == "STEP";
  return true;
}

struct AnimationBuilder {
  const tinygltf::Model& model;
  // Must be set before Node runs, as Fill sizes the key arrays from it.
  int frameCount = 0;
  // Null where a node has no such channel. The pointers lead into the caller's list of channels,
  // which must neither move nor go away while building.
  std::vector<const Channel*> translation, rotation, scale;  // per glTF node
  std::set<int> visited;

  // Clears `ok` on a bad tree and never sets it back, so one failure anywhere marks the whole
  // build. A node already made is still returned with what it has, letting the caller free
  // everything from the root.
  V3E_ANIM_NODE* Node(int index, int depth, bool& ok) {
    if (depth > kMaxDepth || !visited.insert(index).second) {
      ok = false;
      return nullptr;
    }
    const tinygltf::Node& source = model.nodes[size_t(index)];
    V3E_ANIM_NODE* node = AllocRecord<V3E_ANIM_NODE>();
    CopyName(node->name, source.name.c_str());
    Fill(node, index);
    V3E_ANIM_NODE** link = &node->child;
    for (int c : source.children) {
      if (c < 0 || size_t(c) >= model.nodes.size()) {
        ok = false;
        break;
      }
      *link = Node(c, depth + 1, ok);
      if (!*link) break;
      link = &(*link)->sibling;
    }
    return node;
  }

  void Fill(V3E_ANIM_NODE* node, int index) {
    const tinygltf::Node& source = model.nodes[size_t(index)];
    // The rest pose: no translation, no rotation (w = 1), scale 1, replaced by the node's own
    // values where given. Parts without a channel repeat it in every key.
    float rest[3][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    if (source.translation.size() == 3)
      for (int c = 0; c < 3; ++c) rest[0][c] = float(source.translation[size_t(c)]);
    if (source.rotation.size() == 4)
      for (int c = 0; c < 4; ++c) rest[1][c] = float(source.rotation[size_t(c)]);
    if (source.scale.size() == 3)
      for (int c = 0; c < 3; ++c) rest[2][c] = float(source.scale[size_t(c)]);
    // Elements 12 to 14 of a glTF matrix are its translation.
    if (source.matrix.size() == 16)
      for (int c = 0; c < 3; ++c) rest[0][c] = float(source.matrix[size_t(12 + c)]);
    // One more key than frames, so both ends are stored: one second at 30 frames has keys 0 to 30,
    // the last at t = 1.
    size_t keys = size_t(frameCount) + 1;
    node->keyCount = int32_t(keys);
    node->position = AllocArray<V3E_VECTOR>(keys);
    node->rotation = AllocArray<V3E_VECTOR>(keys);
    node->scale = AllocArray<V3E_VECTOR>(keys);
    for (size_t f = 0; f < keys; ++f) {
      float t = float(f) / float(kFramesPerSecond);
      float v[3][4];
      std::memcpy(v, rest, sizeof v);
      if (translation[size_t(index)]) translation[size_t(index)]->Sample(t, v[0]);
      if (rotation[size_t(index)]) rotation[size_t(index)]->Sample(t, v[1]);
      if (scale[size_t(index)]) scale[size_t(index)]->Sample(t, v[2]);
      node->position[f] = Vec(v[0][0], v[0][1], v[0][2]);
      node->rotation[f] = V3E_VECTOR{v[1][0], v[1][1], v[1][2], v[1][3]};
      node->scale[f] = Vec(v[2][0], v[2][1], v[2][2]);
    }
  }
};

// Goes along siblings in the loop and down to children by recursion, so only the depth of the tree
// uses stack. The sibling is read before its node is freed; null is accepted.
void FreeAnimNode(V3E_ANIM_NODE* node) {
  while (node) {
    V3E_ANIM_NODE* sibling = node->sibling;
    FreeAnimNode(node->child);
    Free(node->position);
    Free(node->rotation);
    Free(node->scale);
    Free(node);
    node = sibling;
  }
}

}  // namespace

namespace v3e {

// Returns the scene's map of that name, loading it if need be, with one reference counted for the
// caller, who gives it back through ReleaseMap. On failure null comes back and `why`, if given,
// completes a sentence that starts with the texture's name.
V3E_MAP* FindOrLoadMap(V3E_SCENE* scene, const char* name, std::string* why) {
  for (V3E_MAP* map = scene->maps; map; map = map->next)
    if (strcasecmp(map->name, name) == 0) {
      ++map->references;
      return map;
    }
  auto refuse = [why](const char* reason) -> V3E_MAP* {
    if (why) *why = reason;
    return nullptr;
  };
  std::vector<uint8_t> bytes;
  if (!ReadFile(name, bytes, true)) return refuse("cannot be read");
  // Bounded first, because the decoder takes the size as an int.
  if (bytes.size() > kMaxTextureFileBytes) return refuse("is larger than the engine takes");
  if (const char* reason = CheckPng(bytes)) return refuse(reason);
  // The decoder is asked for the size it will allocate before it decodes.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels))
    return refuse("is not a PNG image");
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    return refuse("is larger than the engine takes");
  // The final 4 asks for RGBA whatever the file holds, which fixes the step of 4 bytes per pixel
  // used below.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
  if (!rgba) return refuse("is a broken PNG image");
  // Frees the decoded picture on every way out from here, including an exception.
  std::unique_ptr<stbi_uc, void (*)(void*)> hold(rgba, stbi_image_free);
  // Decoding wrote the sizes anew, so they are tested again before they size an allocation.
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    return refuse("is larger than the engine takes");
  V3E_MAP* map = AllocRecord<V3E_MAP>();
  CopyName(map->name, name);
  map->width = width;
  map->height = height;
  map->pixels = AllocArray<uint16_t>(size_t(width) * size_t(height));
  // Pixels are converted once, for the depth in force at load time.
  int depth = V3e_Get_Kernel_Depth();
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) map->pixels[i] = Pixel16(rgba + i * 4, depth);
  // The map joins the scene's list only when complete, so a refused texture leaves nothing behind
  // there.
  map->references = 1;
  map->next = scene->maps;
  scene->maps = map;
  return map;
}

}  // namespace v3e

V3E_OBJECT* V3e_Load_Sdk_o3d(V3E_SCENE* scene, const char* name) {
  // Cleared before anything can fail, so a message left afterwards belongs to this load. Failures
  // that have nothing to do with a texture leave it empty.
  lastLoadError.clear();
  if (!scene) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadFile(name ? name : "", bytes, false)) return nullptr;
  tinygltf::Model model;
  if (!ParseGlb(bytes, model)) return nullptr;
  // A model read from a pack has no file name of its own: its root node names it.
  ModelBuilder builder{model, scene, name && *name ? name : ModelName(model), {}, nullptr, {}};
  V3E_OBJECT* object = builder.Build();
  if (object) V3e_Scene_Link_Object(scene, object);
  return object;
}

// The pointer leads into the stored text, so it should be copied if it is needed beyond the next
// model load.
const char* V3e_Get_Load_Error() { return lastLoadError.c_str(); }

V3E_ANIMATION* V3e_Load_Sdk_a3d(V3E_SCENE* scene, const char* name) {
  if (!scene) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadFile(name ? name : "", bytes, false)) return nullptr;
  tinygltf::Model model;
  if (!ParseGlb(bytes, model)) return nullptr;
  std::vector<int> roots;
  if (!RootNodes(model, roots) || roots.empty()) return nullptr;

  // Declared in this function because the builder keeps bare pointers into it until the tree is
  // built.
  std::vector<Channel> channels;
  AnimationBuilder builder{model, 0, {}, {}, {}, {}};
  builder.translation.assign(model.nodes.size(), nullptr);
  builder.rotation.assign(model.nodes.size(), nullptr);
  builder.scale.assign(model.nodes.size(), nullptr);
  float lastTime = 0.0f;
  // Only the first animation in the file is used. A file without one gives frameCount 0 and a
  // single key per node, its rest pose.
  if (!model.animations.empty()) {
    const tinygltf::Animation& animation = model.animations[0];
    // Room for all channels up front: at most one is added per source channel, so the list never
    // moves and the pointers in the slots stay valid.
    channels.reserve(animation.channels.size());
    for (const tinygltf::AnimationChannel& c : animation.channels) {
      if (c.target_node < 0 || size_t(c.target_node) >= model.nodes.size()) return nullptr;
      if (c.sampler < 0 || size_t(c.sampler) >= animation.samplers.size()) return nullptr;
      std::vector<const Channel*>* slot;
      int components;
      if (c.target_path == "translation") {
        slot = &builder.translation;
        components = 3;
      } else if (c.target_path == "rotation") {
        slot = &builder.rotation;
        components = 4;
      } else if (c.target_path == "scale") {
        slot = &builder.scale;
        components = 3;
      } else {
        continue;  // morph weights: not part of our animations
      }
      channels.emplace_back();
      // The slot is set only after the channel was read in full; if two channels drive the same
      // part of a node, the later one counts.
      if (!ReadChannel(model, animation.samplers[size_t(c.sampler)], components, channels.back())) return nullptr;
      (*slot)[size_t(c.target_node)] = &channels.back();
      lastTime = std::max(lastTime, channels.back().times.back());
    }
  }
  // Worked out as a double and limited before the cast to int, since a huge time in the file would
  // not fit. 2.5 seconds give 75 frames and so 76 keys per node.
  double frames = std::round(double(lastTime) * kFramesPerSecond);
  if (frames > kMaxFrames || (frames + 1) * double(model.nodes.size()) > double(kMaxAnimationKeys)) return nullptr;
  builder.frameCount = int(frames);

  V3E_ANIMATION* animation = AllocRecord<V3E_ANIMATION>();
  animation->frameCount = builder.frameCount;
  bool ok = true;
  if (roots.size() == 1) {
    animation->root = builder.Node(roots[0], 0, ok);
  } else {
    // Stands for the extra object ModelBuilder makes above several roots; it is given no keys.
    animation->root = AllocRecord<V3E_ANIM_NODE>();
    V3E_ANIM_NODE** link = &animation->root->child;
    for (int r : roots) {
      *link = builder.Node(r, 1, ok);
      if (!*link || !ok) break;
      link = &(*link)->sibling;
    }
  }
  // Releases the partial tree, which Node left linked for this purpose.
  if (!ok) {
    V3e_Animation_Release(animation);
    return nullptr;
  }
  return animation;
}

int V3e_Animation_Get_Frame_Count(const V3E_ANIMATION* animation) { return animation ? animation->frameCount : 0; }

void V3e_Animation_Release(V3E_ANIMATION* animation) {
  if (!animation) return;
  FreeAnimNode(animation->root);
  Free(animation);
}

V3E_ANIM_NODE* V3e_Animation_Get_Root(const V3E_ANIMATION* animation) { return animation ? animation->root : nullptr; }

// Sets a node to a possibly fractional frame, counted in keys and not in seconds. A track without
// keys leaves the node as it is.
void V3e_Spline_Set_Frame(V3E_OBJECT* node, const V3E_ANIM_NODE* track, float frame, int setPosition, int setRotation) {
  if (!node || !track || track->keyCount <= 0 || !track->position) return;
  float last = float(track->keyCount - 1);
  // Clamped before the cast to an index; an infinite or NaN frame counts as 0. With 31 keys, frame
  // 12.25 blends keys 12 and 13 by 0.25, and frame 30 uses key 30 for both ends.
  float f = std::isfinite(frame) ? std::clamp(frame, 0.0f, last) : 0.0f;
  size_t a = size_t(f);
  size_t b = std::min(a + 1, size_t(track->keyCount - 1));
  float t = f - float(a);
  auto lerp = [t](const V3E_VECTOR& p, const V3E_VECTOR& q) {
    return Vec(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
  };
  if (setPosition) node->position = lerp(track->position[a], track->position[b]);
  // The rotation flag covers the scale as well.
  if (setRotation) {
    const V3E_VECTOR& p = track->rotation[a];
    V3E_VECTOR q = track->rotation[b];
    if (p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w < 0.0f) q = V3E_VECTOR{-q.x, -q.y, -q.z, -q.w};
    // The blend need not have unit length, as QuaternionToMatrix divides by it. The node's whole
    // matrix is replaced.
    QuaternionToMatrix(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t,
                       node->matrix);
    node->scale = lerp(track->scale[a], track->scale[b]);
  }
}

namespace {

// Pairs nodes by their place among siblings, never by name, and stops at the end of the shorter
// list; nodes without a partner keep their pose.
void SetTree(V3E_OBJECT* node, const V3E_ANIM_NODE* track, float frame) {
  for (; node && track; node = node->sibling, track = track->sibling) {
    V3e_Spline_Set_Frame(node, track, frame, 1, 1);
    SetTree(node->child, track->child, frame);
  }
}

}  // namespace

void V3e_Object_Set_Frame(V3E_OBJECT* object, const V3E_ANIMATION* animation, float frame) {
  // Starts below the two roots, so the object's own position, matrix and scale remain as the
  // program set them.
  if (!object || !animation || !animation->root) return;
  // The two trees are walked together, node for node.
  SetTree(object->child, animation->root->child, frame);
}
