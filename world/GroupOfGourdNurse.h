// Gourd-nurse groups: fighters whose abdomen fills over time in stages; from the
// first stage on, a nurse heals a nearby wounded fighter group of its camp with a
// zone effect.
#pragma once
#include <cstdint>

#include "world/GroupeCombattantesDravonel.h"

class GroupOfGourdNurse : public GroupeCombattantesDravonel {
 public:
  explicit GroupOfGourdNurse(const S_GROUP_CREATION* record)
      : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_GOURD_NURSE) {}
  // Its members are gourd nurses.
  void CreateMembers(S_GROUP_CREATION* record) override;
  // Every 50 ms step: the fill timer and state, pushed to the members, then at most
  // one heal every 1001 ms once the first stage is reached.
  void UpdateNurse();

  float fFillTimer = 0.0f;
  int32_t iFillState = 0;
  int32_t dwLastHeal = 0;
};

// The zone effect that heals a group.
enum { ZONE_EFFECT_HEAL = 12 };
