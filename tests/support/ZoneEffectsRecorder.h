// Stands in for the mission's zone-effects object while it lives: keeps every zone
// effect the game starts, in order, so that a test sees which effects a blow, a death
// or a heal starts, where and for whom.
#pragma once
#include <cstdint>
#include <vector>

#include "mission/ZoneEffets.h"

class ZoneEffectsRecorder : public C_The_ZoneEffets {
 public:
  struct Started {
    int32_t type;
    float param;
    float x, y;
    int32_t camp;
    const Insecte* source;
  };

  ZoneEffectsRecorder() : lpPrevious(The_Zone_Effets) { The_Zone_Effets = this; }
  ~ZoneEffectsRecorder() override { The_Zone_Effets = lpPrevious; }

  void CreateZoneEffect(int32_t type, float param, float x, float y, int32_t camp, Insecte* source) override {
    started.push_back(Started{type, param, x, y, camp, source});
  }

  // The types started, in order.
  std::vector<int32_t> Types() const {
    std::vector<int32_t> types;
    for (const Started& s : started) types.push_back(s.type);
    return types;
  }
  // How many effects of a type were started.
  int Count(int32_t type) const {
    int n = 0;
    for (const Started& s : started) n += s.type == type;
    return n;
  }

  std::vector<Started> started;

 private:
  C_The_ZoneEffets* lpPrevious;
};
