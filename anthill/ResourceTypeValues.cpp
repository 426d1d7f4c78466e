/*
 * Answers value queries from the zone list when there is one and otherwise from the local table,
 * with 0 for a type out of range in the per-type queries.
 */
#include "anthill/ResourceTypeValues.h"

#include "surface/ZRList.h"

S_RESOURCE_TYPE_VALUE ResourceTypeValues[E_MAX_RESOURCES];

namespace {

bool IsType(int32_t type) { return type >= 0 && type < E_MAX_RESOURCES; }

// Its constructor fills the table during static initialisation, so the simple values are there
// without an explicit reset.
struct SimpleValues {
  SimpleValues() { ResetResourceTypeValues(); }
} simpleValues;

}  // namespace

void ResetResourceTypeValues() {
  for (int32_t t = 0; t < E_MAX_RESOURCES; ++t) {
    const bool material = t >= FIRST_MATERIAL_TYPE && t <= LAST_MATERIAL_TYPE;
    const bool food = t >= FIRST_FOOD_TYPE && t <= LAST_FOOD_TYPE;
    ResourceTypeValues[t] = {static_cast<int8_t>(material ? 1 : 0), static_cast<int8_t>(food ? 10 : 0)};
  }
}

int32_t GetMaterialValueOfType(int32_t type) {
  if (!IsType(type)) return 0;
  return lpZRList ? lpZRList->Types[type].MaterialValue : ResourceTypeValues[type].material;
}

int32_t GetFoodValueOfType(int32_t type) {
  if (!IsType(type)) return 0;
  return lpZRList ? lpZRList->Types[type].FoodValue : ResourceTypeValues[type].food;
}

int32_t GetTypeOfLargestMaterialValue() {
  // The list keeps the first of the largest as it reads the table.
  if (lpZRList) return lpZRList->iMaxMaterialType;
  int32_t best = 0;
  // The strict comparison keeps the lowest type on a tie: with the simple values, all materials
  // are worth 1 and the answer is 0.
  for (int32_t t = 1; t < E_MAX_RESOURCES; ++t)
    if (ResourceTypeValues[t].material > ResourceTypeValues[best].material) best = t;
  return best;
}
