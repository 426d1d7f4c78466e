// The player's way through the sample from the start page into the mission and back out,
// end to end: mouse and keys go through the window's queue, the menu and game frames
// run on a fixed-step clock, as in the program; a game saved from the in-game menu is
// loaded back from the main menu's load page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Console.h"
#include "app/MainJeu.h"
#include "app/Mission.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "mission/MissionWorld.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "save/SaveLoad.h"
#include "sound/SoundBankElement.h"
#include "sound/SoundKernel.h"
#include "tests/app/MissionFixture.h"
#include "ui/Controle.h"
#include "ui/Ihm.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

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
    // A victory's close leaves the next mission's start to be kept as the last game;
    // the program's next start would, the next test's must not.
    bLastGamePending = 0;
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
    ASSERT_NE(c, nullptr) << "control " << control << " of page " << lpMenus->CurrentPage();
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

  // A key as the platform's window sends it: the press, with the character of the keys
  // whose characters come with their press (Enter, Esc), then the release. A key held
  // over a frame is released after it; a tap reaches the window whole before the frame.
  void PlatformKey(WPARAM key, bool held) {
    const LPARAM press = 1, release = 1 | (1L << 30) | (1L << 31);
    PostMessage(wnd.m_hWnd, WM_KEYDOWN, key, press);
    if (key == VK_RETURN || key == VK_ESCAPE) PostMessage(wnd.m_hWnd, WM_CHAR, key, press);
    if (held) Frames(1);
    PostMessage(wnd.m_hWnd, WM_KEYUP, key, release);
    Frames(1);
  }

  // From the start-up videos to the sample mission's briefing, the mission loaded under it.
  void IntoTheBriefing() {
    PushState(STATE_INTRO_VIDEOS);
    Frames(1);
    Key(VK_SPACE);
    Key(VK_SPACE);
    for (int i = 0; i < 4; ++i) Click(1);
    Key(VK_SPACE);
    ASSERT_EQ(Stack(), "2 4");
    ASSERT_EQ(Page(), BriefingPage);
  }

  static std::string Stack() {
    std::string s;
    for (int i = 0; i < GetStateDepth(); ++i) s += (s.empty() ? "" : " ") + std::to_string(GetStackedState(i));
    return s;
  }
  int Page() const { return lpMenus ? lpMenus->CurrentPage() : -1; }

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

// Every way back from the menus into the game leaves the game's keys as they were: one
// Esc opens the in-game menu. The key that closed the menus, held or tapped, is not
// taken for a press of the menu key still to come.
TEST_F(MenuJourneyTest, OneEscOpensTheInGameMenuWhicheverWayTheGameWasResumed) {
  IntoTheBriefing();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* way;
    int page;  // the page opened over the game; -1: the briefing already shown
    WPARAM key;
    bool held;
  };
  const Case cases[] = {
      {"the briefing's start, Enter held", -1, VK_RETURN, true},
      {"the in-game menu's resume, Esc held", SoloMenuPage, VK_ESCAPE, true},
      {"the in-game menu's resume, Esc tapped", SoloMenuPage, VK_ESCAPE, false},
      {"the winter report's go on, Enter held", WinterPage, VK_RETURN, true},
      {"the winter report's go on, Enter tapped", WinterPage, VK_RETURN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    if (c.page != -1) {
      iNextPage = c.page;
      bOpenMenusRequest = 1;
      Frames(1);
      ASSERT_EQ(Stack(), "2 1 4");
      ASSERT_EQ(Page(), c.page);
    }
    PlatformKey(c.key, c.held);
    Frames(1);
    ASSERT_EQ(Stack(), "2 1") << "back in the game";
    Frames(10);
    PlatformKey(VK_ESCAPE, true);
    EXPECT_EQ(Stack(), "2 1 4") << "one Esc opens the in-game menu";
    EXPECT_EQ(Page(), SoloMenuPage);
    if (Stack() == "2 1") {
      PlatformKey(VK_ESCAPE, true);
      ASSERT_EQ(Stack(), "2 1 4") << "the second Esc did";
    }
    // Resumed with a click, which leaves no key behind.
    Click(1);
    ASSERT_EQ(Stack(), "2 1");
    Frames(5);
  }
}

// The sample's victory text is read in the game before the victory page opens, also
// when the mission is won early, while the goal's text still shows: the end waits for
// the victory text's display time, and no later text of the script takes its place.
TEST_F(MenuJourneyTest, AnEarlyVictoryShowsItsTextItsWholeTime) {
  IntoTheBriefing();
  ASSERT_FALSE(HasFatalFailure());
  Click(2);
  Frames(1);
  ASSERT_EQ(Stack(), "2 1");
  Frames(100);
  // The tester's console fills the stock rooms up to the goal.
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  ASSERT_NE(anthill, nullptr);
  for (int i = 0; i < 10 && anthill->TotalFoodStock + anthill->TotalMiellatStock < 3500; ++i)
    EXPECT_EQ(CheatDispatch("wannaFood"), 0);
  int ms = 0;
  while (Stack() == "2 1" && ms < 60000) {
    Frames(1);
    ms += JOURNEY_FRAME_MS;
  }
  ASSERT_EQ(Stack(), "2 1 4");
  EXPECT_EQ(Page(), VictoryPage);
  EXPECT_GE(ms, 6000) << "the victory text shows 6 s";
}

// The journey with the sound kernel and the save/load object of the program's start.
class SavedJourneyTest : public MenuJourneyTest {
 protected:
  void SetUp() override {
    MenuJourneyTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InitPack_cSoundKernel(wnd.m_hWnd));
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    ClosePack_cSoundKernel();
    MenuJourneyTest::TearDown();
    szSavedGamePath[0] = 0;
  }

  // What the player hears: "loop" while a looping sound file plays (the menus' own
  // music), "cd" while a CD track plays; "" in silence.
  static std::string Heard() {
    std::string heard;
    for (int slot = 0; lpSoundKernel && slot < 64; ++slot) {
      const cSound* sound = lpSoundKernel->GetSound(slot);
      if (sound && sound->IsPlaying() && sound->lpElement && sound->lpElement->bLoop) heard = "loop";
    }
    if (lpSoundKernel && lpSoundKernel->iCDTrack != -1) heard += heard.empty() ? "cd" : " cd";
    return heard;
  }

  // Types into the focused edit of the menus, one key a frame, then Enter.
  void Type(int edit, const std::string& text) {
    ASSERT_NE(lpMenus, nullptr);
    lpMenus->SetFocus(edit);
    for (char c : text + "\r") {
      PostMessage(wnd.m_hWnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
      Frames(1);
    }
  }

  // The in-game menu through the interface's quit button.
  void PressQuitButton() {
    ASSERT_NE(ihm, nullptr);
    Controle* quit = ihm->FindByName("BoutonMenu");
    ASSERT_NE(quit, nullptr) << "the interface has its quit button";
    const int x = quit->GetAbsX() + quit->iDX / 2, y = quit->GetAbsY() + quit->iDY / 2;
    Post(WM_MOUSEMOVE, x, y, 0);
    Frames(1);
    Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Frames(1);
    Post(WM_LBUTTONUP, x, y, 0);
    Frames(2);
  }
};

// A mission left from its briefing was never played: left by Back or by Esc, it keeps
// the player's last game byte for byte, and on a folder without one writes none, so
// that "Continue the last game" stays greyed.
TEST_F(SavedJourneyTest, LeavingABriefingKeepsThePlayersLastGame) {
  const std::string last = folder.Path() + "/SAVEGAME/J/LastSave.SAV";
  const std::string older("an older game\0with its own bytes", 32);
  const struct {
    const char* way;
    bool esc;
    bool kept;
  } cases[] = {
      {"Back", false, true}, {"Esc", true, true}, {"Back, none kept", false, false}, {"Esc, none kept", true, false}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    std::filesystem::remove(last);
    if (c.kept) folder.Write("SAVEGAME/J/LastSave.SAV", older);
    if (first) {
      IntoTheBriefing();
      ASSERT_FALSE(HasFatalFailure());
      first = false;
    } else {
      // From the main menu: the campaign, its first mission, its video skipped.
      for (int i = 0; i < 3; ++i) Click(1);
      Key(VK_SPACE);
      ASSERT_EQ(Stack(), "2 4");
      ASSERT_EQ(Page(), BriefingPage);
    }
    if (c.esc)
      PlatformKey(VK_ESCAPE, false);
    else
      Click(3);
    ASSERT_EQ(Stack(), "4");
    EXPECT_EQ(Page(), MainPage);
    if (c.kept) {
      EXPECT_EQ(folder.Read("SAVEGAME/J/LastSave.SAV"), older);
    } else {
      EXPECT_FALSE(std::filesystem::exists(last));
      EXPECT_FALSE(LastSaveExists());
    }
  }
}

TEST_F(SavedJourneyTest, AGameSavedInPlayComesBackFromTheMainMenusLoadPage) {
  PushState(STATE_INTRO_VIDEOS);
  Frames(1);
  Key(VK_SPACE);
  Key(VK_SPACE);
  ASSERT_EQ(Stack(), "4");
  ASSERT_EQ(Page(), StartPage);
  Click(1);
  Click(1);
  Click(1);
  Click(1);
  Key(VK_SPACE);
  ASSERT_EQ(Stack(), "2 4");
  ASSERT_EQ(Page(), BriefingPage);
  Frames(1);
  EXPECT_EQ(Heard(), "loop") << "the menus' music plays over the briefing";
  Click(2);
  Frames(1);
  ASSERT_EQ(Stack(), "2 1");
  EXPECT_EQ(Heard().find("loop"), std::string::npos) << "the menus' music stops with them";
  Frames(100);

  // The quit button opens the in-game menu; its save page saves under a typed name
  // and goes back to the game.
  PressQuitButton();
  ASSERT_EQ(Stack(), "2 1 4");
  ASSERT_EQ(Page(), SoloMenuPage);
  EXPECT_EQ(Heard(), "cd") << "the in-game menu plays the CD, not its loop";
  Click(2);
  ASSERT_EQ(Page(), 13);
  Type(2, "Journey");
  ASSERT_EQ(Stack(), "2 1") << "saved, and back in the game";
  ASSERT_TRUE(std::filesystem::exists(folder.Path() + "/SAVEGAME/J/Journey.SAV"));
  EXPECT_TRUE(GetMessageBoxRecords().empty());
  int32_t savedGroups = 0;
  const uint32_t saved = lpMissionWorld->Checksum(&savedGroups);
  ASSERT_GT(savedGroups, 0);
  Frames(20);
  EXPECT_NE(lpMissionWorld->Checksum(), saved) << "the game went on after the save";

  // The main menu, then its load page: the saved game is listed and loads.
  PressQuitButton();
  ASSERT_EQ(Page(), SoloMenuPage);
  Click(4);
  ASSERT_EQ(Stack(), "4");
  ASSERT_EQ(Page(), MainPage);
  EXPECT_EQ(Heard(), "cd");
  Click(3);
  ASSERT_EQ(Page(), 14);
  bool listed = false;
  for (const std::string& row : lpMenus->Lists().Texts()) listed = listed || row == "Journey";
  EXPECT_TRUE(listed);
  Type(2, "Journey");
  ASSERT_EQ(Stack(), "2") << "the mission starts on the save";
  int32_t loadedGroups = 0;
  EXPECT_EQ(lpMissionWorld->Checksum(&loadedGroups), saved) << "the loaded world is the saved one";
  EXPECT_EQ(loadedGroups, savedGroups);
  Frames(1);
  EXPECT_EQ(Stack(), "2 1") << "in the view it was saved in";
  EXPECT_EQ(Heard().find("loop"), std::string::npos);
  const int32_t resumed = iFrameCounter;
  Frames(10);
  EXPECT_GT(iFrameCounter, resumed) << "the loaded game plays";

  // And back to the main menu.
  PressQuitButton();
  Click(4);
  EXPECT_EQ(Stack(), "4");
  EXPECT_EQ(Page(), MainPage);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// A saved game the mission start refuses (made for another player's camp than the
// set-up's, for a level that is not here, cut short) stops the start: the main
// menu opens again and one box names the file and the cause in the menus' words; the
// refused game is not kept as the last one.
TEST_F(SavedJourneyTest, ARefusedSaveReturnsToTheMainMenuAndSaysWhy) {
  PushState(STATE_MISSION);
  Frames(5);
  const std::string folderOfSaves = folder.Path() + "/SAVEGAME/J/";
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), ".\\SAVEGAME\\J\\Good.SAV").Done());
  PopAllStates();
  std::filesystem::remove(folderOfSaves + "LastSave.SAV");
  std::string bytes;
  {
    std::ifstream in(folderOfSaves + "Good.SAV", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string campChunk("CK\xA2\x0C\x04\0\0\0", 8);
  const size_t camp = bytes.find(campChunk);
  ASSERT_NE(camp, std::string::npos);
  std::string otherCamp = bytes;
  otherCamp[camp + 8] = 1;
  std::ofstream(folderOfSaves + "Camp.SAV", std::ios::binary) << otherCamp;
  std::ofstream(folderOfSaves + "Cut.SAV", std::ios::binary) << bytes.substr(0, 40);

  std::string otherLevel = bytes;
  const size_t level = otherLevel.find("TEST");
  ASSERT_NE(level, std::string::npos);
  otherLevel.replace(level, 4, "GONE");
  std::ofstream(folderOfSaves + "Level.SAV", std::ios::binary) << otherLevel;

  struct Case {
    const char* name;
    const char* cause;
  } cases[] = {
      {"Camp", "it was made for another level or set-up"},
      {"Level", "it was made for a level that is not here"},
      {"Cut", "it is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    iNextPage = MainPage;
    PushState(STATE_MENU);
    Click(3);
    ASSERT_EQ(Page(), 14);
    Type(2, c.name);
    Frames(1);
    EXPECT_EQ(Stack(), "4");
    EXPECT_EQ(Page(), MainPage);
    // One box, in the menus' words: the file and why.
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    const MessageBoxRecord& box = GetMessageBoxRecords().back();
    const std::string path = ".\\SAVEGAME\\J\\" + std::string(c.name) + ".SAV";
    EXPECT_EQ(box.caption, "GAME NOT LOADED: " + path);
    EXPECT_EQ(box.text, "The saved game \"" + path + "\" cannot be loaded: " + c.cause + ".");
    EXPECT_FALSE(IsLoadingSavedGame());
    EXPECT_FALSE(std::filesystem::exists(folderOfSaves + "LastSave.SAV"));
    PopAllStates();
  }
}

}  // namespace
