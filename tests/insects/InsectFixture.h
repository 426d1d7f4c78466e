// The insects' tests: the engine as the program starts it (kernel, scene, unit
// lists, a small animation table), the real insect-body services, a 64-cell level
// with its world manager, the global game record and a fixed random table. Model
// definitions are made by hand with the animations each test gives them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Random.h"
#include "core/SlotList.h"
#include "insects/Insecte.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3DServices.h"
#include "render/CacheDMF.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/TestSupport.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

enum { SPLINE = 4, STRIP = 2 };

// One animation record as the tests want it: its flags, frames, periods and motion.
struct TestAnim {
  int32_t flags = 0;
  int32_t frames = 0;
  int32_t splinePeriod = 0;
  int32_t stripPeriod = 0;
  float speed = 0.0f;
  float turnRate = 0.0f;  // also the tilt speed
};

class InsectTest : public render3d_test::Engine3DTest {
 protected:
  enum { NB_RECORDS = 16 };

  void SetUp() override {
    render3d_test::Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    savedSquare = IniVariables.SizeOfQspSquare;
    savedIndoor = IniVariables.Indoor;
    savedOutdoor = IniVariables.Outdoor;
    IniVariables.SizeOfQspSquare = 400.0f;
    IniVariables.Indoor = 0.5f;
    IniVariables.Outdoor = 1.0f;
    level.iSize = 64;
    terrain.lpNiveau = &level;
    sol = &terrain;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
    lpGlobals = new cGlobals;
    CreateRandomTable(true);
    C_SELFRANDOM::ResetCounter();
    Time.dwBegin = Time.dwCurrent = 0;
    lpS3DEngine->lpUnitList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 8192, 0);
    lpS3DEngine->lpFlyerList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 512, 0);
    lpS3DEngine->lpAnimations = new S_ANIM3D[NB_RECORDS]();
    lpS3DEngine->iMaxAnimations = lpS3DEngine->iNbAnimations = NB_RECORDS;
  }

  void TearDown() override {
    if (monde) {
      monde->DeleteScheduledObjects();
      monde->DeleteObjetsMonde();
      ClosePackMonde();
    }
    FreeRandomTable();
    delete lpGlobals;
    lpGlobals = nullptr;
    sol = nullptr;
    IniVariables.SizeOfQspSquare = savedSquare;
    IniVariables.Indoor = savedIndoor;
    IniVariables.Outdoor = savedOutdoor;
    Time.dwBegin = Time.dwCurrent = 0;
    render3d_test::Engine3DTest::TearDown();
  }

  // A definition whose animation n is record n of the engine's table when the test
  // gives it, and missing otherwise.
  DefObjet3D* Def(std::initializer_list<std::pair<int, TestAnim>> anims, float size = 1.0f) {
    auto model = std::make_unique<Model>();
    for (int32_t& i : model->index) i = -1;
    for (const auto& [n, a] : anims) {
      S_ANIM3D& r = lpS3DEngine->lpAnimations[n];
      r = S_ANIM3D{};
      r.iFlags = a.flags;
      r.iNbFrames = a.frames;
      r.iWord4 = a.splinePeriod;
      r.iWord12 = a.stripPeriod;
      r.fMotion[0] = a.speed;
      r.fMotion[1] = a.turnRate;
      model->index[n] = n;
    }
    model->def.iNbAnimations = 9;
    model->def.lpAnimationIndex = model->index;
    model->def.fScale = size;
    V3e_Matrix_Identity(&model->def.Matrix);
    models.push_back(std::move(model));
    return &models.back()->def;
  }

  // A red-ant model read from a model pack: its root holds two variant meshes (the
  // first child is the last variant), and the walking variant a mesh with a 4-frame
  // texture strip; it walks (0), stands (1) and dies (2).
  DefObjet3D* PackedDef() {
    if (packed) return packed;
    render3d_test::MkpModel model;
    model.name = "mOuvriereRousse";
    model.race = 5;
    model.classe = 0;
    model.scale = 1.0f;
    model.model = render3d_test::ModelFile(
        "material shell 120 60 30\n"
        "node body - 0 0 0\n"
        "box Ma_death body shell 0 0 0 4 2 1\n"
        "box Ma_walk body shell 0 0 0 4 2 2\n"
        "box strip_anim4 Ma_walk shell 0 0 2 1 1 1\n");
    model.anims = {render3d_test::MkpAnim{0, {30, 0, 0, 0}}, render3d_test::MkpAnim{0, {}},
                   render3d_test::MkpAnim{0, {}}};
    folder.Write("mpk/rousses.mpk", render3d_test::MkpPack({model}));
    lpS3DEngine->LoadPacks();
    if (!lpS3DEngine->FindDefObjet3D("mOuvriereRousse", &packed)) packed = nullptr;
    return packed;
  }

  GroupeDravonel* NewGroup(float x, float y, int32_t members = 1) {
    S_GROUP_CREATION record;
    auto* group = new GroupeDravonel(&record);
    group->Position[0] = x;
    group->Position[1] = y;
    // Counted members, as a saved game puts them back: placement reads only the count.
    for (int32_t i = 0; i < members; ++i) group->Members.Add(nullptr, i);
    return group;
  }

  struct Model {
    DefObjet3D def{};
    int32_t index[9];
  };
  std::vector<std::unique_ptr<Model>> models;
  DefObjet3D* packed = nullptr;
  float savedSquare = 0.0f, savedIndoor = 0.0f, savedOutdoor = 0.0f;
  Niveau level;
  Terrain terrain;
  cUnit3DServices bodies;
  cScopedService<IUnit3DServices> bodyService{Unit3DServices, &bodies};
  // No camera looks at the insects unless a test sets one.
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
};

// The same, over a copy of the sample data with its class table and model packs
// loaded: the models the game ships.
class ShippedPacksTest : public InsectTest {
 protected:
  void SetUp() override {
    InsectTest::SetUp();
    if (HasFatalFailure()) return;
    CopyBuiltData(folder.Path());
    InitPackCacheDMF();
    LoadClassINI();
    lpS3DEngine->LoadPacks();
  }
};
