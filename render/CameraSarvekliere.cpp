#include "render/CameraSarvekliere.h"

#include <cmath>

CameraSarvekliere* lpCameraSarvekliere = nullptr;

float CameraSarvekliere::GetEyeHeight() const { return fLookAtHeight - std::cos(fPitch) * fDistance; }

S_ANTHILL_WATCHING AnthillWatching[NB_WATCHING_ENTRIES] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0},
                                                           {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

bool IsAnthillWatched(int32_t anthill, int32_t players) {
  if (players > NB_WATCHING_ENTRIES) players = NB_WATCHING_ENTRIES;
  for (int32_t i = 0; i < players; ++i)
    if (AnthillWatching[i].bActive && AnthillWatching[i].iAnthill == anthill) return true;
  return false;
}
