// Helpers shared by the engine's own files; not for the program.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/engine3d/V3e.h"

namespace v3e {

constexpr float kPi = 3.14159265358979f;

// Zeroed memory from the kernel's callbacks (all engine records are plain data).
void* Alloc(size_t bytes);
void Free(void* block);

template <typename T>
T* AllocArray(size_t count) {
  if (count == 0) return nullptr;
  return static_cast<T*>(Alloc(sizeof(T) * count));
}

template <typename T>
T* AllocRecord() {
  return static_cast<T*>(Alloc(sizeof(T)));
}

// What the engine presets a reader's size to: a reader that leaves it so gives no size.
constexpr uint32_t kSizeUnknown = 0xFFFFFFFFu;

// Textures: the largest file and the largest side the engine takes.
constexpr size_t kMaxTextureFileBytes = 0x4000000;
constexpr int kMaxTextureSide = 4096;

inline bool IsPngSignature(const uint8_t* bytes) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return std::memcmp(bytes, signature, 8) == 0;
}
// PNG numbers are big-endian.
inline uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Copies a whole file read through the kernel's file callbacks. A texture whose
// reader does not report the size is measured by its PNG chunks up to IEND (the
// bytes are then trusted to hold a whole PNG). False when it could not be read or
// is empty.
bool ReadFile(const char* name, std::vector<uint8_t>& out, bool texture);

void CopyName(char (&dest)[64], const char* source);

// A node with its subtree, detached from everything.
void FreeTree(V3E_OBJECT* node);

// Depth of the near plane of every camera, in camera units.
constexpr float kNearDepth = 1.0f;

// A node's own transform (node space to its parent's): scale about the pivot, the
// matrix, then the position.
V3E_MATRIX LocalMatrix(const V3E_OBJECT* node);

// A renderer keeps things (buffers, textures) for nodes and maps; it is told just
// before such a record is freed. One hook, null when nobody listens.
using ReleaseHook = void (*)(const void* record);
void SetReleaseHook(ReleaseHook hook);
void NotifyRelease(const void* record);
// Removes nodes of a subtree from every light of their scene.
void ForgetInLights(V3E_SCENE* scene, const V3E_OBJECT* node);

// Materials and maps of a scene.
V3E_MATERIAL* NewMaterial(V3E_SCENE* scene, const char* name);
// One reference taken; null when the texture cannot be had, with the reason in *why
// (a phrase about the file: "cannot be read", "is not a PNG image", ...).
V3E_MAP* FindOrLoadMap(V3E_SCENE* scene, const char* name, std::string* why = nullptr);
void ReleaseMap(V3E_SCENE* scene, V3E_MAP* map);

// Vector helpers.
inline V3E_VECTOR Vec(float x, float y, float z) { return V3E_VECTOR{x, y, z, 1.0f}; }
inline V3E_VECTOR Sub(const V3E_VECTOR& a, const V3E_VECTOR& b) { return Vec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline V3E_VECTOR Add(const V3E_VECTOR& a, const V3E_VECTOR& b) { return Vec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline V3E_VECTOR Mul(const V3E_VECTOR& a, float k) { return Vec(a.x * k, a.y * k, a.z * k); }
inline float Dot(const V3E_VECTOR& a, const V3E_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3E_VECTOR Cross(const V3E_VECTOR& a, const V3E_VECTOR& b) {
  return Vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
V3E_VECTOR Normalize(const V3E_VECTOR& a);
V3E_VECTOR TransformPoint(const V3E_MATRIX& m, const V3E_VECTOR& p);

}  // namespace v3e
