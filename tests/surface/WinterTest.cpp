/*
 * Checks how winter thins out the colonies: a pure calculation of hunger losses, the sweeps that
 * kill group members, and the text report that follows. The calculation is tested from a table
 * without any world. The other tests build groups through a shared fixture, run one step of the
 * global lpSeasons or a kill function, then count dead members or read the report's lines. Since
 * the seasons object, menu lines and menu request are globals, tests set them up and put some of
 * them back themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "render/S3DEngine.h"
#include "surface/Seasons.h"
#include "tests/support/TestSupport.h"
#include "tests/world/GroupsFixture.h"

// Losses are split in proportion to the two castes and each share is rounded down separately. With
// 40 insects and 10 units of food, 30 go hungry: 7.5 fighters and 22.5 workers give 7 and 22, so
// one loss is dropped. At two units each, 8 insects need 16, the 10 missing units make 5 losses,
// and each caste loses 2.
TEST(WinterHunger, LossesFollowTheFoodThatIsMissing) {
  const struct {
    const char* what;
    int32_t fighters, workers;
    float food, perUnit;
    int32_t minFighters, minWorkers;
    int32_t lostFighters, lostWorkers;
  } cases[] = {
      {"need 30, a quarter fighters", 10, 30, 10.0f, 1.0f, 0, 0, 7, 22},
      {"fed", 10, 30, 40.0f, 1.0f, 0, 0, 0, 0},
      {"no food needed", 10, 30, 0.0f, 0.0f, 0, 0, 0, 0},
      {"a negative need per insect", 10, 30, 0.0f, -1.0f, 0, 0, 0, 0},
      {"nobody inside", 0, 0, 0.0f, 1.0f, 0, 0, 0, 0},
      {"fewer than the minimums", 3, 3, 0.0f, 1.0f, 4, 4, 0, 0},
      {"minimums kept", 10, 30, 0.0f, 1.0f, 8, 25, 2, 5},
      {"two units of food each", 4, 4, 6.0f, 2.0f, 0, 0, 2, 2},
  };
  for (const auto& c : cases) {
    const S_HUNGER_LOSSES l =
        ComputeHungerLosses(c.fighters, c.workers, c.food, c.perUnit, c.minFighters, c.minWorkers);
    EXPECT_EQ(l.fighters, c.lostFighters) << c.what;
    EXPECT_EQ(l.workers, c.lostWorkers) << c.what;
  }
}

namespace {

// Gives each test a new cSeasons, so report counts never carry over from one test to the next.
class WinterSweep : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    lpSeasons = new cSeasons;
  }
  void TearDown() override {
    delete lpSeasons;
    lpSeasons = nullptr;
    GroupsFixture::TearDown();
  }
  // Returns null when creation fails, since a value-returning function can only use EXPECT;
  // callers must assert on the pointers before using them. Situation 0 stands for outside and 1
  // for inside an anthill.
  GroupeDravonel* Make(int32_t code, int32_t camp, int32_t count, int32_t situation) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = 500.0f;
    record.y = 500.0f;
    record.count = count;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(code, CLASS, &record);
    EXPECT_NE(g, nullptr);
    if (g) g->iSituation = situation;
    return g;
  }
  static int Dead(GroupeDravonel* g) {
    int n = 0;
    for (ElementGroupe* m : MembersOf(g)) n += m->status == STATE_DEAD;
    return n;
  }
  DefObjet3D model{};
};

}  // namespace

TEST_F(WinterSweep, GroupsOutsideAndAllWildAnimalsDie) {
  GroupeDravonel* outside = Make(GROUP_FIGHTERS, 0, 3, 0);
  GroupeDravonel* inside = Make(GROUP_FIGHTERS, 0, 4, 1);
  GroupeDravonel* spared = Make(GROUP_FIGHTERS, 0, 2, 0);
  // Also outside, so this setting alone separates it from the group that dies.
  spared->SetLethalWinter(0);
  // Wild groups are known by their kind flags (members made as fighters).
  GroupeDravonel* prey = Make(GROUP_FIGHTERS, 0, 2, 1);
  GroupeDravonel* predators = Make(GROUP_FIGHTERS, 0, 1, 1);
  ASSERT_TRUE(outside && inside && spared && prey && predators);
  prey->SetKindFlag(KIND_PREY);
  predators->SetKindFlag(KIND_PREDATORS);

  lpSeasons->CountWinterVictims();
  EXPECT_EQ(Dead(outside), 3);
  EXPECT_EQ(outside->iDeathCause, DEATH_BY_HUNGER_OR_WINTER);
  EXPECT_EQ(Dead(inside), 0) << "inside an anthill the winter spares them";
  EXPECT_EQ(Dead(spared), 0) << "not a lethal winter for this group";
  EXPECT_EQ(Dead(prey), 2) << "prey die wherever they are";
  EXPECT_EQ(lpSeasons->Report.Camps[0].iFightersOutside, 3);
  EXPECT_EQ(lpSeasons->Report.iPreysKilled, 2);
  EXPECT_EQ(Dead(predators), 1);
  EXPECT_EQ(lpSeasons->Report.iPredatorsKilled, 1);
}

// Each pass takes one fighter per group. Asking for 3 takes one from a and one from b, then a
// second one from a; asking for 10 afterwards finds a single fighter left.
TEST_F(WinterSweep, HungerKillsOneMemberPerGroupAndPassInsideOnly) {
  GroupeDravonel* a = Make(GROUP_FIGHTERS, 0, 3, 1);
  GroupeDravonel* b = Make(GROUP_FIGHTERS, 0, 1, 1);
  GroupeDravonel* out = Make(GROUP_FIGHTERS, 0, 5, 0);
  GroupeDravonel* other = Make(GROUP_FIGHTERS, 1, 5, 1);
  ASSERT_TRUE(a && b && out && other);
  EXPECT_EQ(KillFightersForWinter(3, 0), 3);
  EXPECT_EQ(Dead(a), 2);
  EXPECT_EQ(Dead(b), 1);
  EXPECT_EQ(Dead(out), 0) << "the hungry are those inside";
  EXPECT_EQ(Dead(other), 0) << "another camp's";
  EXPECT_EQ(KillFightersForWinter(10, 0), 1) << "a pass that kills none ends it";
  EXPECT_EQ(Dead(a), 3);
}

namespace {

// The report reaches the winter page's text lines whole, and nothing of an older text
// stays below it.
TEST_F(WinterSweep, TheReportFillsTheMenuTextLines) {
  // Old text in all the lines makes any line the report fails to overwrite or clear show up.
  for (auto& line : MenuTextLines) std::snprintf(line, MENU_TEXT_LINE_LENGTH, "stale");
  lpSeasons->WinterReport();
  const std::vector<std::string>& lines = lpSeasons->WinterLines;
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(lines.size(), static_cast<size_t>(NB_MENU_TEXT_LINES));
  // A menu line holds at most 127 characters of the report's line.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(MenuTextLines[i], lines[i].substr(0, 127)) << i;
  for (size_t i = lines.size(); i < NB_MENU_TEXT_LINES; ++i) EXPECT_STREQ(MenuTextLines[i], "") << i;
  bOpenMenusRequest = 0;
}

// The sample's report labels every count with its own words: none of its labels is a
// text that the interface shows as a button's tooltip (a caste, a job, a room).
TEST_F(WinterSweep, TheSampleReportLabelsAreNotTooltipTexts) {
  namespace fs = std::filesystem;
  fs::create_directories("INI");
  for (const char* name : {"IHM.INI", "IHM_TRAD.INI"})
    fs::copy_file(fs::path(BuiltDataFolder()) / "INI" / name, fs::path("INI") / name,
                  fs::copy_options::overwrite_existing);
  std::set<std::string> tooltips;
  {
    cIniFile ihm("IHM.INI", nullptr, 1024);
    cIniFile trad("IHM_TRAD.INI", nullptr, 512);
    for (int control = 0; control < 1000; ++control) {
      // Control numbers without a tooltip entry fall back to -1 and are skipped.
      const int number = ihm.GetInt(std::to_string(control).c_str(), "infobulle", -1);
      if (number < 0) continue;
      char text[256];
      trad.GetString(std::to_string(number).c_str(), "STRING", "", text, sizeof text);
      if (*text) tooltips.insert(text);
    }
  }
  // With no tooltips loaded, the label checks below would pass without testing anything.
  ASSERT_FALSE(tooltips.empty());
  lpSeasons->WinterReport();
  bOpenMenusRequest = 0;
  int labels = 0;
  for (const std::string& line : lpSeasons->WinterLines) {
    // Searching from the end keeps a label whole even if it contains the separator itself; lines
    // without one are not counted.
    const size_t colon = line.rfind(" :");
    if (colon == std::string::npos) continue;
    const std::string label = line.substr(0, colon);
    ++labels;
    EXPECT_FALSE(label.empty()) << line;
    EXPECT_EQ(tooltips.count(label), 0u) << line;
  }
  EXPECT_EQ(labels, 14);
}

}  // namespace
