// The player's way through the sample from the start page into the mission and back out,
// end to end: mouse and keys go through the window's queue, the menu and game frames
// run on a fixed-step clock, as in the program. Saving and loading whole games are left
// out until games are saved.
#include <gtest/gtest.h>

#include <string>

#include "app/MainJeu.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "mission/Niveaux.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "tests/app/MissionFixture.h"

namespace {

enum { JOURNEY_FRAME_MS = 20 };

class MenuJourneyTest : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    if (HasFatalFailure()) return;
    savedStraight = bStraightToMission;
    bStraightToMission = 0;
    LoadMenuPreferences();
  }
  void TearDown() override {
    PlayedMissionFixture::TearDown();
    bStraightToMission = savedStraight;
    for (int* page : {&StartPage, &MainPage, &WinterPage, &BriefingPage, &VictoryPage, &VictoryMultiPage, &DefeatPage,
                      &DefeatMultiPage, &SoloMenuPage, &ConfirmQuitPage, &EncyclopediaPage, &CampaignChoicePage,
                      &Campaign1Page, &SkirmishConfigPage})
      *page = -1;
    iNextPage = -1;
  }

  // The program's frames: the queued messages are handled, then the state on top runs
  // one fixed step later.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      clock.Advance(JOURNEY_FRAME_MS);
      StepState();
    }
  }
  void Post(UINT message, int x, int y, WPARAM keys) { PostMessage(wnd.m_hWnd, message, keys, MAKELPARAM(x, y)); }

  // A left click on a control of the page shown, as a hand makes it.
  void Click(int control) {
    ASSERT_NE(lpMenus, nullptr);
    const MenuControl* c = lpMenus->Control(control);
    ASSERT_NE(c, nullptr) << "control " << control << " of page " << lpMenus->iCurrentPage;
    const int x = (c->x0 + c->x1) / 2, y = (c->y0 + c->y1) / 2;
    Post(WM_MOUSEMOVE, x, y, 0);
    Frames(1);
    Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Frames(1);
    Post(WM_LBUTTONUP, x, y, 0);
    Frames(1);
  }
  void Key(WPARAM key) {
    SendMessage(wnd.m_hWnd, WM_KEYDOWN, key, 1);
    SendMessage(wnd.m_hWnd, WM_KEYUP, key, 1);
    Frames(1);
  }

  static std::string Stack() {
    std::string s;
    for (int i = 0; i < GetStateDepth(); ++i) s += (s.empty() ? "" : " ") + std::to_string(GetStackedState(i));
    return s;
  }
  int Page() const { return lpMenus ? lpMenus->iCurrentPage : -1; }

  uint8_t savedStraight = 0;
};

TEST_F(MenuJourneyTest, FromTheStartPageIntoTheMissionAndOut) {
  // Without /M the start-up videos play first: Space skips each.
  PushState(STATE_INTRO_VIDEOS);
  Frames(1);
  ASSERT_EQ(Stack(), "5");
  Key(VK_SPACE);
  Key(VK_SPACE);
  ASSERT_EQ(Stack(), "4");
  ASSERT_EQ(Page(), StartPage);

  Click(1);
  ASSERT_EQ(Page(), MainPage);
  Click(1);
  ASSERT_EQ(Page(), CampaignChoicePage);
  Click(1);
  ASSERT_EQ(Page(), Campaign1Page);
  Click(1);
  // The mission's video plays first; Space skips it.
  ASSERT_EQ(Stack(), "7");
  Key(VK_SPACE);
  // The mission loads and its briefing opens over it.
  ASSERT_EQ(Stack(), "2 4");
  ASSERT_EQ(Page(), BriefingPage);
  EXPECT_STREQ(szMissionName, "TEST");
  EXPECT_EQ(bCampaign, 1);
  EXPECT_EQ(bAloneMission, 1);
  Click(2);
  Frames(1);
  ASSERT_EQ(Stack(), "2 1") << "the game runs on the surface";
  EXPECT_EQ(lpMenus, nullptr);

  const int32_t before = iFrameCounter;
  Frames(100);
  EXPECT_GE(iFrameCounter, before + 100);

  // The quit key opens the leaving page over the game; its way to the game menu.
  Key(VK_F12);
  ASSERT_EQ(Stack(), "2 1 4");
  ASSERT_EQ(Page(), ConfirmQuitPage);
  Click(3);
  ASSERT_EQ(Page(), SoloMenuPage);
  Click(1);
  EXPECT_EQ(Stack(), "2 1") << "resumed";
  const int32_t resumed = iFrameCounter;
  Frames(10);
  EXPECT_GT(iFrameCounter, resumed) << "the game goes on";

  Key(VK_F12);
  Click(3);
  ASSERT_EQ(Page(), SoloMenuPage);
  Click(4);
  ASSERT_EQ(Stack(), "4") << "the mission was left for the main menu";
  ASSERT_EQ(Page(), MainPage);

  // The credits play over the menus and come back to the same ones.
  cMenus* menus = lpMenus;
  Click(6);
  EXPECT_EQ(Stack(), "4 6");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(Stack(), "4");
  EXPECT_EQ(lpMenus, menus);
  EXPECT_EQ(Page(), MainPage);

  ClearMessageQueue();
  Click(8);
  EXPECT_EQ(Stack(), "") << "quitting leaves every state";
  bool quit = false;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_USER && msg.wParam == 0;
  EXPECT_TRUE(quit) << "and asks the main window to close";
}

}  // namespace
