// The in-game menu of the sample: the save page saves the game under a typed name and
// goes back to it; the load page lists that game, and loading it starts the mission
// again from the save. The last game kept after a victory (the next mission's start,
// saved right after its set-up) continued from the menus plays on as the mission it
// holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Seasons.h"
#include "tests/app/MissionFixture.h"
#include "tests/frontend/MenuInputMessages.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"

namespace {

class SaveFromMenuTest : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMenuPreferences();
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    PlayedMissionFixture::TearDown();
    szPlayerName[0] = 0;
    szSavedGamePath[0] = 0;
    iNextPage = -1;
    bLastGamePending = 0;
  }
  void Step() {
    clock.Advance(50);
    StepState();
  }
  // Steps of 50 ms up to the motion step, or to the menus.
  void PlayTo(int32_t step) {
    for (int i = 0; i < 4 * step && Time.MotionStep < step && GetCurrentState() != STATE_MENU; ++i) Step();
  }
  std::string SaveFile(const char* name) const { return folder.Path() + "/SAVEGAME/J/" + name + ".SAV"; }
  static int32_t Groups() {
    int32_t n = 0;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) n += GetGroupFromWorldId(id) ? 1 : 0;
    return n;
  }
  // Types into the focused edit of the menus, one key a frame, then Enter.
  void Type(const std::string& text) {
    for (char c : text + "\r") {
      ASSERT_NE(lpMenus, nullptr);
      menuinput::PressKey(*lpMenus, static_cast<unsigned char>(c));
      Step();
    }
  }
};

TEST_F(SaveFromMenuTest, TheGameSavedUnderATypedNameComesBackFromTheLoadPage) {
  ASSERT_STREQ(szPlayerName, "J");
  PushState(STATE_MISSION);
  for (int i = 0; i < 5; ++i) Step();
  iNextPage = 13;
  PushState(STATE_MENU);
  ASSERT_NE(lpMenus, nullptr);
  ASSERT_EQ(lpMenus->CurrentPage(), 13);
  lpMenus->SetFocus(2);
  Type("Mine");
  // Saved, and back in the game.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/SAVEGAME/J/Mine.SAV"));
  EXPECT_STREQ(szSavedGamePath, ".\\SAVEGAME\\J\\Mine.SAV");
  EXPECT_EQ(lpMenus, nullptr);
  EXPECT_TRUE(IsStateActive(STATE_MISSION));
  EXPECT_TRUE(GetMessageBoxRecords().empty());

  iNextPage = 14;
  PushState(STATE_MENU);
  ASSERT_NE(lpMenus, nullptr);
  bool listed = false;
  for (const std::string& row : lpMenus->Lists().Texts()) listed = listed || row == "Mine";
  EXPECT_TRUE(listed);
  lpMenus->SetFocus(2);
  Type("mine");
  EXPECT_TRUE(IsLoadingSavedGame() || !IsStateActive(STATE_MENU));
  EXPECT_STREQ(szSavedGamePath, ".\\SAVEGAME\\J\\mine.SAV");
  EXPECT_FALSE(IsStateActive(STATE_MENU));
  EXPECT_TRUE(IsStateActive(STATE_MISSION));
}

// Eight seconds of game time: the first frame struck winter in a game continued from
// its start.
constexpr int32_t kSteps = 160;

TEST_F(SaveFromMenuTest, TheLastGameKeptAfterAVictoryPlaysOnAsTheMissionItHolds) {
  // The start after a victory keeps the last game; the copy is the file the menus
  // find, whatever the close of this game writes over it. This game, played on from
  // its start, is what the continued game must be like.
  bLastGamePending = 1;
  PushState(STATE_MISSION);
  ASSERT_TRUE(std::filesystem::exists(SaveFile("LastSave")));
  std::filesystem::copy_file(SaveFile("LastSave"), SaveFile("Kept"));
  const int32_t groups = Groups();
  StepState();  // the mission pushes its first view
  PlayTo(kSteps);
  ASSERT_NE(GetCurrentState(), STATE_MENU);
  const int32_t straightGroups = Groups(), straightYear = lpSeasons->iYearCount;
  PopAllStates();

  ASSERT_TRUE(LaunchSavedGame("Kept"));
  PushState(STATE_MISSION);
  EXPECT_EQ(Groups(), groups);
  StepState();
  PlayTo(kSteps);
  // Neither won nor lost: no winter struck the colony at the first frame.
  EXPECT_FALSE(IsMissionLost());
  EXPECT_FALSE(IsMissionWon());
  EXPECT_NE(GetCurrentState(), STATE_MENU);
  EXPECT_EQ(Groups(), straightGroups);
  ASSERT_NE(lpSeasons, nullptr);
  EXPECT_EQ(lpSeasons->iYearCount, straightYear);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

}  // namespace
