// A fighter group taken out of the world leaves its computer player's army manager.
#include "tests/world/GroupsFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

using ArmyTablesTest = GroupsFixture;

TEST_F(ArmyTablesTest, ARemovedFighterGroupIsReleasedThenLeavesThePoolOfAComputerCampOnly) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 3, 0, -1, 0), 8);
  for (int32_t camp : {0, 8}) {
    SCOPED_TRACE(camp);
    S_GROUP_CREATION record;
    record.camp = camp;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->lpFighterPart, nullptr);
    // The group is engaged in an objective of its camp.
    C_CAMP_CIVILIZED* civilized = lpTheCamps->GetCivilizedCamp(camp);
    C_SLOTLIST<GroupeCombattantesDravonel*>* engaged = civilized->lpNotFreeFightersListForExt;
    const int32_t slot = engaged->InsertElement();
    *engaged->C_SLOTLIST_GetPointeurOnSlot(slot) = g->lpFighterPart;
    g->lpFighterPart->IdInNotFreeFightersListInExt = slot;
    g->lpFighterPart->IdInFreeFightersListInExt = -1;
    GroupeCombattantesDravonel* fighter = g->lpFighterPart;
    g->RemoveFromWorld();
    if (camp == 8) {
      // Released into the army pool, then out of it: in neither list any more.
      EXPECT_EQ(engaged->iNb_Slot_Inserted, 0);
      EXPECT_EQ(civilized->lpFreeFightersListForExt->iNb_Slot_Inserted, 0);
      EXPECT_EQ(fighter->IdInNotFreeFightersListInExt, -1);
      EXPECT_EQ(fighter->IdInFreeFightersListInExt, -1);
    } else {
      EXPECT_EQ(engaged->iNb_Slot_Inserted, 1) << "a human camp has no army manager to release it";
      engaged->DeleteElement(slot);
    }
  }
  monde->DeleteScheduledObjects();
}

}  // namespace
