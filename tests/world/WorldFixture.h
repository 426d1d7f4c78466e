// A running mission's world for the tests: a 64-cell level, the world-object table
// and the world manager, created and closed through their module functions.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "core/Trace.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "net/Reseau.h"
#include "render/CameraServices.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

// A group whose position commit the tests can watch and hook into.
class TestGroup : public GroupeDravonel {
 public:
  using GroupeDravonel::GroupeDravonel;
  void UpdatePosition() override {
    ++iCommits;
    if (onCommit) onCommit(this);
    GroupeDravonel::UpdatePosition();
  }
  int iCommits = 0;
  std::function<void(TestGroup*)> onCommit;
};

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSquare = IniVariables.SizeOfQspSquare;
    IniVariables.SizeOfQspSquare = 400.0f;
    bSkirmish = 0;
    level.iSize = 64;
    terrain.lpNiveau = &level;
    sol = &terrain;
    StartMission();
  }

  void TearDown() override {
    CloseMission();
    lpTraceLog = nullptr;
    sol = nullptr;
    bSkirmish = 0;
    ClosePackReseau();
    IniVariables.SizeOfQspSquare = savedSquare;
  }

  // The order of the mission start and close.
  void StartMission() {
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
  }
  void CloseMission() {
    if (!monde) return;
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
  }

  void StartNetworkGame() {
    InitPackReseau();
    lpReseau->bGameStarted = 1;
  }

  TestGroup* NewGroup(int wantedId = -1, int camp = 0) {
    S_GROUP_CREATION record;
    record.id = wantedId;
    record.camp = camp;
    return new TestGroup(&record);
  }

  // A group put on the surface at a point.
  TestGroup* GroupAt(float x, float y, int camp = 0) {
    TestGroup* group = NewGroup(-1, camp);
    group->vCurrentPos[0] = x;
    group->vCurrentPos[1] = y;
    group->UpdateSituation(x, y);
    return group;
  }

  // A group sees through its leader insect: one whose eyes reach `range`.
  static void GiveSight(GroupeDravonel* group, int32_t range) {
    auto* leader = new ElementGroupe("", group, nullptr);
    leader->lpOwnFeatures = new C_INSECT_FEATURES();
    leader->lpOwnFeatures->VisibilityRange = range;
    leader->lpOwnFeatures->VisibilityRange2 = range * range;
    ASSERT_NE(group->AddMember(leader), GroupMemberList::NO_SLOT);
  }

  ArmeeDravonel* NewArmy(int wantedId = -1) {
    S_GROUP_CREATION record;
    record.id = wantedId;
    return new ArmeeDravonel(&record);
  }

  // Notes the traces of the world's steps.
  void Log() { lpTraceLog = &log; }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log) n += l == line;
    return n;
  }

  float savedSquare = 0.0f;
  Niveau level;
  Terrain terrain;
  std::vector<std::string> log;
  // No camera looks at the groups: their members are stepped by the group.
  FlatCameraWorld cameraWorld{true};
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
};
