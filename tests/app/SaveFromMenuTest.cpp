// The in-game menu of the sample: the save page saves the game under a typed name and
// goes back to it; the load page lists that game, and loading it starts the mission
// again from the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/app/MissionFixture.h"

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
  }
  void Step() {
    clock.Advance(50);
    StepState();
  }
  // Types into the focused edit of the menus, one key a frame, then Enter.
  void Type(const std::string& text) {
    for (char c : text + "\r") {
      ASSERT_NE(lpMenus, nullptr);
      lpMenus->iKeyCode = static_cast<BYTE>(c);
      lpMenus->bNewKey = 1;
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
  ASSERT_EQ(lpMenus->iCurrentPage, 13);
  lpMenus->iFocus = 2;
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
  for (const std::string& row : lpMenus->ListTexts) listed = listed || row == "Mine";
  EXPECT_TRUE(listed);
  lpMenus->iFocus = 2;
  Type("mine");
  EXPECT_TRUE(IsLoadingSavedGame() || !IsStateActive(STATE_MENU));
  EXPECT_STREQ(szSavedGamePath, ".\\SAVEGAME\\J\\mine.SAV");
  EXPECT_FALSE(IsStateActive(STATE_MENU));
  EXPECT_TRUE(IsStateActive(STATE_MISSION));
}

}  // namespace
