// The outdoor tutorial played as the program plays it: its script stops the game,
// points an arrow at a button and waits for the player's click there; then the game
// goes on.
#include <gtest/gtest.h>

#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "platform/win/Time.h"
#include "sound/SoundKernel.h"
#include "tests/app/MissionFixture.h"
#include "ui/Controle.h"
#include "ui/CurseurSouris.h"
#include "ui/Help.h"
#include "ui/Ihm.h"
#include "ui/ShowingArrows.h"
#include "world/Niveaux.h"
#include "world/TutorialControls.h"

namespace {

enum { TUTORIAL_FRAME_MS = 200 };

class TutorialTest : public PlayedMissionFixture {
 protected:
  // The program makes the help object at its start, where the tutorial pause lives.
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    InitPackHelp();
  }
  void TearDown() override {
    PlayedMissionFixture::TearDown();
    ClosePackHelp();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(TUTORIAL_FRAME_MS);
      StepState();
    }
  }
};

TEST_F(TutorialTest, AFrozenStepWaitsForAClickOnTheButtonUnderItsArrowThenPlayResumes) {
  ASSERT_NE(lpNiveaux, nullptr);
  lpNiveaux->SelectLevelByName("TUTO");
  EXPECT_EQ(lpNiveaux->iTutorial, 1);
  PushState(STATE_MISSION);
  StepState();
  for (int f = 0; f < 50 && !(lpHelp && lpHelp->bMode == 1); ++f) Frames(1);
  ASSERT_NE(lpHelp, nullptr);
  ASSERT_EQ(lpHelp->bMode, 1) << "the script stopped the game";
  ASSERT_NE(ihm, nullptr);
  Controle* zoom = ihm->FindByName("ZoomPlus");
  ASSERT_NE(zoom, nullptr);
  Frames(2);
  C_LIST_OF_SHOWING_ARROWS* arrows = ihm->GetControlArrows();
  ASSERT_EQ(arrows->GetCount(), 1);
  const auto* arrow = dynamic_cast<const C_SHOWING_ARROW_ON_CONTROL*>(arrows->GetArrow(0));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->control, zoom);

  const int32_t frozenAt = Time.MotionStep;
  Frames(10);
  EXPECT_EQ(Time.MotionStep, frozenAt) << "no game step while the script waits";
  EXPECT_EQ(lpHelp->bMode, 1);

  // The player clicks the button: pressed and released over it.
  SetMousePosition(zoom->GetAbsX() + zoom->iDX / 2, zoom->GetAbsY() + zoom->iDY / 2);
  Frames(1);
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  Frames(3);
  EXPECT_EQ(lpHelp->bMode, 0);
  Frames(10);
  EXPECT_GT(Time.MotionStep, frozenAt) << "the game goes on";
}

// The pause belongs to the script that set it: a tutorial left while its script holds
// the game leaves the next mission running.
TEST_F(TutorialTest, AMissionLeftWhileItsScriptHoldsTheGameLeavesTheNextOneRunning) {
  ASSERT_NE(lpNiveaux, nullptr);
  lpNiveaux->SelectLevelByName("TUTO");
  PushState(STATE_MISSION);
  StepState();
  for (int f = 0; f < 50 && !(lpHelp && lpHelp->bMode == 1); ++f) Frames(1);
  ASSERT_EQ(lpHelp->bMode, 1) << "the script stopped the game";
  PopAllStates();

  lpNiveaux->SelectLevelByName("TEST");
  PushState(STATE_MISSION);
  StepState();
  const int32_t start = Time.MotionStep;
  Frames(10);
  EXPECT_EQ(lpHelp->bMode, 0);
  EXPECT_GT(Time.MotionStep, start) << "the next mission's world steps";
  // The mouse buttons a script turned off (type 108) come back with its end too: a
  // network game's start would not turn them on.
  TutorialControls->DisableMouseButtons();
  ASSERT_EQ(bMouseClick, 0);
  PopAllStates();
  EXPECT_EQ(bMouseClick, 1);
}

// The CD's loading music (track 4) plays while a mission loads; a tutorial stops it
// once loaded, another mission lets it play on.
TEST_F(TutorialTest, TheLoadingMusicPlaysOnOnlyAfterAMissionThatIsNoTutorial) {
  ASSERT_TRUE(InitPack_cSoundKernel(wnd.m_hWnd));
  struct Closed {
    ~Closed() { ClosePack_cSoundKernel(); }
  } closed;
  ASSERT_TRUE(lpSoundKernel->bCDOpen);
  const struct {
    const char* level;
    int track;
  } cases[] = {{"TEST", 4}, {"TUTO", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    lpSoundKernel->StopCD();
    lpNiveaux->SelectLevelByName(c.level);
    PushState(STATE_MISSION);
    StepState();
    EXPECT_EQ(lpSoundKernel->iCDTrack, c.track);
    PopAllStates();
  }
}

}  // namespace
