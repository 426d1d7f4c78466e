// What the menus' effects do in a one-player game: the skirmish's computer players and
// its map, saving and loading under a typed name, new and erased players.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Random.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuListFiles.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/frontend/MenuListsFixture.h"

namespace {

// Page 6 chooses a skirmish map, page 7 sets up its players.
const char kSkirmishPages[] =
    "[600]\nType=FILELIST\nTypeParam1=NIVEAUX\\SKIRMISH\nTypeParam2=/d\nTypeParam3=1\n"
    "[601]\nType=EDITTEXT\nTypeParam1=32\nTypeParam2=0\n"
    "[602]\nType=BUTTON\nLink=7\n"
    "[701]\nType=EDITTEXT\nTypeParam1=32\nInactive=1\n"
    "[702]\nType=IALIST\nTypeParam3=3\nTypeParam4=4\n"
    "[703]\nType=CHOICEBOX\nx0=460\ny0=150\n"
    "[704]\nType=BUTTON\nEffect=LAUNCHSKIRMISHMAP\n"
    "[705]\nType=BUTTON\nLink=-2\n";

class MenuSkirmishTest : public MenuListsTest {
 protected:
  void SetUp() override {
    MenuListsTest::SetUp();
    SkirmishConfigPage = 7;
    iNextPage = 6;
    Level("NIVEAUX/SKIRMISH/TRIO", 3);
    Level("NIVEAUX/SKIRMISH/BAD", 9);
    Level("NIVEAUX/SKIRMISH/NONE", -1);
    // The data of two races, the bees and the termites; the red ants lack their
    // anthill's layout.
    for (const char* race : {"ABEILLES", "TERMITES", "ROUGES"})
      folder.Write(std::string("NIVEAUX/SKIRMISH/COMMON/") + race + ".ini", "[mSoldate1]\nNombre=1\n");
    for (const char* layout : {"Abeilles", "Termites"})
      folder.Write(std::string("NIVEAUX/SKIRMISH/COMMON/ANTHILL_") + layout + ".ini", "[MILIEU]\nx=0\n");
    for (const char* race : {"ABEILLES", "TERMITES", "ROUGES"})
      folder.Write(std::string("INI/") + race + "_ROOM_TYPES.INI", "[REI1]\nHeapnumber=1\n");
    CreateRandomTableFromSeed(7);
    Open();
    Make(kSkirmishPages);
  }
  void TearDown() override {
    FreeRandomTable();
    MenuListsTest::TearDown();
  }
  // Chooses the map on page 6 and goes on to page 7.
  void ChooseMap(const char* map) {
    std::snprintf(menus->Control(1)->szText, MENU_TEXT_LENGTH, "%s", map);
    Point(2);
    PressLeft();
    Frame();
    ReleaseLeft();
    Frame();
  }
  // Clicks on the name of a computer-player slot, then on a row of the choice box.
  void ChooseRace(int slot, int row) {
    const MenuControl* list = menus->Control(2);
    const int F = 15 * lpPolices[4]->iLargeurCellule;
    Click(list->x0 - 10 + F / 2, list->y0 + 30 + slot * menus->FontHeight(4) + 1);
    ASSERT_EQ(menus->Focus(), 3);
    const MenuControl* box = menus->Control(3);
    Click(box->x0 + 25, box->y0 + 40 + row * menus->FontHeight(0) + 1);
  }
  int ActiveAllianceBoxes() const {
    int n = 0;
    for (int i = 0; i < MENU_NB_CONTROLS; ++i)
      if (const MenuControl* c = menus->Control(i); c && c->iType == MENU_CHECKBOX && c->bActive) ++n;
    return n;
  }
};

TEST_F(MenuSkirmishTest, AThreeCampMapOpensTwoSlotsAndTheirAllianceBoxes) {
  // Every sub-folder is a map but the races' common folder.
  EXPECT_EQ(Sorted(menus->Lists().Texts()), (std::vector<std::string>{"BAD", "NONE", "TRIO"}));
  ChooseMap("TRIO");
  ASSERT_EQ(menus->CurrentPage(), 7);
  EXPECT_STREQ(menus->Control(1)->szText, "TRIO");
  EXPECT_STREQ(szSkirmishMap, "TRIO");
  EXPECT_EQ(bSkirmish, 1);
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    EXPECT_EQ(menus->Lobby().Slot(s).iCode, -2) << s;
    EXPECT_EQ(menus->Lobby().Slot(s).bEnabled, s < 3 ? 1 : 0) << s;
  }
  EXPECT_EQ(menus->Lobby().Slot(0).iCode, 5);
  EXPECT_STREQ(menus->Lobby().Slot(0).szName, "J");
  // One box per camp, none usable while the slots are closed; nor can the game start.
  int boxes = 0;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i)
    if (const MenuControl* c = menus->Control(i); c && c->iType == MENU_CHECKBOX) ++boxes;
  EXPECT_EQ(boxes, 3);
  Frame();
  EXPECT_EQ(ActiveAllianceBoxes(), 0);
  EXPECT_FALSE(menus->Control(4)->bActive);

  // Closed, random, the bees, the termites.
  ChooseRace(2, 3);
  EXPECT_EQ(menus->Lobby().Slot(2).iCode, 6);
  EXPECT_STREQ(menus->Lobby().Slot(2).szName, menus->Lists().RaceName(4));
  EXPECT_EQ(menus->Focus(), -1);
  Frame();
  EXPECT_EQ(ActiveAllianceBoxes(), 1);
  EXPECT_TRUE(menus->Control(4)->bActive);

  Point(4);
  PressLeft();
  Frame();
  ReleaseLeft();
  EXPECT_EQ(Frame(), EFFECT_LAUNCHSKIRMISHMAP);
  EXPECT_EQ(iNbElementInArray, 1);
  EXPECT_EQ(iNombreIA[0], 6);
}

TEST_F(MenuSkirmishTest, OpponentsAreTheOpenSlotsInOrderWithRandomRacesDrawn) {
  ChooseMap("TRIO");
  menus->Lists().SetSkirmishCamps(8);
  const int codes[MENU_NB_SLOTS] = {5, -1, 0, -2, -2, 6, -2, -2};
  for (int s = 0; s < MENU_NB_SLOTS; ++s) menus->Lobby().Slot(s).iCode = codes[s];
  menus->SetFocus(4);
  EXPECT_EQ(Key(13), EFFECT_LAUNCHSKIRMISHMAP);
  ASSERT_EQ(iNbElementInArray, 3);
  EXPECT_TRUE(iNombreIA[0] == 0 || iNombreIA[0] == 6) << iNombreIA[0];
  EXPECT_EQ(iNombreIA[1], 0);
  EXPECT_EQ(iNombreIA[2], 6);
}

// The choice box lists closed, random and the races whose data the folder holds; a
// random computer player is one of those races, each drawn in turn.
TEST_F(MenuSkirmishTest, OnlyTheRacesTheDataHoldsAreOffered) {
  ChooseMap("TRIO");
  ASSERT_EQ(menus->CurrentPage(), 7);
  EXPECT_EQ(menus->Lists().Choices(), (std::vector<int>{0, 1, 2, 4}));
  ChooseRace(1, 2);
  EXPECT_EQ(menus->Lobby().Slot(1).iCode, 0);
  EXPECT_STREQ(menus->Lobby().Slot(1).szName, menus->Lists().RaceName(2));
  // A click below the last race offered chooses nothing.
  ChooseRace(2, 4);
  EXPECT_EQ(menus->Lobby().Slot(2).iCode, -2);

  menus->Lists().SetSkirmishCamps(8);
  std::vector<int> drawn;
  for (int round = 0; round < 4; ++round) {
    for (int s = 1; s < MENU_NB_SLOTS; ++s) menus->Lobby().Slot(s).iCode = -1;
    menus->SetFocus(4);
    ASSERT_EQ(Key(13), EFFECT_LAUNCHSKIRMISHMAP);
    ASSERT_EQ(iNbElementInArray, MENU_NB_SLOTS - 1);
    for (int i = 0; i < iNbElementInArray; ++i) drawn.push_back(iNombreIA[i]);
  }
  for (int race : drawn) EXPECT_TRUE(race == 0 || race == 6) << race;
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0), 0);
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 6), 0);
}

TEST_F(MenuSkirmishTest, AMapWithoutRoomForItsCampsCannotBePlayed) {
  for (const char* map : {"BAD", "NONE", ""}) {
    ChooseMap(map);
    EXPECT_EQ(menus->CurrentPage(), 6) << map;
  }
  // Entered all the same, the set-up has every slot closed and starts nothing.
  std::snprintf(menus->Page(7)->Controls[1]->szText, MENU_TEXT_LENGTH, "BAD");
  menus->SetPage(7, 0);
  for (int s = 1; s < MENU_NB_SLOTS; ++s) EXPECT_FALSE(menus->Lobby().Slot(s).bEnabled) << s;
  iNbElementInArray = 5;
  menus->Lobby().Slot(1).iCode = 0;
  menus->SetFocus(4);
  EXPECT_EQ(Key(13), -1);
  EXPECT_EQ(iNbElementInArray, 5);
  // A set-up page without its map control has no map.
  menus->Page(7)->Controls[1].reset();
  menus->SetPage(7, 0);
  EXPECT_EQ(menus->Lists().SkirmishCamps(), -1);
  for (int s = 1; s < MENU_NB_SLOTS; ++s) EXPECT_FALSE(menus->Lobby().Slot(s).bEnabled) << s;
}

class MenuPlayerTest : public MenuListsTest {
 protected:
  void SetUp() override {
    MenuListsTest::SetUp();
    folder.Write("INI/PlayerNames.txt", "J\n");
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    szSavedGamePath[0] = 0;
    MenuListsTest::TearDown();
  }
  bool Exists(const char* path) const { return std::filesystem::exists(path); }
};

TEST_F(MenuPlayerTest, ATypedNameIsAddedOnceAndGetsItsFolder) {
  Open();
  Make(
      "[0]\nType=LIST\nTypeParam1=.\\INI\\PlayerNames.txt\nTypeParam3=1\n"
      "[1]\nType=EDITTEXT\nTypeParam1=20\nTypeParam2=0\nTypeParam3=2\nSelected=1\n"
      "[2]\nType=BUTTON\nEffect=NEWPLAYERNAME\nEffectParam=1\n");
  ASSERT_EQ(menus->Lists().Texts(), std::vector<std::string>{"J"});
  for (char c : std::string("Anna")) Key(c);
  EXPECT_EQ(Key(13), EFFECT_NEWPLAYERNAME);
  EXPECT_STREQ(szPlayerName, "Anna");
  EXPECT_TRUE(Exists("SAVEGAME/Anna"));
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "J\nAnna\n");
  // A name picked in the list is already there.
  ClickRow(0);
  EXPECT_STREQ(menus->Control(1)->szText, "J");
  menus->SetFocus(1);
  EXPECT_EQ(Key(13), EFFECT_NEWPLAYERNAME);
  EXPECT_STREQ(szPlayerName, "J");
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "J\nAnna\n");
}

TEST_F(MenuPlayerTest, UnsafeNamesNeverReachAPath) {
  const char* names[] = {"", "../x", "a/b", "a\\b", ".hidden", "trail.", "c:d", "tab\there"};
  folder.Write("SAVEGAME/J/Game1.SAV", "x");
  for (const char* name : names) {
    EXPECT_FALSE(IsSafeSaveName(name)) << name;
    EXPECT_FALSE(NewPlayerName(name, false)) << name;
    EXPECT_FALSE(SaveNamedGame(name)) << name;
    EXPECT_FALSE(LaunchSavedGame(name)) << name;
  }
  EXPECT_STREQ(szPlayerName, "J");
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "J\n");
  EXPECT_EQ(szSavedGamePath[0], 0);
  EXPECT_EQ(lpSaveLoad->bLoadingSavedGame, 0);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
  // Through the page: the load button does nothing with such a name.
  Open();
  Make(
      "[0]\nType=EDITTEXT\nTypeParam1=32\nTypeParam3=1\nSelected=1\n"
      "[1]\nType=BUTTON\nEffect=LAUNCHSAVEDGAME\nEffectParam=0\nLink=0\n");
  for (char c : std::string("../Game1")) Key(c);
  EXPECT_EQ(Key(13), -1);
  EXPECT_EQ(lpSaveLoad->bLoadingSavedGame, 0);
  std::snprintf(menus->Control(0)->szText, MENU_TEXT_LENGTH, "Game1");
  EXPECT_EQ(Key(13), EFFECT_LAUNCHSAVEDGAME);
  EXPECT_STREQ(szSavedGamePath, ".\\SAVEGAME\\J\\Game1.SAV");
  EXPECT_EQ(lpSaveLoad->bLoadingSavedGame, 1);
}

TEST_F(MenuPlayerTest, AFailedSaveSaysWhy) {
  std::snprintf(szPlayerName, sizeof szPlayerName, "Nobody");
  // A missing folder is made at the save; a file in its place cannot be.
  folder.Write("SAVEGAME/Nobody", "x");
  EXPECT_FALSE(SaveNamedGame("Game1"));
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].caption, "GAME NOT SAVED: .\\SAVEGAME\\Nobody\\Game1.SAV");
  EXPECT_EQ(GetMessageBoxRecords()[0].text,
            "The game cannot be saved in \".\\SAVEGAME\\Nobody\\Game1.SAV\": its temporary file could not be created "
            "(Not a directory).");
  EXPECT_FALSE(Exists("SAVEGAME/Nobody/Game1.SAV"));
}

TEST_F(MenuPlayerTest, ErasingAPlayerRemovesItsNameSavesAndFolder) {
  folder.Write("INI/PlayerNames.txt", "J\nAnna\nj\nBo\\b\n");
  folder.Write("SAVEGAME/J/a.SAV", "x");
  folder.Write("SAVEGAME/J/LastSave.SAV", "x");
  ASSERT_TRUE(ErasePlayerName());
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "Anna\nBob\n");
  EXPECT_FALSE(Exists("SAVEGAME/J"));
  EXPECT_TRUE(Exists("SAVEGAME"));
}

// The names file cannot be rewritten (something stands where its new copy goes): the
// player stays listed, so its saves and folder stay too.
TEST_F(MenuPlayerTest, ErasingKeepsTheSavesWhenTheNamesFileCannotBeRewritten) {
  folder.Write("INI/PlayerNames.txt", "J\nAnna\n");
  folder.Write(FixedTemporaryName::Of("INI/PlayerNames.txt") + "/x", "");
  folder.Write("SAVEGAME/J/a.SAV", "x");
  std::snprintf(szPlayerName, sizeof szPlayerName, "J");
  const FixedTemporaryName fixed;
  EXPECT_FALSE(ErasePlayerName());
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "J\nAnna\n");
  EXPECT_EQ(folder.Read("SAVEGAME/J/a.SAV"), "x");
}

TEST_F(MenuPlayerTest, ErasingRefusesAnEmptyOrUnsafeNameAndAnOverlongNamesFile) {
  folder.Write("SAVEGAME/J/a.SAV", "x");
  for (const char* player : {"", "..", "a/b"}) {
    std::snprintf(szPlayerName, sizeof szPlayerName, "%s", player);
    EXPECT_FALSE(ErasePlayerName()) << player;
  }
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), "J\n");
  std::snprintf(szPlayerName, sizeof szPlayerName, "J");
  std::string names;
  for (int i = 0; i < 1025; ++i) names += (i == 1024 ? "J" : "P" + std::to_string(i)) + "\n";
  folder.Write("INI/PlayerNames.txt", names);
  EXPECT_FALSE(ErasePlayerName());
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt"), names);
  EXPECT_TRUE(Exists("SAVEGAME/J/a.SAV"));
  // 1024 names are kept whole.
  names.erase(0, names.find('\n') + 1);
  folder.Write("INI/PlayerNames.txt", names);
  EXPECT_TRUE(ErasePlayerName());
  EXPECT_EQ(folder.Read("INI/PlayerNames.txt").size(), names.size() - 2);
}

}  // namespace
