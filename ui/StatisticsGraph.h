// The small graph of the interface's third tab: the series of a camp's statistics
// that the player picked, with its caption and today's value, laid out from the text
// zone of the interface.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/Statistiques.h"

// The series' graph, STATS_GRAPH_WIDTH x STATS_GRAPH_HEIGHT pixels row by row: the
// days up to the last sampled one joined in STATS_GRAPH_COLOUR, the parts of a line
// that leave the graph cut.
std::vector<uint16_t> StatisticsGraph(const cStatistiques& stats, const S_STATS_SERIES& series);

// Draws the selected series of the current group, when there is one.
void DrawStatistics(cStatistiques& stats);
