// The anthill camera (least form until the anthill camera is built): which anthill
// each player's camera shows.
#pragma once
#include <cstdint>

enum { NB_WATCHING_ENTRIES = 8 };

struct S_ANTHILL_WATCHING {
  int32_t iAnthill;  // the anthill shown, -1 none
  int32_t bActive;
};

// One entry per network player (the local player's alone outside network games).
extern S_ANTHILL_WATCHING AnthillWatching[NB_WATCHING_ENTRIES];

// True when one of the first `players` entries is active and shows that anthill.
bool IsAnthillWatched(int32_t anthill, int32_t players = 1);
