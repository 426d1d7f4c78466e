// Any bytes as a texture file (".DMF") of a small model: the texture reader refuses
// what it cannot take, never reads past the file and never allocates what a forged
// header asks; a texture it takes has all its pixels.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Engine3dFuzz.h"

using namespace engine3d_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartKernel();
  files["t.o3d"] = TexturedTriangle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files["t.dmf"].assign(data, data + size);
  V3E_SCENE* scene = V3e_Scene_Create();
  if (V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "t.o3d")) {
    Touch(object);
    V3E_MAP* map = V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(object));
    if (!map || map->width <= 0 || map->height <= 0) __builtin_trap();
    V3e_Map_Update(scene, map, 2);
    V3e_Object_Release(object);
  }
  V3e_Scene_Release(scene);
  return 0;
}
