#include <gtest/gtest.h>

#include "platform/win/Path.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Path, WindowsPathsFindFilesWhateverTheirCase) {
  TempDataFolder folder;
  folder.Write("INI/Zedi.ini", "x");
  folder.Write("Niveaux/Level1/MISSTP.INI", "x");
  struct Case {
    const char* given;
    const char* resolved;
  } cases[] = {
      {".\\INI\\ZEDI.INI", "INI/Zedi.ini"},
      {"ini/zedi.INI", "INI/Zedi.ini"},
      {".\\INI\\..\\NIVEAUX\\level1\\misstp.ini", "Niveaux/Level1/MISSTP.INI"},
      {"INI\\New.ini", "INI/New.ini"},  // a missing file keeps its spelling
      {"Missing\\Sub\\File.txt", "Missing/Sub/File.txt"},
      {"..\\outside", "../outside"},
      {".", "."},
      {"", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.given), c.resolved) << c.given;
}

// Two folders whose names differ only in case: the one that holds the file is found,
// whichever of them the folder listing gives first.
TEST(Path, OfTwoFoldersDifferingInCaseTheOneHoldingTheFileIsTaken) {
  TempDataFolder folder;
  folder.Write("FNT/NORMALE.GRK", "x");
  folder.Write("fnt/font.grk", "x");
  folder.Write("Fnt/Sub/Deep.txt", "x");
  struct Case {
    const char* given;
    const char* resolved;
  } cases[] = {
      {".\\fNt\\Normale.grk", "FNT/NORMALE.GRK"},
      {".\\FNT\\FONT.GRK", "FNT/FONT.GRK"},  // the exact spelling is taken as it is
      {".\\fNT\\FONT.GRK", "fnt/font.grk"},
      {"FNt\\sub\\deep.TXT", "Fnt/Sub/Deep.txt"},
      {"fNt\\New.grk", "FNT/New.grk"},  // held by none: the first in byte order
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.given), c.resolved) << c.given;
}

TEST(Path, OutsideNamesBecomeOneSafeComponent) {
  struct Case {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Joueur", "Joueur"}, {"..", "_"},          {"../../etc/passwd", "_.._etc_passwd"},
      {"a\\b", "a_b"},      {"C:evil", "C_evil"}, {"", "_"},
      {" . ", "_"},         {"name.", "name"},    {"tab\there", "tab_here"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafePathComponent(c.name), c.safe) << c.name;
}

}  // namespace
