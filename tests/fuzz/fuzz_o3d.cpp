// Any bytes as a model file (".O3D"): the loader refuses what it cannot take, and a
// model it takes holds only indices, counts and maps that stay inside their arrays.
// The model's textures are all a small valid PNG.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Engine3dFuzz.h"

using namespace engine3d_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartKernel();
  anyTexture = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files["m.o3d"].assign(data, data + size);
  V3E_SCENE* scene = V3e_Scene_Create();
  if (V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "m.o3d")) {
    Touch(object);
    V3E_OBJECT* copy = V3e_Object_Copy(scene, object);
    V3e_Object_Release(object);
    Touch(copy);
    V3e_Object_Release(copy);
  }
  V3e_Scene_Release(scene);
  return 0;
}
