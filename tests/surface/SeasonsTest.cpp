#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "surface/Meteo.h"
#include "surface/Seasons.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/support/TestSupport.h"
#include "world/TheCamps.h"

namespace {

std::vector<S_EVENEMENTSENT> received;
std::vector<std::string> traced;

// A calendar of ten 6-second days a season, and the bus with a receiver of the
// seasons' events.
class SeasonsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("INI/SEASONS.INI",
                 Crlf("[SEASON]\nNbDayPerSeason=10\nSeasonDuration=60000\n"
                      "[TEMPERATURE]\nSpring_T_Min=10\nSpring_T_Max=30\nSpring_Delta_T=4\n"
                      "Summer_T_Min=20\nSummer_T_Max=40\nSummer_Delta_T=2\n"
                      "Autumn_T_Min=5\nAutumn_T_Max=15\nAutumn_Delta_T=0\n"
                      "[HYDROMETRY]\nSpring_T_Min=40\nSpring_T_Max=80\nSpring_Delta_T=6\n"
                      "Summer_T_Min=0\nSummer_T_Max=20\nSummer_Delta_T=1\n"
                      "Autumn_T_Min=50\nAutumn_T_Max=90\nAutumn_Delta_T=10\n"
                      "[RAIN]\nSpring_Time_Max=1000\nSummer_Time_Max=2000\nAutumn_Time_Max=3000\nThreshold=-1\n"
                      "[STORM]\nSpring_Time_Max=4000\nSummer_Time_Max=5000\nAutumn_Time_Max=6000\nThreshold=-1\n"));
    CreateRandomTableFromSeed(3);
    InitSender();
    received.clear();
    S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { received.push_back(*e); }, nullptr, nullptr, nullptr};
    S_RECEIVER* handle = lpSender->AddReceiver(receiver);
    lpSender->Subscribe(handle, EVENT_NEW_SEASON);
    lpSender->Subscribe(handle, EVENT_WINTER_ALERT);
    lpSender->Subscribe(handle, SENDER_EVENT_ID(0, EVENT_RAIN_START));
    lpSender->Subscribe(handle, SENDER_EVENT_ID(0, EVENT_STORM_START));
    traced.clear();
    previousHook = SetTraceHook([](const char* text) { traced.push_back(text); });
  }
  void TearDown() override {
    SetTraceHook(previousHook);
    ClosePackSeasons();
    ClosePackMeteo3D();
    delete lpTheCamps, lpTheCamps = nullptr;
    CloseSender();
    FreeRandomTable();
    CampJoueur = 0;
  }
  // The table's next draws, from its cursor on.
  static void NextDraws(std::initializer_list<int32_t> values) {
    RandomTable->Cursor = 0;
    int i = 0;
    for (int32_t v : values) RandomTable->Values[i++] = v;
  }
  static std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const S_EVENEMENTSENT& e : received) ids.push_back(e.Id);
    return ids;
  }

  TempDataFolder folder;
  // The calendar the module runs, the test's own as a mission's is its world's.
  cSeasons calendar;
  TRACE_HOOK previousHook = nullptr;
};

TEST_F(SeasonsTest, DaysSeasonsAndYearsPassAtTheirLengths) {
  InitPackSeasons(calendar);
  cSeasons& s = *lpSeasons;
  EXPECT_EQ(s.iDayDuration, 6000);
  EXPECT_EQ(s.iYearTimeLeft, 180000);
  EXPECT_EQ(s.Update(100), 7) << "the first update reports a new day, season and year";
  EXPECT_EQ(s.iDay, 0);
  EXPECT_EQ(s.bWinterPending, 0);
  int flags = 0, days = 0, seasons = 0, years = 0;
  // 180 s in 100 ms frames, the first already run: one year passes, at its last frame.
  for (int t = 100; t < 180000; t += 100) {
    flags = s.Update(100);
    days += (flags & SEASON_NEW_DAY) != 0, seasons += (flags & SEASON_NEW_SEASON) != 0;
    years += (flags & SEASON_NEW_YEAR) != 0;
    if (t + 100 == 59900) {
      EXPECT_EQ(s.iSeason, 0);
    }
    if (t + 100 == 60000) {
      EXPECT_EQ(s.iSeason, 1) << "a season is 60 s";
    }
  }
  EXPECT_EQ(flags, 7);
  EXPECT_EQ(days, 30);
  EXPECT_EQ(seasons, 3);
  EXPECT_EQ(years, 1);
  EXPECT_EQ(s.iYearCount, 1);
  EXPECT_EQ(s.iYearTimeLeft, 180000);
  s.iDay = 4, s.iSeason = 2;
  EXPECT_EQ(s.GetDayOfYear(), 24);
}

TEST_F(SeasonsTest, ACalendarThatCannotRunIsReportedAndStandsStill) {
  const struct {
    const char* what;
    const char* file;  // null: no file at all
  } cases[] = {
      {"no file", nullptr},
      {"one day a season", "[SEASON]\nNbDayPerSeason=1\nSeasonDuration=60000\n"},
      {"no duration", "[SEASON]\nNbDayPerSeason=10\nSeasonDuration=0\n"},
      {"a negative duration", "[SEASON]\nNbDayPerSeason=10\nSeasonDuration=-5\n"},
      // A year of days is a table of statistics, and its length in ms an int.
      {"too many days", "[SEASON]\nNbDayPerSeason=10001\nSeasonDuration=60000\n"},
      {"ten million days", "[SEASON]\nNbDayPerSeason=10000000\nSeasonDuration=60000\n"},
      {"a year longer than an int", "[SEASON]\nNbDayPerSeason=10\nSeasonDuration=715827883\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file) folder.Write("INI/BAD.INI", c.file);
    traced.clear();
    cSeasons s;
    s.LoadIni(1, c.file ? "BAD.INI" : "NONE.INI");
    ASSERT_EQ(traced.size(), size_t(1));
    EXPECT_NE(traced[0].find(c.file ? "BAD.INI" : "NONE.INI"), std::string::npos) << traced[0];
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.Update(100000), 0);
    EXPECT_EQ(s.iDay, 0);
    EXPECT_EQ(s.iSeason, 1);
    // A calendar that stands still has no day and no length, as its save gives back.
    EXPECT_EQ(s.iNbDayPerSeason, 0);
    EXPECT_EQ(s.iSeasonDuration, 0);
  }
  // The largest calendar that runs.
  folder.Write("INI/BIG.INI", "[SEASON]\nNbDayPerSeason=10000\nSeasonDuration=715827882\n");
  cSeasons big;
  big.LoadIni(0, "BIG.INI");
  EXPECT_TRUE(big.IsRunning());
  EXPECT_EQ(big.iNbDayPerSeason, 10000);
  EXPECT_EQ(big.iYearTimeLeft, 3 * 715827882);
  // A start season outside 0..2 is spring; inside it is kept.
  for (int start : {-1, 3, 7}) {
    cSeasons s;
    s.LoadIni(start, "SEASONS.INI");
    EXPECT_EQ(s.iSeason, 0) << start;
  }
  cSeasons autumn;
  autumn.LoadIni(2, "SEASONS.INI");
  EXPECT_EQ(autumn.iSeason, 2);
}

TEST_F(SeasonsTest, TemperatureAndHydrometryFollowTheSeasonsCurves) {
  // Each update draws the temperature, the hydrometry, then the weather.
  const struct {
    int season, day;
    int32_t temperatureDraw, hydrometryDraw;
    int32_t temperature, hydrometry;
  } cases[] = {
      // Spring (10..30, delta 4: R 5): 2 x day + r + 10 - 5. Hydrometry (40..80, delta
      // 6: R 7), summer curve with slope 40 / 5 = 8.
      {0, 0, 7, 3, 12, 36},
      {0, 9, 19, 13, 32, 13 + 80 - 8 * 2},
      // Summer (20..40, delta 2: R 3, r modulo 6): rising 4 a day to mid-season, then
      // falling from its third quarter. Hydrometry 0..20, delta 1: R 1, r modulo 2.
      {1, 2, 1, 1, 8 + 1 + 20 - 3, 2 * 4 + 1 + 0 - 1},
      {1, 5, 6 + 5, 0, 5 + 40 - 4 * (5 - 7), 0 + 20 - 4 * (5 - 7)},
      {1, 9, 0, 0, 40 - 4 * 2, 20 - 4 * 2},
      // Autumn (5..15, delta 0: R 1, r modulo 2): one tenth of 10 a day. Hydrometry 50..90,
      // delta 10 (R 11, r modulo 22).
      {2, 4, 3, 21, 4 + 1 + 5 - 1, 4 * 8 + 21 + 50 - 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "season " << c.season << " day " << c.day);
    cSeasons s;
    s.LoadIni(0, "SEASONS.INI");
    s.bFirstUpdate = 0;
    s.iSeason = c.season, s.iDay = c.day;
    NextDraws({c.temperatureDraw, c.hydrometryDraw, 0});
    EXPECT_EQ(s.Update(1), 0);
    EXPECT_EQ(s.iTemperature, c.temperature);
    EXPECT_EQ(s.iHydrometry, c.hydrometry);
  }
}

TEST_F(SeasonsTest, RainAndStormStartOnUnsignedThresholdsAndOnlyWhenNoneRuns) {
  folder.Write("INI/MenuPreferences.ini", "[Parameters]\nWEATHEREFFECTS=1\n");
  InitPackMeteo3D();
  cSeasons s;
  s.LoadIni(1, "SEASONS.INI");
  s.bFirstUpdate = 0;
  const int32_t summerMin = s.Hydrometry[1][0];
  auto run = [&](int32_t rainThreshold, int32_t stormThreshold, int32_t hydrometryMin, int32_t draw) {
    ClosePackMeteo3D();
    InitPackMeteo3D();
    received.clear();
    s.iRainThreshold = rainThreshold, s.iStormThreshold = stormThreshold;
    s.Hydrometry[1][0] = hydrometryMin;
    s.iDay = 0;
    NextDraws({0, 0, draw});
    s.Update(1);
  };
  // Thresholds of -1 (a missing key) never start anything, whatever the weather.
  run(-1, -1, summerMin, 7);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(lpMeteo3D->IsRaining());

  // A hydrometry of -21 gives a rain score of -2: above any positive threshold once
  // taken unsigned. The summer's rain lasts its RainMaxTime.
  run(3, -1, -21 + 1, 0);
  EXPECT_EQ(s.iHydrometry, -21);
  EXPECT_EQ(Ids(), std::vector<int32_t>({EVENT_RAIN_START}));
  EXPECT_EQ(lpMeteo3D->iRainDuration, 2000);

  // The storm score: (r + ((h + r) / 100) x (r + T) / 2) mod 100 with r the draw's low
  // three bits; here h = -1 (unsigned, huge): a storm with rain, both of StormMaxTime.
  run(-1, 0, -1 + 1, 8 + 5);
  EXPECT_EQ(s.iStormScore, int32_t((5u + ((uint32_t(-1) + 5u) / 100u) * (5u + uint32_t(s.iTemperature)) / 2u) % 100u));
  EXPECT_EQ(Ids(), std::vector<int32_t>({EVENT_RAIN_START, EVENT_STORM_START}));
  EXPECT_EQ(lpMeteo3D->iRainDuration, 5000);
  EXPECT_EQ(lpMeteo3D->iStormDuration, 5000);

  // While they run, wet days neither lengthen nor restart them.
  lpMeteo3D->Update(50);
  received.clear();
  for (int i = 0; i < 20; ++i) {
    NextDraws({0, 0, 13});
    s.Update(1);
  }
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(lpMeteo3D->iRainDuration, 5000);
  EXPECT_EQ(lpMeteo3D->iStormState, 50);
}

TEST_F(SeasonsTest, TheYearEndsWithACountdownThenWinterIsPending) {
  folder.Write("INI/MESSAGES.INI", "[Divers]\nAlertTimeBeforeWinter=30000\n");
  lpTheCamps = new C_THE_CAMPS;
  const int32_t human = lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0);
  const int32_t computer = lpTheCamps->AddCamp(CAMP_COMPUTER, 4, 0, 0, -1, 0);
  // A wild camp, past the ids 0..15 of the players, hears nothing.
  ASSERT_GT(lpTheCamps->AddCamp(CAMP_PREY, 3, 0, 0, -1, 0), 15);
  ASSERT_GE(human, 0);
  ASSERT_GE(computer, 0);
  CampJoueur = human;
  std::vector<std::string> trace;
  lpTraceLog = &trace;
  cInstalled<cRecordingPlayerOverlays> screen;
  InitPackSeasons(calendar);
  cSeasons& s = *lpSeasons;

  EXPECT_EQ(UpdateSeasons(&calendar, 1000), 7);
  EXPECT_TRUE(Ids().empty()) << "the first update is no new season";
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "cZRList::RenewPreyPredatorZones"), 1);
  EXPECT_EQ(s.bWinterPending, 0) << "nor a year's end";

  // Into autumn: each new season tells the local player's camp.
  while (s.iSeason != 2) UpdateSeasons(&calendar, 1000);
  EXPECT_EQ(Ids(), std::vector<int32_t>({EVENT_NEW_SEASON, EVENT_NEW_SEASON}));
  EXPECT_EQ(received[0].a, human);

  // 30 s before the year's end the countdown starts, at 10 degrees, and tells every camp.
  received.clear();
  while (s.iYearTimeLeft > 30000) UpdateSeasons(&calendar, 1000);
  EXPECT_EQ(s.bWinterCounterStarted, 0);
  EXPECT_TRUE(screen.winterCounterTexts.empty());
  UpdateSeasons(&calendar, 1);
  ASSERT_EQ(s.bWinterCounterStarted, 1);
  ASSERT_NE(s.lpWinterCounter, nullptr);
  EXPECT_STREQ(s.lpWinterCounter->szText,
               "10\xB0"
               "C");
  // Each update shows the countdown with its text.
  EXPECT_EQ(screen.winterCounterTexts, std::vector<std::string>{s.lpWinterCounter->szText});
  EXPECT_EQ(Ids(), std::vector<int32_t>({EVENT_WINTER_ALERT, EVENT_WINTER_ALERT}));
  EXPECT_EQ(received[0].a, human);
  EXPECT_EQ(received[1].a, computer);
  UpdateSeasons(&calendar, 14999);
  EXPECT_STREQ(s.lpWinterCounter->szText,
               "5\xB0"
               "C");
  while (s.iYearTimeLeft > 1) UpdateSeasons(&calendar, 1);
  EXPECT_STREQ(s.lpWinterCounter->szText,
               "0\xB0"
               "C");
  EXPECT_EQ(s.bWinterPending, 0);

  // The year's end: winter is pending for one frame, the countdown goes.
  trace.clear();
  EXPECT_EQ(UpdateSeasons(&calendar, 1) & SEASON_NEW_YEAR, SEASON_NEW_YEAR);
  EXPECT_EQ(s.bWinterPending, 1);
  EXPECT_EQ(s.bWinterCounterStarted, 0);
  EXPECT_EQ(s.lpWinterCounter, nullptr);
  const size_t shown = screen.winterCounterTexts.size();
  EXPECT_EQ(screen.winterCounterTexts.back(),
            "0\xB0"
            "C");
  EXPECT_TRUE(std::find(trace.begin(), trace.end(), "cZRList::RenewPreyPredatorZones") == trace.end())
      << "the zones are renewed by the year count 0 only";
  UpdateSeasons(&calendar, 1);
  EXPECT_EQ(s.bWinterPending, 0);
  EXPECT_EQ(screen.winterCounterTexts.size(), shown) << "no countdown after the year's end";
  lpTraceLog = nullptr;
}

TEST_F(SeasonsTest, NoAlertTimeShowsNoCountdown) {
  for (const char* alert : {"0", "-5"}) {
    folder.Write("INI/MESSAGES.INI", std::string("[Divers]\nAlertTimeBeforeWinter=") + alert + "\n");
    cSeasons s;
    s.LoadIni(0, "SEASONS.INI");
    for (int t = 0; t < 179000; t += 1000) s.Update(1000);
    EXPECT_EQ(s.iSeason, 2);
    EXPECT_EQ(s.bWinterCounterStarted, 0) << alert;
  }
}

TEST_F(SeasonsTest, TheSnowOfTheCountdownFallsThroughItsBox) {
  cWinterCounter counter(640);
  EXPECT_EQ(counter.Box.left, 518);
  EXPECT_EQ(counter.Box.right, 638);
  ASSERT_EQ(counter.Flakes.size(), size_t(50));
  for (const cSnowFlake& f : counter.Flakes) {
    EXPECT_GE(f.x, 518.0f);
    EXPECT_LT(f.x, 638.0f);
    EXPECT_GE(f.y, 1.0f);
    EXPECT_LT(f.y, 51.0f);
    EXPECT_GE(f.dy, 0.5f);
    EXPECT_LE(f.dy, 59.0f / 60.0f);
    EXPECT_EQ(f.layer, int(f.dy * 60.0f + 0.5f) - 40);
  }
  for (int i = 0; i < 200; ++i) counter.Step();
  EXPECT_LE(counter.Flakes.size(), size_t(100));
  for (const cSnowFlake& f : counter.Flakes) EXPECT_LE(f.y, 51.0f + 30.0f);
}

}  // namespace
