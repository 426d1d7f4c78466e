// A run whose saves cannot be written: past the file-size limit the save fails as a
// write, the old save stays whole and nothing is left beside it; a save the run was to
// keep that fails ends the run with status 1, saying why; a player without a save
// folder gets one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kShortRun = "SARVEK_SEED=1 SARVEK_FIXED_STEP_MS=50 SARVEK_IDLE_PASSES=0 SARVEK_END_AT_STEP=40 ";

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The player's folder of the sample's runs.
std::string PlayerFolder(const TempDataFolder& folder) { return folder.Path() + "/SAVEGAME/J"; }

// Under a file-size limit far below a save, the write fails instead of ending the
// program by a signal: the run says which file was not written and why, ends with
// status 1, and both saves it made (the one asked for, the last game) keep their old
// contents with no temporary file beside them.
TEST(SaveFailures, AWritePastTheFileSizeLimitFailsAndKeepsTheOldSave) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  fs::create_directories(PlayerFolder(folder));
  for (const char* name : {"F.SAV", "LastSave.SAV"}) std::ofstream(PlayerFolder(folder) + "/" + name) << "old save";
  const ProgramRun run = RunProgram(folder.Path(), kShortRun + "SARVEK_SAVE_ON_EXIT=F prlimit --fsize=100000", "/M");
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("F.SAV not written"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  for (const char* name : {"F.SAV", "LastSave.SAV"}) {
    EXPECT_EQ(Contents(PlayerFolder(folder) + "/" + name), "old save") << name;
  }
  EXPECT_TRUE(TemporaryFilesIn(PlayerFolder(folder)).empty());
}

// A save asked for at the end that cannot take its place (a folder stands there) ends
// the run with status 1 and names the file; the same run with the way clear ends with
// status 0.
TEST(SaveFailures, ASaveAtTheEndThatFailsEndsTheRunWithStatusOne) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  fs::create_directories(PlayerFolder(folder) + "/F.SAV/in the way");
  const ProgramRun failed = RunProgram(folder.Path(), kShortRun + "SARVEK_SAVE_ON_EXIT=F", "/M");
  EXPECT_EQ(failed.exitStatus, 1) << failed.output;
  EXPECT_NE(failed.output.find("SARVEK_SAVE_ON_EXIT : .\\SAVEGAME\\J\\F.SAV"), std::string::npos) << failed.output;

  fs::remove_all(PlayerFolder(folder) + "/F.SAV");
  const ProgramRun saved = RunProgram(folder.Path(), kShortRun + "SARVEK_SAVE_ON_EXIT=F", "/M");
  EXPECT_EQ(saved.exitStatus, 0) << saved.output;
  EXPECT_TRUE(fs::is_regular_file(PlayerFolder(folder) + "/F.SAV")) << saved.output;
}

// A player whose folder is gone (and the saves' folder with it) still saves: the
// folders are made, and both the save asked for and the last game are written.
TEST(SaveFailures, APlayerWithoutASaveFolderGetsOne) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  fs::remove_all(folder.Path() + "/SAVEGAME");
  const ProgramRun run = RunProgram(folder.Path(), kShortRun + "SARVEK_SAVE_ON_EXIT=F", "/M");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(fs::is_regular_file(PlayerFolder(folder) + "/F.SAV")) << run.output;
  EXPECT_TRUE(fs::is_regular_file(PlayerFolder(folder) + "/LastSave.SAV")) << run.output;
}

}  // namespace
