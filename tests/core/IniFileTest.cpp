#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Lines(const std::string& eol, std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + eol;
  return out;
}

std::string Scramble(const std::string& plain, unsigned char key) {
  std::string out = plain;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return out;
}

const std::initializer_list<const char*> kGame = {
    "; the game's settings",
    "[General]",
    "Name = Vodizoz ; a remark",
    "Two=first second",
    "Quoted = \"first  second\"",
    "  Indented\t=\t42",
    "Url=abc//def",
    "Semi=\"a;b\"",
    "Digits=12abc",
    "Hex=0x1F",
    "Neg=-17",
    "Letters=abc",
    "Float=2.5",
    "FloatE=1.5e2x",
    "NoEquals",
    "",
    "[Dup]",
    "A=1",
    "[Broken",
    "Hidden=1",
    "[dup]",
    "A=2",
    "B=3",
    "// closing remark",
};

struct StringCase {
  const char* section;
  const char* key;
  const char* expected;
  int result;
};

class IniLineEndings : public ::testing::TestWithParam<const char*> {};

// Both line endings give the same reader: an LF-only file is read line by line.
TEST_P(IniLineEndings, LooksUpValuesWithTheQuirksOfTheFormat) {
  TempDataFolder folder;
  folder.Write("INI/GAME.INI", Lines(GetParam(), kGame));
  cIniFile ini("game.ini", nullptr, 1024);
  ASSERT_TRUE(ini.IsLoaded());
  EXPECT_EQ(ini.GetNbSections(), 3);

  const StringCase cases[] = {
      {"General", "Name", "Vodizoz", 0},          // the remark after ';' is gone
      {"GENERAL", "name", "Vodizoz", 0},          // sections and keys match in any case
      {"General", "Two", "first", 0},             // an unquoted value is one word
      {"General", "Quoted", "first  second", 0},  // quotes keep the blanks
      {"General", "Indented", "42", 0},           // blanks and tabs around the key and '='
      {"General", "Url", "abc", 0},               // "//" starts a comment
      {"General", "Semi", "a", 0},                // so does ';' between quotes
      {"General", "Missing", "dflt", -1},
      {"General", "Empty", "", -1},
      {"Nowhere", "Name", "dflt", -1},
      {"Dup", "A", "1", 0},
      {"Dup", "B", "dflt", -1},       // the second section of the same name is never searched
      {"Dup", "Hidden", "dflt", -1},  // any '[' ends the section, closed or not
  };
  for (const StringCase& c : cases) {
    char out[64] = "junk";
    const char* def = std::string(c.key) == "Empty" ? "" : "dflt";
    EXPECT_EQ(ini.GetString(c.section, c.key, def, out), c.result) << c.section << "/" << c.key;
    EXPECT_STREQ(out, c.expected) << c.section << "/" << c.key;
  }

  const struct {
    const char* key;
    int expected;
  } ints[] = {{"Digits", 12}, {"Hex", 0}, {"Neg", -17}, {"Letters", 0}, {"Indented", 42}, {"Missing", 99}};
  for (const auto& c : ints) EXPECT_EQ(ini.GetInt("General", c.key, 99), c.expected) << c.key;
  EXPECT_EQ(ini.GetInt("General", nullptr, 99), 99);
  EXPECT_EQ(ini.GetIntDirect("General", "Neg", 5), -17);

  EXPECT_FLOAT_EQ(ini.GetFloat("General", "Float", 0.f), 2.5f);
  EXPECT_FLOAT_EQ(ini.GetFloat("General", "FloatE", 0.f), 150.f);
  EXPECT_FLOAT_EQ(ini.GetFloat("General", "Hex", 7.f), 0.f);
  EXPECT_FLOAT_EQ(ini.GetFloat("General", "Missing", 7.5f), 7.5f);

  EXPECT_STREQ(ini.FindValue("General", "Two", "x"), "first");
  EXPECT_STREQ(ini.FindValue("General", "Missing", "fallback"), "fallback");
}

INSTANTIATE_TEST_SUITE_P(Endings, IniLineEndings, ::testing::Values("\r\n", "\n"));

const std::initializer_list<const char*> kIndexed = {
    "Orphan=0",  // before any section: in none
    "[Keys]",     "Speed=1",
    "SPEED=2",  // the same key in other letters: the first line wins
    "speed = 3",  "Twice=a", "Twice=b",
    "NoValue",     // no '=': an empty key with an empty value
    "\xC9tage=4",  // letter case is that of ASCII only
    "[keys]",      // the same section again: never searched
    "Late=1",     "[Other]", "Orphan=5",
};

class IniIndex : public ::testing::TestWithParam<const char*> {};

TEST_P(IniIndex, FirstSectionAndFirstKeyOfAnyCaseWin) {
  TempDataFolder folder;
  folder.Write("INI/INDEX.INI", Lines(GetParam(), kIndexed));
  cIniFile ini("INDEX.INI", nullptr, 1024);
  ASSERT_EQ(ini.GetNbSections(), 3);
  const StringCase cases[] = {
      {"Keys", "Speed", "1", 0},    {"keys", "SPEED", "1", 0},    {"KEYS", "speed", "1", 0},
      {"Keys", "Twice", "a", 0},    {"Keys", "Late", "dflt", -1}, {"Keys", "Orphan", "dflt", -1},
      {"Other", "Orphan", "5", 0},  {"", "Orphan", "dflt", -1},   {"Keys", "NoValue", "dflt", -1},
      {"Keys", "", "", 0},          {"Keys", "\xC9tage", "4", 0}, {"Keys", "\xE9tage", "dflt", -1},
      {"Keys", "\xC9TAGE", "4", 0},
  };
  for (const StringCase& c : cases) {
    char out[16] = "junk";
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt", out), c.result) << c.section << "/" << c.key;
    EXPECT_STREQ(out, c.expected) << c.section << "/" << c.key;
  }
  EXPECT_EQ(ini.FindSection("KEYS"), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, IniIndex, ::testing::Values("\r\n", "\n"));

// A section of many keys answers every one of them, each from its own line.
TEST(IniFile, EveryKeyOfAThousandsKeySectionIsFound) {
  TempDataFolder folder;
  const int n = 20000;
  std::string text = "[Big]\r\n";
  for (int i = 0; i < n; ++i) text += "Key" + std::to_string(i) + " = " + std::to_string(i * 3) + "\r\n";
  text += "[After]\r\nKey0=-1\r\n";
  folder.Write("INI/MANY.INI", text);
  cIniFile ini("MANY.INI", nullptr, 1024);
  for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i)
    EXPECT_EQ(ini.GetInt("Big", ("KEY" + std::to_string(i)).c_str(), -7), i * 3) << i;
  EXPECT_EQ(ini.GetInt("Big", ("Key" + std::to_string(n)).c_str(), -7), -7);
  EXPECT_EQ(ini.GetInt("After", "Key0", -7), -1);
}

TEST(IniFile, MissingFileGivesEveryDefault) {
  TempDataFolder folder;
  cIniFile ini("NOTHERE.INI", nullptr, 1024);
  EXPECT_TRUE(ini.IsNotLoaded());
  char out[16];
  EXPECT_EQ(ini.GetString("A", "B", "dflt", out), 0);
  EXPECT_STREQ(out, "dflt");
  EXPECT_EQ(ini.GetInt("A", "B", 3), 3);
  EXPECT_FLOAT_EQ(ini.GetFloat("A", "B", 1.5f), 1.5f);
  EXPECT_EQ(ini.FindSection("A"), -1);
  EXPECT_EQ(ini.ListSections(nullptr, 0), 0);
}

TEST(IniFile, EmptyFileIsLoadedWithoutSections) {
  TempDataFolder folder;
  folder.Write("INI/EMPTY.INI", "");
  cIniFile ini("EMPTY.INI", nullptr, 1024);
  EXPECT_TRUE(ini.IsLoaded());
  EXPECT_EQ(ini.GetNbSections(), 0);
  char out[8];
  EXPECT_EQ(ini.GetString("A", "B", "d", out), -1);
}

TEST(IniFile, ListsSectionsInFileOrder) {
  TempDataFolder folder;
  folder.Write("INI/LIST.INI", "[First]\r\nA=1\r\n[Second]\r\n\r\n[Third]\r\n");
  cIniFile ini("LIST.INI", nullptr, 1024);
  char list[256];
  EXPECT_EQ(ini.ListSections(list, sizeof(list)), 3);
  std::string names;
  char item[32];
  for (int pos = ini.GetListItem(list, item, 0); item[0]; pos = ini.GetListItem(list, item, pos))
    names += std::string(item) + ",";
  EXPECT_EQ(names, "First,Second,Third,");
  EXPECT_EQ(ini.FindSection("third"), 2);
  EXPECT_EQ(ini.FindSection("Fourth"), -1);

  // A destination too small for the list still holds a list that ends.
  char small[9];
  ini.ListSections(small, sizeof(small));
  int pos = ini.GetListItem(small, item, 0);
  EXPECT_STREQ(item, "First");
  pos = ini.GetListItem(small, item, pos);
  EXPECT_STREQ(item, "S");
  ini.GetListItem(small, item, pos);
  EXPECT_STREQ(item, "");
}

// Long lines, long section names and more sections than the capacity given are held
// whole; values are cut to the caller's buffer.
TEST(IniFile, LongLinesNamesAndManySections) {
  TempDataFolder folder;
  std::string longName(3000, 'S');
  std::string longValue(5000, 'v');
  std::string text = "[" + longName + "]\r\nKey=" + longValue + "\r\n";
  for (int i = 0; i < 1500; ++i) text += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
  folder.Write("INI/BIG.INI", text);
  cIniFile ini("BIG.INI", nullptr, 1024);
  EXPECT_EQ(ini.GetNbSections(), 1501);
  EXPECT_EQ(ini.FindSection(longName.c_str()), 0);
  EXPECT_EQ(ini.GetInt("S1499", "K", -1), 1499);
  char out[100];
  EXPECT_EQ(ini.GetString(longName.c_str(), "Key", "", out), 0);
  EXPECT_EQ(std::string(out), std::string(99, 'v'));
  EXPECT_EQ(std::string(ini.FindValue(longName.c_str(), "Key", "")), longValue);
  char dflt[4];
  EXPECT_EQ(ini.GetString("none", "none", "much too long", dflt), -1);
  EXPECT_STREQ(dflt, "muc");
}

TEST(IniFile, LevelFoldersAreReachedThroughIniOrByTheirOwnPath) {
  TempDataFolder folder;
  folder.Write("Niveaux/Level1/LEVEL.INI", "[Map]\r\nSize=64\r\n");
  struct {
    BYTE skirmish;
    const char* name;
    int expected;
  } cases[] = {
      {0, "..\\Niveaux\\Level1\\level.ini", 64},  // campaign: climbs out of INI
      {0, ".\\Niveaux\\Level1\\level.ini", -1},   // looked for under INI
      {1, ".\\Niveaux\\Level1\\level.ini", 64},   // skirmish: the path as given
      {1, ".\\NIVEAUX\\Level1\\level.ini", 64},
      {1, ".\\niveaux\\Level1\\level.ini", -1},  // only those two spellings count
  };
  for (const auto& c : cases) {
    bSkirmish = c.skirmish;
    cIniFile ini(c.name, nullptr, 1024);
    EXPECT_EQ(ini.GetInt("Map", "Size", -1), c.expected) << int(c.skirmish) << " " << c.name;
  }
  bSkirmish = 0;
}

TEST(IniFile, ScrambledCrkFileReplacesAMissingFile) {
  TempDataFolder folder;
  const std::string plain = "[Camera]\r\nHeight=12\r\n";
  folder.Write("INI/CAMERAS.crk", Scramble(plain, 0xA5));
  cIniFile ini("CAMERAS.INI", nullptr, 1024);
  EXPECT_TRUE(ini.IsLoaded());
  EXPECT_EQ(ini.GetInt("Camera", "Height", 0), 12);
  EXPECT_EQ(ini.GetInt("Camera", "Width", 5), 5);  // the padding came back as zeros

  // A name without extension: the cut falls at the path's leading dot.
  folder.Write(".crk", Scramble(plain, 0xA5));
  cIniFile bare("NOEXT", nullptr, 1024);
  EXPECT_EQ(bare.GetInt("Camera", "Height", 0), 12);

  // The first byte decides, whatever the extension; a plain ".crk" file is read as is.
  folder.Write("INI/DIRECT.INI", Scramble(plain, 0xA5));
  folder.Write("INI/PLAIN.crk", plain);
  EXPECT_EQ(cIniFile("DIRECT.INI", nullptr, 1024).GetInt("Camera", "Height", 0), 12);
  EXPECT_EQ(cIniFile("PLAIN.INI", nullptr, 1024).GetInt("Camera", "Height", 0), 12);
}

TEST(IniFile, ScrambleKeyComesFromTheEnvironment) {
  TempDataFolder folder;
  folder.Write("INI/K.crk", Scramble("[A]\r\nB=7\r\n", 0xC3));
  EXPECT_EQ(GetIniScrambleKey(), 0xA5);
  setenv("SARVEK_CRK_KEY", "0xC3", 1);
  EXPECT_EQ(GetIniScrambleKey(), 0xC3);
  EXPECT_EQ(cIniFile("K.INI", nullptr, 1024).GetInt("A", "B", 0), 7);
  setenv("SARVEK_CRK_KEY", "nonsense", 1);
  EXPECT_EQ(GetIniScrambleKey(), 0xA5);
  unsetenv("SARVEK_CRK_KEY");
}

TEST(IniFile, ReadsTheShippedZediIni) {
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(BuiltDataFolder());
  cIniFile ini("ZEDI.INI", nullptr, 1024);
  char name[64];
  EXPECT_EQ(ini.GetString("Application", "Name", "", name), 0);
  EXPECT_STREQ(name, "Les Vodizoz");
  std::filesystem::current_path(previous);
}

}  // namespace
