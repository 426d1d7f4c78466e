/*
 * Turns the skirmish's flags into alliances, set both ways: flagged slots join the player, and
 * only if one did do the unflagged others ally with each other. Slot 2 stands for camp 9, the slot
 * plus 7.
 */
#include <algorithm>

#include "core/GameSettings.h"
#include "mission/MissionWorld.h"
#include "world/TheCamps.h"

void MakeSkirmishAlliances() {
  if (!lpTheCamps) return;
  const int32_t slots = std::min<int32_t>(std::max<int32_t>(iNbSkirmishAlliances, 0), NB_SKIRMISH_SLOTS);
  bool allied = false;
  for (int32_t i = 0; i < slots; ++i) {
    if (i == CampJoueur || !SkirmishAlliances[i]) continue;
    lpTheCamps->MakeAllies(CampJoueur, i + 7);
    lpTheCamps->MakeAllies(i + 7, CampJoueur);
    allied = true;
  }
  if (!allied) return;
  for (int32_t a = 0; a < slots; ++a)
    for (int32_t b = 0; b < slots; ++b)
      if (a != b && a != CampJoueur && b != CampJoueur && !SkirmishAlliances[a] && !SkirmishAlliances[b]) {
        lpTheCamps->MakeAllies(a + 7, b + 7);
        lpTheCamps->MakeAllies(b + 7, a + 7);
      }
}
