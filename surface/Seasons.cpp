#include "surface/Seasons.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "anthill/TheAnthills.h"
#include "core/CosmeticRandom.h"
#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"
#include "surface/Meteo.h"
#include "surface/ZRList.h"
#include "world/PlayerOverlays.h"
#include "world/TheCamps.h"

cSeasons* lpSeasons = nullptr;
BYTE bFirstYear = 0;

namespace {

// Results of the curves are 32-bit values whatever the INI holds: sums and products
// are made wide and wrapped, so that no value of the file is undefined behaviour.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }

const char* const kSeasonNames[cSeasons::NB_SEASONS] = {"Spring", "Summer", "Autumn"};

void SendEvent(int32_t id, int32_t camp) {
  if (!lpSender) return;
  S_EVENEMENTSENT event = {id, camp, 0};
  lpSender->Send(&event);
}

// The summer curve: rising over the first half of the season, falling from its
// third quarter; `r` is the day's draw within 0 .. 2R.
int32_t SummerCurve(int32_t min, int32_t max, int32_t R, int64_t r, int32_t d, int32_t days) {
  const int32_t h = days / 2;
  const int64_t slope = static_cast<int64_t>(Wrap(int64_t{max} - min)) / h;
  if (d < h) return Wrap(int64_t{d} * slope + r + min - R);
  return Wrap(r + max - slope * (int64_t{d} - int64_t{days} * 3 / 4));
}

// The day's draw: the next table value modulo 2R, R being delta with its lowest bit set.
int64_t DayDraw(int32_t delta, int32_t* R) {
  *R = delta | 1;
  return int64_t{GetRandom()} % (2 * int64_t{*R});
}

}  // namespace

// ---------------------------------------------------------------------------------
// The countdown to winter

cWinterCounter::cWinterCounter(int screenWidth) : Box{screenWidth - 122, 1, screenWidth - 2, 51} {
  for (int i = 0; i < START_FLAKES; ++i) {
    AddFlake(0.0f);
    Flakes.back().y = static_cast<float>(Box.top + CosmeticRandom.Modulo(Box.bottom - Box.top));
  }
}

void cWinterCounter::AddFlake(float y) {
  cSnowFlake flake;
  flake.x = static_cast<float>(Box.left + CosmeticRandom.Modulo(Box.right - Box.left));
  flake.y = y;
  const int32_t k = CosmeticRandom.Modulo(30);
  flake.dy = static_cast<float>(30 + k) / 60.0f;
  flake.layer = k - 10;
  Flakes.push_back(flake);
}

void cWinterCounter::Step() {
  if (Flakes.size() < MAX_FLAKES) AddFlake(static_cast<float>(Box.top));
  for (cSnowFlake& flake : Flakes) {
    flake.x += flake.dx;
    flake.y += flake.dy;
    flake.dx = static_cast<float>(CosmeticRandom.Modulo(100) - 50) / 100.0f;
  }
  const float limit = static_cast<float>(Box.bottom + FADE_BELOW);
  std::erase_if(Flakes, [limit](const cSnowFlake& f) { return f.y > limit; });
}

void cWinterCounter::Draw() const { PlayerOverlays->DrawWinterCounter(*this); }

// ---------------------------------------------------------------------------------
// The calendar

cSeasons::~cSeasons() { delete lpWinterCounter; }

void cSeasons::LoadIni(int32_t startSeason, const char* iniName) {
  cIniFile ini(iniName, nullptr, 16);
  iNbDayPerSeason = ini.GetInt("SEASON", "NbDayPerSeason", -1);
  iSeasonDuration = ini.GetInt("SEASON", "SeasonDuration", -1);
  for (int s = 0; s < NB_SEASONS; ++s) {
    const std::string name = kSeasonNames[s];
    for (auto [table, section] : {std::pair{Temperature, "TEMPERATURE"}, std::pair{Hydrometry, "HYDROMETRY"}}) {
      table[s][T_MIN] = ini.GetInt(section, (name + "_T_Min").c_str(), -1);
      table[s][T_MAX] = ini.GetInt(section, (name + "_T_Max").c_str(), -1);
      table[s][DELTA_T] = ini.GetInt(section, (name + "_Delta_T").c_str(), -1);
    }
    RainMaxTime[s] = ini.GetInt("RAIN", (name + "_Time_Max").c_str(), -1);
    StormMaxTime[s] = ini.GetInt("STORM", (name + "_Time_Max").c_str(), -1);
  }
  iRainThreshold = ini.GetInt("RAIN", "Threshold", -1);
  iStormThreshold = ini.GetInt("STORM", "Threshold", -1);
  {
    cIniFile messages("MESSAGES.INI", nullptr, 64);
    iAlertTimeBeforeWinter = messages.GetInt("Divers", "AlertTimeBeforeWinter", 0);
  }

  // A year of days is a table of statistics for each series, and its length in ms an
  // int: a calendar that cannot run has neither days nor length, which a save gives back.
  bValid = ini.IsLoaded() && iNbDayPerSeason >= 2 && iNbDayPerSeason <= MAX_DAYS_PER_SEASON && iSeasonDuration > 0 &&
           iSeasonDuration <= INT32_MAX / NB_SEASONS;
  if (!ini.IsLoaded()) {
    WriteLog((std::string(".\\INI\\") + iniName + " is missing: the seasons stand still\n").c_str());
  } else if (!bValid) {
    WriteLog((std::string(".\\INI\\") + iniName + ": [SEASON] NbDayPerSeason must be 2 to " +
              std::to_string(MAX_DAYS_PER_SEASON) + " and SeasonDuration 1 to " +
              std::to_string(INT32_MAX / NB_SEASONS) + ": the seasons stand still\n")
                 .c_str());
  }
  if (!bValid) iNbDayPerSeason = iSeasonDuration = 0;

  iDayDuration = iNbDayPerSeason != 0
                     ? static_cast<int32_t>(std::lround(static_cast<double>(iSeasonDuration) / iNbDayPerSeason))
                     : 0;
  iSeason = startSeason >= 0 && startSeason < NB_SEASONS ? startSeason : SPRING;
  iYearCount = iDay = iDayTime = 0;
  iYearTimeLeft = Wrap(3 * int64_t{iSeasonDuration});
  iTemperature = iHydrometry = iRainScore = iStormScore = 0;
  bFirstUpdate = 1;
  bWinterCounterStarted = 0;
}

int cSeasons::Update(int32_t ms) {
  if (!bValid) return 0;
  int flags = 0;
  iDayTime = Wrap(int64_t{iDayTime} + ms);
  iYearTimeLeft = static_cast<int32_t>(U(iYearTimeLeft) - U(ms));

  if (iSeason == AUTUMN && !bWinterCounterStarted && iAlertTimeBeforeWinter > 0 &&
      U(iYearTimeLeft) < U(iAlertTimeBeforeWinter)) {
    StartWinterCounter();
    for (int32_t camp = 0; camp < 16; ++camp)
      if (lpTheCamps && lpTheCamps->GetCamp(camp)) SendEvent(EVENT_WINTER_ALERT, camp);
  }

  if (U(iDayTime) >= U(iDayDuration)) {
    iDayTime = static_cast<int32_t>(U(iDayTime) - U(iDayDuration));
    ++iDay;
    flags |= SEASON_NEW_DAY;
    if (U(iDay) >= U(iNbDayPerSeason)) {
      iDay = 0;
      ++iSeason;
      flags |= SEASON_NEW_SEASON;
      if (U(iSeason) >= NB_SEASONS) {
        iSeason = 0;
        ++iYearCount;
        iYearTimeLeft = Wrap(3 * int64_t{iSeasonDuration});
        flags |= SEASON_NEW_YEAR;
      }
    }
  }

  TemperatureStep();
  HydrometryStep();
  WeatherStep();

  if (bFirstUpdate) {
    bFirstUpdate = 0;
    flags |= SEASON_NEW_DAY | SEASON_NEW_SEASON | SEASON_NEW_YEAR;
  }
  return flags;
}

void cSeasons::TemperatureStep() {
  const int32_t* t = Temperature[iSeason];
  int32_t R = 0;
  const int64_t r = DayDraw(t[DELTA_T], &R);
  int32_t T;
  if (iSeason == SUMMER) {
    T = SummerCurve(t[T_MIN], t[T_MAX], R, r, iDay, iNbDayPerSeason);
  } else {
    const int64_t slope = static_cast<int64_t>(Wrap(int64_t{t[T_MAX]} - t[T_MIN])) / iNbDayPerSeason;
    T = Wrap(slope * iDay + r + t[T_MIN] - R);
  }
  if (T != iTemperature && lpTheAnthills) lpTheAnthills->UpdateLevelTemperatures(T);
  iTemperature = T;
}

void cSeasons::HydrometryStep() {
  const int32_t* h = Hydrometry[iSeason];
  int32_t R = 0;
  const int64_t r = DayDraw(h[DELTA_T], &R);
  iHydrometry = SummerCurve(h[T_MIN], h[T_MAX], R, r, iDay, iNbDayPerSeason);
}

void cSeasons::WeatherStep() {
  const uint32_t r = U(GetRandom()) & 7;
  iRainScore = iHydrometry / 10;
  iStormScore = static_cast<int32_t>((r + ((U(iHydrometry) + r) / 100) * (r + U(iTemperature)) / 2) % 100);
  // A running rain or storm is left to its own length: the calendar only starts one.
  // This step runs every frame; lengthening the rain by its whole season's maximum at
  // each wet frame would make it outlast the wet weather by hours, and restarting the
  // storm at each frame would cut every flash before its thunder. A rain that ends
  // while the weather is still wet starts again at the next frame, so the rain still
  // lasts as long as the weather stays wet.
  cMeteo3D* meteo = lpMeteo3D;
  if (!meteo) return;
  if (U(iStormScore) >= U(iStormThreshold)) {
    if (!meteo->IsRaining()) meteo->StartRain(StormMaxTime[iSeason]);
    if (!meteo->IsStorming()) meteo->StartStorm(StormMaxTime[iSeason]);
  } else if (U(iRainScore) >= U(iRainThreshold)) {
    if (!meteo->IsRaining()) meteo->StartRain(RainMaxTime[iSeason]);
  }
}

void cSeasons::StartWinterCounter() {
  bWinterCounterStarted = 1;
  delete lpWinterCounter;
  int32_t width = 0, height = 0;
  PlayerOverlays->GetScreenSize(&width, &height);
  lpWinterCounter = new cWinterCounter(width);
}

void cSeasons::StopWinterCounter() {
  delete lpWinterCounter;
  lpWinterCounter = nullptr;
}

// ---------------------------------------------------------------------------------
// The module

void InitPackSeasons(cSeasons& seasons) {
  lpSeasons = &seasons;
  lpSeasons->LoadIni(cSeasons::SPRING, "SEASONS.INI");
  bFirstYear = 1;
}

void ClosePackSeasons() {
  if (lpSeasons) lpSeasons->StopWinterCounter();
  lpSeasons = nullptr;
}

int UpdateSeasons(cSeasons* s, int ms) {
  NoteTrace("UpdateSeasons", ms);
  if (!s) return 0;
  const int flags = s->Update(ms);
  s->bWinterPending = 0;

  if (s->bWinterCounterStarted && s->lpWinterCounter && U(s->iYearTimeLeft) < U(s->iSeasonDuration) &&
      s->iAlertTimeBeforeWinter > 0) {
    // Ten degrees when the alert time is left, 0 at the year's end; kept within an int,
    // as the text shows it, however long the year is beside the alert time.
    const double unrounded = static_cast<double>(s->iYearTimeLeft) / s->iAlertTimeBeforeWinter * 10.0;
    const int degrees = static_cast<int>(std::lround(std::clamp(unrounded, 0.0, static_cast<double>(INT_MAX))));
    std::snprintf(s->lpWinterCounter->szText, sizeof s->lpWinterCounter->szText,
                  "%d\xB0"
                  "C",
                  degrees);
    s->lpWinterCounter->Step();
    s->lpWinterCounter->Draw();
  }

  if (flags & SEASON_NEW_YEAR) {
    if (bFirstYear) {
      bFirstYear = 0;
    } else {
      s->bWinterPending = 1;
      s->bWinterCounterStarted = 0;
      s->StopWinterCounter();
    }
    if (s->iYearCount == 0) RenewPreyPredatorZones();
  } else if (flags & SEASON_NEW_SEASON) {
    SendEvent(EVENT_NEW_SEASON, CampJoueur);
  }
  return flags;
}

void RenewPreyPredatorZones() {
  NoteTrace("cZRList::RenewPreyPredatorZones");
  if (lpZRList) lpZRList->RenewPreyPredatorZones();
}

void StopAmbientSounds() {
  if (lpSoundKernel) lpSoundKernel->StopAllSounds();
  if (lpSoundManage) lpSoundManage->Reset();
}
