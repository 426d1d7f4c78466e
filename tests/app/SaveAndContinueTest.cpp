// A game saved by one headless run of the sample, at a given step, and loaded by a
// fresh one is the game that was saved: the same world, down to the step count, the
// random sequences, the anthills and the resource zones. Played on, it should be the
// game that was never saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
// items shown around the camera; run D plays the same game straight to step 2400
// beside it. Both tests below share the two runs.
class SaveAndContinue : public testing::Test {
 protected:
  static constexpr const char* kSaveAt = "1200";
  static constexpr const char* kEndAt = "2400";

  static void SetUpTestSuite() {
    saved = new TempDataFolder;
    straight = new TempDataFolder;
    for (const TempDataFolder* f : {saved, straight}) CopyBuiltData(f->Path());
    straightRun = new std::future<ProgramRun>(std::async(std::launch::async, [] {
      return RunProgram(straight->Path(), kRun + "SARVEK_END_AT_STEP=" + kEndAt + " SARVEK_SAVE_ON_EXIT=E", "/M");
    }));
    a = new ProgramRun(
        RunProgram(saved->Path(), kRun + "SARVEK_END_AT_STEP=" + kSaveAt + " SARVEK_SAVE_ON_EXIT=T", "/M"));
  }
  static void TearDownTestSuite() {
    if (straightRun && straightRun->valid()) straightRun->wait();
    delete straightRun;
    delete a;
    delete saved;
    delete straight;
  }
  // The save of run A, copied into a fresh data folder.
  static void CopySave(const TempDataFolder& to) {
    ASSERT_EQ(a->exitStatus, 0) << a->output;
    ASSERT_TRUE(std::filesystem::exists(SavePath(*saved, "T"))) << a->output;
    std::filesystem::copy_file(SavePath(*saved, "T"), SavePath(to, "T"));
  }

  static TempDataFolder* saved;
  static TempDataFolder* straight;
  static ProgramRun* a;
  static std::future<ProgramRun>* straightRun;
};
TempDataFolder* SaveAndContinue::saved = nullptr;
TempDataFolder* SaveAndContinue::straight = nullptr;
ProgramRun* SaveAndContinue::a = nullptr;
std::future<ProgramRun>* SaveAndContinue::straightRun = nullptr;

// Run B loads the save in a fresh program and saves it again before it runs on.
TEST_F(SaveAndContinue, AGameSavedAtAStepLoadsBackAsTheSameWorld) {
  TempDataFolder reloaded;
  CopyBuiltData(reloaded.Path());
  // A save that is not there ends the straight start, naming it; that run goes on
  // beside the one that reloads.
  std::future<ProgramRun> missing = std::async(std::launch::async, [&reloaded] {
    return RunProgram(reloaded.Path(), kRun + "SARVEK_LOAD_GAME=None SARVEK_END_AT_STEP=1", "/M");
  });
  const std::string atSave = ChecksumLine(a->output);
  ASSERT_FALSE(atSave.empty()) << a->output;
  EXPECT_EQ(atSave.find("(0 groups)"), std::string::npos) << atSave;

  // A fresh program on a copy of the save stops at once, at the saved step, and saves
  // again: the loaded game is the saved one, down to the last byte its file holds
  // (animations, poses, lists' orders, clocks, the view's shown items).
  CopySave(reloaded);
  const ProgramRun b = RunProgram(
      reloaded.Path(), kRun + "SARVEK_LOAD_GAME=T SARVEK_END_AT_STEP=" + kSaveAt + " SARVEK_SAVE_ON_EXIT=R", "/M");
  EXPECT_EQ(b.exitStatus, 0) << b.output;
  EXPECT_EQ(ChecksumLine(b.output), atSave) << "the loaded game is the saved one\n" << b.output;
  const std::string first = ReadFile(SavePath(*saved, "T")), again = ReadFile(SavePath(reloaded, "R"));
  ASSERT_FALSE(again.empty()) << b.output;
  EXPECT_TRUE(first == again) << "a save of the loaded game differs from the save it was loaded from (" << first.size()
                              << " and " << again.size() << " bytes)";

  const ProgramRun refused = missing.get();
  EXPECT_EQ(refused.exitStatus, 1) << refused.output;
  EXPECT_NE(refused.output.find("None.SAV"), std::string::npos) << refused.output;
}

// Saved at step 1200 and played on to 2400 (run C), a game is the game played straight
// to 2400 (run D): the same world, and a save of it byte for byte the same.
TEST_F(SaveAndContinue, AGameSavedAndPlayedOnIsTheGamePlayedStraight) {
  TempDataFolder continued;
  CopyBuiltData(continued.Path());
  CopySave(continued);
  const ProgramRun c = RunProgram(
      continued.Path(), kRun + "SARVEK_LOAD_GAME=T SARVEK_END_AT_STEP=" + kEndAt + " SARVEK_SAVE_ON_EXIT=E", "/M");
  const ProgramRun playedStraight = straightRun->get();
  ASSERT_EQ(c.exitStatus, 0) << c.output;
  ASSERT_EQ(playedStraight.exitStatus, 0) << playedStraight.output;
  ASSERT_FALSE(ChecksumLine(playedStraight.output).empty()) << playedStraight.output;
  EXPECT_EQ(ChecksumLine(c.output), ChecksumLine(playedStraight.output));
  const std::string onFile = ReadFile(SavePath(continued, "E")), straightFile = ReadFile(SavePath(*straight, "E"));
  EXPECT_FALSE(straightFile.empty()) << playedStraight.output;
  EXPECT_TRUE(onFile == straightFile) << "the saves at the end differ (" << onFile.size() << " and "
                                      << straightFile.size() << " bytes)";
}

}  // namespace

namespace {

// Saves spread over the game of two seeds, each loaded in a fresh program and played
// on to the end: the game played straight, down to the last byte of a save at the
// end. The straight run of each seed makes every save as it goes (saving changes
// nothing of the game, and the runs played on save at the same steps); the runs start
// together, the straight ones first. Seed 7 reaches past step 6000, where the game
// has grown and works its anthills' every room, and saves there twice, once while it
// rains.
struct S_SEED_RUNS {
  const char* seed;
  std::vector<const char*> steps;
  const char* end;
};
const S_SEED_RUNS kSeeds[] = {{"7", {"600", "1800", "6001", "6200"}, "6500"}, {"11", {"777", "1500"}, "2000"}};
// The step of seed 7 where it rains, which a second straight run saves at as well.
const char* const kRainStep = "6001";

std::string SeedRun(const S_SEED_RUNS& s) {
  std::string steps;
  for (const char* step : s.steps) steps += std::string(steps.empty() ? "" : ",") + step;
  return std::string("SARVEK_SEED=") + s.seed +
         " SARVEK_FIXED_STEP_MS=50 SARVEK_WORLD_CHECKSUM=1 SARVEK_IDLE_PASSES=0 SARVEK_SAVE_AT_STEPS=" + steps +
         " SARVEK_END_AT_STEP=" + s.end + " SARVEK_SAVE_ON_EXIT=E";
}

class SavesAcrossTheGame : public testing::Test {
 protected:
  struct S_PLAYED_ON {
    const S_SEED_RUNS* seeds;
    const char* step;
    TempDataFolder folder;
    ProgramRun run;
  };

  static void SetUpTestSuite() {
    std::vector<std::future<ProgramRun>> straight;
    // The same game as seed 7's straight run, up to the rain, beside it: two runs whose
    // frames come at other wall-clock times.
    again = std::make_unique<TempDataFolder>();
    CopyBuiltData(again->Path());
    std::future<ProgramRun> againRun = std::async(std::launch::async, [path = again->Path()] {
      return RunProgram(
          path,
          std::string("SARVEK_SEED=7 SARVEK_FIXED_STEP_MS=50 SARVEK_IDLE_PASSES=0 SARVEK_SAVE_AT_STEPS=") + kRainStep +
              " SARVEK_END_AT_STEP=" + kRainStep,
          "/M");
    });
    for (const S_SEED_RUNS& s : kSeeds) {
      straightFolders.push_back(std::make_unique<TempDataFolder>());
      CopyBuiltData(straightFolders.back()->Path());
      straight.push_back(std::async(std::launch::async, [&s, path = straightFolders.back()->Path()] {
        return RunProgram(path, SeedRun(s), "/M");
      }));
    }
    for (auto& f : straight) straightRuns.push_back(f.get());
    againOutput = againRun.get();
    std::vector<std::future<void>> on;
    for (size_t k = 0; k < std::size(kSeeds); ++k)
      for (const char* step : kSeeds[k].steps) {
        auto played = std::make_unique<S_PLAYED_ON>();
        played->seeds = &kSeeds[k];
        played->step = step;
        CopyBuiltData(played->folder.Path());
        const std::string save = SavePath(*straightFolders[k], (std::string("S") + step).c_str());
        std::error_code error;
        std::filesystem::copy_file(save, SavePath(played->folder, "T"), error);
        playedOn.push_back(std::move(played));
        on.push_back(std::async(std::launch::async, [p = playedOn.back().get()] {
          p->run = RunProgram(p->folder.Path(), "SARVEK_LOAD_GAME=T " + SeedRun(*p->seeds), "/M");
        }));
      }
    for (auto& f : on) f.get();
  }
  static void TearDownTestSuite() {
    playedOn.clear();
    straightFolders.clear();
    straightRuns.clear();
    again.reset();
  }

  static std::vector<std::unique_ptr<TempDataFolder>> straightFolders;
  static std::vector<ProgramRun> straightRuns;
  static std::vector<std::unique_ptr<S_PLAYED_ON>> playedOn;
  static std::unique_ptr<TempDataFolder> again;
  static ProgramRun againOutput;
};
std::vector<std::unique_ptr<TempDataFolder>> SavesAcrossTheGame::straightFolders;
std::vector<ProgramRun> SavesAcrossTheGame::straightRuns;
std::vector<std::unique_ptr<SavesAcrossTheGame::S_PLAYED_ON>> SavesAcrossTheGame::playedOn;
std::unique_ptr<TempDataFolder> SavesAcrossTheGame::again;
ProgramRun SavesAcrossTheGame::againOutput;

TEST_F(SavesAcrossTheGame, EachSavePlayedOnIsTheGamePlayedStraight) {
  size_t cases = 0;
  for (const S_SEED_RUNS& s : kSeeds) cases += s.steps.size();
  ASSERT_EQ(playedOn.size(), cases);
  for (const auto& p : playedOn) {
    const size_t k = static_cast<size_t>(p->seeds - kSeeds);
    const ProgramRun& straight = straightRuns[k];
    SCOPED_TRACE(std::string("seed ") + p->seeds->seed + ", saved at step " + p->step);
    ASSERT_EQ(straight.exitStatus, 0) << straight.output;
    ASSERT_FALSE(ChecksumLine(straight.output).empty()) << straight.output;
    EXPECT_EQ(p->run.exitStatus, 0) << p->run.output;
    EXPECT_EQ(ChecksumLine(p->run.output), ChecksumLine(straight.output)) << p->run.output;
    const std::string onFile = ReadFile(SavePath(p->folder, "E")),
                      straightFile = ReadFile(SavePath(*straightFolders[k], "E"));
    EXPECT_FALSE(straightFile.empty());
    EXPECT_TRUE(onFile == straightFile) << "the saves at the end differ (" << onFile.size() << " and "
                                        << straightFile.size() << " bytes)";
  }
}

// Two runs of the same game write the same bytes, the weather's too: the rain's drops
// fall by the game's time and start again where the game says, not where the frame
// rate or the views' draws would put them.
TEST_F(SavesAcrossTheGame, TwoRunsOfOneGameWriteTheSameSaveWhileItRains) {
  ASSERT_EQ(againOutput.exitStatus, 0) << againOutput.output;
  const std::string first = ReadFile(SavePath(*straightFolders[0], (std::string("S") + kRainStep).c_str()));
  const std::string second = ReadFile(SavePath(*again, (std::string("S") + kRainStep).c_str()));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty()) << againOutput.output;
  EXPECT_TRUE(first == second) << "two runs saved " << first.size() << " and " << second.size() << " bytes that differ";
}

}  // namespace
