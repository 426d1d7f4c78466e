/*
 * Saves or loads one camp's statistics through a single list of Raw calls, so their order is the
 * chunk's layout. On a load the header is checked before the series are touched, and a refusal
 * returns 0.
 */
#include <cstdint>
#include <string>

#include "ai/Statistiques.h"
#include "core/Maths.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"

int cStatistiques::cStatistiques__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* stats = static_cast<cStatistiques*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // The day arrays are those the set-up made for the level's year.
  const int32_t days = stats->iSize;
  // From here a load overwrites iSize too, which is why the set-up's value was copied first. The
  // header takes 25 bytes: six words and the one byte of bDrawTitle.
  int bytes = s.Raw(&stats->iOldIndice, 4);
  bytes += s.Raw(&stats->iIndice, 4);
  bytes += s.Raw(&stats->iCamp, 4);
  bytes += s.Raw(&stats->iScaleX, 4);
  bytes += s.Raw(&stats->bDrawTitle, 1);
  bytes += s.Raw(&stats->iSize, 4);
  bytes += s.Raw(&stats->iCurrentGroupOfStats, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    // Without a year the only index accepted is 0.
    const int32_t lastDay = days > 0 ? days - 1 : 0;
    std::string bad;
    if (stats->iSize != days)
      bad = "une annee de " + std::to_string(stats->iSize) + " jours au lieu de " + std::to_string(days);
    else if (!Within(stats->iIndice, 0, lastDay))
      bad = "le jour " + std::to_string(stats->iIndice);
    else if (!Within(stats->iOldIndice, 0, lastDay))
      bad = "la veille " + std::to_string(stats->iOldIndice);
    else if (!Within(stats->iScaleX, 0, STATS_GRAPH_WIDTH))
      bad = "l'echelle " + std::to_string(stats->iScaleX);
    else if (!Within(stats->iCurrentGroupOfStats, 0, NB_STATS_GROUPS - 1))
      bad = "le groupe " + std::to_string(stats->iCurrentGroupOfStats);
    if (!bad.empty()) {
      s.Refuse("Probleme: statistiques invalides: " + bad + "\n");
      return 0;
    }
  }
  for (int32_t g = 0; g < NB_STATS_GROUPS; ++g)
    for (int32_t i = 0; i < stats->NbSeries(g); ++i) {
      S_STATS_SERIES& series = stats->Groups[g][i];
      // The length of iValue is not stored: the series' own size sets how much is read. A series
      // of 8 days takes 8 * 4 + 12 = 44 bytes.
      for (int32_t& value : series.iValue) bytes += s.Raw(&value, 4);
      bytes += s.Raw(&series.fScaleY, 4);
      bytes += s.Raw(&series.iMaxValue, 4);
      bytes += s.Raw(&series.iCurrentValue, 4);
    }
  return bytes;
}
