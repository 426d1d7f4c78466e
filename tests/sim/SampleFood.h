// What the food tests read of the running sample: a camp's food in store, its members
// and a band of its fighters that eats from its anthill.
#pragma once
#include <cstdint>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace sample_food {

enum { PLAYER_CAMP = 0, COMPUTER_CAMP = 8, CLASS_BEETLES = 108, CLASS_GNATS = 109, RACE_PREY = 8, RACE_PREDATORS = 9 };

inline int32_t Food(int32_t camp) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  return anthill ? anthill->TotalFoodStock + anthill->TotalMiellatStock : -1;
}
// A band of fighters of the camp that eats from the anthill.
inline GroupeDravonel* Eater(int32_t camp) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetGroupFromWorldId(id);
    if (g && g->Camp == camp && !g->IsWorkerGroup() && !g->HasKindFlag(KIND_QUEEN) && g->iClassIndex != CLASS_BEETLES &&
        g->iClassIndex != CLASS_GNATS && g->GetMemberCount() > 0)
      return g;
  }
  return nullptr;
}
inline int32_t Members(int32_t camp) {
  int32_t n = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp) n += g->GetMemberCount();
  return n;
}

}  // namespace sample_food
