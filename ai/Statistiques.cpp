/*
 * Keeps the yearly graphs and the running scores of one camp. The constructor sizes the growth and
 * rate series to one slot per day of the year and gives each score a single slot. TakeSample
 * measures the camp, writes the slot of the current day and calls UpdateMaxCurrent, which copies
 * that day into the current values and stretches the growth scales. iIndice, the last recorded
 * day, links these steps and also tells GetValue which slot to read. Scores change through
 * AddValue, independently of the day.
 */
#include "ai/Statistiques.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/ResourceTypeValues.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"
#include "anthill/RoomTypes.h"
#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "surface/Seasons.h"
#include "world/CampCivilized.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"

namespace {

const int32_t SERIES_COUNT[NB_STATS_GROUPS] = {NB_STATS_GROWTH, NB_STATS_RATE, NB_STATS_SCORE};
// The caption key is this offset plus the series index: rate series 2 reads key 11 + 2 = 13.
const int32_t FIRST_CAPTION[NB_STATS_GROUPS] = {0, 11, 16};
const int32_t NB_LATTICE_ROOMS = 136;
const int32_t LAST_WORLD_INDEX = 8192;

int32_t AlliedControlledZones(const C_CAMP_CIVILIZED& camp) {
  return camp.IA_Observator ? camp.IA_Observator->GetAlliedControlledZones() : 0;
}
// 0 while the queen is in no room.
int32_t QueenHappiness(const C_AH_ANTHILL& anthill) {
  const auto* room = dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(anthill.GetBuiltRoom(anthill.RoomOfQueenWhereQueenIs));
  return room ? room->GetQueenHappiness() : 0;
}

int32_t MembersOfFighters(const C_CAMP_CIVILIZED& camp) {
  const T_SLOTLIST* list = camp.lpFightersList;
  if (!list) return 0;
  int32_t members = 0;
  for (int32_t slot = list->FirstSlot; slot != -1; slot = SlotList_next(list, slot)) {
    const int32_t id = WorldIdList_get(list, slot);
    // The upper bound is inclusive: id 8192 is looked up, 8193 is skipped.
    if (id < 0 || id > LAST_WORLD_INDEX) continue;
    if (const GroupeDravonel* group = GetGroupFromWorldId(id)) members += group->GetMemberCount();
  }
  return members;
}

int32_t BuiltRooms(const C_AH_ANTHILL& anthill) {
  int32_t n = 0;
  for (int32_t i = 0; i < NB_LATTICE_ROOMS; ++i) n += anthill.GetBuiltPlace(i) != nullptr;
  return n;
}

// The smallest non-zero and the largest material value of the resource types.
void MaterialValueBounds(int32_t* m, int32_t* M) {
  *m = 0;
  *M = 0;
  for (int32_t type = 0; type < NB_RESOURCE_TYPES; ++type) {
    const int32_t v = GetMaterialValueOfType(type);
    // Types worth nothing are skipped, which lets 0 in *m mean that no value was found yet. Values
    // 0, 4, 9, 2 give bounds 2 and 9; if all are zero both bounds stay 0, and MaterialQuality then
    // returns 0.
    if (v <= 0) continue;
    if (*m == 0 || v < *m) *m = v;
    if (v > *M) *M = v;
  }
}

}  // namespace

int32_t MaterialQuality(int32_t materialsStock, int32_t materialsSamples, int32_t m, int32_t M) {
  // Without samples, or with every material worth the same, there is no scale.
  if (materialsSamples <= 0 || M == m) return 0;
  const double mean = static_cast<double>(materialsStock) / materialsSamples;
  // Maps the mean value linearly, the smallest material value to 15 and the largest to 100. A
  // stock of 60 over 10 samples with bounds 2 and 10 has mean 6: 4 * 10.625 + 15 = 57.5, rounded
  // to 58.
  return static_cast<int32_t>(std::round((mean - m) * (85.0 / (M - m)) + 15.0));
}

cStatistiques::cStatistiques(int32_t camp) : iCamp(camp) {
  // The year is counted as three seasons.
  const int32_t days = lpSeasons ? lpSeasons->iNbDayPerSeason * 3 : 0;
  // A year of less than two days has no graph to spread over (and the scale would
  // divide by zero): the series then record nothing.
  if (days >= 2) {
    iSize = days;
    // A graph of iSize points has iSize - 1 gaps between them.
    iScaleX = STATS_GRAPH_WIDTH / (iSize - 1);
  } else if (lpSeasons) {
    WriteLog(("cStatistiques : a year of " + std::to_string(days) + " days keeps no statistics\n").c_str());
  }
  cIniFile texts("STATISTIQUE_TRAD.INI", nullptr, 24);
  char buffer[128];
  for (int32_t g = 0; g < NB_STATS_GROUPS; ++g)
    for (int32_t i = 0; i < SERIES_COUNT[g]; ++i) {
      S_STATS_SERIES& s = Groups[g][i];
      const std::string key = std::to_string(FIRST_CAPTION[g] + i);
      texts.GetString("STRING", key.c_str(), "", buffer, sizeof buffer);
      s.Caption = buffer;
      s.bPerDay = g == E_STATS_SCORE ? 0 : 1;
      s.iValue.assign(s.bPerDay ? static_cast<size_t>(iSize) : 1u, 0);
      // Rates keep a fixed scale for a maximum of 100; growth series start at 1 and are rescaled
      // as their maximum rises.
      s.fScaleY = g == E_STATS_RATE ? 100.0f / 36.0f : 1.0f;
      s.iMaxValue = g == E_STATS_RATE ? 100 : 0;
    }
}

int32_t cStatistiques::NbSeries(int32_t group) const {
  return group >= 0 && group < NB_STATS_GROUPS ? SERIES_COUNT[group] : 0;
}

S_STATS_SERIES* cStatistiques::Series(int32_t group, int32_t i) {
  // NbSeries gives 0 for an unknown group, so this one test rejects a bad group as well as a bad
  // index.
  return i >= 0 && i < NbSeries(group) ? &Groups[group][i] : nullptr;
}

const S_STATS_SERIES* cStatistiques::Series(int32_t group, int32_t i) const {
  return i >= 0 && i < NbSeries(group) ? &Groups[group][i] : nullptr;
}

void cStatistiques::TakeSample() {
  NoteTrace("cStatistiques::TakeSample", iCamp);
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  if (!camp) return;
  const int32_t day = lpSeasons ? lpSeasons->GetDayOfYear() : 0;
  const int32_t s1 = camp->lpWorkersList ? WorldIdList_count(camp->lpWorkersList) : 0;
  const int32_t s2 = MembersOfFighters(*camp);
  // Done before the day is checked, so the player's counter is refreshed even when the sample is
  // not recorded.
  if (camp->iCamp == CampJoueur) PlayerMessages->SetPlayerCounters(-1, -1, s1 + s2, -1);
  // A day outside the year (seasons longer than the ones the series were made for)
  // is not written.
  if (day < 0 || day >= iSize) return;
  iOldIndice = iIndice;
  // Must be set before UpdateMaxCurrent, which reads the slot it points to. A second sample on the
  // same day overwrites the first.
  iIndice = day;
  const C_AH_ANTHILL* anthill = camp->GetAnthill();
  const int32_t s3 = AlliedControlledZones(*camp);
  int32_t s4 = 0, s6 = 0, s7 = 0, s8 = 0;
  int32_t values[NB_STATS_MAX_SERIES] = {};
  int32_t rates[NB_STATS_RATE] = {};
  // Without an anthill its figures are recorded as 0, while workers, fighters and zones still
  // count.
  if (anthill) {
    s4 = BuiltRooms(*anthill);
    s6 = anthill->TotalMiellatStock;
    s7 = anthill->TotalFoodStock;
    s8 = anthill->GetTotalMaterials();
    values[9] = anthill->AverageOfLayCycleDuration / 1000;
    values[10] = anthill->lpStatCollectionBuildRoomTime
                     ? static_cast<int32_t>(anthill->lpStatCollectionBuildRoomTime->GetMean() / 1000)
                     : 0;
    rates[0] = anthill->lpStatCollectionAdaptWorker ? anthill->lpStatCollectionAdaptWorker->GetMean() : 0;
    rates[1] = QueenHappiness(*anthill);
    rates[2] = anthill->GetAverageStockFill();
    rates[3] = static_cast<int32_t>(anthill->GetAverageEfficiency());
    int32_t m = 0, M = 0;
    MaterialValueBounds(&m, &M);
    rates[4] = MaterialQuality(anthill->TotalMaterialsStock, anthill->TotalMaterialsSamples, m, M);
  }
  values[1] = s1;
  values[2] = s2;
  values[3] = s3;
  values[4] = s4;
  values[5] = s6 + s7;
  values[6] = s6;
  values[7] = s7;
  values[8] = s8;
  // The overall growth figure is a weighted sum. With 10 workers, 5 fighters, 1 zone, 8 rooms, 20
  // miellat, 100 food and 50 materials it is 10 * (60 + 50 + 61 + 160 + 40 + 100 + 50) = 5210.
  values[0] = 10 * (6 * s1 + 10 * s2 + 61 * s3 + 20 * s4 + 2 * s6 + s7 + s8);
  for (int32_t i = 0; i < NB_STATS_GROWTH; ++i) Groups[E_STATS_GROWTH][i].iValue[static_cast<size_t>(day)] = values[i];
  for (int32_t i = 0; i < NB_STATS_RATE; ++i) Groups[E_STATS_RATE][i].iValue[static_cast<size_t>(day)] = rates[i];
  UpdateMaxCurrent();
}

void cStatistiques::UpdateMaxCurrent() {
  // False when the series have no slots, which keeps the reads below in bounds; the scores are
  // refreshed either way.
  const bool hasDay = iIndice >= 0 && iIndice < iSize;
  for (int32_t i = 0; i < NB_STATS_GROWTH; ++i) {
    S_STATS_SERIES& s = Groups[E_STATS_GROWTH][i];
    if (!hasDay) break;
    s.iCurrentValue = s.iValue[static_cast<size_t>(iIndice)];
    if (s.iCurrentValue > s.iMaxValue) {
      s.iMaxValue = s.iCurrentValue;
      // The factor is 1/36, the same divisor as the fixed scale of the rates: a maximum of 720
      // gives 20. The maximum never falls here, so the scale does not shrink after a poor day.
      if (s.iMaxValue != 0) s.fScaleY = static_cast<float>(s.iMaxValue) * 0.027777778f;
    }
  }
  for (int32_t i = 0; i < NB_STATS_RATE && hasDay; ++i) {
    S_STATS_SERIES& s = Groups[E_STATS_RATE][i];
    s.iCurrentValue = s.iValue[static_cast<size_t>(iIndice)];
  }
  for (int32_t i = 0; i < NB_STATS_SCORE; ++i) {
    S_STATS_SERIES& s = Groups[E_STATS_SCORE][i];
    s.iCurrentValue = s.iValue[0];
  }
}

void cStatistiques::AddValue(int32_t i, int32_t n) {
  // Only the stored slot changes; iCurrentValue follows at the next UpdateMaxCurrent, whereas
  // GetValue sees the new total at once. An unknown index is ignored.
  if (S_STATS_SERIES* s = Series(E_STATS_SCORE, i)) s->iValue[0] += n;
}

int32_t cStatistiques::GetValue(int32_t group, int32_t i) const {
  const S_STATS_SERIES* s = Series(group, i);
  // -1 marks an unknown series, while a known daily series without a valid day gives 0.
  if (!s) return -1;
  if (!s->bPerDay) return s->iValue[0];
  return iIndice >= 0 && iIndice < iSize ? s->iValue[static_cast<size_t>(iIndice)] : 0;
}

// Empties the daily series but keeps their length, maxima and scales; the scores are not touched.
void cStatistiques::Clear() {
  for (int32_t g = E_STATS_GROWTH; g <= E_STATS_RATE; ++g)
    for (int32_t i = 0; i < SERIES_COUNT[g]; ++i) std::fill(Groups[g][i].iValue.begin(), Groups[g][i].iValue.end(), 0);
  iIndice = 0;
}
