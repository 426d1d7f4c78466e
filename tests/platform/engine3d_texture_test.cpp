// The textures a model names: where the engine looks for them, which files it
// refuses to decode, and what it says when a texture makes a model fail.
#include <stb/stb_image_write.h>

#include <cstring>

#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// One PNG chunk; the decoder does not check the CRC, so it is left 0.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data,
              uint32_t length = UINT32_MAX) {
  PutBig32(out, length == UINT32_MAX ? uint32_t(data.size()) : length);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, 0);
}

// A PNG made of a header for width × height RGBA pixels, then the chunks given.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
  PutChunk(out, "IHDR", header);
  return out;
}

std::vector<uint8_t> EncodedPng(int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 200);
  std::vector<uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &bytes, width, height, 4, rgba.data(), width * 4);
  return bytes;
}

TEST_F(Engine3d, ABrokenOrOversizedTextureFailsItsModelAndIsNamed) {
  counters.emptyReadAsZeroSize = true;  // as a reader that hands every file in a block of its own
  WriteModel("t.o3d", Describe("material m 1 2 3 t.dmf\nbox b - m 0 0 0 1 1 1\n"));
  std::vector<uint8_t> good = SmallPng();

  std::vector<uint8_t> runsPast = PngHeader(2, 2);
  PutChunk(runsPast, "IDAT", {1, 2, 3}, 1000);
  std::vector<uint8_t> asksTwoGigabytes = PngHeader(23170, 23170);
  PutChunk(asksTwoGigabytes, "IEND", {});
  std::vector<uint8_t> tooLittleData = PngHeader(4096, 4096);
  PutChunk(tooLittleData, "IDAT", std::vector<uint8_t>(200, 0));
  PutChunk(tooLittleData, "IEND", {});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "cannot be read"},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'}, "is not a PNG image"},
      {"cut before its header's name", std::vector<uint8_t>(good.begin(), good.begin() + 14), "is cut short"},
      {"cut inside its header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
       "has a chunk running past its end"},
      {"a chunk running past the end", runsPast, "has a chunk running past its end"},
      {"a header asking 2 GB", asksTwoGigabytes, "is larger than the engine takes"},
      {"a whole picture one pixel too wide", EncodedPng(4097, 1), "is larger than the engine takes"},
      {"too little image data for its size", tooLittleData, "holds less image data than its size needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("t.dmf", c.bytes);
    EXPECT_EQ(V3e_Load_Sdk_o3d(scene, "t.o3d"), nullptr);
    EXPECT_EQ(std::string(V3e_Get_Load_Error()), std::string("texture \"t.dmf\" of model \"t.o3d\" ") + c.reason);
    EXPECT_EQ(scene->maps, nullptr);
  }

  // The same model loads once its texture is whole, and the message is gone.
  WriteBytes("t.dmf", good);
  V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "t.o3d");
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(V3e_Get_Load_Error(), "");
  V3e_Object_Release(object);
  EXPECT_EQ(scene->materials, nullptr);
}

TEST_F(Engine3d, TexturesAreLookedUpInsideTheDataFolderOnly) {
  struct Case {
    const char* uri;
    const char* opened;  // null: refused without opening anything
  };
  const Case cases[] = {
      {"../worker.dmf", nullptr},     {"/tmp/worker.dmf", nullptr},      {"\\\\server\\share\\worker.dmf", nullptr},
      {"C:\\worker.dmf", nullptr},    {"tex/../../worker.dmf", nullptr}, {"..", nullptr},
      {"./worker.dmf", "worker.dmf"}, {".\\worker.dmf", "worker.dmf"},   {"tex/../worker.dmf", "worker.dmf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    counters.names.clear();
    WriteModel("p.o3d", Describe(std::string("material m 1 2 3 ") + c.uri + "\nbox b - m 0 0 0 1 1 1\n"));
    V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "p.o3d");
    if (c.opened) {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(counters.names, (std::vector<std::string>{"p.o3d", c.opened}));
      EXPECT_STREQ(scene->maps->name, c.opened);
      V3e_Object_Release(object);
    } else {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(counters.names, std::vector<std::string>{"p.o3d"});
      EXPECT_EQ(std::string(V3e_Get_Load_Error()),
                "texture \"" + std::string(c.uri) + "\" of model \"p.o3d\" lies outside the data folder");
    }
  }
  EXPECT_EQ(scene->materials, nullptr);
}

TEST_F(Engine3d, FacesWithoutMaterialShareOnePlainMaterialBesideTheDeclaredOnes) {
  // The bare box comes first, before any declared material is used.
  ModelDescription mixed = Describe("material m 10 20 30\nnode root - 0 0 0\n");
  AddModelBox(mixed, "bare", 0, -1, 0, 0, 0, 1, 1, 1);
  AddModelBox(mixed, "painted", 0, 0, 2, 0, 0, 1, 1, 1);
  AddModelBox(mixed, "bare2", 0, -1, 4, 0, 0, 1, 1, 1);
  WriteModel("mixed.o3d", mixed);
  V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "mixed.o3d");
  ASSERT_NE(object, nullptr);
  V3E_MATERIAL* plain = V3e_Object_Find_First_Material(V3e_Object_Find_Node(object, "bare"));
  V3E_MATERIAL* painted = V3e_Object_Find_First_Material(V3e_Object_Find_Node(object, "painted"));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(painted, nullptr);
  EXPECT_STREQ(plain->name, "");
  EXPECT_EQ(plain->r, 255);
  EXPECT_EQ(plain->map, nullptr);
  EXPECT_STREQ(painted->name, "m");
  EXPECT_EQ(painted->g, 20);
  EXPECT_EQ(V3e_Object_Find_First_Material(V3e_Object_Find_Node(object, "bare2")), plain);
  V3e_Object_Release(object);
  EXPECT_EQ(scene->materials, nullptr);  // the plain material went with its nodes
}

}  // namespace
}  // namespace engine3d_test
