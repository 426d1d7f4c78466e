// The statistics of a colony camp: day-by-day series of its population, power,
// anthill and stocks over the current year, a few rates and five running scores,
// and the series the player picks for the small graph of the interface's third tab
// (which the interface draws). The winter report, the mission script and the HUD counters read single
// values from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class C_FILE_CHUNKED;

enum E_STATS_GROUP { E_STATS_GROWTH = 0, E_STATS_RATE = 1, E_STATS_SCORE = 2, NB_STATS_GROUPS = 3 };

enum {
  NB_STATS_GROWTH = 11,
  NB_STATS_RATE = 5,
  NB_STATS_SCORE = 5,
  NB_STATS_MAX_SERIES = 11,
  STATS_GRAPH_WIDTH = 240,
  STATS_GRAPH_HEIGHT = 37,
  STATS_GRAPH_COLOUR = 3840,
  // The score counters the game raises.
  STATS_SCORE_KILLS = 0,
  STATS_SCORE_LOSSES = 1,
  STATS_SCORE_HATCHED = 2,
  STATS_SCORE_STORED = 3,
  STATS_SCORE_BUILT = 4,
};

struct S_STATS_SERIES {
  std::string Caption;
  // One value a day of the year, or a single one for the scores.
  std::vector<int32_t> iValue;
  float fScaleY = 1.0f;
  int32_t iMaxValue = 0;
  int32_t iCurrentValue = 0;
  uint8_t bPerDay = 1;
};

class cStatistiques {
 public:
  explicit cStatistiques(int32_t camp = -1);
  cStatistiques(const cStatistiques&) = delete;
  cStatistiques& operator=(const cStatistiques&) = delete;

  // Today's value of every growth and rate series (the camps' 400 ms step, outside
  // network games); for the local player the HUD's third counter follows.
  void TakeSample();
  void UpdateMaxCurrent();
  // Adds n to score series i.
  void AddValue(int32_t i, int32_t n);
  // Growth or rate series i at the last sampled day (group 0 or 1), score i (group 2);
  // -1 for any other group or series.
  int32_t GetValue(int32_t group, int32_t i) const;
  // The year's end: every growth and rate series back to 0 (the scores stay).
  void Clear();
  int32_t NbSeries(int32_t group) const;
  S_STATS_SERIES* Series(int32_t group, int32_t i);
  const S_STATS_SERIES* Series(int32_t group, int32_t i) const;
  // The body of the camp's statistics chunk: the day index, the camp, the graph's
  // scale and group, then every series (a value a day of the year for the growth and
  // rate series, one for the scores) with its scale, maximum and current value. A
  // load reads into the series this set-up made: a save of another year's length, or
  // an index out of its bounds, fails the load.
  static int cStatistiques__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp = -1;
  int32_t iIndice = 0;
  int32_t iOldIndice = 0;
  // Days in a year, 0 when the seasons give less than 2 (no series is then written).
  int32_t iSize = 0;
  // Pixels a day on the graph.
  int32_t iScaleX = 0;
  uint8_t bDrawTitle = 0;
  int32_t iCurrentGroupOfStats = E_STATS_GROWTH;
  // The selected series of each group, -1 none.
  int32_t SelectedSeries[NB_STATS_GROUPS] = {-1, -1, -1};

 private:
  S_STATS_SERIES Groups[NB_STATS_GROUPS][NB_STATS_MAX_SERIES];
};

// The material quality rate: the mean material value of the stored samples between
// the smallest non-zero value m and the largest M of the resource types, scaled to
// 15..100; 0 without samples or when m equals M.
int32_t MaterialQuality(int32_t materialsStock, int32_t materialsSamples, int32_t m, int32_t M);
