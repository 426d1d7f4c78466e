// Any bytes as an animation file (".A3D"), set frame by frame on a small model: the
// loader refuses what it cannot take and never allocates what a forged count asks.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Engine3dFuzz.h"

using namespace engine3d_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartKernel();
  files["t.o3d"] = TexturedTriangle();
  files["t.dmf"] = kSmallPng;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files["a.a3d"].assign(data, data + size);
  V3E_SCENE* scene = V3e_Scene_Create();
  if (V3E_ANIMATION* animation = V3e_Load_Sdk_a3d(scene, "a.a3d")) {
    V3E_OBJECT* object = V3e_Load_Sdk_o3d(scene, "t.o3d");
    if (!object) __builtin_trap();  // the carrier model always loads
    float last = float(V3e_Animation_Get_Frame_Count(animation));
    for (float frame : {0.0f, last / 2, last, last + 1, -1.0f, NAN, INFINITY}) {
      V3e_Object_Set_Frame(object, animation, frame);
      if (V3E_ANIM_NODE* root = V3e_Animation_Get_Root(animation)) V3e_Spline_Set_Frame(object, root, frame, 1, 1);
    }
    V3e_Animation_Release(animation);
  }
  V3e_Scene_Release(scene);
  return 0;
}
