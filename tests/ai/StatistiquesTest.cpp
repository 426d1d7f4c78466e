// A colony camp's statistics: the day's samples taken from the camp and its anthill,
// maxima and scales, the year's end and the values read by others.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "surface/Seasons.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/CampsFixture.h"
#include "world/GroupeCombattantesDravonel.h"

namespace {

class StatistiquesTest : public CampsFixture {
 protected:
  void SetUp() override {
    CampsFixture::SetUp();
    lpSeasons = &seasons;
    seasons.iNbDayPerSeason = 10;  // a year of 30 days: 8 pixels a day on the graph
    seasons.iSeason = 1;
    seasons.iDay = 3;  // day 13
  }
  void TearDown() override {
    delete fighters;
    CampsFixture::TearDown();
    lpSeasons = nullptr;
  }

  cSeasons seasons;
  GroupeCombattantesDravonel* fighters = nullptr;
};

TEST_F(StatistiquesTest, ASampleReadsTheCampAndItsAnthillForTheDay) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  C_CAMP_CIVILIZED* camp = Civilized(0);
  cStatistiques* stats = camp->lpStatistiques;
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->iSize, 30);
  EXPECT_EQ(stats->iScaleX, 8);
  for (int32_t id : {100, 101, 102}) WorldIdList_add(camp->lpWorkersList, id);
  S_GROUP_CREATION record;
  record.camp = 0;
  fighters = new GroupeCombattantesDravonel(&record);
  for (int32_t i = 0; i < 4; ++i) fighters->Members.Add(nullptr, i);
  // The group joined its camp's fighters when it was made.
  WorldIdList_add(camp->lpFightersList, 9000);  // no world index: not counted
  C_AH_ANTHILL* anthill = camp->GetAnthill();
  ASSERT_NE(anthill, nullptr);
  anthill->TotalMiellatStock = 5;
  anthill->TotalFoodStock = 7;
  anthill->TotalMaterialsSamples = 2;
  anthill->AverageOfLayCycleDuration = 4500;
  cInstalled<cRecordingPlayerMessages> ui;

  stats->TakeSample();
  EXPECT_EQ(stats->iIndice, 13);
  const int32_t rooms = stats->GetValue(E_STATS_GROWTH, 4);
  struct Case {
    int32_t series, value;
  };
  const Case cases[] = {{1, 3},  {2, 4}, {3, 0},
                        {5, 12}, {6, 5}, {7, 7},
                        {8, 20}, {9, 4}, {0, 10 * (6 * 3 + 10 * 4 + 20 * rooms + 2 * 5 + 7 + 20)}};
  for (const Case& c : cases) EXPECT_EQ(stats->GetValue(E_STATS_GROWTH, c.series), c.value) << c.series;
  // The player's third counter shows workers and soldiers; the others stay.
  EXPECT_EQ(ui.counters, (std::vector<cRecordingPlayerMessages::Counters>{{-1, -1, 7, -1}}));

  // A second sample on the same day overwrites it; the next day leaves it.
  WorldIdList_add(camp->lpWorkersList, 103);
  stats->TakeSample();
  EXPECT_EQ(stats->GetValue(E_STATS_GROWTH, 1), 4);
  seasons.iDay = 4;
  WorldIdList_add(camp->lpWorkersList, 104);
  stats->TakeSample();
  EXPECT_EQ(stats->GetValue(E_STATS_GROWTH, 1), 5);
  EXPECT_EQ(stats->Series(E_STATS_GROWTH, 1)->iValue[13], 4);
  EXPECT_EQ(stats->Series(E_STATS_GROWTH, 1)->iMaxValue, 5);
}

TEST_F(StatistiquesTest, MaximaScalesTheYearsEndAndValuesOutsideTheSeries) {
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  cStatistiques& stats = *Civilized(0)->lpStatistiques;
  stats.iIndice = 2;
  stats.UpdateMaxCurrent();
  EXPECT_EQ(stats.Series(E_STATS_GROWTH, 0)->fScaleY, 1.0f) << "a maximum of 0 keeps the scale";
  stats.Series(E_STATS_GROWTH, 1)->iValue[2] = 72;
  stats.Series(E_STATS_RATE, 1)->iValue[2] = 50;
  stats.UpdateMaxCurrent();
  EXPECT_EQ(stats.Series(E_STATS_GROWTH, 1)->iMaxValue, 72);
  EXPECT_FLOAT_EQ(stats.Series(E_STATS_GROWTH, 1)->fScaleY, 2.0f);
  EXPECT_EQ(stats.Series(E_STATS_RATE, 1)->iMaxValue, 100);
  EXPECT_FLOAT_EQ(stats.Series(E_STATS_RATE, 1)->fScaleY, 100.0f / 36.0f);
  EXPECT_EQ(stats.Series(E_STATS_RATE, 1)->iCurrentValue, 50);

  stats.AddValue(STATS_SCORE_HATCHED, 3);
  stats.AddValue(STATS_SCORE_HATCHED, 2);
  stats.AddValue(7, 1);  // no such score
  stats.UpdateMaxCurrent();
  EXPECT_EQ(stats.GetValue(E_STATS_SCORE, STATS_SCORE_HATCHED), 5);
  EXPECT_EQ(stats.Series(E_STATS_SCORE, STATS_SCORE_HATCHED)->iCurrentValue, 5);

  for (auto [group, series] : {std::pair{3, 0}, {-1, 0}, {0, 11}, {1, 5}, {2, 5}, {0, -1}})
    EXPECT_EQ(stats.GetValue(group, series), -1) << group << ", " << series;

  stats.Clear();
  EXPECT_EQ(stats.iIndice, 0);
  EXPECT_EQ(stats.Series(E_STATS_GROWTH, 1)->iValue[2], 0);
  EXPECT_EQ(stats.Series(E_STATS_RATE, 1)->iValue[2], 0);
  EXPECT_EQ(stats.GetValue(E_STATS_SCORE, STATS_SCORE_HATCHED), 5) << "scores run on through the years";
}

TEST_F(StatistiquesTest, AYearOfLessThanTwoDaysKeepsNoSeries) {
  seasons.iNbDayPerSeason = 0;
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
  cStatistiques& stats = *Civilized(0)->lpStatistiques;
  EXPECT_EQ(stats.iSize, 0);
  stats.TakeSample();
  EXPECT_EQ(stats.GetValue(E_STATS_GROWTH, 1), 0);
}

TEST(MaterialQuality, ScalesTheMeanValueBetweenTheCheapestAndTheDearestMaterial) {
  struct Case {
    int32_t stock, samples, m, M, quality;
  };
  const Case cases[] = {
      {0, 0, 1, 5, 0},      // nothing stored
      {30, 10, 3, 3, 0},    // every material worth the same
      {10, 10, 1, 5, 15},   // all of the cheapest
      {50, 10, 1, 5, 100},  // all of the dearest
      {30, 10, 1, 5, 58},   // 57.5 rounds away from zero
      {15, 10, 1, 5, 26},   // 25.625
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaterialQuality(c.stock, c.samples, c.m, c.M), c.quality) << c.stock << " / " << c.samples;
}

}  // namespace
