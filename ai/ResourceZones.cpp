/*
 * Gives the computer players one way to read resource zones and refresh their exploitation. Each
 * public function asks the installed source first and falls back to the level's zone list only
 * when there is none, so the two are never mixed.
 */
#include "ai/ResourceZones.h"

#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"

IResourceZonesForAI* lpResourceZonesForAI = nullptr;

namespace {

// The level's zone list, read as the computer players see its zones.
cZRFoodMaterial* FoodOrMaterialZone(int32_t index) {
  cZoneRessource* zone = lpZRList ? lpZRList->GetZone(index) : nullptr;
  // Null for a missing zone, another kind, or an object that is not a cZRFoodMaterial.
  return zone && zone->IsFoodOrMaterial() ? dynamic_cast<cZRFoodMaterial*>(zone) : nullptr;
}

}  // namespace

int32_t GetNbResourceZoneSlots() {
  if (lpResourceZonesForAI) return lpResourceZonesForAI->GetNbSlots();
  return lpZRList ? lpZRList->GetNbSlots() : 0;
}

bool GetResourceZone(int32_t index, S_AI_RESOURCE_ZONE* zone) {
  if (lpResourceZonesForAI) return zone && lpResourceZonesForAI->GetZone(index, zone);
  const cZRFoodMaterial* z = FoodOrMaterialZone(index);
  // On failure the caller's structure is left untouched.
  if (!zone || !z) return false;
  zone->index = index;
  // FoodOrMaterialZone has already dropped other kinds, so whatever is not food here is material.
  zone->type = z->iType == ZONE_FOOD ? AI_ZONE_FOOD : AI_ZONE_MATERIAL;
  zone->fXMin = z->fXMin;
  zone->fXMax = z->fXMax;
  zone->fYMin = z->fYMin;
  zone->fYMax = z->fYMax;
  zone->centreX = z->fCentreX;
  zone->centreY = z->fCentreY;
  zone->richness = z->iRichness;
  zone->baseQuantity = z->iBaseQuantity;
  zone->owner = z->iOwner;
  zone->quantity = z->iCurrentQuantity;
  zone->settled = z->bOwnerFixed != 0;
  return true;
}

void UpdateZoneExploitation(int32_t index, int32_t camp) {
  if (lpResourceZonesForAI) {
    lpResourceZonesForAI->UpdateExploitation(index, camp);
    return;
  }
  if (cZRFoodMaterial* z = FoodOrMaterialZone(index)) z->UpdateExploitation(camp);
}
