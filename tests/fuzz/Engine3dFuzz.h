// What the engine's fuzz targets share: files held in memory and handed to the
// engine's loader through its file callbacks, each in a block of exactly its size so
// that any read past a file is caught, and a small textured model to carry inputs
// that are not models.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteStream.h"
#include "platform/engine3d/V3e.h"

namespace engine3d_fuzz {

// A 2 × 2 PNG: red, green / blue, white.
inline const std::vector<uint8_t> kSmallPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x18, 0x00, 0x00, 0x49, 0xc8,
    0x09, 0xf7, 0x03, 0xd9, 0x64, 0xf1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The files by name; a name not listed is the small PNG when `anyTexture` is set.
inline std::map<std::string, std::vector<uint8_t>> files;
inline bool anyTexture = false;

struct Record {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size;
};

inline S_ENGINE_FILE* Open(const char* name, const char* mode) {
  if (mode[0] == 'w') return nullptr;
  auto found = files.find(name);
  if (found == files.end() && !anyTexture) return nullptr;
  const std::vector<uint8_t>& source = found != files.end() ? found->second : kSmallPng;
  // Exactly the file's size (one byte for an empty one, whose size reads 0).
  auto* record =
      new Record{std::unique_ptr<uint8_t[]>(new uint8_t[source.empty() ? 1 : source.size()]), uint32_t(source.size())};
  if (!source.empty()) std::memcpy(record->bytes.get(), source.data(), source.size());
  return reinterpret_cast<S_ENGINE_FILE*>(record);
}

inline void Close(S_ENGINE_FILE* file) { delete reinterpret_cast<Record*>(file); }

inline int Read(S_ENGINE_FILE* file, uint8_t** bytes, uint32_t* size) {
  auto* record = reinterpret_cast<Record*>(file);
  *bytes = record->bytes.get();
  *size = record->size;
  return 1;
}

inline void StartKernel() {
  V3e_Init_Mathlib(0);
  V3e_Init_Kernel(16);
  V3e_Init_Ptr(Open, Read, nullptr, Close, nullptr, nullptr, nullptr, nullptr);
  V3e_Init_Vtbl(0);
}

// A binary glTF: the JSON chunk, then the binary chunk.
inline std::vector<uint8_t> Glb(std::string json, std::vector<uint8_t> binary) {
  while (json.size() % 4) json.push_back(' ');
  while (binary.size() % 4) binary.push_back(0);
  ByteWriter out;
  out.Bytes("glTF", 4);
  out.U32(2);
  out.U32(uint32_t(12 + 8 + json.size() + 8 + binary.size()));
  out.U32(uint32_t(json.size()));
  out.Bytes("JSON", 4);
  out.Bytes(json.data(), json.size());
  out.U32(uint32_t(binary.size()));
  out.Bytes("BIN\0", 4);
  out.Bytes(binary.data(), binary.size());
  return out.Take();
}

// An object "t" holding one triangle whose material takes the texture "t.dmf", with
// one child node "leg" for an animation to move.
inline std::vector<uint8_t> TexturedTriangle() {
  ByteWriter corners;
  for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) corners.F32(v);
  for (float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) corners.F32(v);
  const std::string json =
      R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
      R"("nodes":[{"name":"t","mesh":0,"children":[1]},{"name":"leg","translation":[1,0,0]}],)"
      R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":1},"material":0}]}],)"
      R"("materials":[{"name":"m","pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],)"
      R"("textures":[{"source":0}],"images":[{"uri":"t.dmf"}],)"
      R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
      R"({"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC2"}],)"
      R"("bufferViews":[{"buffer":0,"byteLength":60}],"buffers":[{"byteLength":60}]})";
  return Glb(json, corners.Take());
}

// Reads every pixel of every map and every vertex, face and material of a tree, so
// that a record the loader got wrong is caught where it is used.
inline uint32_t Touch(const V3E_OBJECT* node) {
  uint32_t sum = 0;
  for (; node; node = node->sibling) {
    for (int i = 0; i < node->vertexCount; ++i) sum += uint32_t(node->vertices[i].x != 0.0f);
    for (int i = 0; i < node->uvCount; ++i) sum += uint32_t(node->uvs[i].u != 0.0f);
    for (int i = 0; i < node->faceCount; ++i) {
      const V3E_FACE& f = node->faces[i];
      for (int k = 0; k < 3; ++k) {
        if (f.vertex[k] < 0 || f.vertex[k] >= node->vertexCount || f.uv[k] < 0 || f.uv[k] >= node->uvCount)
          __builtin_trap();
        sum += uint32_t(node->vertices[f.vertex[k]].y != 0.0f);
      }
      if (!f.material) __builtin_trap();
    }
    for (int i = 0; i < node->materialCount; ++i)
      if (const V3E_MAP* map = node->materials[i]->map)
        for (int p = 0; p < map->width * map->height; ++p) sum += map->pixels[p];
    sum += Touch(node->child);
  }
  return sum;
}

}  // namespace engine3d_fuzz
