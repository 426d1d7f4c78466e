// The profile calls: look-ups in INI files, lists of sections and keys, writing, and
// reading a file again once it has changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/Profile.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kFile = "INI\\PREFS.INI";

std::string Get(const char* section, const char* key, const char* def = "dflt") {
  char out[64];
  GetPrivateProfileString(section, key, def, out, sizeof(out), kFile);
  return out;
}

// The names of a list the calls hand out: NUL-terminated, ended by a second NUL.
std::vector<std::string> List(const char* section) {
  char out[256];
  GetPrivateProfileString(section, nullptr, "", out, sizeof(out), kFile);
  std::vector<std::string> names;
  for (const char* p = out; *p; p += names.back().size() + 1) names.emplace_back(p);
  return names;
}

TEST(Profile, LooksUpKeysAsWindowsDoes) {
  TempDataFolder folder;
  folder.Write("INI/PREFS.INI", Crlf("Orphan=0\n"
                                     "[Video]\n"
                                     "  Width = 800  \n"
                                     "WIDTH=1024\n"
                                     "Title=\"Les Vodizoz\"\n"
                                     "; Hidden=1\n"
                                     "[Sound]\n"
                                     "Volume=7\n"
                                     "[video]\n"
                                     "Width=640\n"
                                     "Depth=16\n"));
  const struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Video", "Width", "800"},          // blanks go, the first line of a key wins
      {"VIDEO", "width", "800"},          // any case
      {"Video", "Depth", "16"},           // a second section of the name reads as the same
      {"Video", "Title", "Les Vodizoz"},  // one pair of quotes goes
      {"Video", "Hidden", "dflt"},        // a comment
      {"Video", "Orphan", "dflt"},        // a key before any section is in none
      {"Nowhere", "Width", "dflt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(Get("Video", "Missing", "pad   "), "pad");
  EXPECT_EQ(GetPrivateProfileInt("Sound", "Volume", -1, kFile), 7u);
  EXPECT_EQ(GetPrivateProfileInt("Sound", "Missing", 42, kFile), 42u);

  EXPECT_EQ(List(nullptr), (std::vector<std::string>{"Video", "Sound", "video"}));
  EXPECT_EQ(List("video"), (std::vector<std::string>{"Width", "WIDTH", "Title", "Width", "Depth"}));
  EXPECT_TRUE(List("Nowhere").empty());
}

// A file read once and changed afterwards, through the calls or by anything else,
// is read again.
TEST(Profile, AFileWrittenAfterItWasReadIsReadAgain) {
  TempDataFolder folder;
  folder.Write("INI/PREFS.INI", Crlf("[Setup]\nDone=0\n"));
  EXPECT_EQ(Get("Setup", "Done"), "0");

  EXPECT_TRUE(WritePrivateProfileString("Setup", "Done", "1", kFile));
  EXPECT_EQ(Get("Setup", "Done"), "1");
  EXPECT_TRUE(WritePrivateProfileString("Setup", "Name", "Vodizoz", kFile));
  EXPECT_EQ(List("Setup"), (std::vector<std::string>{"Done", "Name"}));
  EXPECT_TRUE(WritePrivateProfileString("Setup", "Done", nullptr, kFile));
  EXPECT_EQ(Get("Setup", "Done"), "dflt");
  EXPECT_TRUE(WritePrivateProfileString("Setup", nullptr, nullptr, kFile));
  EXPECT_TRUE(List(nullptr).empty());

  // Changed by another writer, at once and with the same size.
  folder.Write("INI/PREFS.INI", Crlf("[Setup]\nDone=2\n"));
  EXPECT_EQ(Get("Setup", "Done"), "2");
  folder.Write("INI/PREFS.INI", Crlf("[Setup]\nDone=3\n"));
  EXPECT_EQ(Get("Setup", "Done"), "3");

  // Gone, then back.
  std::remove((folder.Path() + "/INI/PREFS.INI").c_str());
  EXPECT_EQ(Get("Setup", "Done"), "dflt");
  folder.Write("INI/PREFS.INI", "[Setup]\nDone=4\n");
  EXPECT_EQ(Get("Setup", "Done"), "4");
}

}  // namespace
