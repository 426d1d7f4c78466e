// The world's live groups standing within a radius of a point, in the order of their
// world ids.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

inline std::vector<GroupeDravonel*> GroupsNear(float x, float y, float radius) {
  std::vector<GroupeDravonel*> groups;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (GroupeDravonel* g = GetLiveGroup(id); g && std::hypot(g->Position[0] - x, g->Position[1] - y) < radius)
      groups.push_back(g);
  return groups;
}
