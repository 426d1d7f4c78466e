// What a mission start tells the rest of the game: the mouse buttons are on again,
// and a computer camp's observer counts the enemy groups placed inside its anthill.
#include <gtest/gtest.h>

#include <string>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "tests/app/MissionFixture.h"
#include "ui/CurseurSouris.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

namespace {

class LoadMissionJoinsTest : public MissionFixture {};

TEST_F(LoadMissionJoinsTest, AMissionStartsWithTheMouseButtonsOn) {
  bMouseClick = 0;  // switched off by the last mission's script
  PushState(STATE_MISSION);
  ASSERT_NE(lpTheCamps, nullptr);
  EXPECT_EQ(bMouseClick, 1);
}

TEST_F(LoadMissionJoinsTest, GroupsPlacedInAnEnemyAnthillAreCountedByItsObserver) {
  PushState(STATE_MISSION);
  C_CAMP_CIVILIZED* computer = lpTheCamps->GetCivilizedCamp(8);
  C_CAMP_CIVILIZED* player = lpTheCamps->GetCivilizedCamp(0);
  ASSERT_NE(computer, nullptr);
  ASSERT_NE(computer->IA_Observator, nullptr);
  ASSERT_NE(player->IA_Observator, nullptr);
  auto firstRoom = [](C_CAMP_CIVILIZED* c) {
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i)
      if (c->GetAnthill()->GetBuiltPlace(i)) return i;
    return -1;
  };
  const int32_t room = firstRoom(computer), own = firstRoom(player);
  ASSERT_GE(room, 0);
  ASSERT_GE(own, 0);
  const int32_t before = computer->IA_Observator->GetNbEnemiesInAnthill();
  folder.Write("NIVEAUX/TEST/IN.ini",
               "[mSoldateRousse]\nNombre=2\nCamp=0\nROOM=" + std::to_string(room) +
                   "\nAHCAMP=8\n[mSoldateRousse1]\nNombre=1\nCamp=0\nROOM=" + std::to_string(own) + "\nAHCAMP=0\n");
  cLoadMission loader;
  CloseKendroSituation();  // the mission's own units script gives way to the test's
  lpUnitsAddIni = new cIniFile("..\\NIVEAUX\\TEST\\IN.ini", nullptr, 64);
  EXPECT_TRUE(loader.CreateGroupFromScript("mSoldateRousse"));
  EXPECT_EQ(computer->IA_Observator->GetNbEnemiesInAnthill(), before + 2);
  // Inside the player's own anthill nobody is told.
  const int32_t playerBefore = player->IA_Observator->GetNbEnemiesInAnthill();
  EXPECT_TRUE(loader.CreateGroupFromScript("mSoldateRousse1"));
  EXPECT_EQ(player->IA_Observator->GetNbEnemiesInAnthill(), playerBefore);
}

}  // namespace
