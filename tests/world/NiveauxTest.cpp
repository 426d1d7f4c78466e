/*
 * Exercises the list of levels read from INI/MNAMES.INI together with the globals it drives: the
 * current mission and its name, the tutorial kind, the menu pages at a mission's end and the
 * player's progress in cmp.ftc. The fixture gives a test its own data folder, and Build must run
 * before lpNiveaux is used. Progress is a block of int32 indexed by campaign, mission and
 * difficulty, 3 by 5 by 3, where level / 5 is the campaign, level % 5 the mission, and
 * difficulties count from 1. Much of the state is global, so the fixture or the test itself puts
 * it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/LoadMission.h"
#include "mission/WinLevel.h"
#include "platform/win/MessageBox.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// A temporary data folder and the list built from its MNAMES.INI (none when empty).
class LevelList : public ::testing::Test {
 protected:
  // The file has to be in place before InitPackNiveaux, which reads it. An empty string writes no
  // file at all, which is how the default list is reached. The assertion ends only this helper,
  // not the test that called it.
  void Build(const std::string& mnames) {
    if (!mnames.empty()) folder.Write("INI/MNAMES.INI", Crlf(mnames));
    InitPackNiveaux();
    ASSERT_NE(lpNiveaux, nullptr);
  }
  // Difficulty is a global that several tests overwrite, so its value is kept for TearDown. The
  // message box records are emptied so that a test counts only its own.
  void SetUp() override {
    savedDifficulty = Difficulty;
    ClearMessageBoxRecords();
  }
  // Runs after a test that built no list and after one that closed its list itself, so
  // ClosePackNiveaux must accept both. The globals set here would otherwise carry a mission, a
  // player or an end page into the next test.
  void TearDown() override {
    ClosePackNiveaux();
    Difficulty = savedDifficulty;
    iCurrentMission = 0;
    szMissionName[0] = 0;
    szPlayerName[0] = 0;
    iNextPage = -1;
    VictoryPage = DefeatPage = -1;
    ClearMessageBoxRecords();
  }
  // Reads the progress of the player "Jo". The skirmish case counts on a file that was never
  // written reading as an empty string.
  std::string Progress() const { return folder.Read("SAVEGAME/Jo/cmp.ftc"); }

  TempDataFolder folder;
  int savedDifficulty = 2;
};

// The campaign runs from level 1 to level 2. Level 0 is the outdoor tutorial, and level 2 is both
// the campaign's end and the indoor tutorial.
const char* kThree =
    "[Levels]\nnb=3\nstart=1\nend=2\ntutorialOutdoor=0\ntutorialIndoor=2\n[0]\nNAME=Outdoor\n[1]\nNAME=Camp\n"
    "[2]\nNAME=Indoor\n";

TEST_F(LevelList, WithoutMnamesThirteenLevelsAreAllIndexError) {
  Build("");
  EXPECT_EQ(lpNiveaux->nb, 13);
  EXPECT_EQ(lpNiveaux->start, 0);
  EXPECT_EQ(lpNiveaux->end, 10);
  EXPECT_EQ(lpNiveaux->tutorialOutdoor, 11);
  EXPECT_EQ(lpNiveaux->tutorialIndoor, 12);
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(lpNiveaux->names[i], "INDEXERROR") << i;
  // The filling stops at nb: the slot after the thirteenth name stays empty.
  EXPECT_STREQ(lpNiveaux->names[13], "");
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(LevelList, TheListSelectsItsFirstCampaignLevel) {
  Build(kThree);
  EXPECT_EQ(iCurrentMission, 1);
  EXPECT_STREQ(szMissionName, "Camp");
  // Level 1 is neither tutorial index (0 and 2), so the kind is 0.
  EXPECT_EQ(lpNiveaux->iTutorial, 0);
}

// A first mission outside the list is the first of the list; a name that would lead
// out of the levels folder names no level.
TEST_F(LevelList, TheListsStartAndNamesStayInsideTheList) {
  // With nb=3 the valid starts are 0 to 2, so "3" is the first one too high and falls back to
  // level 0, as do a negative, a huge and a non-numeric start. The last three rows keep a valid
  // start and spoil the name of level 1 instead: the level stays selected, but under the name
  // INDEXERROR.
  const struct {
    const char* start;
    const char* name;
    int mission;
    const char* selected;
  } cases[] = {
      {"-1", "Camp", 0, "Outdoor"},
      {"3", "Camp", 0, "Outdoor"},
      {"2147483647", "Camp", 0, "Outdoor"},
      {"x", "Camp", 0, "Outdoor"},
      {"1", "..\\..\\outside\\TEST", 1, "INDEXERROR"},
      {"1", "../outside", 1, "INDEXERROR"},
      {"1", "..", 1, "INDEXERROR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.name);
    Build(std::string("[Levels]\nnb=3\nstart=") + c.start + "\n[0]\nNAME=Outdoor\n[1]\nNAME=" + c.name +
          "\n[2]\nNAME=Indoor\n");
    EXPECT_EQ(iCurrentMission, c.mission);
    EXPECT_STREQ(szMissionName, c.selected);
    // Closes this row's list before the next Build creates another from the rewritten file.
    ClosePackNiveaux();
  }
}

// Indices 0 to 49 are kept. L50 stands in the file but must not be found, since it lies past the
// cut.
TEST_F(LevelList, CountsBeyondTheListReadFifty) {
  std::string mnames = "[Levels]\nnb=60\n";
  for (int i = 0; i < 60; ++i)
    mnames.append("[").append(std::to_string(i)).append("]\nNAME=L").append(std::to_string(i)).append("\n");
  Build(mnames);
  EXPECT_EQ(lpNiveaux->nb, 50);
  EXPECT_STREQ(lpNiveaux->names[49], "L49");
  EXPECT_EQ(lpNiveaux->FindLevel("L50"), -1);
}

TEST_F(LevelList, NamesAreFoundCaseSensitively) {
  Build(kThree);
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"Camp", 1}, {"camp", -1}, {"CAMP", -1}, {"Indoor", 2}, {"Camp ", -1}, {"", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(lpNiveaux->FindLevel(c.name), c.index) << c.name;
    // Selecting by name changes the current mission even when the name is unknown: the index
    // becomes -1 and the name is stored as given. Selecting by a bad index, by contrast, changes
    // nothing.
    EXPECT_EQ(lpNiveaux->SelectLevelByName(c.name), c.index) << c.name;
    EXPECT_EQ(iCurrentMission, c.index) << c.name;
    EXPECT_STREQ(szMissionName, c.name) << "the name is current even outside the list";
  }
}

TEST_F(LevelList, SelectingALevelSetsItsTutorialKind) {
  Build(kThree);
  // Kind 1 is the outdoor tutorial, 2 the indoor one, 0 neither. Level 1 comes last because the
  // checks after the loop expect it to be still current.
  struct Case {
    int index;
    int kind;
  } cases[] = {{0, 1}, {2, 2}, {1, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(lpNiveaux->SelectLevel(c.index), 1);
    EXPECT_EQ(lpNiveaux->iTutorial, c.kind) << c.index;
    EXPECT_STREQ(szMissionName, lpNiveaux->names[c.index]);
    // Going through the name must give the same kind as going through the index.
    lpNiveaux->SelectLevelByName(lpNiveaux->names[c.index]);
    EXPECT_EQ(lpNiveaux->iTutorial, c.kind) << c.index;
  }
  // Indices outside the list select nothing.
  for (int index : {-1, 3, 50}) {
    // 3 equals nb, the first index past the list. The current mission stays at 1, left there by
    // the last row above.
    EXPECT_EQ(lpNiveaux->SelectLevel(index), 0);
    EXPECT_EQ(iCurrentMission, 1);
  }
  // An unknown name is a tutorial only when a tutorial index is -1 (the index of any
  // name outside the list).
  EXPECT_EQ(lpNiveaux->SelectLevelByName("Skirmish map"), -1);
  EXPECT_EQ(lpNiveaux->iTutorial, 0);
  lpNiveaux->tutorialIndoor = -1;
  lpNiveaux->SelectLevelByName("Skirmish map");
  EXPECT_EQ(lpNiveaux->iTutorial, 2);
}

TEST_F(LevelList, NextLevelStopsAtTheCampaignsEnd) {
  Build("[Levels]\nnb=4\nend=2\n[0]\nNAME=a\n[1]\nNAME=b\n[2]\nNAME=c\n[3]\nNAME=d\n");
  lpNiveaux->SelectLevel(0);
  // Set by hand, so that a SelectNextLevel that worked the kind out anew would be noticed.
  lpNiveaux->iTutorial = 1;
  EXPECT_EQ(lpNiveaux->SelectNextLevel(), 1);
  EXPECT_EQ(iCurrentMission, 1);
  EXPECT_STREQ(szMissionName, "b");
  EXPECT_EQ(lpNiveaux->iTutorial, 1) << "the kind stays";
  EXPECT_EQ(lpNiveaux->SelectNextLevel(), 1);
  EXPECT_EQ(lpNiveaux->SelectNextLevel(), 0) << "level 2 is the last campaign mission";
  // Level 3 lies beyond end=2 but inside the four levels; there is no level 4 to move on to.
  lpNiveaux->SelectLevel(3);
  EXPECT_EQ(lpNiveaux->SelectNextLevel(), 0) << "level 3 is the last";
  char name[64] = "x";
  // Index 4 equals nb: the call returns 0 and the buffer keeps its text.
  EXPECT_EQ(lpNiveaux->GetLevelName(name, 4), 0);
  EXPECT_STREQ(name, "x");
}

// Level 7 is campaign 1, mission 2. Its entry at difficulty 2 is (1 * 5 + 2) * 3 + (2 - 1) = 22,
// and at four bytes an entry that is byte 88. The whole block is 45 entries, 180 bytes.
TEST_F(LevelList, WinningLevelSevenAtDifficultyTwoSetsByteEightyEight) {
  Build(kThree);
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Jo");
  // Any file written here creates the player's folder, which SaveProgress does not do itself.
  folder.Write("SAVEGAME/Jo/keep", "");
  Difficulty = 2;
  lpNiveaux->SetMissionCompleted(7);
  EXPECT_TRUE(lpNiveaux->IsMissionCompleted(1, 2, 2));
  EXPECT_FALSE(lpNiveaux->IsMissionCompleted(1, 2, 1));
  ASSERT_TRUE(lpNiveaux->SaveProgress());
  std::string file = Progress();
  ASSERT_EQ(file.size(), 180u);
  for (size_t i = 0; i < file.size(); ++i) EXPECT_EQ(file[i], i == 88 ? 1 : 0) << i;

  // The campaign is complete at a difficulty only with its five missions.
  for (int level : {5, 6, 8}) lpNiveaux->SetMissionCompleted(level);
  // Levels 5 to 9 make up campaign 1, and 9 is still to be won at this point.
  EXPECT_FALSE(lpNiveaux->IsCampaignCompleted(1, 2));
  lpNiveaux->SetMissionCompleted(9);
  EXPECT_TRUE(lpNiveaux->IsCampaignCompleted(1, 2));
  EXPECT_FALSE(lpNiveaux->IsCampaignCompleted(1, 3));
  EXPECT_FALSE(lpNiveaux->IsCampaignCompleted(0, 2));
}

// The victory of a listed mission opens the victory page, marks the mission won at
// the difficulty played and writes the player's progress at once; a skirmish's
// victory marks and writes nothing.
TEST_F(LevelList, WinningAMissionMarksItAndWritesTheProgress) {
  Build(kThree);
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Jo");
  folder.Write("SAVEGAME/Jo/keep", "");
  VictoryPage = 21;
  // TearDown does not restore bSkirmish, so the test does it after the loop.
  const BYTE savedSkirmish = bSkirmish;
  // Mission 1 at difficulty 3 is entry (0 * 5 + 1) * 3 + 2 = 5, hence byte 20. The skirmish row
  // uses the same mission and difficulty and must come first: after the other row the file would
  // exist and the entry would be set.
  const struct {
    const char* name;
    uint8_t skirmish;
    int mission, difficulty;
    int byte;  // -1: no progress written
  } cases[] = {{"a skirmish", 1, 1, 3, -1}, {"mission 1 at difficulty 3", 0, 1, 3, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bSkirmish = c.skirmish;
    bOpenMenusRequest = 0;
    iNextPage = -1;
    iCurrentMission = c.mission;
    Difficulty = c.difficulty;
    WinLevel();
    EXPECT_EQ(bOpenMenusRequest, 1);
    EXPECT_EQ(iNextPage, 21);
    EXPECT_EQ(lpNiveaux->IsMissionCompleted(0, c.mission, c.difficulty), c.byte >= 0);
    const std::string file = Progress();
    if (c.byte < 0) {
      EXPECT_TRUE(file.empty());
      continue;
    }
    ASSERT_EQ(file.size(), 180u);
    for (size_t i = 0; i < file.size(); ++i) EXPECT_EQ(file[i], static_cast<int>(i) == c.byte ? 1 : 0) << i;
  }
  bSkirmish = savedSkirmish;
  bOpenMenusRequest = 0;
}

TEST_F(LevelList, ProgressOutsideItsBlockMarksAndFindsNothing) {
  Build(kThree);
  // Levels run from 0 to 14 and difficulties from 1 to 3; each row breaks one of these bounds,
  // most by a single step.
  struct Case {
    int level, difficulty;
  } cases[] = {{-1, 2}, {15, 2}, {14, 0}, {14, 4}, {0, -1}};
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    lpNiveaux->SetMissionCompleted(c.level);
  }
  const int32_t none[3][5][3] = {};
  EXPECT_EQ(std::memcmp(lpNiveaux->progress, none, sizeof none), 0);
  Difficulty = 3;
  lpNiveaux->SetMissionCompleted(14);
  EXPECT_TRUE(lpNiveaux->IsMissionCompleted(2, 4, 3));
  // Each index is checked against its own bound, not just the resulting offset: {2, -1, 3} would
  // give (2 * 5 - 1) * 3 + 2 = 29, which is still inside the 45 entries.
  for (auto [campaign, mission, difficulty] :
       std::vector<std::tuple<int, int, int>>{{3, 0, 1}, {-1, 0, 1}, {2, 5, 3}, {2, -1, 3}, {2, 4, 4}, {2, 4, 0}})
    EXPECT_FALSE(lpNiveaux->IsMissionCompleted(campaign, mission, difficulty));
  EXPECT_FALSE(lpNiveaux->IsCampaignCompleted(-1, 1));
  EXPECT_FALSE(lpNiveaux->IsCampaignCompleted(3, 1));
  EXPECT_EQ(lpNiveaux->ResetProgress(), 0);
  EXPECT_FALSE(lpNiveaux->IsMissionCompleted(2, 4, 3));
}

TEST_F(LevelList, ProgressFilesShorterThanTheBlockLoadEmpty) {
  Build(kThree);
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Jo");
  // The block takes 180 bytes. One byte less is refused, and bytes beyond it are ignored.
  struct Case {
    size_t size;
    bool loaded;
  } cases[] = {{179, false}, {180, true}, {200, true}, {0, false}};
  for (const Case& c : cases) {
    // Every int32 is 1: mission 0 of campaign 0 at difficulty 1 is the first.
    std::string bytes(c.size, '\0');
    for (size_t i = 0; i + 4 <= c.size; i += 4) bytes[i] = 1;
    folder.Write("SAVEGAME/Jo/cmp.ftc", bytes);
    lpNiveaux->progress[0][1][1] = 1;  // something the load must replace
    lpNiveaux->LoadProgress();
    EXPECT_EQ(lpNiveaux->IsMissionCompleted(0, 0, 1), c.loaded) << c.size;
    // Campaign 2 at difficulty 3 includes the last entry of the block, so this shows that the load
    // reached its end.
    EXPECT_EQ(lpNiveaux->IsCampaignCompleted(2, 3), c.loaded) << c.size;
    // A refused load leaves the progress empty; it does not keep what was there before.
    EXPECT_EQ(lpNiveaux->progress[0][1][1], c.loaded ? 1 : 0) << c.size;
  }
}

TEST_F(LevelList, ThePlayersNameGivesOneSafeFolder) {
  Build(kThree);
  EXPECT_EQ(ProgressPath(), "") << "no player";
  EXPECT_FALSE(lpNiveaux->SaveProgress());
  EXPECT_TRUE(GetMessageBoxRecords().empty()) << "no player: nothing to report";

  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "..\\..\\Jo");
  // The leading dots are dropped and the backslashes become underscores, so the name stays a
  // single folder under SAVEGAME.
  EXPECT_EQ(ProgressPath(), ".\\SAVEGAME\\_.._Jo\\cmp.ftc");

  // A player whose folder is missing: the failed write is reported, naming the file.
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Ann");
  EXPECT_FALSE(lpNiveaux->SaveProgress());
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].caption, "PROGRESS NOT SAVED: .\\SAVEGAME\\Ann\\cmp.ftc");
  // rfind with position 0 tests whether the text begins with this string; what follows it is left
  // open.
  EXPECT_EQ(GetMessageBoxRecords()[0].text.rfind(
                "The campaign's progress cannot be saved in \".\\SAVEGAME\\Ann\\cmp.ftc\": its temporary file", 0),
            0u)
      << GetMessageBoxRecords()[0].text;
}

TEST_F(LevelList, LevelNamesFromOutsideMustBeOneLevelFolder) {
  Build(kThree);
  // Writing this file creates the folder Camp, while NIVEAUX/file below is a plain file, which
  // must not pass for a level.
  folder.Write("NIVEAUX/Camp/MISSTP.INI", "");
  folder.Write("NIVEAUX/file", "");
  // No zero ends this name, so the check has to stop at the size it is given.
  char unterminated[64];
  std::memset(unterminated, 'C', sizeof unterminated);
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"Camp", true}, {"CAMP", true}, {"Other", false}, {"file", false},
               {"..", false},  {"", false},    {"Camp/", false}, {"../NIVEAUX", false}};
  for (const Case& c : cases) {
    char name[64] = {};
    std::snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(IsLevelFolderName(name, sizeof name, ".\\NIVEAUX\\"), c.ok) << c.name;
  }
  EXPECT_FALSE(IsLevelFolderName(unterminated, sizeof unterminated, ".\\NIVEAUX\\"));
}

TEST_F(LevelList, WonAndLostFollowTheEndPage) {
  Build(kThree);
  // In the last row the next page equals both end pages, but all are -1, meaning unset, and that
  // is neither won nor lost.
  struct Case {
    int victory, defeat, next;
    bool won, lost;
  } cases[] = {{5, 6, 5, true, false}, {5, 6, 6, false, true}, {5, 6, 7, false, false}, {-1, -1, -1, false, false}};
  for (const Case& c : cases) {
    VictoryPage = c.victory;
    DefeatPage = c.defeat;
    iNextPage = c.next;
    EXPECT_EQ(IsMissionWon(), c.won) << c.next;
    EXPECT_EQ(IsMissionLost(), c.lost) << c.next;
  }
}

TEST_F(LevelList, LevelsFolders) {
  // The result counts the ending zero: "NIVEAUX\SKIRMISH\" has 17 characters, which gives 18.
  EXPECT_EQ(SetLevelsFolderSkirmish(), 18);
  EXPECT_STREQ(szLevelsFolder, "NIVEAUX\\SKIRMISH\\");
  EXPECT_EQ(SetLevelsFolderMP(), 14);
  EXPECT_STREQ(szLevelsFolder, ".\\NIVEAUX\\MP\\");
  EXPECT_EQ(SetLevelsFolderSolo(), 11);
  EXPECT_STREQ(szLevelsFolder, ".\\NIVEAUX\\");
}

}  // namespace

// The levels folder's entries, each ended by a zero, without those whose name begins
// with a dot; an empty folder or a buffer too small gives -1.
TEST(LevelFolders, TheLevelsFolderIsListedIntoTheBuffer) {
  TempDataFolder folder;
  // ListLevelFolders takes no folder argument, so the current levels folder must be set before it
  // is called.
  SetLevelsFolderSolo();
  char buffer[64];
  EXPECT_EQ(ListLevelFolders(buffer, sizeof buffer), -1) << "no levels folder";
  folder.Write("NIVEAUX/M1/MISSTP.INI", "");
  folder.Write("NIVEAUX/TUTO/MISSTP.INI", "");
  folder.Write("NIVEAUX/.hidden", "");
  ASSERT_EQ(ListLevelFolders(buffer, sizeof buffer), 2);
  std::vector<std::string> names;
  // Each step passes over a name and its ending zero. The loop stops by the count, as the end of
  // the list is not marked in the buffer.
  for (const char* p = buffer; names.size() < 2; p += std::strlen(p) + 1) names.emplace_back(p);
  // The order in which a folder lists its entries is not fixed, so the names are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"M1", "TUTO"}));
  EXPECT_EQ(ListLevelFolders(buffer, 7), -1) << "\"M1\\0TUTO\\0\" takes 8 bytes";
  // An exact fit is enough: 3 bytes for "M1" and 5 for "TUTO", with no extra zero after the last
  // name.
  EXPECT_EQ(ListLevelFolders(buffer, 8), 2);
}
