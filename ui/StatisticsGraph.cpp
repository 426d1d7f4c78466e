#include "ui/StatisticsGraph.h"

#include <cstdio>
#include <cstdlib>

#include "render/Font.h"
#include "render/Screen.h"
#include "world/PlayerMessages.h"

namespace {

// The caption and value are written in SmallFont_Green.
constexpr int32_t CAPTION_FONT = 10;

// Bresenham; points off the graph are skipped so a value above the scale's maximum
// cannot write outside it.
void GraphLine(std::vector<uint16_t>& pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    if (x0 >= 0 && x0 < STATS_GRAPH_WIDTH && y0 >= 0 && y0 < STATS_GRAPH_HEIGHT)
      pixels[static_cast<size_t>(y0) * STATS_GRAPH_WIDTH + static_cast<size_t>(x0)] = STATS_GRAPH_COLOUR;
    if (x0 == x1 && y0 == y1) break;
    const int32_t e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace

// The graph is composed in memory and blitted: no screen surface is made for it, so
// there is none whose creation could fail.
std::vector<uint16_t> StatisticsGraph(const cStatistiques& stats, const S_STATS_SERIES& series) {
  std::vector<uint16_t> pixels(static_cast<size_t>(STATS_GRAPH_WIDTH) * STATS_GRAPH_HEIGHT, 0);
  const float scale = series.fScaleY > 0.0f ? series.fScaleY : 1.0f;
  auto rowOf = [&](int32_t value) { return 36 - static_cast<int32_t>(static_cast<float>(value) / scale); };
  for (int32_t i = 0; i < stats.iIndice && i + 1 < stats.iSize && static_cast<size_t>(i + 1) < series.iValue.size();
       ++i)
    GraphLine(pixels, i * stats.iScaleX, rowOf(series.iValue[static_cast<size_t>(i)]), (i + 1) * stats.iScaleX,
              rowOf(series.iValue[static_cast<size_t>(i + 1)]));
  return pixels;
}

void DrawStatistics(cStatistiques& stats) {
  const int32_t group = stats.iCurrentGroupOfStats;
  if (group < 0 || group >= NB_STATS_GROUPS) return;
  const S_STATS_SERIES* series = stats.Series(group, stats.SelectedSeries[group]);
  if (!series) return;
  // The rectangles follow the text zone of the interface, which may be laid out after
  // the camps are made.
  int32_t x = 0, y = 0;
  PlayerMessages->GetMessageZonePosition(&x, &y);
  if (series->bPerDay && stats.iSize >= 2 && lpScreen) {
    const std::vector<uint16_t> graph = StatisticsGraph(stats, *series);
    const BLOCK_BUFFER block{graph.data(), STATS_GRAPH_WIDTH, STATS_GRAPH_HEIGHT, x, y + 12};
    lpScreen->AfficheBuffer(&block);
  }
  cFont* font = lpPolices[CAPTION_FONT];
  // The whole picture is drawn again every frame, so the caption is too; the flag
  // only says the series changed.
  stats.bDrawTitle = 0;
  if (!font) return;
  const RECT caption{x, y - 2, x + 185, y + 10};
  font->AfficheChaineRect(series->Caption.c_str(), &caption, 0);
  char value[32];
  std::snprintf(value, sizeof value, "%d", series->iCurrentValue);
  const RECT place{x + 200, y - 2, x + 225, y + 10};
  font->AfficheChaineRect(value, &place, 0);
}
