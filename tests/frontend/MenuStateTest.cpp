// The menu state: what a menu result does to the game-state stack and to the page the
// menus open on, over a level list of three campaigns, two tutorials and a level past
// the campaigns. The mission and view states are stand-ins that only count.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Options.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "frontend/NetworkMenus.h"
#include "frontend/Video.h"
#include "net/LevelSetup.h"
#include "net/Lockstep.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "sound/Sound.h"
#include "sound/SoundBankElement.h"
#include "tests/frontend/MenusFixture.h"
#include "tests/net/NetTestSupport.h"
#include "tests/sound/SoundFixture.h"
#include "world/NetworkedObject.h"
#include "world/Niveaux.h"

namespace {

int missionsEntered = 0, missionsLeft = 0;
void EnterMission() { ++missionsEntered; }
void LeaveMission() { ++missionsLeft; }

// Page ids of the test's MENUS.INI.
enum { MAIN = 1, BRIEFING = 3, CHOICE = 4, CAMPAIGN1 = 5, CAMPAIGN2 = 6, CAMPAIGN3 = 7 };

// Page 1 holds one control per result; control 6 is the edit that names a level.
const char* const kPages =
    "[100]\nType=TITLE\n"
    "[101]\nType=BUTTON\nEffect=GOTOMAINMENU\n"
    "[102]\nType=BUTTON\nEffect=DISPLAYCREDITS\n"
    "[103]\nType=BUTTON\nEffect=STARTAGAIN\n"
    "[104]\nType=BUTTON\nEffect=LAUNCHTUTORIAL1\n"
    "[105]\nType=BUTTON\nEffect=LAUNCHCURRENTMAP\nEffectParam=6\n"
    "[106]\nType=EDITTEXT\nTypeParam1=32\n"
    "[107]\nType=BUTTON\nEffect=LAUNCHFOLLOWINGSCENARIO\n"
    "[108]\nType=BUTTON\nEffect=LAUNCH_MAP_BY_NUMBER\nEffectParam=7\n"
    "[109]\nType=BUTTON\nEffect=LAUNCH_MAP_BY_NUMBER\nEffectParam=40\n"
    "[110]\nType=BUTTON\nEffect=RESUME\n"
    "[111]\nType=BUTTON\nLink=-3\n"
    "[112]\nType=BUTTON\nEffect=EXIT\n"
    "[113]\nType=BUTTON\nEffect=LAUNCHNEWCAMPAIGN_HARD\n"
    "[114]\nType=BUTTON\nEffect=LAUNCHCURRENTCAMPAIGN\n"
    "[115]\nType=BUTTON\nLink=-2\n"
    "[200]\nType=TITLE\n[201]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=LIGHTMAP\n"
    "[202]\nType=EDITTEXT\nTypeParam1=32\nEffect=MODIFYVARIABLE\nEffectParam=PLAYERNAME\n"
    "[203]\nType=BUTTON\nEffect=LAUNCHMULTIGAME\n[300]\nType=TITLE\n[400]"
    "\nType=TITLE\n[500]\nType=TITLE\n"
    "[600]\nType=TITLE\n[700]\nType=TITLE\n";

class MenuState : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    Open();
    folder.Write("INI/MENUS.INI", Crlf("[GENERAL]\n" + std::string(kPages)));
    // Campaign levels 0-14, the tutorials 15 (outdoor) and 16 (indoor), and level 17
    // after everything.
    std::string names = "[Levels]\nnb=18\nstart=0\nend=14\ntutorialOutdoor=15\ntutorialIndoor=16\n";
    for (int i = 0; i < 18; ++i) names += "[" + std::to_string(i) + "]\nNAME=L" + std::to_string(i) + "\n";
    folder.Write("INI/MNAMES.INI", Crlf(names));
    // The briefing's background of the levels that open their briefing.
    // The folders the tests write into are the test's own, not the built data's.
    for (const char* linked : {"NIVEAUX", "SAVEGAME"}) {
      std::filesystem::remove(linked);
      std::filesystem::create_directory(linked);
    }
    for (const char* level : {"L3", "L7"}) {
      std::filesystem::create_directories(std::string("NIVEAUX/") + level);
      std::filesystem::copy_file("GRK/Menu.GRK", std::string("NIVEAUX/") + level + "/FondBriefing.GRK");
    }
    InitPackNiveaux();
    for (int i = 0; i < NB_GAME_STATES; ++i) savedTable[i] = GameStateTable[i];
    ResetStateMachine();
    GameStateTable[STATE_MENU] = {MainMenu, MainMenu_Init, MainMenu_Close};
    GameStateTable[STATE_MISSION] = {nullptr, EnterMission, LeaveMission};
    GameStateTable[STATE_SURFACE] = {nullptr, nullptr, nullptr};
    GameStateTable[STATE_INTRO_VIDEOS] = {Video_Frame, IntroVideos_Init, Video_Close};
    GameStateTable[STATE_CREDITS_VIDEO] = {Video_Frame, CreditsVideo_Init, Video_Close};
    GameStateTable[STATE_MISSION_VIDEO] = {Video_Frame, MissionVideo_Init, Video_Close};
    MainPage = MAIN;
    BriefingPage = BRIEFING;
    CampaignChoicePage = CHOICE;
    Campaign1Page = CAMPAIGN1;
    Campaign2Page = CAMPAIGN2;
    Campaign3Page = CAMPAIGN3;
    missionsEntered = missionsLeft = 0;
    savedDifficulty = Difficulty;
    savedView = i_LocalOptionLancement;
    Difficulty = 2;
    bMissionsStartUnderground = 0;
    // The video states give way at once, as with the videos off: these tests follow
    // the menus' results, not the videos.
    savedVideosOn = bVideosOn;
    bVideosOn = 0;
  }
  void TearDown() override {
    bVideosOn = savedVideosOn;
    PopAllStates();
    ResetStateMachine();
    for (int i = 0; i < NB_GAME_STATES; ++i) GameStateTable[i] = savedTable[i];
    ClosePackNiveaux();
    Difficulty = savedDifficulty;
    i_LocalOptionLancement = savedView;
    bMissionsStartUnderground = 0;
    bMenuMusic = 0;
    MenusTest::TearDown();
  }

  // The menus on the main page, over a game or alone.
  void OpenMenus(bool overAGame) {
    if (overAGame) {
      PushState(STATE_MISSION);
      PushState(STATE_SURFACE);
    }
    iNextPage = MAIN;
    PushState(STATE_MENU);
    ASSERT_NE(lpMenus, nullptr);
  }
  // One menu frame in which control `index` of the page was activated.
  void Fire(int index) {
    clock.Advance(50);
    lpMenus->Activate(index);
    MainMenu();
  }
  static std::string Stack() {
    std::string s;
    for (int i = 0; i < GetStateDepth(); ++i) s += (s.empty() ? "" : " ") + std::to_string(GetStackedState(i));
    return s;
  }

  GameStateRow savedTable[NB_GAME_STATES];
  struct Services : IFontServices {
    int ModeInterface() override { return 0; }
    int VitesseJeu() override { return 1; }
  } services;
  cScopedService<IFontServices> installed{FontServices, &services};
  int savedDifficulty = 2, savedView = 2;
  uint8_t savedVideosOn = 1;
};

TEST_F(MenuState, ResultsChangeTheStackAndThePage) {
  struct Case {
    const char* name;
    bool overAGame;
    int control;
    const char* levelName;  // typed into control 6, or null
    int level;              // the current level before, -1 to leave it
    bool secondCampaignDone;
    const char* stack;
    int page;  // the menus' page after, -1 when no menu is left
    int view;  // i_LocalOptionLancement after, -9 when not asked
  } cases[] = {
      {"main menu from a game", true, 1, nullptr, -1, false, "4", MAIN, -9},
      {"start again", true, 3, nullptr, -1, false, "2", -1, 1},
      {"outdoor tutorial", false, 4, nullptr, -1, false, "2", -1, 1},
      {"a campaign map by name opens its briefing", false, 5, "L3", -1, false, "2 4", BRIEFING, 1},
      {"a known level outside the campaign starts", false, 5, "L15", -1, false, "2", -1, 1},
      {"an unknown level keeps the menus", false, 5, "NOPE", -1, false, "4", MAIN, -9},
      {"a map by number opens its briefing", false, 8, nullptr, -1, false, "2 4", BRIEFING, 1},
      {"a number outside the list keeps the menus", false, 9, nullptr, -1, false, "4", MAIN, -9},
      {"after the last mission the credits play over the main page", true, 7, nullptr, 14, false, "4", MAIN, 2},
      {"after mission 7 the second campaign's page", true, 7, nullptr, 7, false, "4", CAMPAIGN2, 2},
      {"after mission 7 of a done campaign the choice", true, 7, nullptr, 7, true, "4", CHOICE, 2},
      {"after a tutorial the main page", true, 7, nullptr, 15, false, "4", MAIN, 2},
      {"after a level past the campaigns the choice", true, 7, nullptr, 17, false, "4", CHOICE, 2},
      {"resume without a game does nothing", false, 10, nullptr, -1, false, "4", MAIN, -9},
      {"resume goes back to the game", true, 10, nullptr, -1, false, "2 1", -1, -9},
      {"back without a page or a game does nothing", false, 11, nullptr, -1, false, "4", MAIN, -9},
      {"back without a page returns to the game", true, 11, nullptr, -1, false, "2 1", -1, -9},
      {"exit leaves every state", true, 12, nullptr, -1, false, "", -1, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.level >= 0) {
      ASSERT_TRUE(lpNiveaux->SelectLevel(c.level));
    }
    lpNiveaux->progress[1][4][Difficulty - 1] = c.secondCampaignDone ? 1 : 0;
    for (int m = 0; m < 4; ++m) lpNiveaux->progress[1][m][Difficulty - 1] = c.secondCampaignDone ? 1 : 0;
    OpenMenus(c.overAGame);
    if (c.levelName) std::snprintf(lpMenus->Control(6)->szText, MENU_TEXT_LENGTH, "%s", c.levelName);
    i_LocalOptionLancement = -9;
    Fire(c.control);
    EXPECT_EQ(Stack(), c.stack);
    if (c.page >= 0) {
      ASSERT_NE(lpMenus, nullptr);
      EXPECT_EQ(lpMenus->CurrentPage(), c.page);
    } else {
      EXPECT_EQ(lpMenus, nullptr);
    }
    if (c.view != -9) {
      EXPECT_EQ(i_LocalOptionLancement, c.view);
    }
    PopAllStates();
    ResetStateMachine();
  }
}

// With /F the maps open in the anthill; starting again leaves the game below and
// enters a new one.
TEST_F(MenuState, UndergroundStartAndTheGameBelowIsLeft) {
  bMissionsStartUnderground = 1;
  OpenMenus(false);
  Fire(8);
  EXPECT_EQ(i_LocalOptionLancement, 0);
  PopAllStates();
  ResetStateMachine();
  missionsEntered = missionsLeft = 0;
  OpenMenus(true);
  Fire(3);
  EXPECT_EQ(i_LocalOptionLancement, 0);
  EXPECT_EQ(missionsLeft, 1) << "the game below is left";
  EXPECT_EQ(missionsEntered, 2) << "and a new one entered";
}

// The credits play over the same menus, which then start their music again.
TEST_F(MenuState, CreditsComeBackToTheSameMenus) {
  OpenMenus(false);
  cMenus* before = lpMenus;
  bMenuMusic = 0;
  Fire(2);
  EXPECT_EQ(Stack(), "4");
  EXPECT_EQ(lpMenus, before);
  EXPECT_EQ(lpMenus->CurrentPage(), MAIN);
  EXPECT_EQ(bMenuMusic, 1);
  EXPECT_EQ(bMenusActive, 0) << "the video takes the messages";
  Fire(0);
  EXPECT_EQ(bMenusActive, 1);
  EXPECT_EQ(bMenuMusic, 0);
}

// The menu music the next frame starts, by page: the winter page's storm, nothing on
// the pages where the CD plays (but in a tutorial), the menus' loop elsewhere.
TEST_F(MenuState, EachPageHasItsMusic) {
  std::filesystem::remove("WAVES");
  folder.Write("WAVES/Tempete de neige.wav", soundtest::Text(soundtest::Tone(1000)));
  folder.Write("WAVES/LSDMenu.wav", soundtest::Text(soundtest::Tone(2000)));
  cMenuMusicState musicState;
  cScopedService<IMenuMusicState> musicInstalled{MenuMusicState, &musicState};
  auto kernel = std::make_unique<cSoundKernel>(nullptr, *soundtest::Config());
  // The menus are left before the kernel goes.
  struct Installed {
    explicit Installed(cSoundKernel* k) { lpSoundKernel = k; }
    ~Installed() {
      PopAllStates();
      lpSoundKernel = nullptr;
    }
  } kernelInstalled(kernel.get());
  const int savedWinter = WinterPage;
  WinterPage = 2;
  OpenMenus(false);
  const struct {
    const char* name;
    int page, tutorial;
    int loopMs;  // the length of the one looped sound, 0: none
  } cases[] = {{"main page", MAIN, 0, 0},
               {"winter page", 2, 0, 1000},
               {"briefing page", BRIEFING, 0, 2000},
               {"main page in a tutorial", MAIN, 1, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lpNiveaux->iTutorial = c.tutorial;
    lpMenus->SetPage(c.page, 0);
    bMenuMusic = 1;
    clock.Advance(50);
    MainMenu();
    EXPECT_EQ(bMenuMusic, 0);
    std::vector<int> loops;
    for (int slot = 0; slot < 64; ++slot)
      if (const cSound* sound = kernel->GetSound(slot); sound && sound->lpElement && sound->lpElement->bLoop)
        loops.push_back(sound->lpElement->iLength);
    EXPECT_EQ(loops, c.loopMs ? std::vector<int>{c.loopMs} : std::vector<int>{});
  }
  lpNiveaux->iTutorial = 0;
  WinterPage = savedWinter;
}

TEST_F(MenuState, EffectsOfTheMenusThemselves) {
  OpenMenus(false);
  Difficulty = 1;
  Fire(13);
  EXPECT_EQ(Difficulty, 3);
  Fire(15);
  EXPECT_EQ(lpMenus->CurrentPage(), MAIN) << "back without a previous page: the main page";
  Fire(8);
  EXPECT_EQ(iMapNumber, 7);
}

// A bound control writes its value or its text into its preference at once.
TEST_F(MenuState, AVariableControlWritesItsPreference) {
  const int savedLightMap = LIGHTMAP;
  char savedName[64];
  std::snprintf(savedName, sizeof savedName, "%s", szPlayerName);
  OpenMenus(false);
  lpMenus->SetPage(2, 1);
  LIGHTMAP = 0;
  lpMenus->Control(1)->iValue = 1;
  Fire(1);
  EXPECT_EQ(LIGHTMAP, 1);
  std::snprintf(lpMenus->Control(2)->szText, MENU_TEXT_LENGTH, "Bea");
  Fire(2);
  EXPECT_STREQ(szPlayerName, "Bea");
  LIGHTMAP = savedLightMap;
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", savedName);
}

// The current campaign goes on only from the player's last game.
TEST_F(MenuState, TheCurrentCampaignNeedsTheLastSave) {
  char savedName[64];
  std::snprintf(savedName, sizeof savedName, "%s", szPlayerName);
  std::snprintf(szPlayerName, sizeof szPlayerName, "Ann");
  OpenMenus(false);
  Fire(0);
  EXPECT_EQ(lpMenus->Control(14)->bActive, 0);
  std::filesystem::create_directories("SAVEGAME/Ann");
  std::ofstream("SAVEGAME/Ann/LastSave.SAV") << "x";
  Fire(0);
  EXPECT_EQ(lpMenus->Control(14)->bActive, 1);
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", savedName);
}

// After a victory the last game is the start of the mission after it: "Continue" is
// there in a folder without a last game, and with an older one it does not go back to
// that game from before the win but to the next mission's choice.
TEST_F(MenuState, AfterAVictoryContinueGoesOnToTheNextMission) {
  char savedName[64];
  std::snprintf(savedName, sizeof savedName, "%s", szPlayerName);
  std::snprintf(szPlayerName, sizeof szPlayerName, "Ann");
  ASSERT_TRUE(lpNiveaux->SelectLevel(7));
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "an older last game" : "no last game");
    std::filesystem::remove_all("SAVEGAME/Ann");
    if (older) {
      std::filesystem::create_directories("SAVEGAME/Ann");
      std::ofstream("SAVEGAME/Ann/LastSave.SAV") << "x";
    }
    bLastGamePending = 1;
    OpenMenus(false);
    Fire(0);
    EXPECT_EQ(lpMenus->Control(14)->bActive, 1);
    Fire(14);
    EXPECT_EQ(Stack(), "4") << "no game from before the win is loaded";
    ASSERT_NE(lpMenus, nullptr);
    EXPECT_EQ(lpMenus->CurrentPage(), CAMPAIGN2);
    PopAllStates();
    ResetStateMachine();
  }
  bLastGamePending = 0;
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", savedName);
}

}  // namespace

namespace {
// A frame that left the menus shows nothing more; any other frame shows its picture.
TEST_F(MenuState, OnlyAFrameThatStaysInTheMenusSwapsTheScreen) {
  OpenMenus(true);
  int flips = GetV3aHost().flips;
  Fire(0);
  EXPECT_EQ(GetV3aHost().flips, flips + 1) << "no result: the frame is shown";
  flips = GetV3aHost().flips;
  Fire(10);
  EXPECT_EQ(Stack(), "2 1");
  EXPECT_EQ(GetV3aHost().flips, flips) << "back to the game: no swap";
}

// The waits of the network layer on the test's clock: each pass is a second.
ManualClock* lpWaitClock = nullptr;
void SecondLongWaitPass(bool) { lpWaitClock->Advance(1000); }

// A network game's resynchronisation waits for a frame that stays in the menus; when
// it cannot restart the game (the host never meets this guest at the first barrier),
// the player is sent to the disconnection page in fresh menus and the game is left.
TEST_F(MenuState, ARequestedResynchronisationRunsAtTheEndOfAFrameThatStays) {
  const int savedDisconnected = DisconnectedPage;
  DisconnectedPage = 2;
  // The guest of a game of two whose host stays silent. (A machine left alone
  // resumes at once: there is no one to take a state from.)
  InitPackReseau();
  lpReseau->bNetworkSession = 1;
  lpReseau->bGameStarted = 1;
  lpReseau->NbPlayers = 2;
  lpReseau->Players[0].dwId = 100;
  lpReseau->Players[1].dwId = 101;
  lpReseau->iHostIndex = 0;
  lpReseau->iLocalIndex = 1;
  lpWaitClock = &clock;
  SetNetworkWaitPass(SecondLongWaitPass);
  cNetworkMenus networkMenus;
  cScopedService<INetworkMenus> installedMenus{NetworkMenus, &networkMenus};
  OpenMenus(true);
  TheResynchro.bRequested = 1;
  Fire(10);
  EXPECT_EQ(Stack(), "2 1") << "a frame that left the menus runs none";
  iNextPage = MAIN;
  PushState(STATE_MENU);
  missionsLeft = 0;
  Fire(0);
  EXPECT_EQ(Stack(), "4");
  ASSERT_NE(lpMenus, nullptr);
  EXPECT_EQ(lpMenus->CurrentPage(), 2);
  EXPECT_EQ(missionsLeft, 1);
  EXPECT_EQ(TheResynchro.bRequested, 0) << "the request was served";
  TheResynchro.bRequested = 0;
  DisconnectedPage = savedDisconnected;
  SetNetworkWaitPass(nullptr);
  lpReseau->bGameStarted = 0;
  ClosePackReseau();
}
}  // namespace

namespace {
// The lobby's launch. The host starts its session's game for the lobby's players and
// tells them; a guest starts when the host's signal raised its launch flag. Either
// leaves the menus for the mission, with the set-up of the lobby's teams and options,
// and forgets the last game over of the network game before. A host whose start is
// refused stays in the lobby.
TEST_F(MenuState, ANetworkGameStartsFromTheLobbysSetUp) {
  // Page 2 stands for the lobby, its control 3 the launch button.
  enum { LOBBY = 2, LAUNCH = 3, GUEST_ID = 77 };
  struct Case {
    const char* name;
    bool host;         // else a guest whose launch flag was raised
    bool session;      // the host's session is open and a guest joined it
    bool underground;  // "/F"
    const char* stack;
    int view;
  } cases[] = {
      {"the host starts its session's game", true, true, false, "2", 1},
      {"with /F the game opens in the anthill", true, true, true, "2", 0},
      {"a guest starts on the host's signal", false, false, false, "2", 1},
      {"a host whose start is refused stays in the lobby", true, false, false, "4", -9},
  };
  // The lobby's table: two players, both of team 1; hunger, predator kill (5) and
  // queen kill (3 minutes) on, unit generation off, starting units 2, the fog shared.
  const int teams[MENU_NB_SLOTS] = {1, 1, 2, 3, 4, 5, 6, 7};
  const int options[9] = {1, 1, 0, 1, 1, 1, 2, 5, 3};
  int* const variables[9] = {&BFOGOFWAR,  &BHUNGER,       &BUNITGENERATION, &BSTARTINGUNITS, &BPREDATORKILL,
                             &BQUEENKILL, &STARTINGUNITS, &PREDATORKILL,    &QUEENKILL};
  const BYTE savedFog = FogOfWarOption;
  const BYTE savedCampaign = bCampaign, savedAlone = bAloneMission;
  // The network waits and the players' refresh run on the real clock.
  SetManualClock(nullptr);
  nettest::ShortTimes times{nettest::TestPort(1)};
  // A loaded machine may run this slowly: no player is taken for gone meanwhile.
  Netplay_Settings().silenceMs = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bMissionsStartUnderground = c.underground ? 1 : 0;
    bCampaign = bAloneMission = 1;
    FogOfWarOption = 0;
    iGameOverPlayer = 1;
    InitPackReseau();
    Netplay_Settings().port = nettest::TestPort(1);
    std::unique_ptr<Reseau> guest;
    int ids[MENU_NB_SLOTS] = {};
    if (c.session) {
      std::strcpy(lpReseau->szPlayerName, "J");
      std::strcpy(lpReseau->szSessionName, "nest");
      ASSERT_TRUE(lpReseau->InitConnection(1));
      ASSERT_TRUE(lpReseau->CreateSession(2));
      lpReseau->bNetworkSession = 1;
      guest = std::make_unique<Reseau>();
      guest->Start();
      std::strcpy(guest->szPlayerName, "worker");
      std::snprintf(guest->szIpAddress, sizeof guest->szIpAddress, "127.0.0.1:%d", nettest::TestPort(1));
      ASSERT_TRUE(guest->InitConnection(1));
      ASSERT_TRUE(nettest::WaitUntil([&] { return guest->EnumSessions() && guest->NbSessions == 1; }));
      ASSERT_TRUE(guest->JoinSession(0));
      // Both tables hold both players, as the lobby's refresh keeps them: a message
      // from a player a table does not hold is not taken.
      ASSERT_TRUE(nettest::WaitUntil([&] {
        return lpReseau->RefreshPlayers() && lpReseau->NbPlayers == 2 && guest->RefreshPlayers() &&
               guest->NbPlayers == 2;
      }));
      ids[0] = static_cast<int>(lpReseau->dwLocalPlayerId);
      ids[1] = static_cast<int>(guest->dwLocalPlayerId);
    } else {
      // A lobby without a session of its own: a guest's, or a host whose session is gone.
      lpReseau->bHost = c.host ? 1 : 0;
      lpReseau->bInLobby = 1;
      lpReseau->dwLocalPlayerId = c.host ? 12 : GUEST_ID;
      ids[0] = 12;
      ids[1] = GUEST_ID;
    }
    OpenMenus(false);
    lpMenus->SetPage(LOBBY, 1);
    if (c.host) {
      for (int s = 0; s < MENU_NB_SLOTS; ++s) {
        lpMenus->Lobby().Slot(s).iPlayerId = ids[s];
        lpMenus->Lobby().Slot(s).iTeam = teams[s];
      }
      for (int i = 0; i < 9; ++i) *variables[i] = options[i];
      Fire(LAUNCH);
    } else {
      // The host's table, then its start signal.
      const int codes[MENU_NB_SLOTS] = {5, 5, -2, -2, -2, -2, -2, -2};
      lpMenus->Lobby().RefreshLobby(codes, ids, teams, options);
      lpMenus->RaiseLaunchFlag();
      Fire(0);
    }
    EXPECT_EQ(Stack(), c.stack);
    const bool started = std::string(c.stack) == "2";
    EXPECT_EQ(missionsEntered, started ? 1 : 0);
    if (!started) {
      ASSERT_NE(lpMenus, nullptr);
      EXPECT_EQ(lpMenus->CurrentPage(), LOBBY);
      EXPECT_EQ(lpReseau->bGameStarted, 0);
      EXPECT_EQ(iGameOverPlayer, 1) << "the menus stay open";
      EXPECT_EQ(FogOfWarOption, 0) << "the game's flags are kept only when it starts";
    } else {
      EXPECT_EQ(lpMenus, nullptr);
      EXPECT_EQ(i_LocalOptionLancement, c.view);
      EXPECT_EQ(bCampaign, 0);
      EXPECT_EQ(bAloneMission, 0);
      EXPECT_EQ(lpReseau->bNetworkSession, 1);
      EXPECT_EQ(iGameOverPlayer, -1) << "no game over carries into the new game";
      EXPECT_NE(TheResynchro.PlayerMessageLists[0], nullptr) << "the players' message lists";
      EXPECT_EQ(FogOfWarOption, 1) << "every machine plays with the lobby's fog";
      ASSERT_NE(lpLevelSetup, nullptr);
      EXPECT_EQ(lpLevelSetup->iModules, SETUP_PREY_SPAWN | SETUP_PREDATOR_SPAWN | SETUP_MALE_TIMER);
      EXPECT_EQ(lpLevelSetup->iNbCamps, 2);
      EXPECT_EQ(lpLevelSetup->iStartUnitsSet, 2);
      EXPECT_EQ(lpLevelSetup->iPredatorGoal, 5);
      EXPECT_EQ(lpLevelSetup->iMaleDelay, 3 * 60000);
      for (int s = 0; s < MENU_NB_SLOTS; ++s) EXPECT_EQ(lpLevelSetup->TeamKeys[s], teams[s]) << s;
      EXPECT_EQ(lpReseau->CampPlayerIds[0], ids[0]);
      EXPECT_EQ(lpReseau->CampPlayerIds[1], ids[1]);
      EXPECT_EQ(lpReseau->CampPlayerIds[2], 0);
      // Only the host starts the session's game.
      EXPECT_EQ(lpReseau->bGameStarted, c.host ? 1 : 0);
    }
    if (guest) {
      // The joined player hears the host's start.
      bool told = false;
      nettest::WaitUntil(
          [&] {
            guest->RefreshPlayers();
            guest->ProcessIncoming();
            for (const S_NETMESSAGE* m = guest->lpLocalHead; m && !told; m = m->lpNext)
              told = m->sType == NETMSG_REFRESH;
            return told;
          },
          // Heard once it comes; a start that is not sent is awaited a while only.
          started ? nettest::kLoadedMachineMs : 2000);
      EXPECT_EQ(told, started);
      guest.reset();
    }
    PopAllStates();
    ResetStateMachine();
    missionsEntered = missionsLeft = 0;
    DeleteLevelSetup();
    TheResynchro.SetMessageLists(0);
    ClosePackReseau();
    for (int* v : variables) *v = 0;
    MultiGameSetup = S_MULTIGAME_SETUP{};
  }
  bMissionsStartUnderground = 0;
  FogOfWarOption = savedFog;
  bCampaign = savedCampaign;
  bAloneMission = savedAlone;
  iGameOverPlayer = -1;
}
}  // namespace
