// The menu preferences: defaults without a file, bounds on what a file says, texts in
// quotes that keep their blanks, the order of the file written, the volumes given to
// the mixer at once and the page identifiers.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "frontend/MenuPreferences.h"
#include "sound/SoundKernel.h"
#include "tests/support/TestSupport.h"

namespace {

// A data folder, and a kernel that has only the mixer (no device, no bank).
class MenuPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto config = std::make_unique<S_SOUND_KERNEL_CONFIG>();
    std::memset(config.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
    config->dwSize = sizeof(S_SOUND_KERNEL_CONFIG);
    config->dwFlags = SOUND_KERNEL_MIXER;
    config->dwSlotCount = 1;
    kernel = std::make_unique<cSoundKernel>(nullptr, *config);
    lpSoundKernel = kernel.get();
  }
  void TearDown() override {
    lpSoundKernel = nullptr;
    kernel.reset();
    // What other tests expect of these globals.
    szPlayerName[0] = 0;
    LIGHTMAP = LOWDETAILGROUND = 0;
    for (int* page : {&StartPage, &MainPage, &BriefingPage, &VictoryPage, &EncyclopediaPage, &CampaignChoicePage,
                      &Campaign1Page, &Campaign2Page, &Campaign3Page, &SkirmishConfigPage})
      *page = -1;
  }
  static DWORD Line(int line) {
    DWORD value = 0;
    MixerGetLineVolume(line, &value);
    return value;
  }
  TempDataFolder folder;
  std::unique_ptr<cSoundKernel> kernel;
};

TEST_F(MenuPreferencesTest, AFirstStartWithoutTheFileGivesTheDefaults) {
  GLOBALSOUNDVOLUME = CDSOUNDVOLUME = SFXSOUNDVOLUME = 70;
  NIGHTEFFECTS = QUEENKILL = 5;
  std::strcpy(szPlayerName, "old");
  std::strcpy(szSessionName, "old");
  LoadMenuPreferences();
  EXPECT_EQ(GLOBALSOUNDVOLUME, 0);
  EXPECT_EQ(SFXSOUNDVOLUME, 0);
  EXPECT_EQ(CDSOUNDVOLUME, 0);
  EXPECT_EQ(NIGHTEFFECTS, 0);
  EXPECT_EQ(QUEENKILL, 0);
  EXPECT_STREQ(szPlayerName, "");
  EXPECT_STREQ(szSessionName, "GAME");
  EXPECT_STREQ(szIPAddress, "255.255.255.255");
  EXPECT_STREQ(szPhoneNumber, "00.00.00.00.00");
  // Silence, at once.
  EXPECT_EQ(Line(MIXER_LINE_SPEAKERS), 0u);
  EXPECT_EQ(Line(MIXER_LINE_COMPACTDISC), 0u);
  EXPECT_EQ(Line(MIXER_LINE_WAVEOUT), 0u);
  EXPECT_EQ(StartPage, -1);
  EXPECT_EQ(SkirmishConfigPage, -1);
  EXPECT_EQ(iNextPage, -1);
  cDrawingPreferences drawing;
  EXPECT_EQ(drawing.GetNightEffects(), 0);
}

struct Bound {
  const char* key;
  const char* text;
  int* variable;
  int expected;
};

// Volumes are held to 0..100, counts to 0 or more, the queen-kill time to 0..35000
// minutes; flags are kept as they are.
TEST_F(MenuPreferencesTest, WhatTheFileSaysIsHeldToItsBounds) {
  const Bound bounds[] = {
      {"GLOBALSOUNDVOLUME", "150", &GLOBALSOUNDVOLUME, 100},
      {"SFXSOUNDVOLUME", "-5", &SFXSOUNDVOLUME, 0},
      {"CDSOUNDVOLUME", "50", &CDSOUNDVOLUME, 50},
      {"STARTINGUNITS", "-3", &STARTINGUNITS, 0},
      {"PREDATORKILL", "12", &PREDATORKILL, 12},
      {"QUEENKILL", "40000", &QUEENKILL, 35000},
      {"QUEENKILL", "-1", &QUEENKILL, 0},
      {"QUEENKILL", "35000", &QUEENKILL, 35000},
      {"NIGHTEFFECTS", "1", &NIGHTEFFECTS, 1},
      {"BQUEENKILL", "7", &BQUEENKILL, 7},
      {"LIGHTMAP", "1", &LIGHTMAP, 1},
      {"STARTINGUNITS", "junk", &STARTINGUNITS, 0},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(std::string(b.key) + "=" + b.text);
    folder.Write("INI/MenuPreferences.ini", std::string("[Parameters]\r\n") + b.key + "=" + b.text + "\r\n");
    LoadMenuPreferences();
    EXPECT_EQ(*b.variable, b.expected);
  }
  // The volumes read reach the lines: 50 % of the CD line is 32767.
  EXPECT_EQ(Line(MIXER_LINE_COMPACTDISC), 0u);
  folder.Write("INI/MenuPreferences.ini", "[Parameters]\nGLOBALSOUNDVOLUME=100\nCDSOUNDVOLUME=50\nSFXSOUNDVOLUME=1\n");
  LoadMenuPreferences();
  EXPECT_EQ(Line(MIXER_LINE_SPEAKERS), 65535u);
  EXPECT_EQ(Line(MIXER_LINE_COMPACTDISC), 32767u);
  EXPECT_EQ(Line(MIXER_LINE_WAVEOUT), 655u);
  cDrawingPreferences drawing;
  NIGHTEFFECTS = 1;
  EXPECT_EQ(drawing.GetNightEffects(), 1);
  NIGHTEFFECTS = 0;
}

// Texts are written in double quotes, so that a name with blanks comes back whole;
// every key is written, in the order of the table.
TEST_F(MenuPreferencesTest, ANameWithBlanksSurvivesASaveAndALoad) {
  folder.Write("INI/MENUS.INI", "[GENERAL]\n");
  LoadMenuPreferences();
  std::strcpy(szPlayerName, "Jean  Pierre");
  std::strcpy(szSessionName, "la partie");
  GLOBALSOUNDVOLUME = 80;
  QUEENKILL = 90;
  EXPECT_TRUE(SaveMenuPreferences());
  const std::string text = folder.Read("INI/MenuPreferences.ini");
  EXPECT_NE(text.find("PLAYERNAME=\"Jean  Pierre\""), std::string::npos) << text;
  const char* order[] = {"GLOBALSOUNDVOLUME=80",
                         "SFXSOUNDVOLUME=0",
                         "CDSOUNDVOLUME=0",
                         "WEATHEREFFECTS=",
                         "NIGHTEFFECTS=",
                         "SELFILLUMMODE=",
                         "LIGHTMAP=",
                         "HIGHMINIMAPDETAILS=",
                         "ACTIONCOMMENTS=",
                         "INVERTEDROTATION=",
                         "DEACTIVATEPLANTS=",
                         "LOWDETAILGROUND=",
                         "PLAYERNAME=",
                         "SESSIONNAME=\"la partie\"",
                         "IPADDRESS=\"255.255.255.255\"",
                         "PHONENUMBER=\"00.00.00.00.00\"",
                         "BFOGOFWAR=",
                         "BHUNGER=",
                         "BUNITGENERATION=",
                         "BSTARTINGUNITS=",
                         "BPREDATORKILL=",
                         "BQUEENKILL=",
                         "STARTINGUNITS=",
                         "PREDATORKILL=",
                         "QUEENKILL=90"};
  size_t at = 0;
  for (const char* key : order) {
    const size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  szPlayerName[0] = szSessionName[0] = 0;
  GLOBALSOUNDVOLUME = QUEENKILL = 0;
  LoadMenuPreferences();
  EXPECT_STREQ(szPlayerName, "Jean  Pierre");
  EXPECT_STREQ(szSessionName, "la partie");
  EXPECT_EQ(GLOBALSOUNDVOLUME, 80);
  EXPECT_EQ(QUEENKILL, 90);
  std::strcpy(szSessionName, "GAME");
}

// Every page identifier of [GENERAL] is read, and the menus open on the start page.
TEST_F(MenuPreferencesTest, PageIdentifiersAndTheStartPage) {
  folder.Write("INI/MENUS.INI",
               "[GENERAL]\nStartPage=3\nMainPage=4\nEncyclopediaPage=30\nCampaignChoicePage=31\nCampaign1Page=32\n"
               "Campaign2Page=33\nCampaign3Page=34\nSkirmishConfigPage=35\n");
  LoadMenuPreferences();
  EXPECT_EQ(iNextPage, 3);
  EXPECT_EQ(MainPage, 4);
  EXPECT_EQ(EncyclopediaPage, 30);
  EXPECT_EQ(CampaignChoicePage, 31);
  EXPECT_EQ(Campaign1Page, 32);
  EXPECT_EQ(Campaign2Page, 33);
  EXPECT_EQ(Campaign3Page, 34);
  EXPECT_EQ(SkirmishConfigPage, 35);
  EXPECT_EQ(BriefingPage, -1);
  EXPECT_EQ(FindMenuPreferenceNumber("QUEENKILL"), &QUEENKILL);
  EXPECT_EQ(FindMenuPreferenceText("IPADDRESS"), szIPAddress);
  EXPECT_EQ(FindMenuPreferenceNumber("PLAYERNAME"), nullptr);
  EXPECT_EQ(FindMenuPreferenceText("nothing"), nullptr);
}

// The program's close writes the file once, whatever the number of keys: each write
// replaces the whole file and waits for the disk.
TEST_F(MenuPreferencesTest, TheSaveWritesTheFileOnce) {
  folder.Write("INI/MENUS.INI", "[GENERAL]\n");
  folder.Write("INI/MenuPreferences.ini", "[Parameters]\n; kept\nOLDKEY=1\nPLAYERNAME=\"A\"\n");
  LoadMenuPreferences();
  const int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, "INI", IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  ASSERT_TRUE(SaveMenuPreferences());
  int replaced = 0;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = read(watcher, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if (e->len && std::string(e->name) == "MenuPreferences.ini") ++replaced;
      p += sizeof(inotify_event) + e->len;
    }
  close(watcher);
  EXPECT_EQ(replaced, 1);
  const std::string text = folder.Read("INI/MenuPreferences.ini");
  EXPECT_NE(text.find("; kept"), std::string::npos) << text;
  EXPECT_NE(text.find("PLAYERNAME=\"A\""), std::string::npos) << text;
  EXPECT_NE(text.find("QUEENKILL="), std::string::npos) << text;
}

// A file that cannot be written (here a folder stands in its place, which stops even
// a privileged user) is reported as a failure, never as a save.
TEST_F(MenuPreferencesTest, AFailedWriteIsNoSave) {
  folder.Write("INI/MENUS.INI", "[GENERAL]\n");
  LoadMenuPreferences();
  std::filesystem::create_directories("INI/MenuPreferences.ini");
  EXPECT_FALSE(SaveMenuPreferences());
}

// The weather reads its switch from the preferences with rain on when the key is
// missing, and the menus write back what they read: the sample's file must say it, or
// the first game rains and every game after the menus wrote the file never does.
TEST_F(MenuPreferencesTest, TheSamplesWeatherStaysAsTheFirstGameHadItAfterTheMenusWriteTheFile) {
  folder.Write("INI/MENUS.INI", "[GENERAL]\n");
  std::ifstream in(BuiltDataFolder() + "/INI/MenuPreferences.ini", std::ios::binary);
  const std::string sample{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(sample.empty());
  folder.Write("INI/MenuPreferences.ini", sample);
  const auto weather = [] {
    return cIniFile("MenuPreferences.ini", nullptr, 64).GetInt("Parameters", "WEATHEREFFECTS", 1);
  };
  const int first = weather();
  LoadMenuPreferences();
  ASSERT_TRUE(SaveMenuPreferences());
  EXPECT_EQ(weather(), first);
  EXPECT_EQ(WEATHEREFFECTS, first);
  WEATHEREFFECTS = 0;
}

}  // namespace
