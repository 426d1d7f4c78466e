// A fighter group taken out of the world leaves its computer player's army manager.
#include <string>
#include <vector>

#include "tests/world/GroupsFixture.h"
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
    g->lpFighterPart->IdInNotFreeFightersListInExt = 3;
    g->lpFighterPart->IdInFreeFightersListInExt = 5;
    log.clear();
    g->RemoveFromWorld();
    const std::vector<std::string> expected =
        camp == 8 ? std::vector<std::string>{"C_ARMY_MANAGER::ReleaseGroup 3", "C_ARMY_MANAGER::RemoveFromPool 5"}
                  : std::vector<std::string>{};
    EXPECT_EQ(LoggedWith("C_ARMY_MANAGER::"), expected);
  }
  monde->DeleteScheduledObjects();
}

}  // namespace
