// The calendar of a one-player game: days, three seasons (0 spring, 1 summer,
// 2 autumn) and years, with a temperature and a hydrometry that follow each season's
// curve and start the rains and storms of the weather. Late in autumn a countdown to
// winter falls at the top right of the screen; at the year's end the winter-pending
// flag makes the next in-game frame strike winter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Win.h"

// Values of the calendar's update.
enum : int { SEASON_NEW_DAY = 1, SEASON_NEW_SEASON = 2, SEASON_NEW_YEAR = 4 };
// Event ids sent on the bus: a new season (with the local player's camp) and the
// winter alert (once for every camp).
constexpr int32_t EVENT_NEW_SEASON = 0x50002;
constexpr int32_t EVENT_WINTER_ALERT = 0x50003;

// One snowflake of the countdown: position, motion and its layer (below zero it
// falls behind the text).
struct cSnowFlake {
  float x = 0.0f;
  float y = 0.0f;
  float dx = 0.0f;
  float dy = 0.0f;
  int32_t layer = 0;
};

// The countdown to winter: a thermometer text in a box at the top right of the
// screen, with snow falling through it.
class cWinterCounter {
 public:
  enum { START_FLAKES = 50, MAX_FLAKES = 100, FADE_BELOW = 30 };
  explicit cWinterCounter(int screenWidth);

  // One step of the snow: a new flake at the box's top while fewer than 100 fall,
  // every flake moves and takes a new sideways drift, those 30 pixels below the box go.
  void Step();
  // Shown by the player's interface: the text between two layers of flakes (the
  // flakes of a layer below zero fall behind it).
  void Draw() const;

  RECT Box;
  char szText[16] = {};
  std::vector<cSnowFlake> Flakes;

 private:
  void AddFlake(float y);
};

// What a winter cost one camp.
struct S_CAMP_WINTER {
  int32_t iFightersOutside = 0;
  int32_t iWorkersOutside = 0;
  int32_t iFightersHunger = 0;
  int32_t iWorkersHunger = 0;
  int32_t iFightersLeft = 0;
  int32_t iWorkersLeft = 0;
};
struct S_WINTER_REPORT {
  S_CAMP_WINTER Camps[16];
  int32_t iPredatorsKilled = 0;
  int32_t iPreysKilled = 0;
};

class cSeasons {
 public:
  enum { SPRING, SUMMER, AUTUMN, NB_SEASONS };
  enum { T_MIN, T_MAX, DELTA_T };
  // The most days a season may have.
  enum { MAX_DAYS_PER_SEASON = 10000 };

  cSeasons() = default;
  ~cSeasons();
  cSeasons(const cSeasons&) = delete;
  cSeasons& operator=(const cSeasons&) = delete;

  // Reads the calendar from the INI file (".\INI\" + name) and starts the year at
  // that season (spring for one outside 0..2). A file that is missing, or whose
  // NbDayPerSeason is outside 2..MAX_DAYS_PER_SEASON or SeasonDuration outside 1 to a
  // third of the int range, is reported and leaves the calendar still, with no day.
  void LoadIni(int32_t startSeason, const char* iniName);
  // Advances the clock by `ms`; returns the SEASON_NEW_* flags (all three on the
  // first call).
  int Update(int32_t ms);

  int32_t GetDayOfYear() const { return iDay + iNbDayPerSeason * iSeason; }
  int32_t GetSeason() const { return iSeason; }
  bool IsRunning() const { return bValid != 0; }

  void StartWinterCounter();
  void StopWinterCounter();

  // The year's end: the groups outside that winter kills, the colonies' hunger, the
  // report's lines for the winter page, and a new year of statistics.
  void WinterReport();
  // Every lethal-winter group with members: prey and predators die wherever they
  // are, the others when they stand outside every anthill (queens excepted).
  void CountWinterVictims();
  S_WINTER_REPORT Report;
  std::vector<std::string> WinterLines;

  int32_t Temperature[NB_SEASONS][4] = {};
  int32_t Hydrometry[NB_SEASONS][4] = {};
  int32_t RainMaxTime[NB_SEASONS] = {};
  int32_t StormMaxTime[NB_SEASONS] = {};
  BYTE bFirstUpdate = 1;
  BYTE bWinterCounterStarted = 0;

  int32_t iYearCount = 0;
  int32_t iSeason = 0;
  int32_t iDay = 0;
  int32_t iNbDayPerSeason = 0;
  int32_t iDayDuration = 0;
  int32_t iSeasonDuration = 0;
  int32_t iDayTime = 0;
  int32_t iYearTimeLeft = 0;
  int32_t iTemperature = 0;
  int32_t iHydrometry = 0;
  int32_t iRainScore = 0;
  int32_t iStormScore = 0;
  int32_t iRainThreshold = -1;
  int32_t iStormThreshold = -1;
  BYTE bWinterPending = 0;  // set when a year ends; the in-game frame then starts winter

  // MESSAGES.INI [Divers] AlertTimeBeforeWinter: how long before the year's end the
  // countdown starts (ms); none when not positive.
  int32_t iAlertTimeBeforeWinter = 0;
  BYTE bValid = 0;  // the INI gave a calendar that can run
  cWinterCounter* lpWinterCounter = nullptr;

 private:
  void TemperatureStep();
  void HydrometryStep();
  void WeatherStep();
};

extern cSeasons* lpSeasons;
// Set at creation; the first year's end only clears it.
extern BYTE bFirstYear;

// The seasons' module over a calendar its owner (the mission's world) holds: `seasons`
// becomes the calendar lpSeasons names, with spring from "SEASONS.INI"; throws when it
// cannot. The close stops the calendar's winter counter and clears the name; the
// calendar stays its owner's.
void InitPackSeasons(cSeasons& seasons);
void ClosePackSeasons();

// One in-game frame of `seasons`: the clock, the countdown, the year's end and the new
// season's event. Returns the clock's flags (none without a calendar).
int UpdateSeasons(cSeasons* seasons, int ms);
// The first year's renewal of the prey and predator zones.
void RenewPreyPredatorZones();
// The winter `seasons` holds pending: stops rain and storm, shows the winter report and
// refreshes the zones after winter.
void StartWinter(cSeasons& seasons, int ms);
// Renews every zone, shows the items of the zones of the loaded blocks again and gives
// every zone without a flying icon one.
void RefreshZonesAfterWinter();

// The colony's losses to hunger: the food its fighters and workers inside need for
// the winter beyond its stocks, shared by their numbers, above the minimums kept.
// None when nobody is inside or no food is needed per insect.
struct S_HUNGER_LOSSES {
  int32_t fighters;
  int32_t workers;
};
S_HUNGER_LOSSES ComputeHungerLosses(int32_t fighters, int32_t workers, float food, float foodPerUnit,
                                    int32_t minFighters, int32_t minWorkers);
// Kill n insects of the camp's fighter (workers') groups inside an anthill, one per
// group and pass; returns how many died.
int32_t KillFightersForWinter(int32_t n, int32_t camp);
int32_t KillWorkersForWinter(int32_t n, int32_t camp);
// Resets the sound manager and stops every sound (after the winter report).
void StopAmbientSounds();
