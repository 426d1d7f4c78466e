// Armies in the running sample mission: the player binds two bands of soldiers and
// moves them as one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/MainJeu.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "tests/app/MissionFixture.h"
#include "ui/ControlManager.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

class ArmyMissionTest : public MissionFixture {
 protected:
  static std::vector<GroupeDravonel*> PlayersFighters() {
    std::vector<GroupeDravonel*> groups;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == CampJoueur && g->IsFighterGroup())
        groups.push_back(g);
    return groups;
  }
  // Whole 50 ms steps of the in-game frame.
  static void Steps(int n) {
    dwStepAccumulator = 0;
    MainJeu_Tick(n * cChronos::MOTION_STEP_MS, true);
  }
  static float Moved(const GroupeDravonel* g, const float from[2]) {
    return std::hypot(g->Position[0] - from[0], g->Position[1] - from[1]);
  }
};

TEST_F(ArmyMissionTest, TwoBoundBandsMarchAtTheSlowerPaceAndPartWhenOneIsLeft) {
  PushState(STATE_MISSION);
  ASSERT_NE(lpArmeeManager, nullptr);
  const std::vector<GroupeDravonel*> fighters = PlayersFighters();
  ASSERT_GE(fighters.size(), 2u);
  GroupeDravonel* fast = fighters[0];
  GroupeDravonel* slow = fighters[1];
  ASSERT_NE(fast->lpIcon, nullptr);
  ASSERT_NE(slow->lpIcon, nullptr);
  ASSERT_GT(fast->fWalkingSpeed, 0.0f);
  // Both bands are of one class: one of them is made to walk at half the pace.
  const float pace = fast->fWalkingSpeed * 0.5f;
  slow->fWalkingSpeed = pace;

  // The player selects both and presses the army button.
  ClearSelection();
  SelectIcon(fast->lpIcon);
  SelectIcon(slow->lpIcon);
  ASSERT_NE(ihm, nullptr);
  Controle* button = ihm->FindByName("BoutonArmee");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetManager(), nullptr);
  button->GetManager()->RaiseEvent(10);
  EXPECT_EQ(fast->iArmyID, WORLD_ID_NONE) << "not before the next step";
  Steps(1);
  ArmeeDravonel* army = GetArmyFromWorldId(fast->iArmyID);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(slow->iArmyID, army->Id);
  EXPECT_EQ(army->Camp, CampJoueur);
  // Its flying icon, number 0, stands for the bands' icons and is the selection.
  EXPECT_EQ(army->numero, 0);
  ASSERT_NE(army->lpIcon, nullptr);
  EXPECT_EQ(army->GetIconType(), 3);
  EXPECT_EQ(army->lpIcon->bArmyMember, 0);
  EXPECT_TRUE(army->lpIcon->IsSelected());
  EXPECT_EQ(fast->lpIcon->bArmyMember, 1);
  EXPECT_EQ(slow->lpIcon->bArmyMember, 1);

  // A move order sends both at the slower pace: no band walks faster than it.
  const float target[2] = {fast->Position[0] + 1500.0f, fast->Position[1] + 1500.0f};
  const float fastFrom[2] = {fast->Position[0], fast->Position[1]};
  const float slowFrom[2] = {slow->Position[0], slow->Position[1]};
  army->OrderMove(target[0], target[1]);
  const int steps = 64;
  Steps(steps);
  EXPECT_EQ(army->StatusCapitaine, ArmeeDravonel::STATUS_MOVE);
  for (GroupeDravonel* g : {fast, slow}) {
    EXPECT_EQ(g->Actions[LEVEL_ARMY].code, ORDER_MOVE);
    EXPECT_FLOAT_EQ(g->GetSpeed(), pace);
    EXPECT_FLOAT_EQ(g->fSpeed, pace);
  }
  // A band's members walk at most its pace on each of its turns, one step in eight;
  // the centre of a band follows its members.
  const int turns = steps / 8 + 1;
  const float most = pace * static_cast<float>(turns) * 1.1f;
  const float movedFast = Moved(fast, fastFrom), movedSlow = Moved(slow, slowFrom);
  EXPECT_GT(movedFast, 0.25f * most);
  EXPECT_GT(movedSlow, 0.25f * most);
  EXPECT_LT(movedFast, most);
  EXPECT_LT(movedSlow, most);

  // The slow band leaves: the army of one is gone at the next step, and the other
  // band walks at its own pace again.
  const int32_t armyId = army->Id;
  army->RemoveGroup(slow->Id);
  EXPECT_EQ(GetArmyFromWorldId(armyId), army);
  Steps(1);
  EXPECT_EQ(GetArmyFromWorldId(armyId), nullptr);
  EXPECT_EQ(fast->iArmyID, WORLD_ID_NONE);
  EXPECT_EQ(fast->lpIcon->bArmyMember, 0);
  EXPECT_GT(fast->GetSpeed(), pace);
  PopAllStates();
}

}  // namespace
