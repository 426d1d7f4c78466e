// Groups in a running mission: the camps and anthills of the camp tests, the world
// manager, the class table and the features of every class, so that a group reads
// its panic and attack levels from its class.
#pragma once
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/CameraServices.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/world/CampsFixture.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"

class GroupsFixture : public CampsFixture {
 protected:
  enum { CLASS = 1, PANIC = 50, ATTACK = 40 };

  void SetUp() override {
    CampsFixture::SetUp();
    InitPackMonde();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->StrPanicLevel = PANIC;
    f->AgrAttackLevel = ATTACK;
    Time.MotionStep = 1000;
    Time.MotionTime = 50000;
  }

  void TearDown() override {
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    Time.MotionStep = 0;
    Time.MotionTime = 0;
    CampsFixture::TearDown();
  }

  // A group of the test class on the surface at (x, y).
  template <class T = GroupeDravonel>
  T* Group(int32_t camp = 0, float x = 0.0f, float y = 0.0f) {
    S_GROUP_CREATION record;
    record.camp = camp;
    T* group = new T(&record);
    group->iClassIndex = CLASS;
    group->iSituation = 0;
    group->Position[0] = group->Barycentre[0] = x;
    group->Position[1] = group->Barycentre[1] = y;
    return group;
  }

  // A group of camp 0 made by the factory at (x, y) from the model, of that race, its
  // members free to move at `speed`.
  GroupeDravonel* MovingGroup(int32_t code, const DefObjet3D* model, int32_t race, int32_t count, float x, float y,
                              float speed) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = model;
    GroupeDravonel* g = CreateGroup(code, CLASS, &record);
    g->iRace = race;
    for (ElementGroupe* m : MembersOf(g)) {
      m->fBaseSpeed = m->fSpeed = speed;
      m->bCanMove = 1;
    }
    return g;
  }

  // One 50 ms step of the world's group updates.
  static void Step() {
    static const bool none[Monde::NB_PERIODIC_FLAGS] = {false, false, false, false};
    ++Time.MotionStep;
    Time.MotionTime += 50;
    monde->UpdateGroups(false, false, none);
  }

  // The group's live members, slot by slot.
  static std::vector<ElementGroupe*> MembersOf(GroupeDravonel* g) {
    std::vector<ElementGroupe*> members;
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot)) members.push_back(m);
    return members;
  }

  int Calls(const std::string& call) const {
    int n = 0;
    for (const std::string& line : log) n += line == call;
    return n;
  }

  // No camera looks at the groups: their members are stepped by the group.
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
};
