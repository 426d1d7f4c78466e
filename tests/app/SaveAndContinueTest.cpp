// A game saved by one headless run of the sample, at a given step, and loaded by a
// fresh one is the game that was saved: the same world, down to the step count, the
// random sequences, the anthills and the resource zones.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

const std::string kRun = "SARVEK_SEED=7 SARVEK_FIXED_STEP_MS=50 SARVEK_WORLD_CHECKSUM=1 SARVEK_IDLE_PASSES=0 ";

// The checksum line a run printed at its close.
std::string ChecksumLine(const std::string& output) {
  const size_t at = output.find("World checksum : ");
  if (at == std::string::npos) return "";
  return output.substr(at, output.find('\n', at) - at);
}

std::string SavePath(const TempDataFolder& folder, const char* name) {
  return folder.Path() + "/SAVEGAME/J/" + name + ".SAV";
}

TEST(SaveAndContinue, AGameSavedAtAStepLoadsBackAsTheSameWorld) {
  TempDataFolder saved, reloaded;
  for (const TempDataFolder* f : {&saved, &reloaded}) CopyBuiltData(f->Path());

  // A save that is not there ends the straight start, naming it; that run goes on
  // beside the one that saves.
  std::future<ProgramRun> missing = std::async(std::launch::async, [&reloaded] {
    return RunProgram(reloaded.Path(), kRun + "SARVEK_LOAD_GAME=None SARVEK_END_AT_STEP=1", "/M");
  });
  const ProgramRun a = RunProgram(saved.Path(), kRun + "SARVEK_END_AT_STEP=600 SARVEK_SAVE_ON_EXIT=T", "/M");
  ASSERT_EQ(a.exitStatus, 0) << a.output;
  ASSERT_TRUE(std::filesystem::exists(SavePath(saved, "T"))) << a.output;
  const std::string atSave = ChecksumLine(a.output);
  ASSERT_FALSE(atSave.empty()) << a.output;
  EXPECT_EQ(atSave.find("(0 groups)"), std::string::npos) << atSave;

  // A fresh program on a copy of the save stops at once, at the saved step.
  std::filesystem::copy_file(SavePath(saved, "T"), SavePath(reloaded, "T"));
  const ProgramRun b = RunProgram(reloaded.Path(), kRun + "SARVEK_LOAD_GAME=T SARVEK_END_AT_STEP=600", "/M");
  EXPECT_EQ(b.exitStatus, 0) << b.output;
  EXPECT_EQ(ChecksumLine(b.output), atSave) << "the loaded game is the saved one\n" << b.output;

  const ProgramRun refused = missing.get();
  EXPECT_EQ(refused.exitStatus, 1) << refused.output;
  EXPECT_NE(refused.output.find("None.SAV"), std::string::npos) << refused.output;
}

}  // namespace
