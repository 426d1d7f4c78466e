/*
 * Checks directory listing on real files in a temporary data folder, with paths in the game's
 * backslash form and letter case that differs from the disk. Two tests go through cDirList, once
 * for files by age and once for folders by name; the last calls the FindFirstFile search directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "core/DirList.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Sets the file's time back by whole hours, so the order does not hang on how quickly the files
// were written.
void Age(const TempDataFolder& folder, const std::string& relative, int hours) {
  fs::last_write_time(fs::path(folder.Path()) / relative, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

std::vector<std::string> Names(const cDirList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.iNbEntries; ++i) out.push_back(l.lpEntries[i]->name);
  return out;
}

TEST(cDirList, FilesComeNewestFirst) {
  TempDataFolder folder;
  for (const char* n : {"Old.SAV", "new.sav", "Mid.SAV", "notes.txt"})
    folder.Write(std::string("SAVEGAME/Bob/") + n, n);
  Age(folder, "SAVEGAME/Bob/Old.SAV", 48);
  Age(folder, "SAVEGAME/Bob/Mid.SAV", 5);
  Age(folder, "SAVEGAME/Bob/new.sav", 1);
  cDirList l(".\\SAVEGAME\\BOB\\", "*.SAV", false);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"new.sav", "Mid.SAV", "Old.SAV"}));
  // The same object is listed again: no match returns -1 and drops the earlier entries.
  EXPECT_EQ(l.List(".\\SAVEGAME\\Bob\\", "*.none", false), -1);
  EXPECT_EQ(l.iNbEntries, 0);
  EXPECT_EQ(l.List(".\\NOWHERE\\", "*.SAV", false), -1);
}

TEST(cDirList, FoldersByNameWithoutCommonOrFiles) {
  TempDataFolder folder;
  for (const char* n : {"Niveaux/zeta/a", "Niveaux/Alpha/a", "Niveaux/common/a", "Niveaux/beta/a"})
    folder.Write(n, "x");
  folder.Write("Niveaux/readme.txt", "x");
  cDirList l(".\\NIVEAUX\\", "ignored", true);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  for (int i = 0; i < l.iNbEntries; ++i) EXPECT_TRUE(l.lpEntries[i]->attrib & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FindFirstFile, WildcardsMatchWithoutRegardToCase) {
  TempDataFolder folder;
  for (const char* n : {"niveau1/x", "NIVEAU2.old/x", "niveau10/x", "Niveau3.txt", "other.txt"})
    folder.Write(std::string("L/") + n, "x");
  struct {
    const char* pattern;
    std::set<std::string> expected;
  } cases[] = {
      {"L\\Niveau?.*", {"niveau1", "NIVEAU2.old", "Niveau3.txt"}},
      {"L\\*.TXT", {"Niveau3.txt", "other.txt"}},
      {"l\\niveau1*", {"niveau1", "niveau10"}},
      {"L\\*.*", {".", "..", "niveau1", "NIVEAU2.old", "niveau10", "Niveau3.txt", "other.txt"}},
      {"L\\z*", {}},
      {"L\\*.", {".", "..", "niveau1", "niveau10"}},
  };
  for (const auto& c : cases) {
    // A set, because the order in which the search yields names is not part of the check.
    std::set<std::string> got;
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(c.pattern, &data);
    // No match gives no handle to step or close, and got stays empty. For example, '?' takes one
    // character, so niveau10 fails "Niveau?.*", while niveau1 matches it without a dot.
    if (h != INVALID_HANDLE_VALUE) {
      do got.insert(data.cFileName);
      while (FindNextFile(h, &data));
      EXPECT_TRUE(FindClose(h));
    }
    EXPECT_EQ(got, c.expected) << c.pattern;
  }
}

}  // namespace
