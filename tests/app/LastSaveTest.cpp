#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Mission.h"
#include "app/SarvekApp.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "mission/MissionWorld.h"
#include "mission/VodizoZcenario.h"
#include "mission/WinLevel.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "tests/app/MissionFixture.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// The sample data with the program-level modules a mission needs, the sample player
// ("J") read from the preferences.
class LastSaveTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    LoadMenuPreferences();
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    MissionFixture::TearDown();
    szPlayerName[0] = 0;
    iNextPage = -1;
    bLastGamePending = 0;
  }
  std::string LastSave() const { return folder.Path() + "/SAVEGAME/J/LastSave.SAV"; }
  void PlayAndLeave() {
    PushState(STATE_MISSION);
    StepState();
    PopAllStates();
  }
};

TEST_F(LastSaveTest, LeavingTheSampleMissionKeepsItAsTheLastGame) {
  ASSERT_STREQ(szPlayerName, "J");
  std::filesystem::remove(LastSave());
  PlayAndLeave();
  ASSERT_TRUE(std::filesystem::exists(LastSave()));
  EXPECT_TRUE(GetMessageBoxRecords().empty());

  szMissionName[0] = 0;
  S_SAVELOAD_OUTCOME preview = lpSaveLoad->LoadParts(".\\SAVEGAME\\J\\LastSave.SAV");
  EXPECT_TRUE(preview.Done()) << preview.szReason;
  EXPECT_STREQ(szMissionName, "TEST");
  // The whole game loads over the level's script, as the next start reads it.
  cVodizoZcenarioList script;
  InitPackVodizoZcenario(script);
  EXPECT_TRUE(lpSaveLoad->Load({.lpVodizoZcenarioList = &script}, ".\\SAVEGAME\\J\\LastSave.SAV").Done());
  ClosePackVodizoZcenario();
}

// A won or lost mission writes no last game. After a victory an older last game goes
// too: it is from before the win, and a program ended before the next mission's start
// would otherwise resume it; a defeat leaves it, as the game the player last left.
TEST_F(LastSaveTest, AWonOrLostMissionWritesNoLastGame) {
  const int victory = VictoryPage, defeat = DefeatPage;
  VictoryPage = 40;
  DefeatPage = 41;
  struct Case {
    int page;
    bool older;
    bool kept;
  };
  for (const Case c : {Case{40, false, false}, Case{41, false, false}, Case{40, true, false}, Case{41, true, true}}) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << (c.older ? ", an older last game" : ""));
    std::filesystem::remove(LastSave());
    if (c.older) {
      std::filesystem::create_directories(folder.Path() + "/SAVEGAME/J");
      std::ofstream(LastSave()) << "older";
      ASSERT_TRUE(std::filesystem::exists(LastSave()));
    }
    iNextPage = c.page;
    bLastGamePending = 0;
    PlayAndLeave();
    ASSERT_EQ(std::filesystem::exists(LastSave()), c.kept);
    if (c.kept) {
      EXPECT_EQ(std::filesystem::file_size(LastSave()), 5u) << "the older game is left as it was";
    }
    EXPECT_EQ(bLastGamePending, c.page == 40 ? 1 : 0) << "a victory leaves the save to the next start";
  }
  VictoryPage = victory;
  DefeatPage = defeat;
}

// A win counts at once: ended while the victory page shows, the program (which closes
// the world as a run that stops, keeping nothing) leaves no older last game for
// "Continue" to resume. A tutorial's win leaves the player's last game alone.
TEST_F(LastSaveTest, AWinRemovesTheOlderLastGameAtOnce) {
  struct Case {
    const char* level;
    int32_t tutorial;
    bool kept;
  };
  for (const Case c : {Case{"a campaign mission", 0, false}, Case{"a tutorial", 1, true}}) {
    SCOPED_TRACE(c.level);
    std::filesystem::create_directories(folder.Path() + "/SAVEGAME/J");
    std::ofstream(LastSave()) << "older";
    PushState(STATE_MISSION);
    StepState();
    ASSERT_NE(lpMissionWorld, nullptr);
    ASSERT_NE(lpNiveaux, nullptr);
    const int32_t tutorial = lpNiveaux->iTutorial;
    lpNiveaux->iTutorial = c.tutorial;
    WinLevel();
    EXPECT_EQ(std::filesystem::exists(LastSave()), c.kept) << "when the mission is won";
    DropMissionWorld(false);
    EXPECT_EQ(std::filesystem::exists(LastSave()), c.kept) << "when the program ends on the victory page";
    lpNiveaux->iTutorial = tutorial;
    PopAllStates();
    iNextPage = -1;
    bOpenMenusRequest = 0;
    bLastGamePending = 0;
  }
}

// The save made right after a victory is the start of the next mission.
TEST_F(LastSaveTest, AfterAVictoryTheNextStartWritesTheLastGame) {
  std::filesystem::remove(LastSave());
  bLastGamePending = 1;
  PushState(STATE_MISSION);
  EXPECT_TRUE(std::filesystem::exists(LastSave()));
  EXPECT_EQ(bLastGamePending, 0);
}

}  // namespace
