// The 3D layer's tests: the kernel started with the program's own callbacks, a scene
// without render target, the material cache, and writers for model packs and models.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/EngineFile.h"
#include "core/GameState.h"
#include "core/Memoire.h"
#include "platform/engine3d/V3e.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"
#include "tests/support/EngineKernel.h"
#include "tests/support/TestSupport.h"
#include "tools/lib/ModelWriter.h"

namespace render3d_test {

// A walking insect without texture: the body node holds head, thorax (with the
// legs) and abdomen.
inline const char* kInsect =
    "material shell 120 60 30\n"
    "node root - 0 0 0\n"
    "insect body root shell shell 0 0 0 12 6\n"
    "walk 10 25\n";

inline ModelDescription Describe(const std::string& text) {
  ModelDescription model;
  std::string error;
  EXPECT_TRUE(ParseModelDescription(text, model, error)) << error;
  return model;
}

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
inline std::string ModelFile(const std::string& text) { return Bytes(WriteModelFile(Describe(text))); }
inline std::string AnimationFile(const std::string& text) { return Bytes(WriteAnimationFile(Describe(text))); }

inline void Put16(std::string& s, uint16_t v) {
  s.push_back(char(uint8_t(v)));
  s.push_back(char(uint8_t(v >> 8)));
}
inline void PutFloat(std::string& s, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(s, bits);
}
// One block {length, 0, bytes}, as the loader reads embedded data.
inline std::string Block(const std::string& bytes) {
  std::string s;
  Put32(s, uint32_t(bytes.size()));
  Put32(s, 0);
  return s + bytes;
}

// A model pack written field by field.
struct MkpAnim {
  uint32_t flags;  // bit 0 none, bit 2 data follows
  int32_t motion[4];
};
struct MkpModel {
  std::string name;  // up to 16 characters
  int16_t race, classe;
  float scale;
  std::string model = ModelFile(kInsect);
  std::vector<MkpAnim> anims;
  int32_t carried12 = 0;
};

inline std::string MkpPack(const std::vector<MkpModel>& models, int32_t headerAnims = -1) {
  std::string out = "MKP ";
  int32_t total = 0;
  for (const MkpModel& m : models) total += int32_t(m.anims.size());
  Put32(out, uint32_t(models.size()));
  Put32(out, uint32_t(headerAnims >= 0 ? headerAnims : total));
  Put32(out, 0);
  const std::string walk = AnimationFile(kInsect);
  for (const MkpModel& m : models) {
    Put32(out, uint32_t(m.model.size() + 8));
    Put32(out, uint32_t(m.anims.size()));
    Put16(out, uint16_t(m.race));
    Put16(out, uint16_t(m.classe));
    Put32(out, uint32_t(m.carried12));
    PutFloat(out, m.scale);
    Put32(out, 0);
    char name[16] = {};
    std::memcpy(name, m.name.data(), std::min<size_t>(16, m.name.size()));
    out.append(name, 16);
    for (int i = 0; i < 16; ++i) out.push_back(char(0xA0 + i));
    out += Block(m.model);
    std::string blocks;
    for (const MkpAnim& a : m.anims) {
      Put32(out, (a.flags & 4) ? uint32_t(walk.size() + 8) : 0);
      Put32(out, 44);
      Put32(out, a.flags);
      Put32(out, 55);
      Put32(out, 66);
      Put32(out, 0);
      for (int32_t v : a.motion) Put32(out, uint32_t(v));
      out.append(32, '\0');
      if (a.flags & 4) blocks += Block(walk);
    }
    out += blocks;
  }
  return out;
}

// What the layers above the engine answer in these tests: the insect bodies record
// nothing, every terrain block is seen unless a test says otherwise, no wind, no
// night effects, and no anthill place. A test changes the field it needs, or
// installs a fake of its own for the insect bodies or the places.
struct TestRenderServices : IUnit3DServices, ITerrainVisibility, IWindState, IDrawingPreferences, IPlaceServices {
  void SetEngineSlot(Unit3D*, int32_t, void*, bool) override {}
  bool IsRegistered(const Unit3D*) override { return false; }
  int32_t GetEngineIndex(const Unit3D*) override { return -1; }
  void Pose(Unit3D*) override {}
  void Animate(Unit3D*, int32_t) override {}
  bool HasMeshVariants(const Unit3D*) override { return false; }
  void MergeMeshVariants(Unit3D*) override {}
  void SplitMeshVariants(Unit3D*) override {}
  void BuildAnimatedVertexTable(DefObjet3D*, ObjetSarvek3D*) override {}
  // The dead bodies: marks, times and positions kept here; deleted bodies recorded.
  bool IsMarkedForFreeing(const Unit3D* unit) override { return bodies[unit].marked; }
  void MarkForFreeing(Unit3D* unit) override { bodies[unit].marked = true; }
  int32_t GetTimeSinceDeath(const Unit3D* unit) override { return bodies[unit].time; }
  void SetTimeSinceDeath(Unit3D* unit, int32_t ms) override { bodies[unit].time = ms; }
  void GetGroundPosition(const Unit3D* unit, float* x, float* y) override {
    *x = bodies[unit].x;
    *y = bodies[unit].y;
  }
  void DeleteBody(Unit3D* unit) override { deletedBodies.push_back(unit); }
  struct Body {
    bool marked = false;
    int32_t time = 0;
    float x = 0.0f, y = 0.0f;
  };
  std::map<const Unit3D*, Body> bodies;
  std::vector<Unit3D*> deletedBodies;

  bool IsObjectInVisibleBlock(const ObjetSarvek3D* object) override { return objectSeen(object); }
  bool IsBlockVisible(float, float) override { return true; }
  std::function<bool(const ObjetSarvek3D*)> objectSeen = [](const ObjetSarvek3D*) { return true; };

  float GetWindPeriod() override { return windPeriod; }
  float windPeriod = 0.0f;

  int GetNightEffects() override { return nightEffects; }
  int nightEffects = 0;

  C_AH_LIGHT* GetFirstLight(C_AH_PLACE*) override { return nullptr; }
  bool IsPlaceShown(C_AH_PLACE*) override { return false; }
  bool IsPointShown(const V3E_VECTOR*) override { return false; }
  void GetPosition(C_AH_PLACE*, V3E_VECTOR* out) override { *out = V3E_VECTOR{0, 0, 0, 0}; }
  void GetRandomPos(C_AH_PLACE*, float, V3E_VECTOR* out) override { *out = V3E_VECTOR{0, 0, 0, 0}; }
  void GetOrigin(C_AH_PLACE*, V3E_VECTOR* out) override { *out = V3E_VECTOR{0, 0, 0, 0}; }
  void GetCentre(C_AH_PLACE*, V3E_VECTOR* out) override { *out = V3E_VECTOR{0, 0, 0, 0}; }
};

// The state machine showing the given view (0 anthill, 1 surface), or nothing (-1).
inline void ShowView(int state) {
  ResetStateMachine();
  if (state >= 0) PushState(state);
}

// The kernel as the program starts it, a scene and the material cache.
class Engine3DTest : public testing::Test {
 protected:
  void SetUp() override {
    StartEngineKernelAsTheProgramDoes();
    if (HasFatalFailure()) return;
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
  }
  void TearDown() override {
    InitPackObjetSarvek3D();
    ClosePackCacheTexture();
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheDMF();
    V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ResetStateMachine();
  }
  V3E_SCENE* Scene() const { return lpS3DEngine->lpScene; }
  int ChainLength() const {
    int n = 0;
    for (V3E_OBJECT* o = Scene()->first; o; o = o->next) ++n;
    return n;
  }

  TempDataFolder folder;
  cCacheDMFSource textureSource;
  cScopedService<IDMFSource> textureService{DMFSource, &textureSource};
  TestRenderServices services;
  cScopedService<IUnit3DServices> unitService{Unit3DServices, &services};
  cScopedService<ITerrainVisibility> terrainService{TerrainVisibility, &services};
  cScopedService<IWindState> windService{WindState, &services};
  cScopedService<IDrawingPreferences> preferencesService{DrawingPreferences, &services};
  cScopedService<IPlaceServices> placeService{PlaceServices, &services};
};

}  // namespace render3d_test
