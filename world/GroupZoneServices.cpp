/*
 * Answers questions about the level's resource zones and marks the items in them, working through
 * lpZRList. A zone is named by its index in that list, an item by its slot in the zone or by a
 * node pointer that callers hold between calls. Such a pointer is looked up among the items the
 * zones hold before it is written or extracted through. A missing list or zone gives null, -1, 0
 * or false, so callers need no check of their own.
 */
#include "world/GroupZoneServices.h"

#include <algorithm>
#include <vector>

#include "ai/Observator.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

namespace {

// The first item of a non-empty food or material zone, null when none.
cResourceInstance* FirstItem(int32_t zone, int32_t* slot) {
  // The cast gives null both for a missing zone and for a zone of another kind, so either one
  // simply has no first item.
  auto* z = lpZRList ? dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(zone)) : nullptr;
  if (!z || z->IsEmpty() || z->GetItemCount() == 0) return nullptr;
  *slot = z->PickItem(true);
  return *slot >= 0 ? z->GetItem(*slot) : nullptr;
}

// One view per slot of the list, so that views handed out stay valid while the list
// keeps its size; each is rewritten from its zone whenever it is read.
std::vector<S_WILD_ZONE> Views;

// The item when a zone still holds it.
cResourceInstance* HeldItem(void* node) {
  auto* item = static_cast<cResourceInstance*>(node);
  if (!item || !lpZRList) return nullptr;
  // The pointer is only searched for, not read through here, because the item may be gone by now.
  // The price is a search of the zones up to the one that holds it.
  for (int32_t zone = 0; zone < lpZRList->GetNbSlots(); ++zone)
    if (lpZRList->FindItemInZone(zone, item) >= 0) return item;
  return nullptr;
}

}  // namespace

void MarkCarriedItem(void* node, int32_t group) {
  if (cResourceInstance* item = HeldItem(node)) item->iGroupCarrierOMId = group;
}

int32_t CarriedItemSlot(void* node, int32_t zone) {
  return node && lpZRList ? lpZRList->FindItemInZone(zone, static_cast<const cResourceInstance*>(node)) : -1;
}

void MarkZoneItem(int32_t zone, int32_t slot, int32_t group) {
  auto* z = lpZRList ? dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(zone)) : nullptr;
  if (cResourceInstance* item = z ? z->GetItem(slot) : nullptr) item->iGroupCarrierOMId = group;
}

int32_t GetNbWildZones() { return lpZRList ? lpZRList->GetNbSlots() : 0; }

// The view belongs to this file and is overwritten by the next call for the same index. A change
// in the list's slot count resizes Views and may move its storage, so a caller should not keep the
// pointer across that.
const S_WILD_ZONE* GetWildZone(int32_t index) {
  const cZoneRessource* zone = lpZRList ? lpZRList->GetZone(index) : nullptr;
  if (!zone) return nullptr;
  if (Views.size() != static_cast<size_t>(lpZRList->GetNbSlots()))
    Views.resize(static_cast<size_t>(lpZRList->GetNbSlots()));
  S_WILD_ZONE& view = Views[static_cast<size_t>(index)];
  // Cleared first so that a slot that held a prey zone before does not pass its linked zones on to
  // a zone of another kind.
  view = S_WILD_ZONE{};
  view.fXMin = zone->fXMin, view.fXMax = zone->fXMax, view.fYMin = zone->fYMin, view.fYMax = zone->fYMax;
  view.iType = zone->iType;
  view.iId = zone->iId;
  view.RefPoint[0] = zone->fCentreX;
  view.RefPoint[1] = zone->fCentreY;
  if (const auto* prey = dynamic_cast<const cZRPrey*>(zone))
    std::copy(std::begin(prey->iResourceZoneList), std::end(prey->iResourceZoneList), view.LinkedZones);
  return &view;
}

int32_t GetNearestWildZone(float x, float y, int32_t typeMask) {
  return lpZRList ? lpZRList->GetNearestZone(x, y, static_cast<uint32_t>(typeMask)) : -1;
}

bool GetFirstItemOfWildZone(int32_t index, float* x, float* y, int32_t* item) {
  int32_t slot = -1;
  // The three outputs are written even on failure, each as -1, unlike GetFirstGrazingItem, which
  // leaves its item untouched.
  const cResourceInstance* first = FirstItem(index, &slot);
  *x = first ? first->vSavedVector[0] : -1.0f;
  *y = first ? first->vSavedVector[1] : -1.0f;
  *item = first ? slot : -1;
  return first != nullptr;
}

int32_t FindExploitedFoodZone(int32_t camp) {
  const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  const C_AH_IA_OBSERVATOR* observer = c ? c->IA_Observator : nullptr;
  if (!observer || !lpZRList) return -1;
  // The clamp keeps the loop inside RankedZones whatever the count says: a count of -3 reads
  // nothing.
  const int32_t n = std::clamp<int32_t>(observer->iNbRankedZones, 0, C_AH_IA_OBSERVATOR::MAX_RANKED_ZONES);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t zone = observer->RankedZones[i].zone;
    const auto* food = dynamic_cast<const cZRFood*>(lpZRList->GetZone(zone));
    // The first match in the observer's order wins. Entries whose zone is gone or is not a food
    // zone fail the cast and are passed over.
    if (food && food->IsExploited(camp)) return zone;
  }
  return -1;
}

bool GetGrazingZoneRect(int32_t zone, float* x1, float* y1, float* x2, float* y2) {
  const cZoneRessource* z = lpZRList ? lpZRList->GetZone(zone) : nullptr;
  if (!z) return false;
  *x1 = z->fXMin, *y1 = z->fYMin, *x2 = z->fXMax, *y2 = z->fYMax;
  return true;
}

bool GetFirstGrazingItem(int32_t zone, S_GRAZING_ITEM* item) {
  int32_t slot = -1;
  cResourceInstance* first = FirstItem(zone, &slot);
  if (!first) return false;
  item->x = first->vSavedVector[0];
  item->y = first->vSavedVector[1];
  item->id = slot;
  item->value = static_cast<float>(first->iPoints);
  // The node is a plain pointer without ownership. It comes back through ExtractGrazingPoint,
  // which looks the item up again.
  item->node = first;
  return true;
}

bool ExtractGrazingPoint(void* node) {
  if (!node || !lpZRList || !lpAllResources) return false;
  // The trip kept the item for a while: it may have been eaten up and deleted since.
  cResourceInstance* item = HeldItem(node);
  // Zero counts as success; only a negative result means that no point was taken.
  return item && lpAllResources->ExtractPoint(item) >= 0;
}
