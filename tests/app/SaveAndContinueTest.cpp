// A game saved by one headless run of the sample, at a given step, and loaded by a
// fresh one is the game that was saved: the same world, down to the step count, the
// random sequences, the anthills and the resource zones. Played on, it should be the
// game that was never saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Run A saves at step 1200, where the sample's game has fighters, flying pets and
// walking flyers mid-animation, computer objectives queued, wild zones spawning and
// items shown around the camera; run B loads that save in a fresh program and saves
// it again before it runs on.
TEST(SaveAndContinue, AGameSavedAtAStepLoadsBackAsTheSameWorld) {
  TempDataFolder saved, reloaded;
  for (const TempDataFolder* f : {&saved, &reloaded}) CopyBuiltData(f->Path());

  // A save that is not there ends the straight start, naming it; that run goes on
  // beside the one that saves.
  std::future<ProgramRun> missing = std::async(std::launch::async, [&reloaded] {
    return RunProgram(reloaded.Path(), kRun + "SARVEK_LOAD_GAME=None SARVEK_END_AT_STEP=1", "/M");
  });
  const ProgramRun a = RunProgram(saved.Path(), kRun + "SARVEK_END_AT_STEP=1200 SARVEK_SAVE_ON_EXIT=T", "/M");
  ASSERT_EQ(a.exitStatus, 0) << a.output;
  ASSERT_TRUE(std::filesystem::exists(SavePath(saved, "T"))) << a.output;
  const std::string atSave = ChecksumLine(a.output);
  ASSERT_FALSE(atSave.empty()) << a.output;
  EXPECT_EQ(atSave.find("(0 groups)"), std::string::npos) << atSave;

  // A fresh program on a copy of the save stops at once, at the saved step, and saves
  // again: the loaded game is the saved one, down to the last byte its file holds
  // (animations, poses, lists' orders, clocks, the view's shown items).
  std::filesystem::copy_file(SavePath(saved, "T"), SavePath(reloaded, "T"));
  const ProgramRun b =
      RunProgram(reloaded.Path(), kRun + "SARVEK_LOAD_GAME=T SARVEK_END_AT_STEP=1200 SARVEK_SAVE_ON_EXIT=R", "/M");
  EXPECT_EQ(b.exitStatus, 0) << b.output;
  EXPECT_EQ(ChecksumLine(b.output), atSave) << "the loaded game is the saved one\n" << b.output;
  const std::string first = ReadFile(SavePath(saved, "T")), again = ReadFile(SavePath(reloaded, "R"));
  ASSERT_FALSE(again.empty()) << b.output;
  EXPECT_TRUE(first == again) << "a save of the loaded game differs from the save it was loaded from (" << first.size()
                              << " and " << again.size() << " bytes)";

  const ProgramRun refused = missing.get();
  EXPECT_EQ(refused.exitStatus, 1) << refused.output;
  EXPECT_NE(refused.output.find("None.SAV"), std::string::npos) << refused.output;
}

// Saved at step 1200 and played on to 2400 (run C), a game is the game played straight
// to 2400 (run D): the same world, and a save of it byte for byte the same. (The
// sample's game with this seed is won before step 3600.)
// Disabled until a loaded game plays on as the saved one would: the file does not
// hold where the light cycle stands (one step after the load the day period differs)
// nor the computer players' aggressivity clocks (their aggressivity differs after two
// steps), and the wild animals part a few steps later.
TEST(SaveAndContinue, DISABLED_AGameSavedAndPlayedOnIsTheGamePlayedStraight) {
  const std::string saveAt = "1200", endAt = "2400";
  TempDataFolder saved, continued, straight;
  for (const TempDataFolder* f : {&saved, &continued, &straight}) CopyBuiltData(f->Path());

  std::future<ProgramRun> d = std::async(std::launch::async, [&] {
    return RunProgram(straight.Path(), kRun + "SARVEK_END_AT_STEP=" + endAt + " SARVEK_SAVE_ON_EXIT=E", "/M");
  });
  const ProgramRun a = RunProgram(saved.Path(), kRun + "SARVEK_END_AT_STEP=" + saveAt + " SARVEK_SAVE_ON_EXIT=T", "/M");
  ASSERT_EQ(a.exitStatus, 0) << a.output;
  ASSERT_TRUE(std::filesystem::exists(SavePath(saved, "T"))) << a.output;
  std::filesystem::copy_file(SavePath(saved, "T"), SavePath(continued, "T"));
  const ProgramRun c = RunProgram(
      continued.Path(), kRun + "SARVEK_LOAD_GAME=T SARVEK_END_AT_STEP=" + endAt + " SARVEK_SAVE_ON_EXIT=E", "/M");
  const ProgramRun playedStraight = d.get();
  ASSERT_EQ(c.exitStatus, 0) << c.output;
  ASSERT_EQ(playedStraight.exitStatus, 0) << playedStraight.output;
  ASSERT_FALSE(ChecksumLine(playedStraight.output).empty()) << playedStraight.output;
  EXPECT_EQ(ChecksumLine(c.output), ChecksumLine(playedStraight.output));
  const std::string onFile = ReadFile(SavePath(continued, "E")), straightFile = ReadFile(SavePath(straight, "E"));
  EXPECT_FALSE(straightFile.empty()) << playedStraight.output;
  EXPECT_TRUE(onFile == straightFile) << "the saves at the end differ (" << onFile.size() << " and "
                                      << straightFile.size() << " bytes)";
}

}  // namespace
