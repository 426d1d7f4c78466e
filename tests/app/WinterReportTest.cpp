// The winter report of the sample mission adds up: the colony's workers and fighters
// before the winter are those it reports left, lost outside and lost to hunger, and the
// running scores are those the year's events raised.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/Statistiques.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuPreferences.h"
#include "surface/Seasons.h"
#include "tests/app/MissionFixture.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// Plays the mission briefly, counts the player's insects straight from the world's groups, runs
// the winter report and compares its text lines with those counts. The counts must be taken before
// the report, which itself removes the lost insects from the world.
class WinterReportTest : public MenuPlayedMissionFixture {
 protected:
  struct S_COUNTS {
    int32_t workersInside = 0, workersOutside = 0, fightersInside = 0, fightersOutside = 0;
  };
  // The player's insects by where their groups stand.
  static S_COUNTS Counts() {
    S_COUNTS c;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
      const GroupeDravonel* g = GetGroupFromWorldId(id);
      // Passes over unused ids, other camps and groups with no members left.
      if (!g || g->Camp != CampJoueur || g->GetMemberCount() <= 0) continue;
      const int32_t n = g->GetMemberCount();
      // Workers count as inside only in their own anthill, whose situation is camp + 1, but
      // fighters in any anthill. Camp 0's workers in situation 2 are outside, its fighters there
      // inside. Groups of neither kind are not counted.
      if (g->IsWorkerGroup())
        (g->iSituation == CampJoueur + 1 ? c.workersInside : c.workersOutside) += n;
      else if (g->IsFighterGroup())
        (g->iSituation > 0 ? c.fightersInside : c.fightersOutside) += n;
    }
    return c;
  }
  // The report's lines "label : value", by label.
  static std::map<std::string, int32_t> Lines() {
    std::map<std::string, int32_t> values;
    for (const std::string& line : lpSeasons->WinterLines) {
      // Searches from the end, so a label may itself hold the separator. "Workers left : 12" gives
      // "Workers left" and 12, the + 3 skipping the separator. Lines without one are left out.
      const size_t colon = line.rfind(" : ");
      if (colon != std::string::npos) values[line.substr(0, colon)] = std::atoi(line.c_str() + colon + 3);
    }
    return values;
  }
};

TEST_F(WinterReportTest, TheReportCountsTheColonyBeforeTheWinterAndTheYearsScores) {
  PushState(STATE_MISSION);
  StepState();
  for (int i = 0; i < 10; ++i) {
    clock.Advance(400);
    StepState();
  }
  ASSERT_NE(lpSeasons, nullptr);
  const S_COUNTS before = Counts();
  ASSERT_GT(before.workersInside, 0) << "the sample's colony keeps workers at home";
  ASSERT_GT(before.workersOutside + before.fightersOutside, 0) << "and has some out on the surface";
  C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(CampJoueur);
  ASSERT_NE(camp, nullptr);
  const int32_t hatched = camp->lpStatistiques->GetValue(E_STATS_SCORE, STATS_SCORE_HATCHED);

  lpSeasons->WinterReport();
  std::map<std::string, int32_t> report = Lines();
  // Checked first because operator[] below would quietly insert 0 for a missing label.
  ASSERT_EQ(report.count("Workers left"), 1u);
  const int32_t workers = report["Workers left"] + report["Workers lost outside"] + report["Workers lost to hunger"];
  const int32_t fighters =
      report["Fighters left"] + report["Fighters lost outside"] + report["Fighters lost to hunger"];
  // With 30 workers inside and 12 outside, the three lines must add up to 42, with exactly 12 of
  // them lost outside.
  EXPECT_EQ(workers, before.workersInside + before.workersOutside);
  EXPECT_EQ(fighters, before.fightersInside + before.fightersOutside);
  EXPECT_EQ(report["Workers lost outside"], before.workersOutside);
  EXPECT_EQ(report["Fighters lost outside"], before.fightersOutside);
  EXPECT_GT(report["Workers left"], 0) << "a colony fed through the winter keeps its workers";
  EXPECT_EQ(report["Insects hatched"], hatched);
  const S_COUNTS after = Counts();
  EXPECT_EQ(after.workersInside, report["Workers left"]);
  EXPECT_EQ(after.fightersInside, report["Fighters left"]);
  // Nobody outside outlives the winter, so the groups still standing are those the report calls
  // left.
  EXPECT_EQ(after.workersOutside + after.fightersOutside, 0);
}

}  // namespace
