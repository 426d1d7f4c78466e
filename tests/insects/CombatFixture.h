// Fights for the insects' tests: the engine and level of the insect fixture, the
// camps, the features of every class and a sound kernel. Fighters are made by the
// group creation of the game, with a model that walks, stands, dies and strikes.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/CameraSarvek.h"
#include "render/CameraServices.h"
#include "render/LookAt.h"
#include "sound/SoundKernel.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/TheCamps.h"

// The ground of the effects: flat, on a level of 64 blocks.
struct CombatEffectGround : IEffectGround {
  float GetGroundHeight(float, float) override { return 0.0f; }
  int32_t GetMapBlocks() override { return 64; }
};

// An impact's model: a flat square whose material names a strip of four frames.
inline const char* const kImpactModel =
    "material impact4 255 200 60\n"
    "box flash - impact4 0 0 0 4 4 0.1\n";

class CombatTest : public InsectTest {
 protected:
  enum { CLASS = 1 };

  void SetUp() override {
    InsectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
    CampJoueur = 0;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    Features() = C_INSECT_FEATURES();
    Features().vie = 100;
    Features().GenericPower = 10;
    Features().GenericPowerExp = -1;
    Features().GenericPowerFaim = -1;
    Features().EffectZoneAtDeath = -1;
    lpSoundKernel = &kernel;
    for (int i = 1; i <= 4; ++i)
      folder.Write("o3d/impact/imp" + std::to_string(i) + ".o3d", render3d_test::ModelFile(kImpactModel));
    model = Def({{ANIM_WALK, {SPLINE, 4, 10, 0, 2.0f, 0.02f}},
                 {ANIM_STAND, {SPLINE, 4, 10, 0, 0.0f, 0.0f}},
                 {ANIM_DEATH, {SPLINE, 4, 10, 0, 0.0f, 0.0f}},
                 {ANIM_STRIKE, {SPLINE, 4, 10, 0, 0.0f, 0.0f}}});
    model->iClasse = CLASS;
  }

  void TearDown() override {
    lpSoundKernel = nullptr;
    CloseImpact();
    ClosePackCamera();
    if (monde) {
      monde->DeleteScheduledObjects();
      monde->DeleteObjetsMonde();
    }
    // The bodies still lying go with the engine's table.
    if (lpS3DEngine) lpS3DEngine->FreeCorpses();
    ClosePackInsecteTypes();
    C_THE_CAMPS_ClosePack();
    CampJoueur = 0;
    InsectTest::TearDown();
  }

  C_INSECT_FEATURES& Features() { return *lpInsecteTypes->lpFeatures[CLASS]; }

  // A fighter group of `count` members of the test class at (x, y), each with its
  // full life and room to walk.
  GroupeDravonel* Fighters(int32_t camp, float x, float y, int32_t count = 1) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    for (ElementGroupe* m : MembersOf(g)) {
      m->iLife = Features().vie;
      m->bCanMove = 1;
    }
    return g;
  }

  static std::vector<ElementGroupe*> MembersOf(GroupeDravonel* g) {
    std::vector<ElementGroupe*> members;
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot)) members.push_back(m);
    return members;
  }
  static ElementGroupe* First(GroupeDravonel* g) { return MembersOf(g).front(); }

  // The group carries out an attack order.
  static void Attacking(GroupeDravonel* g) {
    g->Actions[LEVEL_PLAYER].code = ORDER_ATTACK;
    g->Actions[LEVEL_PLAYER].level = LEVEL_PLAYER;
    g->iCurrentAction = LEVEL_PLAYER;
  }

  DefObjet3D* model = nullptr;
  cSoundKernel kernel;
  // The anthills exist, with no place of theirs in view.
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
  CombatEffectGround effectGround;
  cScopedService<IEffectGround> groundService{EffectGround, &effectGround};
};
