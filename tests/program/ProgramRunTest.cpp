#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The lines of `expected` appear in `lines` in this order (other lines may come
// between them).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const auto& e : expected) {
    while (at < lines.size() && lines[at] != e) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: " << e;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

const std::vector<std::string> kStartOrder = {
    "InitPackMemoire : OK",       "InitErreur : OK",          "InitPack_cSoundKernel : OK",
    "CoInitialize : OK",          "LoadMenuPreferences : OK", "InitPackOptions : OK",
    "InitPackScreen : OK",        "InitPackSoundManage : OK", "InitPackSprite : OK",
    "InitPackSynchro : OK",       "InitPackReseau : OK",      "CreateRandomTable : OK",
    "InitPackHelp : OK",          "Init Sender : OK",         "InitPackMessages : OK",
    "InitModeEcran : OK",         "InitPackFont : OK",        "InitPackCacheDMF : OK",
    "InitPack CacheTexture : OK", "InitPackS3DEngine : OK",   "InitPackNiveaux : OK",
    "InitPackSAVELOAD : OK",      "InitSarvek : OK"};

const std::vector<std::string> kCloseOrder = {
    "ClosePackSAVELOAD : OK",        "ClosePackNiveaux : OK",  "ClosePackCacheTexture : OK",
    "ClosePackS3DEngine : OK",       "ClosePackCacheDMF : OK", "ClosePackFont : OK",
    "ClosePackMessages: OK",         "CloseSender : OK",       "ClosePackHelp : OK",
    "ClosePackInterfaceKendro : OK", "ClosePackReseau : OK",   "ClosePackSoundManage : OK",
    "ClosePackSynchro : OK",         "ClosePackSprite : OK",   "ClosePackScreen : OK",
    "SaveMenuPreferences : OK",      "CoUninitialize : OK",    "ClosePack_cSoundKernel : OK",
    "ClosePackFichier : OK",         "ClosePackMemoire : OK"};

TEST(ProgramRun, HeadlessRunStartsAndClosesItsModulesInOrder) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=50", "");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  std::vector<std::string> lines = Lines(run.output);
  EXPECT_TRUE(InOrder(lines, kStartOrder)) << run.output;
  EXPECT_TRUE(InOrder(lines, kCloseOrder)) << run.output;
  std::vector<std::string> startThenClose = {kStartOrder.back(), kCloseOrder.front()};
  EXPECT_TRUE(InOrder(lines, startThenClose)) << run.output;
  for (const auto& l : kStartOrder) EXPECT_EQ(std::count(lines.begin(), lines.end(), l), 1) << l;
  EXPECT_NE(folder.Read("TXT/CPU.TXT").find("Processor Infos\r\nID Vendor : "), std::string::npos);
}

// A data folder fresh from the build has no TXT folder: the first run makes it and
// keeps its trace in the log file there, as every later run does.
TEST(ProgramRun, TheFirstRunMakesTheLogFilesFolder) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  std::filesystem::remove_all(folder.Path() + "/TXT");
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=20", "");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  const std::string log = folder.Read("TXT/INIT.TXT");
  EXPECT_TRUE(InOrder(Lines(log), {"InitPackMemoire : OK", "InitSarvek : OK", "Fin du progromme : CloseOutputFile()"}))
      << "TXT/INIT.TXT:\n"
      << log;
}

TEST(ProgramRun, ProcessorFileWithoutTxtFolderDoesNotStopTheStart) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  // A plain file where the folder should be: the description cannot be written.
  folder.Write("TXT", "not a folder");
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=20", "");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(InOrder(Lines(run.output), {"InitPackOptions : CPU.TXT not written", "InitSarvek : OK"})) << run.output;
}

// --help prints the switches and nothing after them: the program never started, so no
// close is traced.
TEST(ProgramRun, HelpEndsOnTheListOfSwitches) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ProgramRun run = RunProgram(folder.Path(), "", "--help");
  EXPECT_EQ(run.exitStatus, 2) << run.output;
  const std::string last = "  /-   turns automatic saving off\n";
  ASSERT_GE(run.output.size(), last.size()) << run.output;
  EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last) << run.output;
}

// Settings that cannot be kept (the file cannot be replaced, as in a read-only data
// folder) are worth a box naming the file; the program still ends with status 0.
TEST(ProgramRun, SettingsThatCannotBeKeptAreToldAndTheRunEndsWell) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  std::filesystem::remove(folder.Path() + "/INI/MenuPreferences.ini");
  std::filesystem::create_directories(folder.Path() + "/INI/MenuPreferences.ini/kept");
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=20", "");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  // The box says why: the log file, where the cause would be traced, may be as
  // unwritable as the settings.
  const size_t box = run.output.find("] The settings could not be kept: ./");
  ASSERT_NE(box, std::string::npos) << run.output;
  const std::string line = run.output.substr(box, run.output.find('\n', box) - box);
  EXPECT_NE(line.find("MenuPreferences.ini not written : "), std::string::npos) << line;
}

TEST(ProgramRun, ThrownTextAtStartEndsWithStatusOne) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  // A square size of zero cannot build the quadtree: the start must stop with its reason.
  folder.Write("INI/qsp.ini", "[QSP_INIT]\r\nSizeOfQspSquare=0\r\n");
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=20", "");
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("[Les Vodizoz] cIniVariables : SizeOfQspSquare"), std::string::npos)
      << "the reason is shown in a message box\n"
      << run.output;
  EXPECT_EQ(run.output.find("InitSarvek : OK"), std::string::npos) << run.output;
}

// The run ends with its mission under way: the window's close takes the mission's world
// down, once, before the program's own modules it stands on (the level list, the
// engine, the caches, the pooled storage).
TEST(ProgramRun, StraightToMissionRunsTheInGameFrame) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=30", "/M");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  EXPECT_TRUE(InOrder(lines, {"InitSarvek : OK", "InitPackMonde : OK", "ClosePackTerrain : OK", "ClosePackMonde : OK",
                              "ClosePackSAVELOAD : OK", "ClosePackS3DEngine : OK", "ClosePackMemoire : OK"}))
      << run.output;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ClosePackMonde : OK"), 1) << run.output;
}

// The mission opens on the anthill view; the script's tracking then takes the player to
// the surface, which releases the anthill's models while its rooms still run.
TEST(ProgramRun, TheAnthillViewLeftForTheSurfaceEndsCleanly) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ProgramRun run = RunProgram(folder.Path(), "SARVEK_IDLE_PASSES=1500", "/F/M");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
}

}  // namespace
