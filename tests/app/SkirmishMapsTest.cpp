// The sample's skirmish maps started as the skirmish set-up page starts them: each camp
// starts with its anthill (its queen in it) and its start units, and the game goes on
// until a camp is beaten.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/Niveaux.h"
#include "platform/win/MessageBox.h"
#include "tests/app/MissionFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The computer players' race whose models, anthill and units the sample holds.
constexpr int32_t kComputerRace = 3;

class SkirmishMapsTest : public PlayedMissionFixture {
 protected:
  void TearDown() override {
    PopAllStates();
    PlayedMissionFixture::TearDown();
    bSkirmish = 0;
    iNbElementInArray = 0;
    bEndOfGame = 0;
    SetLevelsFolderSolo();
  }
  // The groups of a camp with members.
  static int32_t Groups(int32_t camp) {
    int32_t n = 0;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (const GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp && g->GetMemberCount() > 0) ++n;
    return n;
  }
  // Frames of 400 ms of game time, up to the menus the end of the game opens.
  void Frames(int n) {
    for (int i = 0; i < n && GetCurrentState() != STATE_MENU && !bEndOfGame; ++i) {
      clock.Advance(400);
      StepState();
    }
  }
};

TEST_F(SkirmishMapsTest, EachMapStartsEveryCampWithItsAnthillAndEndsWhenTheOthersAreBeaten) {
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/NIVEAUX/SKIRMISH"))
    if (entry.is_directory() && entry.path().filename() != "COMMON") maps.push_back(entry.path().filename().string());
  ASSERT_GE(maps.size(), 2u);
  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    ClearMessageBoxRecords();
    bSkirmish = 1;  // the level folders are read by their own paths
    int camps = 0;
    {
      cIniFile misstp(("NIVEAUX\\SKIRMISH\\" + map + "\\MISSTP.INI").c_str(), nullptr, 64);
      camps = misstp.GetInt("UNITS", "MAXCAMPS", 0);
    }
    ASSERT_GE(camps, 2);
    // The map full: the player and as many computer players as it has room for, of the
    // computer race the sample's packs hold.
    ASSERT_NE(lpNiveaux, nullptr);
    lpNiveaux->SelectLevelByName(map.c_str());
    iNbElementInArray = camps - 1;
    for (int i = 0; i < camps - 1; ++i) iNombreIA[i] = kComputerRace;
    PushState(STATE_MISSION);
    StepState();
    std::vector<int32_t> others;
    for (int32_t camp = 0; camp < 16; ++camp) {
      const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
      if (!c) continue;
      if (camp != CampJoueur) others.push_back(camp);
      const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
      ASSERT_NE(anthill, nullptr) << "camp " << camp;
      EXPECT_NE(anthill->lpQueenGroup, nullptr) << "camp " << camp;
      EXPECT_GT(anthill->TotalFoodStock, 0) << "camp " << camp;
      EXPECT_GT(WorldIdList_count(c->lpFightersList), 0) << "camp " << camp;
      EXPECT_GT(WorldIdList_count(c->lpWorkersList), 0) << "camp " << camp;
    }
    EXPECT_EQ(others.size(), static_cast<size_t>(camps - 1));
    EXPECT_TRUE(GetMessageBoxRecords().empty()) << GetMessageBoxRecords().front().text;
    // Ten seconds on, nobody is beaten.
    Frames(25);
    EXPECT_EQ(bEndOfGame, 0);
    EXPECT_NE(GetCurrentState(), STATE_MENU);

    // Every other camp loses its fighters and its queen: the game is won.
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetGroupFromWorldId(id);
          g && g->Camp != CampJoueur && g->Camp < 16 && !g->IsWorkerGroup())
        g->KillAllMembers();
    Frames(25);
    EXPECT_TRUE(bEndOfGame == 1 || GetCurrentState() == STATE_MENU);
    PopAllStates();
    bEndOfGame = 0;
  }
}

}  // namespace
