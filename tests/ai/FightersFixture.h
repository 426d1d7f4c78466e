// The AI fixture with fighter groups: the class table, and groups of the test class
// whose strength is their health (one unit, power 1), placed in a camp's fighter lists
// by hand. The groups are deleted before the camps.
#pragma once
#include <vector>

#include "ai/GeneraleIA.h"
#include "core/Globals.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "tests/ai/AIFixture.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupeCombattantesDravonel.h"

class FightersFixture : public AIFixture {
 protected:
  enum { CLASS = 1 };
  using FighterList = C_SLOTLIST<GroupeCombattantesDravonel*>;

  void SetUp() override {
    AIFixture::SetUp();
    lpGlobals = new cGlobals;
    testing::internal::CaptureStdout();
    InitPackInsecteTypes();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(lpInsecteTypes, nullptr);
    lpInsecteTypes->lpFeatures[CLASS]->GenericPower = 1;
    // The paths on the ground search the level grid.
    lpCodageNiveau = sol->lpNiveau;
  }

  void TearDown() override {
    for (GroupeDravonel* g : groups) delete g;
    groups.clear();
    lpCodageNiveau = nullptr;
    ClosePackInsecteTypes();
    delete lpGlobals;
    lpGlobals = nullptr;
    AIFixture::TearDown();
  }

  // A fighter group of a camp at (x, y) on the surface, of that strength.
  template <class T = GroupeCombattantesDravonel>
  T* Fighter(int32_t campId, float x, float y, int32_t strength) {
    S_GROUP_CREATION record;
    record.camp = campId;
    T* g = new T(&record);
    // A computer camp's defence takes every new group: the tests file it themselves.
    if (C_CAMP_CIVILIZED* c = lpTheCamps->GetCivilizedCamp(campId); c && c->IA_General_AH) {
      c->IA_General_AH->OnGroupDestroyed(g);
      if (c->IA_Manager) c->IA_Manager->RemoveFromPool(g->IdInFreeFightersListInExt);
    }
    g->Members.Add(nullptr, 0);
    g->iClassIndex = CLASS;
    g->MaxUnitInGroup = 1;
    g->iHealth = strength;
    g->iSituation = 0;
    Place(g, x, y);
    g->iObjectiveKind = -1;
    groups.push_back(g);
    return g;
  }

  // Puts the group and its members' mean at (x, y).
  static void Place(GroupeDravonel* g, float x, float y) {
    g->Position[0] = g->Barycentre[0] = g->vCurrentPos[0] = x;
    g->Position[1] = g->Barycentre[1] = g->vCurrentPos[1] = y;
  }

  // Files the group in one of the computer camp's lists; its slot.
  static int32_t File(FighterList* list, GroupeCombattantesDravonel* g,
                      int32_t GroupeCombattantesDravonel::*slotField) {
    const int32_t slot = list->InsertElement();
    *list->C_SLOTLIST_GetPointeurOnSlot(slot) = g;
    g->*slotField = slot;
    return slot;
  }
  int32_t InPool(GroupeCombattantesDravonel* g) {
    return File(camp->lpFreeFightersListForExt, g, &GroupeCombattantesDravonel::IdInFreeFightersListInExt);
  }
  int32_t Engaged(GroupeCombattantesDravonel* g, int32_t tag) {
    g->iObjectiveKind = tag;
    return File(camp->lpNotFreeFightersListForExt, g, &GroupeCombattantesDravonel::IdInNotFreeFightersListInExt);
  }
  int32_t InReserve(GroupeCombattantesDravonel* g) {
    return File(camp->lpFreeFightersListForAH, g, &GroupeCombattantesDravonel::IdInFreeFightersListInAH);
  }

  std::vector<GroupeDravonel*> groups;
};
