// The sample level's world run by the simulation alone: one seed gives one world, the
// close takes down everything the start made, and a game saved and loaded plays on as
// the game that was never saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "insects/Crossing.h"
#include "insects/Projectile.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "net/Chat.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/ZRList.h"
#include "tests/sim/SampleWorld.h"
#include "world/ArmeeManager.h"
#include "world/Monde.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

namespace {

enum { HALF_MINUTE = 600, FRAME_STEPS = 8 };

class SampleWorldTest : public SampleWorldFixture {
 protected:
  // `steps` steps in frames of 8.
  static void Step(int32_t steps) {
    for (int32_t done = 0; done < steps; done += FRAME_STEPS) Frame(FRAME_STEPS);
  }
  // The world's checksum after `steps` steps from the level's start, and its groups.
  uint32_t Play(int32_t steps, int32_t* groups) {
    const S_WORLD_START start = Start();
    EXPECT_FALSE(start.bRefused) << start.szReason;
    Step(steps);
    EXPECT_EQ(Time.MotionStep, steps);
    return WorldChecksum(groups);
  }
};

TEST_F(SampleWorldTest, OneSeedGivesOneWorldAndTheCloseTakesDownWhatTheStartMade) {
  int32_t groups = 0;
  const uint32_t first = Play(HALF_MINUTE, &groups);
  EXPECT_GT(groups, 0);
  CloseMissionWorld(shell, true);
  struct Module {
    const char* name;
    const void* global;
  };
  for (const Module& m :
       {Module{"the world manager", monde}, Module{"the camps", lpTheCamps}, Module{"the anthills", lpTheAnthills},
        Module{"the game record", lpGlobals}, Module{"the terrain", lpTerrain}, Module{"the river", codage_riviere},
        Module{"the level grid", lpCodageNiveau}, Module{"the seasons", lpSeasons},
        Module{"the resource zones", lpZRList}, Module{"the armies", lpArmeeManager},
        Module{"the projectiles", lpProjectile}, Module{"the crossings", lpCrossing},
        Module{"the script", lpVodizoZcenarioList}, Module{"the zone effects", The_Zone_Effets},
        Module{"the chat", lpChat}})
    EXPECT_EQ(m.global, nullptr) << m.name << " outlives the close";
  EXPECT_EQ(Time.MotionStep, 0);

  int32_t again = 0;
  EXPECT_EQ(Play(HALF_MINUTE, &again), first);
  EXPECT_EQ(again, groups);
}

// A game saved mid-way and loaded into a fresh world is the game that was saved, and
// played on it is the game that was never saved.
TEST_F(SampleWorldTest, AGameSavedAndLoadedPlaysOnAsTheGameNeverSaved) {
  const std::string save = folder.Path() + "/MIDWAY.SAV";
  ASSERT_FALSE(Start().bRefused);
  Step(HALF_MINUTE);
  int32_t savedGroups = 0;
  const uint32_t saved = WorldChecksum(&savedGroups);
  ASSERT_TRUE(lpSaveLoad->Save(save.c_str()).Done());
  Step(HALF_MINUTE);
  int32_t straightGroups = 0;
  const uint32_t straight = WorldChecksum(&straightGroups);
  CloseMissionWorld(shell, false);

  const S_WORLD_START start = Start(save);
  ASSERT_FALSE(start.bRefused) << start.szReason;
  EXPECT_TRUE(start.bOnSave);
  int32_t loadedGroups = 0;
  EXPECT_EQ(WorldChecksum(&loadedGroups), saved);
  EXPECT_EQ(loadedGroups, savedGroups);
  Step(HALF_MINUTE);
  int32_t groups = 0;
  EXPECT_EQ(WorldChecksum(&groups), straight);
  EXPECT_EQ(groups, straightGroups);
}

// What the program around the world is asked, in order: "progress" for a step of the
// loading bar, "start N" and "close N" for the interface's modules of stage N.
class RecordingShell : public IMissionShell {
 public:
  void Progress() override { calls.emplace_back("progress"); }
  void Start(eShellStage stage) override { calls.push_back("start " + std::to_string(static_cast<int>(stage))); }
  void Close(eShellStage stage) override { calls.push_back("close " + std::to_string(static_cast<int>(stage))); }
  std::vector<std::string> calls;
};

// The loading picture comes first; every module of the interface that starts closes,
// each after the world's modules it shows; the loading bar's steps stay within its 44.
TEST_F(SampleWorldTest, TheProgramTakesItsTurnsInTheStartAndCloseOrder) {
  RecordingShell around;
  ASSERT_FALSE(Start("", &around).bRefused);
  const std::vector<std::string> started = around.calls;
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.front(), "start 0") << "the loading picture before anything of the level";
  EXPECT_EQ(std::count(started.begin(), started.end(), "progress"), 43);
  std::vector<std::string> stages;
  for (const std::string& call : started)
    if (call != "progress") stages.push_back(call);
  EXPECT_EQ(stages, (std::vector<std::string>{"start 0", "start 1", "start 2", "start 3", "start 4", "start 5",
                                              "start 6", "start 7"}));

  around.calls.clear();
  CloseMissionWorld(around, false);
  EXPECT_EQ(around.calls,
            (std::vector<std::string>{"close 5", "close 3", "close 2", "close 1", "close 4", "close 6", "close 0"}));
}

// The panels are built with the interface, before the level's camps: they fill again
// once the player's anthill stands, count the start units on their new rows, and do so
// before the initial anthill or a saved game marks their rows (a refill after would
// drop the loaded order of the work preferences).
class PanelRefillRecorder : public cQuietPlayerInterface {
 public:
  void RefillPanels() override {
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
    Note(!anthill ? "refill without anthill" : anthill->lpQueenGroup ? "refill with queen" : "refill");
    shown.clear();
  }
  bool HasWorkPreferencesPanel() override { return true; }
  bool HasWorkPreferenceRow(int32_t) override { return true; }
  bool PlaceWorkPreferenceCartridge(int32_t, int32_t, int32_t) override {
    Note("place");
    return true;
  }
  // The units rows, built again empty by the refill, as the panel shows them.
  void SetLayingRowUnits(int32_t row, int32_t units) override { shown[row] = units; }
  // The calls in order, each run of one kind noted once.
  void Note(const std::string& call) {
    if (calls.empty() || calls.back() != call) calls.push_back(call);
  }
  // The calls from the refill on.
  std::vector<std::string> AfterRefill() const {
    const auto refill = std::find(calls.begin(), calls.end(), "refill");
    return refill == calls.end() ? std::vector<std::string>{} : std::vector<std::string>(refill, calls.end());
  }
  std::vector<std::string> calls;
  std::map<int32_t, int32_t> shown;
};

// Each laying row of the player's anthill shows the living insects of its caste.
void ExpectUnitsRowsCountTheLiving(const PanelRefillRecorder& screen) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  ASSERT_NE(anthill, nullptr);
  const C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill->CThePreferencesOfLaying;
  ASSERT_NE(laying, nullptr);
  int32_t living = 0;
  for (int32_t row = 0; row < laying->GetNbTypes(); ++row) {
    const int32_t count = static_cast<int32_t>(laying->GetPopulation(laying->GetTypeAt(row)));
    living += count;
    const auto it = screen.shown.find(row);
    EXPECT_EQ(it == screen.shown.end() ? 0 : it->second, count) << "row " << row;
  }
  EXPECT_GT(living, 0);
}

TEST_F(SampleWorldTest, ThePanelsFillAgainOnceThePlayersAnthillStandsAndBeforeItsRowsAreSet) {
  const std::string save = folder.Path() + "/PANELS.SAV";
  {
    PanelRefillRecorder screen;
    cScopedService<IPlayerInterface> installed(PlayerInterface, &screen);
    ASSERT_FALSE(Start().bRefused);
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "refill"), 1)
        << ::testing::PrintToString(screen.calls);
    EXPECT_EQ(screen.AfterRefill().front(), "refill");
    SCOPED_TRACE("a new game");
    ExpectUnitsRowsCountTheLiving(screen);
    ASSERT_TRUE(lpSaveLoad->Save(save.c_str()).Done());
    CloseMissionWorld(shell, false);
  }
  PanelRefillRecorder screen;
  cScopedService<IPlayerInterface> installed(PlayerInterface, &screen);
  ASSERT_FALSE(Start(save).bRefused);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "refill"), 1)
      << ::testing::PrintToString(screen.calls);
  const std::vector<std::string> after = screen.AfterRefill();
  EXPECT_NE(std::find(after.begin(), after.end(), "place"), after.end()) << ::testing::PrintToString(screen.calls);
  const auto firstPlace = std::find(screen.calls.begin(), screen.calls.end(), "place");
  const auto refill = std::find(screen.calls.begin(), screen.calls.end(), "refill");
  EXPECT_LT(refill - screen.calls.begin(), firstPlace - screen.calls.begin());
  SCOPED_TRACE("a saved game");
  ExpectUnitsRowsCountTheLiving(screen);
}

// A saved game refused at its header starts nothing of the level nor of the program's.
TEST_F(SampleWorldTest, ASaveRefusedAtItsHeaderStartsNothing) {
  RecordingShell around;
  const S_WORLD_START start = Start(folder.Path() + "/NONE.SAV", &around);
  EXPECT_TRUE(start.bRefused);
  EXPECT_TRUE(start.bBeforeSetUp);
  EXPECT_NE(start.szPath.find("NONE.SAV"), std::string::npos);
  EXPECT_FALSE(start.szReason.empty());
  EXPECT_TRUE(around.calls.empty());
  EXPECT_EQ(monde, nullptr);
}

}  // namespace
