// The kernel started as the program starts it: with the program's own file callbacks
// (files through the file layer, textures from the texture cache's lookup, embedded
// models from memory blocks) and its header-block allocators.
#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "tests/platform/engine3d_fixture.h"
#include "tests/support/EngineKernel.h"

namespace engine3d_test {
namespace {

// The texture cache's place: every texture is the PNG above.
struct OneTexture : IDMFSource {
  BYTE* GetDMFData(const char*, DWORD*) override { return bytes.data(); }
  std::vector<uint8_t> bytes = SmallPng();
};

class Engine3dProgramCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    WriteBytes("worker.o3d", WriteModelFile(DescribeFile("worker.txt")));
    scene = V3e_Scene_Create();
  }

  void TearDown() override {
    V3e_Scene_Release(scene);
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  TempDataFolder folder;
  OneTexture texture;
  cScopedService<IDMFSource> textureService{DMFSource, &texture};
  V3E_SCENE* scene = nullptr;
};

TEST_F(Engine3dProgramCallbacks, ModelsAndTexturesLoadThroughTheProgramsReaders) {
  // The texture reader leaves the size as it was: the engine finds the PNG's end.
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, ".\\WORKER.O3D");
  ASSERT_NE(worker, nullptr);
  V3E_MAP* map =
      V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(V3e_Object_Find_Node(worker, "body_leg4")));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(V3e_Map_Get_Ptr(map)[1], 0x07E0);
  // A missing file is the file layer's thrown text, not a null result.
  EXPECT_ANY_THROW(V3e_Load_Sdk_o3d(scene, "absent.o3d"));
}

TEST_F(Engine3dProgramCallbacks, AnEmptyNameLoadsTheBlockTheDataPackSetUp) {
  std::vector<uint8_t> model = WriteModelFile(Describe("material m 9 9 9\nbox crate - m 0 0 0 2 2 2\n"));
  std::vector<uint8_t> block(8, 0);
  uint32_t length = uint32_t(model.size());
  for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(length >> (8 * i));
  block.insert(block.end(), model.begin(), model.end());
  lpEngineMemorySource = block.data();
  lpEngineMemorySourceEnd = block.data() + block.size();
  V3E_OBJECT* crate = V3e_Load_Sdk_o3d(scene, "");
  lpEngineMemorySource = lpEngineMemorySourceEnd = nullptr;
  ASSERT_NE(crate, nullptr);
  EXPECT_STREQ(crate->name, "crate");
  EXPECT_EQ(crate->faceCount, 12);
}

}  // namespace
}  // namespace engine3d_test
