/*
 * Runs the build's level maker on small text maps and reads the results back through Niveau, the
 * grid reader. Each run writes a description into a temporary data folder, starts the tool through
 * the shell and hands back its status. One test compares the loaded cells with the text, and the
 * other expects a nonzero status for bad maps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "surface/Niveau.h"
#include "tests/support/TestSupport.h"

namespace {

// The level maker of the build, beside the program.
std::string MakeLevel() {
  // The tool's path comes from the program's own: /b/game gives /b/tools/makelevel.
  const std::string program = SARVEK_PROGRAM;
  return program.substr(0, program.find_last_of('/')) + "/tools/makelevel";
}

// Returns the raw std::system status, so callers only tell zero from nonzero.
int RunMakeLevel(const TempDataFolder& folder, const std::string& description) {
  folder.Write("map.txt", description);
  const std::string command = MakeLevel() + " " + folder.Path() + "/map.txt " + folder.Path() + "/out.niv 2>/dev/null";
  return std::system(command.c_str());
}

const std::string kHeader = "size 2\nlegend . 0\nlegend ~ 40\nlegend s 122\n";

TEST(MakeLevel, WritesWhatTheGridReaderLoads) {
  TempDataFolder folder;
  ASSERT_EQ(RunMakeLevel(folder, kHeader + "density 2.5\nclustered 40\n"
                                           "kinds .~\nkinds s.\n"
                                           "turns 03\nturns 1.\n"
                                           "levels 90\nlevels .2\n"
                                           "crossing 1 1\n"),
            0);
  Niveau grid;
  grid.ChargerNiveau((folder.Path() + "/out.niv").c_str());
  EXPECT_EQ(grid.iSize, 2);
  EXPECT_FLOAT_EQ(grid.fPlantDensity, 2.5f);
  EXPECT_EQ(grid.iClusteredPlants, 40);
  // A character's place in its line is the column and the line's place is the row: '~' is column
  // 1, row 0, so kind 40, turn 3, level 0. A '.' in turns or levels reads as 0.
  const struct {
    int column, row, kind, orientation, level;
  } cells[] = {{0, 0, 0, 0, 9}, {1, 0, 40, 3, 0}, {0, 1, 122, 1, 0}, {1, 1, 0, 0, 2}};
  for (const auto& c : cells) {
    const NiveauCell& cell = *grid.GetCell(c.column, c.row);
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(cell.orientation, c.orientation);
    EXPECT_EQ(cell.level, c.level);
  }
  ASSERT_EQ(grid.Crossings.size(), 1u);
  EXPECT_EQ(grid.Crossings[0].Column(), 1);
  EXPECT_EQ(grid.Crossings[0].Row(), 1);
}

// Each run starts a sanitized program: the cases are the reader's refusals.
TEST(MakeLevel, RefusesWhatTheGridReaderRefuses) {
  TempDataFolder folder;
  const std::string rows = "kinds ..\nkinds ..\n";
  const struct {
    const char* name;
    std::string description;
  } cases[] = {
      {"side past 1024", "size 1025\nlegend . 0\n" + rows},
      {"fifth turn", kHeader + rows + "turns 4.\nturns ..\n"},
      {"crossing off the map", kHeader + rows + "crossing 2 0\n"},
      {"start point off the map", kHeader + rows + "start 0 -1\n"},
      {"missing row", kHeader + "kinds ..\n"},
  };
  for (const auto& c : cases) EXPECT_NE(RunMakeLevel(folder, c.description), 0) << c.name;
  // The shared header and rows pass without turns or levels, so they are not what the cases with
  // an added line fail on.
  EXPECT_EQ(RunMakeLevel(folder, kHeader + rows + "network\n"), 0);
}

}  // namespace
