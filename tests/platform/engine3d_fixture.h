// Shared set-up of the engine tests: a temporary data folder with models made by
// the model writer, a texture, and kernel callbacks that count what they are asked.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine3d/V3e.h"
#include "tests/support/TestSupport.h"
#include "tools/lib/ModelWriter.h"

namespace engine3d_test {

struct Counters {
  long liveBlocks = 0;
  long opens = 0;
  long closes = 0;
  std::vector<std::string> names;
  bool textureSizeUnreported = false;  // the reader leaves a texture's size as it was
  bool throwOnTexture = false;         // the opener throws for a texture, as a cache that lacks it
  bool emptyReadAsZeroSize = false;    // an empty file is read as a block of one byte and size 0
};

inline Counters counters;

struct FileRecord {
  std::vector<uint8_t> bytes;
  bool texture = false;
};

inline S_ENGINE_FILE* CountingOpen(const char* name, const char* mode) {
  if (mode[0] == 'w') return nullptr;
  counters.names.push_back(name);
  if (counters.throwOnTexture && std::string(name).find(".dmf") != std::string::npos)
    throw std::runtime_error("texture not found");
  FILE* f = std::fopen(name, "rb");
  if (!f) return nullptr;
  auto* record = new FileRecord;
  int c;
  while ((c = std::fgetc(f)) != EOF) record->bytes.push_back(uint8_t(c));
  std::fclose(f);
  std::string n = name;
  record->texture = n.size() >= 3 && strcasecmp(n.c_str() + n.size() - 3, "dmf") == 0;
  ++counters.opens;
  return reinterpret_cast<S_ENGINE_FILE*>(record);
}

inline void CountingClose(S_ENGINE_FILE* record);

inline int CountingRead(S_ENGINE_FILE* record, uint8_t** bytes, uint32_t* size) {
  auto* r = reinterpret_cast<FileRecord*>(record);
  if (r->bytes.empty() && counters.emptyReadAsZeroSize) {
    r->bytes.push_back(0);
    *bytes = r->bytes.data();
    *size = 0;
    return 1;
  }
  if (r->bytes.empty()) {
    CountingClose(record);  // a failed read frees the record, as the program's reader does
    return 0;
  }
  *bytes = r->bytes.data();
  if (!(r->texture && counters.textureSizeUnreported)) *size = uint32_t(r->bytes.size());
  return 1;
}

inline void CountingClose(S_ENGINE_FILE* record) {
  ++counters.closes;
  delete reinterpret_cast<FileRecord*>(record);
}

inline void* CountingAlloc(size_t size) {
  ++counters.liveBlocks;
  return std::malloc(size ? size : 1);
}
inline void* CountingCalloc(size_t count, size_t size) {
  ++counters.liveBlocks;
  return std::calloc(count ? count : 1, size ? size : 1);
}
inline void* CountingRealloc(void* block, size_t size) {
  if (!block) ++counters.liveBlocks;
  return std::realloc(block, size);
}
inline void CountingFree(void* block) {
  if (block) --counters.liveBlocks;
  std::free(block);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
  std::fclose(f);
  return bytes;
}

using ::SmallPng;

inline ModelDescription Describe(const std::string& text) {
  ModelDescription model;
  std::string error;
  EXPECT_TRUE(ParseModelDescription(text, model, error)) << error;
  return model;
}

inline ModelDescription DescribeFile(const std::string& name) {
  std::vector<uint8_t> bytes = ReadBytes(std::string(SARVEK_SOURCE_DIR) + "/data/src/models/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return Describe(std::string(bytes.begin(), bytes.end()));
}

// Every test runs in a fresh folder with counting callbacks, a kernel of depth 16
// and a 640 × 480 scene; at the end nothing may be left allocated or open.
class Engine3d : public ::testing::Test {
 protected:
  void SetUp() override {
    counters = Counters{};
    ASSERT_EQ(V3e_Init_Mathlib(0), 1);
    ASSERT_EQ(V3e_Init_Kernel(16), 1);
    ASSERT_EQ(V3e_Init_Ptr(CountingOpen, CountingRead, nullptr, CountingClose, CountingAlloc, CountingCalloc,
                           CountingRealloc, CountingFree),
              1);
    ASSERT_EQ(V3e_Init_Vtbl(0), 1);
    WriteBytes("worker.dmf", SmallPng());
    WriteModel("worker.o3d", DescribeFile("worker.txt"), "worker.a3d");
    WriteModel("room.o3d", DescribeFile("room.txt"));
    scene = V3e_Scene_Create();
    V3e_Scene_Set_Resolution(scene, 0, 0, 640, 480, 640, 1.0f, 1.0f, 1000000.0f);
  }

  void TearDown() override {
    V3e_Scene_Release(scene);
    V3e_Release_Kernel();
    EXPECT_EQ(counters.liveBlocks, 0) << "engine memory left allocated";
    EXPECT_EQ(counters.opens, counters.closes) << "files left open";
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  static void WriteModel(const std::string& path, const ModelDescription& model, const std::string& animation = "") {
    WriteBytes(path, WriteModelFile(model));
    if (!animation.empty()) WriteBytes(animation, WriteAnimationFile(model));
  }

  TempDataFolder folder;
  V3E_SCENE* scene = nullptr;
};

}  // namespace engine3d_test
