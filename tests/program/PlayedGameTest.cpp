// The sample mission played by the seeded player: it selects, orders, builds and
// changes the preferences through the interface, and the kept state of the world
// agrees with the objects after every step.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace {

// The player's counts of the whole run: the last "Seeded player :" line (each close of
// the mission prints one), empty when none was printed.
std::string LastPlayerCounts(const std::string& output) {
  const size_t counts = output.rfind("Seeded player :");
  if (counts == std::string::npos) return {};
  return output.substr(counts, output.find('\n', counts) - counts);
}

TEST(PlayedGame, ASeededPlayerPlaysUnderTheStateCheck) {
  DataCopy data;
  ChildProgram run(data.Path(),
                   {"SARVEK_SEED=2", "SARVEK_PLAYER_SEED=5", "SARVEK_STATE_CHECK=1", "SARVEK_FIXED_STEP_MS=50",
                    "SARVEK_IDLE_PASSES=0", "SARVEK_END_AT_STEP=700", "SARVEK_WORLD_CHECKSUM=1"},
                   {"/M"});
  ASSERT_EQ(run.Finish(900s), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(HasSanitizerReport(output)) << output;
  EXPECT_EQ(output.find("State check :"), std::string::npos) << output;
  const std::string line = LastPlayerCounts(output);
  ASSERT_FALSE(line.empty()) << output;
  // The merge and blood-lust buttons show for the selection the player made at its
  // action before, and are pressed on the sample interface.
  for (const char* kind : {"select: click", "order: move", "order: attack", "order: merge (button)",
                           "order: blood lust (button)", "seen: anthill view", "seen: surface view"})
    EXPECT_NE(line.find(kind), std::string::npos) << kind << " in " << line;
  EXPECT_NE(output.find("World checksum : "), std::string::npos) << output;
}

// The sample's colony raises its doorkeepers late in a game: here the player starts
// with a band of them. It presses the blocking button on the surface, clicks a door in
// the anthill view at the same step, and its doorkeepers are sent to hold it; later it
// selects them while they hold the door and presses the button again to free it.
TEST(PlayedGame, APlayerWithDoorkeepersSendsThemToHoldADoor) {
  DataCopy data;
  std::ofstream(data.Own("NIVEAUX/TEST/HUM0.ini"), std::ios::app)
      << "\n[mPortiere1]\nNbElement=4\nNombre=1\nPosition=-2350,-2350\n";
  ChildProgram run(data.Path(),
                   {"SARVEK_SEED=3", "SARVEK_PLAYER_SEED=4", "SARVEK_STATE_CHECK=1", "SARVEK_FIXED_STEP_MS=50",
                    "SARVEK_IDLE_PASSES=0", "SARVEK_END_AT_STEP=1000"},
                   {"/M"});
  ASSERT_EQ(run.Finish(900s), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(HasSanitizerReport(output)) << output;
  EXPECT_EQ(output.find("State check :"), std::string::npos) << output;
  const std::string line = LastPlayerCounts(output);
  ASSERT_FALSE(line.empty()) << output;
  for (const char* kind : {"order: blocking armed", "order: block a door", "order: free a door"})
    EXPECT_NE(line.find(kind), std::string::npos) << kind << " in " << line;
}

// Orders whose effect takes a while: the player carries them through instead of
// leaving them to the odd draw of their button. Doorkeepers that hold no door are
// selected now and then and sent to one at the next action, so a band of them from the
// start blocks a door within a few hundred steps. A group boarding a beetle group, and
// the beetles coming for it, are left to it until the load is on; beetles that carry a
// load are then selected and their load dropped through the beetle button.
TEST(PlayedGame, APlayerCarriesItsSlowOrdersThrough) {
  struct S_CASE {
    const char* name;
    const char* startUnits;  // appended to the player's start units
    const char* playerSeed;
    const char* endAt;
    std::vector<const char*> kinds;
  };
  const S_CASE cases[] = {
      {"idle doorkeepers",
       "\n[mPortiere1]\nNbElement=4\nNombre=1\nPosition=-2350,-2350\n",
       "SARVEK_PLAYER_SEED=4",
       "SARVEK_END_AT_STEP=300",
       {"order: blocking armed", "order: block a door"}},
      {"a beetle's load",
       "",
       "SARVEK_PLAYER_SEED=3",
       "SARVEK_END_AT_STEP=700",
       {"order: board a beetle", "order: beetle button", "order: beetle drop"}},
  };
  for (const S_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    DataCopy data;
    if (*c.startUnits) std::ofstream(data.Own("NIVEAUX/TEST/HUM0.ini"), std::ios::app) << c.startUnits;
    ChildProgram run(data.Path(),
                     {"SARVEK_SEED=3", c.playerSeed, "SARVEK_STATE_CHECK=1", "SARVEK_FIXED_STEP_MS=50",
                      "SARVEK_IDLE_PASSES=0", c.endAt},
                     {"/M"});
    ASSERT_EQ(run.Finish(900s), 0) << run.Output();
    const std::string& output = run.Output();
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
    EXPECT_EQ(output.find("State check :"), std::string::npos) << output;
    const std::string line = LastPlayerCounts(output);
    ASSERT_FALSE(line.empty()) << output;
    for (const char* kind : c.kinds) EXPECT_NE(line.find(kind), std::string::npos) << kind << " in " << line;
  }
}

}  // namespace
