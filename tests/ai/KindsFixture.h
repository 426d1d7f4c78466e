// A scripted world for the objective kinds: the camps of the AI tests (computer camp
// 8 with its army manager, human camp 0), the world manager and its quadtree, the
// class table, the armies, and fighter groups put where a test wants them, with their
// orders, tags and lists set by hand. The game clock starts at 0.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "ai/KindTools.h"
#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "render/S3DEngine.h"
#include "tests/ai/AIFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Monde.h"

class KindsFixture : public AIFixture {
 protected:
  enum { CLASS = 1 };

  void SetUp() override {
    AIFixture::SetUp();
    // One quadtree leaf per map cell, so that a cell's search finds what stands in it.
    savedSquare = IniVariables.SizeOfQspSquare;
    IniVariables.SizeOfQspSquare = 100.0f;
    InitPackMonde();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    sol->iSide = SIZE;               // free ground from 250 to 2850 on both axes
    lpCodageNiveau = sol->lpNiveau;  // and no obstacle on the ground paths
    InitPackArmee();
    SetClock(0);
    folder.Write("INI/army.ini", "[INITIATIVE]\nDtToProposeObjectives=500\nDtToManageObjectivesInProgress=500\n");
    MakeCamps();
    // The kinds are tried on their own: the camp's anthill defence, which takes every
    // new computer group into its reserve, stays out of this world.
    defence = camp->IA_General_AH;
    camp->IA_General_AH = nullptr;
    initiative = camp->IA_Manager->lp_manager_initiative.get();
    manager = camp->IA_Manager;
    initiative->iTargetCamp = HUMAN;
  }

  void TearDown() override {
    ClosePackArmee();
    lpCodageNiveau = nullptr;
    monde->DeleteScheduledObjects();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    SetClock(0);
    IniVariables.SizeOfQspSquare = savedSquare;
    camp->IA_General_AH = defence;
    AIFixture::TearDown();
  }

  C_AH_IA_GENERALE* defence = nullptr;

  static void SetClock(uint32_t ms) {
    Time.dwBegin = 0;
    Time.dwCurrent = ms;
  }

  // A fighter group of a camp standing at (x, y), on the surface and filed in the
  // world's quadtree (situation 0) or inside an anthill; a computer camp's group waits
  // in its army pool.
  GroupeCombattantesDravonel* Fighter(int32_t campId, float x, float y, int32_t situation = 0) {
    S_GROUP_CREATION record;
    record.camp = campId;
    record.x = x;
    record.y = y;
    auto* group = new GroupeCombattantesDravonel(&record);
    group->iClassIndex = CLASS;
    group->iSituation = situation;
    group->Position[0] = x;
    group->Position[1] = y;
    group->SetPosition(x, y);
    if (situation == 0) QspSquare::Insert(&monde->QspRoot, group);
    if (campId == COMPUTER) ToPool(group);
    return group;
  }

  // Every group leaves the world, and the computer camp's pool and engaged list.
  void ClearWorld() {
    for (auto* list : {camp->lpFreeFightersListForExt, camp->lpNotFreeFightersListForExt})
      for (int32_t slot = list->GetFirstSlot(); slot != -1;) {
        const int32_t next = list->GetNextSlot(slot);
        list->DeleteElement(slot);
        slot = next;
      }
    monde->DeleteObjetsMonde();
  }

  // The group waits in the computer camp's army pool.
  GroupeCombattantesDravonel* ToPool(GroupeCombattantesDravonel* group) {
    const int32_t slot = camp->lpFreeFightersListForExt->InsertElement();
    *camp->lpFreeFightersListForExt->C_SLOTLIST_GetPointeurOnSlot(slot) = group;
    group->IdInFreeFightersListInExt = slot;
    return group;
  }

  // A fighter group with one member, so that it has a strength; a strength of s is a
  // health of s in a group of one unit of power 1.
  GroupeCombattantesDravonel* StrongFighter(int32_t campId, float x, float y, int32_t strength) {
    lpInsecteTypes->lpFeatures[CLASS]->GenericPower = 1;
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 1;
    model.iClasse = CLASS;
    S_GROUP_CREATION record;
    record.camp = campId;
    record.x = x;
    record.y = y;
    record.count = 1;
    record.lpModel = &model;
    GroupeDravonel* made = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    GroupeCombattantesDravonel* group = made ? made->lpFighterPart : nullptr;
    if (!group) return nullptr;
    group->iSituation = 0;
    group->SetPosition(x, y);
    group->MaxUnitInGroup = 1;
    group->iHealth = strength;
    if (group->lpQspSquare)
      QspSquare::Move(group);
    else
      QspSquare::Insert(&monde->QspRoot, group);
    return group;
  }

  // A group of the objective, engaged and tagged as its kind.
  GroupeCombattantesDravonel* Engaged(S_ARMY_OBJECTIVE* objective, float x, float y) {
    GroupeCombattantesDravonel* group = Fighter(COMPUTER, x, y);
    kinds::EngageForObjective(manager, group, objective->kind);
    kinds::AddGroupToObjective(objective, group->Id);
    return group;
  }

  S_ARMY_OBJECTIVE* Objective(int32_t kind, int32_t state) {
    S_ARMY_OBJECTIVE* objective = kinds::NewObjectiveOfKind(initiative, kind);
    objective->state = state;
    return objective;
  }

  // The group has reached the point of its army-AI order: the order is done.
  static void Arrive(GroupeDravonel* group) { group->ClearLevel(LEVEL_ARMY_AI); }
  static void ArriveAll(const S_ARMY_OBJECTIVE* objective) {
    for (int32_t i = 0; i < objective->nbGroups; ++i)
      if (GroupeDravonel* g = kinds::LiveGroup(objective->groups[i])) Arrive(g);
  }
  // The group works on its order of that level now.
  static void Follow(GroupeDravonel* group, int32_t level) { group->iCurrentAction = level; }
  // The group dies: it leaves the world at once.
  static void Kill(GroupeDravonel* group) { group->mort = 1; }

  bool InPool(const GroupeCombattantesDravonel* group) const {
    return group->IdInFreeFightersListInExt != -1 && group->IdInNotFreeFightersListInExt == -1;
  }
  bool IsEngaged(const GroupeCombattantesDravonel* group) const { return group->IdInNotFreeFightersListInExt != -1; }

  // The objectives of a list, in the order they were made.
  std::vector<S_ARMY_OBJECTIVE*> ObjectivesOf(int32_t kind) const {
    std::vector<int32_t> slots;
    const auto* list = initiative->Lists[kind];
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) slots.push_back(slot);
    std::sort(slots.begin(), slots.end());
    std::vector<S_ARMY_OBJECTIVE*> found;
    for (int32_t slot : slots) found.push_back(initiative->GetObjective(kind, slot));
    return found;
  }

  C_ARMY_MANAGER_INITIATIVE* initiative = nullptr;
  C_ARMY_MANAGER* manager = nullptr;
  float savedSquare = 0.0f;
  DefObjet3D model{};
};
