// The menus' lists: saved games, maps with their camps, rows of a text file and the
// network sessions; a row chosen by the mouse, the arrow keys or the typed text.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/MenuListFiles.h"
#include "frontend/MenuLists.h"
#include "tests/frontend/MenuListsFixture.h"

namespace {

const char kSavesPage[] =
    "[0]\nType=FILELIST\nTypeParam1=SAVEGAME\nTypeParam2=*.SAV\nTypeParam3=1\nTypeParam4=2\n"
    "[1]\nType=EDITTEXT\nTypeParam1=32\nTypeParam2=0\nTypeParam3=2\nSelected=1\n"
    "[2]\nType=BUTTON\n";

std::string ListPage(const std::string& file) {
  return "[0]\nType=LIST\nTypeParam1=" + file + "\nTypeParam3=1\n[1]\nType=EDITTEXT\nTypeParam1=32\nTypeParam2=0\n";
}

TEST(MenuListRows, FileNamesLoseTheirExtensionAndStayWithin63Characters) {
  struct Case {
    std::string name;
    bool folder;
    std::string row;
  } cases[] = {
      {"Game1.SAV", false, "Game1"},
      {"X.SAV", false, "X"},
      {"abcd", false, "abcd"},
      {"abc", false, "abc"},
      {"DUEL", true, "DUEL"},
      {"Map.v2", true, "Map.v2"},
      {std::string(70, 'g') + ".SAV", false, std::string(63, 'g')},
      {std::string(70, 'f'), true, std::string(63, 'f')},
  };
  for (const Case& c : cases) EXPECT_EQ(FileListRow(c.name, c.folder), c.row) << c.name;
}

TEST(MenuListRows, AListFileGivesAtMost256RowsWithoutBackslashes) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "row\\" + std::to_string(i) + "\r\n";
  const auto rows = ParseListText(text.data(), text.size());
  ASSERT_EQ(rows.size(), 256u);
  EXPECT_EQ(rows[0], "row0");
  EXPECT_EQ(rows[255], "row255");
  const std::string lines = "a\n\nlast without line feed" + std::string(80, 'x');
  const auto three = ParseListText(lines.data(), lines.size());
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1], "");
  EXPECT_EQ(three[2].size(), 63u);
}

TEST_F(MenuListsTest, TheLoadPageListsThePlayersSavedGames) {
  Open();
  folder.Write("SAVEGAME/J/Game1.SAV", "x");
  folder.Write("SAVEGAME/J/LastSave.SAV", "x");
  folder.Write("SAVEGAME/J/notes.txt", "x");
  folder.Write("SAVEGAME/K/Other.SAV", "x");
  Make(kSavesPage);
  EXPECT_EQ(Sorted(Rows()), (std::vector<std::string>{"Game1", "LastSave"}));
  EXPECT_EQ(menus->Lists().ControlIndex(), 0);
  // Without a chosen row the button the list names cannot be used.
  Frame();
  EXPECT_FALSE(menus->Control(2)->bActive);

  // A row clicked flows into the edit.
  const int game1 = Rows()[0] == "Game1" ? 0 : 1;
  ClickRow(game1);
  EXPECT_EQ(menus->Lists().Row(), game1);
  EXPECT_STREQ(menus->Control(1)->szText, "Game1");
  EXPECT_EQ(menus->Control(1)->iValue, 5);
  EXPECT_TRUE(menus->Control(2)->bActive);
}

// The newest saved game comes first, whatever its name.
TEST_F(MenuListsTest, SavedGamesComeNewestFirst) {
  Open();
  const auto now = std::filesystem::file_time_type::clock::now();
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  const int hoursAgo[] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    const std::string file = std::string("SAVEGAME/J/") + names[i] + ".SAV";
    folder.Write(file, "x");
    std::filesystem::last_write_time(folder.Path() + "/" + file, now - std::chrono::hours(hoursAgo[i]));
  }
  Make(kSavesPage);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Gamma", "Beta"}));
}

// The chosen row is lit on its own row (not half a row above it) and within the list,
// left of its arrows: what choosing a row changes on the screen stays there.
TEST_F(MenuListsTest, TheChosenRowIsLitOnItsRowInsideTheList) {
  Open();
  for (const char* name : {"A", "B", "C"}) folder.Write(std::string("SAVEGAME/J/") + name + ".SAV", "x");
  Make(kSavesPage);
  auto draw = [&] {
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) Back()->SetPixel(x, y, 0);
    menus->DrawControl(menus->Lists().ControlIndex());
    std::vector<WORD> pixels;
    for (int y = 0; y < Back()->Height(); ++y)
      for (int x = 0; x < Back()->Width(); ++x) pixels.push_back(Back()->GetPixel(x, y));
    return pixels;
  };
  menus->Lists().SetRow(-1);
  const std::vector<WORD> none = draw();
  menus->Lists().SetRow(1);
  const std::vector<WORD> chosen = draw();
  const MenuControl& list = *menus->Control(menus->Lists().ControlIndex());
  const int H = menus->FontHeight(kFontNormal), rowY = menus->Lists().FirstRowY() + H;
  int changed = 0, outside = 0;
  for (int y = 0; y < Back()->Height(); ++y)
    for (int x = 0; x < Back()->Width(); ++x) {
      const size_t i = static_cast<size_t>(y * Back()->Width() + x);
      if (none[i] == chosen[i]) continue;
      ++changed;
      if (y < rowY || y >= rowY + H || x < list.x0 || x >= menus->Lists().UpArrow().left) ++outside;
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(MenuListsTest, AnEmptyPlayerNameListsNoSavedGame) {
  Open();
  folder.Write("SAVEGAME/Game1.SAV", "x");
  folder.Write("SAVEGAME/J/Game1.SAV", "x");
  szPlayerName[0] = 0;
  Make(kSavesPage);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MenuListsTest, TypingANameChoosesTheRowThatReadsTheSame) {
  Open();
  folder.Write("SAVEGAME/J/Game1.SAV", "x");
  folder.Write("SAVEGAME/J/Game10.SAV", "x");
  Make(kSavesPage);
  ASSERT_EQ(menus->Focus(), 1);
  for (char c : std::string("game1")) Key(c);
  ASSERT_GE(menus->Lists().Row(), 0);
  EXPECT_EQ(Rows()[static_cast<size_t>(menus->Lists().Row())], "Game1");
  Key('0');
  EXPECT_EQ(Rows()[static_cast<size_t>(menus->Lists().Row())], "Game10");
  Key('0');
  EXPECT_EQ(menus->Lists().Row(), -1);
  Key(8);
  EXPECT_EQ(Rows()[static_cast<size_t>(menus->Lists().Row())], "Game10");
}

TEST_F(MenuListsTest, DownAndUpKeysKeepTheChosenRowInView) {
  Open();
  std::string text;
  for (int i = 0; i < 12; ++i) text += "Row" + std::to_string(i) + "\n";
  folder.Write("ROWS.TXT", text);
  Make(ListPage("ROWS.TXT"));
  ASSERT_EQ(Rows().size(), 12u);
  menus->Lists().SetShownRows(8);
  for (int i = 0; i < 12; ++i) Key(17);
  EXPECT_EQ(menus->Lists().Row(), 11);
  EXPECT_EQ(menus->Lists().Scroll(), 4);
  // The chosen row's text is the edit's.
  EXPECT_STREQ(menus->Control(1)->szText, "Row11");
  for (int i = 0; i < 8; ++i) Key(18);
  EXPECT_EQ(menus->Lists().Row(), 3);
  EXPECT_EQ(menus->Lists().Scroll(), 3);

  // Up with no row chosen goes to the last row, at the bottom of the view.
  menus->Lists().SetRow(-1);
  menus->Lists().SetScroll(0);
  Key(18);
  EXPECT_EQ(menus->Lists().Row(), 11);
  EXPECT_EQ(menus->Lists().Scroll(), 4);

  // However few rows a list can show, the chosen one is in view.
  menus->Lists().SetShownRows(0);
  menus->Lists().SetRow(5);
  Key(17);
  EXPECT_EQ(menus->Lists().Row(), 6);
  EXPECT_EQ(menus->Lists().Scroll(), 6);
  // ... and one row is there to be clicked.
  ClickRow(0);
  EXPECT_EQ(menus->Hovered().iHoverRow, 6);
  ClickRow(1);
  EXPECT_EQ(menus->Hovered().iHoverRow, -1);
}

TEST_F(MenuListsTest, AHeldArrowScrollsARowEvery100Ms) {
  Open();
  std::string text;
  for (int i = 0; i < 12; ++i) text += "Row" + std::to_string(i) + "\n";
  folder.Write("ROWS.TXT", text);
  Make(ListPage("ROWS.TXT"));
  menus->Lists().SetShownRows(8);
  MoveTo((menus->Lists().DownArrow().left + menus->Lists().DownArrow().right) / 2,
         (menus->Lists().DownArrow().top + menus->Lists().DownArrow().bottom) / 2);
  PressLeft();
  const int expected[] = {1, 1, 2, 2, 3};
  for (int scroll : expected) {
    Frame(50);
    EXPECT_EQ(menus->Lists().Scroll(), scroll);
  }
  ReleaseLeft();
  Frame(200);
  EXPECT_EQ(menus->Lists().Scroll(), 3);
  // Down stops at the last full view.
  PressLeft();
  for (int i = 0; i < 20; ++i) Frame(100);
  EXPECT_EQ(menus->Lists().Scroll(), 4);
}

TEST_F(MenuListsTest, AMissingListFileGivesAnEmptyList) {
  Open();
  Make(ListPage("NONE.TXT"));
  EXPECT_TRUE(Rows().empty());
  Key(17);
  EXPECT_EQ(menus->Lists().Row(), -1);
}

TEST_F(MenuListsTest, NetworkMapsNeedRoomForThePlayersOfTheSession) {
  Open();
  Level("NIVEAUX/MP/TWO", 2);
  Level("NIVEAUX/MP/FOUR", 4);
  Level("NIVEAUX/MP/NONE", -1);
  InitPackReseau();
  lpReseau->NbPlayers = 3;
  const std::string page = "[0]\nType=FILELIST\nTypeParam1=.\\NIVEAUX\\MP\nTypeParam2=/d\nTypeParam5=";
  Make(page + "0\n");
  EXPECT_EQ(Rows(), std::vector<std::string>{"FOUR"});
  EXPECT_EQ(menus->Lists().Columns(), std::vector<std::string>{"4"});
  menus.reset();
  Make(page + "1\n");
  EXPECT_EQ(Sorted(Rows()), (std::vector<std::string>{"FOUR", "TWO"}));
  menus.reset();
  Make(page + "-1\n");
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(MenuListsTest, SessionsFollowTheEnumerationAndKeepTheChoiceByName) {
  Open();
  InitPackReseau();
  auto sessions = [](std::vector<std::string> names) {
    lpReseau->NbSessions = static_cast<int>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      lpReseau->Sessions[i].szName = names[i];
      lpReseau->Sessions[i].dwCurrentPlayers = static_cast<int>(i) + 1;
      lpReseau->Sessions[i].dwMaxPlayers = 4;
    }
  };
  // Entering the page enumerates: without a connection nothing is found.
  Make("[0]\nType=LIST\n");
  EXPECT_TRUE(Rows().empty());
  sessions({"Alpha", "Beta"});
  menus->Lists().RefreshSessions();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(menus->Lists().Columns()[1], "2/4");
  menus->Lists().SetRow(1);
  // Alpha is gone: Beta is still chosen, now first.
  sessions({"Beta", "Gamma"});
  menus->Lists().RefreshSessions();
  EXPECT_EQ(menus->Lists().Row(), 0);
  // Beta is gone: no choice.
  sessions({"Gamma"});
  menus->Lists().RefreshSessions();
  EXPECT_EQ(menus->Lists().Row(), -1);
  // The sessions are enumerated again every 30 s (here, without a connection, none).
  sessions({"Gamma", "Delta"});
  menus->Lists().RefreshSessions();
  Frame(20000);
  EXPECT_EQ(Rows().size(), 2u);
  Frame(10000);
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
