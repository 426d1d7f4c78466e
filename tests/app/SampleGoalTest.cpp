// The sample mission's goal, met by the tester's console: food put into the player's
// stock rooms up to the goal wins the mission, as the player's harvest would.
#include <gtest/gtest.h>

#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Console.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "render/Font.h"
#include "tests/app/MissionFixture.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

class SampleGoalTest : public MenuPlayedMissionFixture {
 protected:
  static int32_t Food() {
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
    return anthill ? anthill->TotalFoodStock + anthill->TotalMiellatStock : -1;
  }
  // Frames of 400 ms of game time, up to the menus the end of the mission opens.
  void Frames(int n) {
    for (int i = 0; i < n && GetCurrentState() != STATE_MENU; ++i) {
      clock.Advance(400);
      StepState();
    }
  }
};

TEST_F(SampleGoalTest, FoodPutIntoTheStockRoomsUpToTheGoalWinsTheMission) {
  PushState(STATE_MISSION);
  StepState();  // the mission pushes its first view
  Frames(10);
  const int32_t start = Food();
  ASSERT_GT(start, 0);
  EXPECT_FALSE(IsMissionWon()) << "the colony starts with " << start;

  // Each command stores what the first stock room with room left takes.
  for (int i = 0; i < 10 && Food() < 3500; ++i) EXPECT_EQ(CheatDispatch("wannaFood"), 0);
  ASSERT_GE(Food(), 3500);
  // The victory text stays 6 s before the mission ends.
  Frames(40);
  EXPECT_TRUE(IsMissionWon());
  EXPECT_EQ(GetCurrentState(), STATE_MENU);
}

// Once the goal's text has gone, the script tells of the other way to win.
TEST_F(SampleGoalTest, TheOtherWayToWinIsToldOnceTheGoalIsRead) {
  PushState(STATE_MISSION);
  StepState();
  bool told = false;
  for (int i = 0; i < 60 && !told && GetCurrentState() != STATE_MENU; ++i) {
    Frames(1);
    for (const cTextLine& line : lpPolices[1]->Textes)
      told = told || (line.lpString && std::strstr(line.lpString, "The reinforcement has come"));
  }
  EXPECT_TRUE(told);
  EXPECT_FALSE(IsMissionWon());
}

}  // namespace
