// The fighter choice of a computer camp: which of its fighter groups staff an
// objective. Candidates come from the army pool and, by objective kind, from the
// engaged groups; they are ranked by distance to the objective's point or by speed,
// and taken until a strength or a number of groups is reached, within a cap that
// keeps groups back for the defence of the anthill. The choice moves no group between
// the camp's lists: the objective engages the groups it keeps.
//
//   int32_t chosen[MAX_CHOSEN_FIGHTERS];
//   const int32_t n = manager->ChooseFighters(chosen, required, 0, x, y, kind, 0, 1.2f);
#pragma once
#include <cstdint>

#include "ai/ArmyManager.h"

// The map cell of a world coordinate, rounded down (a point left of the map is in a
// negative cell).
int32_t FloorMapCell(float v);

// One group considered by a choice.
struct _TriFighter {
  int32_t id = 0;
  // Squared distance from the objective's point to the mean position of the members.
  float distance2 = 0.0f;
  int32_t strength = 0;
  // The flying speed of a flying group, else its ground speed.
  float speed = 0.0f;
};

// The position of a camp's anthill on the map (its entrance cell, in world units);
// false, leaving x and y, when the camp has no anthill.
bool GetAnthillPosition(int32_t camp, float* x, float* y);
