// A camp's statistics in a saved game: the day index, scale and group, then every
// series of the year, read back into the series the level's set-up made.
#include <gtest/gtest.h>

#include <string>

#include "ai/Statistiques.h"
#include "surface/Seasons.h"
#include "tests/ai/SaveChunk.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace save_chunk;

// Sends a camp's statistics through their save routine into a memory stream and back, then damages
// streams to see that the load names what it refuses. Fill gives an object recognisable values,
// Save and Load run the same routine, and Same compares the outcome. The year's length comes from
// the global lpSeasons, so the fixture sets it before a test makes its objects.
class StatistiquesSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lpSeasons = &seasons;
    seasons.iNbDayPerSeason = 20;  // a year of 60 days
  }
  // Runs before the members are destroyed, so the global never points at a dead cSeasons.
  void TearDown() override { lpSeasons = nullptr; }
  static void Fill(cStatistiques& stats) {
    stats.iIndice = 13;
    stats.iOldIndice = 12;
    stats.bDrawTitle = 1;
    stats.iCurrentGroupOfStats = E_STATS_RATE;
    for (int32_t g = 0; g < NB_STATS_GROUPS; ++g)
      for (int32_t i = 0; i < stats.NbSeries(g); ++i) {
        S_STATS_SERIES* s = stats.Series(g, i);
        // Sixty days stay below the step of 100 between a group's neighbouring series: group 0,
        // series 3, day 13 holds 313.
        for (size_t d = 0; d < s->iValue.size(); ++d) s->iValue[d] = 1000 * g + 100 * i + static_cast<int32_t>(d);
        s->fScaleY = 0.5f + static_cast<float>(i);
        s->iMaxValue = 70 + i;
        s->iCurrentValue = 7 + g;
      }
  }
  static bool Same(const cStatistiques& a, const cStatistiques& b) {
    if (a.iIndice != b.iIndice || a.iOldIndice != b.iOldIndice || a.iCamp != b.iCamp || a.iScaleX != b.iScaleX ||
        a.bDrawTitle != b.bDrawTitle || a.iSize != b.iSize || a.iCurrentGroupOfStats != b.iCurrentGroupOfStats)
      return false;
    for (int32_t g = 0; g < NB_STATS_GROUPS; ++g)
      for (int32_t i = 0; i < a.NbSeries(g); ++i) {
        const S_STATS_SERIES *x = a.Series(g, i), *y = b.Series(g, i);
        // Comparing the vectors also compares their lengths, so a year of another size counts as a
        // difference.
        if (x->iValue != y->iValue || x->fScaleY != y->fScaleY || x->iMaxValue != y->iMaxValue ||
            x->iCurrentValue != y->iCurrentValue)
          return false;
      }
    return true;
  }

  TempDataFolder folder;
  Scope scope;
  cSeasons seasons;
};

TEST_F(StatistiquesSaveTest, EverySeriesOfTheYearComesBack) {
  cStatistiques saved(9);
  Fill(saved);
  int counted = 0;
  const std::vector<BYTE> stream = Save(cStatistiques::cStatistiques__SaveLoad, &saved, &counted);
  // Seven values, 16 series of 60 days and 5 scores of one value, each with three more.
  EXPECT_EQ(counted, HEADER + 25 + 16 * (60 * 4 + 12) + 5 * 16);
  EXPECT_EQ(Body32(stream, 4), 13);
  EXPECT_EQ(Body32(stream, 8), 9);
  // Offset 17, not 20: the title flag at 16 takes one byte.
  EXPECT_EQ(Body32(stream, 17), 60);
  EXPECT_EQ(Body32(stream, 25 + 5 * 4), 5) << "growth series 0, day 5";
  EXPECT_EQ(Body32(stream, 25 + 16 * 252), 2000) << "the first score";

  cStatistiques loaded(9);
  // Without this difference beforehand, the equality after loading would prove nothing.
  ASSERT_FALSE(Same(saved, loaded));
  EXPECT_EQ(Load(stream, cStatistiques::cStatistiques__SaveLoad, &loaded), "");
  EXPECT_TRUE(Same(saved, loaded));
  EXPECT_EQ(loaded.GetValue(E_STATS_GROWTH, 3), 313);
}

TEST_F(StatistiquesSaveTest, ASaveThatDoesNotFitTheYearOrItsBoundsIsRefused) {
  cStatistiques saved(9);
  Fill(saved);
  // Offsets are those of the chunk's body. Day 60 is one past the last index, 59, and group 3 one
  // past the last group.
  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {{4, 60, "le jour 60"},  {4, -1, "le jour -1"},      {0, 99, "la veille 99"},
               {21, 3, "le groupe 3"}, {12, 241, "l'echelle 241"}, {12, -2, "l'echelle -2"}};
  for (const Case& c : cases) {
    // A new stream for each case keeps the damage to one value.
    std::vector<BYTE> stream = Save(cStatistiques::cStatistiques__SaveLoad, &saved);
    SetBody32(stream, c.offset, c.value);
    cStatistiques loaded(9);
    EXPECT_NE(Load(stream, cStatistiques::cStatistiques__SaveLoad, &loaded).find(c.what), std::string::npos) << c.what;
  }
  // A year of other days than the level's.
  seasons.iNbDayPerSeason = 10;
  cStatistiques shorter(9);
  const std::vector<BYTE> stream = Save(cStatistiques::cStatistiques__SaveLoad, &shorter);
  // Restored only after the 30-day stream is written, and before the loading object is made, so
  // that one has 60 days.
  seasons.iNbDayPerSeason = 20;
  cStatistiques loaded(9);
  EXPECT_NE(Load(stream, cStatistiques::cStatistiques__SaveLoad, &loaded).find("une annee de 30 jours au lieu de 60"),
            std::string::npos);
}

}  // namespace
