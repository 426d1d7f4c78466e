// The last game kept after a victory (the next mission's start, saved right after its
// set-up) continued from the menus plays on as the mission it holds: neither won nor
// lost by the loading, with the colony it was saved with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuPreferences.h"
#include "mission/Niveaux.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Seasons.h"
#include "tests/app/MissionFixture.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// Eight seconds of game time: the first frame struck winter in a game continued from
// its start.
constexpr int32_t kSteps = 160;

class ContinueLastGameTest : public PlayedMissionFixture {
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
  std::string SaveFile(const char* name) const { return folder.Path() + "/SAVEGAME/J/" + name; }
  static int32_t Groups() {
    int32_t n = 0;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) n += GetGroupFromWorldId(id) ? 1 : 0;
    return n;
  }
  // Frames of 50 ms of game time up to the motion step, or to the menus.
  void PlayTo(int32_t step) {
    for (int i = 0; i < 4 * step && Time.MotionStep < step && GetCurrentState() != STATE_MENU; ++i) {
      clock.Advance(50);
      StepState();
    }
  }
};

TEST_F(ContinueLastGameTest, TheLastGameKeptAfterAVictoryPlaysOnAsTheMissionItHolds) {
  // The start after a victory keeps the last game; the copy is the file the menus
  // find, whatever the close of this game writes over it. This game, played on from
  // its start, is what the continued game must be like.
  bLastGamePending = 1;
  PushState(STATE_MISSION);
  ASSERT_TRUE(std::filesystem::exists(SaveFile("LastSave.SAV")));
  std::filesystem::copy_file(SaveFile("LastSave.SAV"), SaveFile("Kept.SAV"));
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
