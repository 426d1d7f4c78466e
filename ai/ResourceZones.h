// The level's food and material zones as the computer players read them: their
// rectangles, riches and owners, and the exploitation count the zone keeps for a camp.
#pragma once
#include <cstdint>

enum { AI_ZONE_MATERIAL = 1, AI_ZONE_FOOD = 2 };

struct S_AI_RESOURCE_ZONE {
  int32_t index = -1;  // in the zone list
  int32_t type = 0;    // AI_ZONE_MATERIAL or AI_ZONE_FOOD
  float fXMin = 0.0f, fXMax = 0.0f, fYMin = 0.0f, fYMax = 0.0f;
  float centreX = 0.0f, centreY = 0.0f;
  int32_t richness = 0;
  int32_t baseQuantity = 0;
  int32_t owner = -1;
  int32_t quantity = 0;  // what the zone holds now
  bool settled = false;  // its owner no longer changes
};

// Where the zones come from: the level's zone list unless a source is installed
// (tests and benchmarks install theirs).
class IResourceZonesForAI {
 public:
  virtual ~IResourceZonesForAI() = default;
  // Slots of the zone list, used or not.
  virtual int32_t GetNbSlots() const = 0;
  // The food or material zone of a slot; false for an empty slot or another kind.
  virtual bool GetZone(int32_t index, S_AI_RESOURCE_ZONE* zone) const = 0;
  // The zone re-evaluates whether the camp works in it.
  virtual void UpdateExploitation(int32_t index, int32_t camp) = 0;
};
extern IResourceZonesForAI* lpResourceZonesForAI;

int32_t GetNbResourceZoneSlots();
bool GetResourceZone(int32_t index, S_AI_RESOURCE_ZONE* zone);
void UpdateZoneExploitation(int32_t index, int32_t camp);
