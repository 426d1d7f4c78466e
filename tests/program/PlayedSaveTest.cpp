// A game the seeded player plays, saved and loaded by a fresh program: played on from
// its save, it is the game played straight, byte for byte, at a later save. What the
// player sees of the interface when it acts (the patrol button, which a view switch
// hides) is what the loaded game shows it; a door its doorkeepers hold loads held, and
// the routes around it are the straight game's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProgram.h"

using namespace std::chrono_literals;

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The player's start units with a band of doorkeepers besides: seed 3 sends them to
// hold a door, which they hold from about step 495 to 572.
void AddDoorkeepers(const DataCopy& data) {
  std::ofstream(data.Own("NIVEAUX/TEST/HUM0.ini"), std::ios::app)
      << "\n[mPortiere1]\nNbElement=4\nNombre=1\nPosition=-2350,-2350\n";
}

TEST(PlayedSave, AGameLoadedFromItsSavePlaysOnAsTheGamePlayedStraight) {
  struct Case {
    const char* seed;
    int save, later;
    bool doorkeepers;
    const char* what;
  } cases[] = {{"4", 500, 700, false, "seed 4 saved at 500"},
               {"8", 300, 500, false, "seed 8 saved at 300"},
               {"2", 410, 500, false, "seed 2 saved at 410, back on the surface from the anthill before a patrol"},
               {"3", 530, 700, true, "seed 3 saved at 530 while its doorkeepers hold a door"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = std::to_string(c.save), second = std::to_string(c.later);
    const std::vector<std::string> common = {std::string("SARVEK_SEED=") + c.seed,
                                             std::string("SARVEK_PLAYER_SEED=") + c.seed,
                                             "SARVEK_FIXED_STEP_MS=50",
                                             "SARVEK_IDLE_PASSES=0",
                                             "SARVEK_END_AT_STEP=" + second,
                                             "SARVEK_WORLD_CHECKSUM=1",
                                             "SARVEK_SAVE_AT_STEPS=" + first + "," + second};
    DataCopy straight;
    if (c.doorkeepers) AddDoorkeepers(straight);
    ChildProgram played(straight.Path(), common, {"/M"});
    ASSERT_EQ(played.Finish(900s), 0) << played.Output();
    const std::string saves = "/SAVEGAME/J/S";
    const std::vector<char> atFirst = Bytes(straight.Path() + saves + first + ".SAV");
    const std::vector<char> atSecond = Bytes(straight.Path() + saves + second + ".SAV");
    ASSERT_FALSE(atFirst.empty());
    ASSERT_FALSE(atSecond.empty());

    DataCopy loaded;
    if (c.doorkeepers) AddDoorkeepers(loaded);
    std::filesystem::copy_file(straight.Path() + saves + first + ".SAV", loaded.Path() + "/SAVEGAME/J/T.SAV");
    std::vector<std::string> environment = common;
    environment.push_back("SARVEK_LOAD_GAME=T");
    ChildProgram resumed(loaded.Path(), environment, {"/M"});
    ASSERT_EQ(resumed.Finish(900s), 0) << resumed.Output();
    EXPECT_TRUE(Bytes(loaded.Path() + saves + first + ".SAV") == atFirst) << "saved again at once";
    EXPECT_TRUE(Bytes(loaded.Path() + saves + second + ".SAV") == atSecond) << "saved on";
  }
}

}  // namespace
