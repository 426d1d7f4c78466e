#include "anthill/ResourceTypeValues.h"

#include "core/StubCalls.h"

S_RESOURCE_TYPE_VALUE ResourceTypeValues[NB_RESOURCE_TYPES];

namespace {

bool IsType(int32_t type) { return type >= 0 && type < NB_RESOURCE_TYPES; }

struct SampleValues {
  SampleValues() { ResetResourceTypeValues(); }
} sampleValues;

}  // namespace

void ResetResourceTypeValues() {
  for (int32_t t = 0; t < NB_RESOURCE_TYPES; ++t) {
    const bool material = t >= FIRST_MATERIAL_TYPE && t <= LAST_MATERIAL_TYPE;
    const bool food = t >= FIRST_FOOD_TYPE && t <= LAST_FOOD_TYPE;
    ResourceTypeValues[t] = {static_cast<int8_t>(material ? 1 : 0), static_cast<int8_t>(food ? 10 : 0)};
  }
}

int32_t GetMaterialValueOfType(int32_t type) {
  NoteStubCall("GetMaterialValueOfType", type);
  return IsType(type) ? ResourceTypeValues[type].material : 0;
}

int32_t GetFoodValueOfType(int32_t type) {
  NoteStubCall("GetFoodValueOfType", type);
  return IsType(type) ? ResourceTypeValues[type].food : 0;
}

int32_t GetTypeOfLargestMaterialValue() {
  NoteStubCall("GetTypeOfLargestMaterialValue");
  // The first of the largest, as the table's reader keeps it.
  int32_t best = 0;
  for (int32_t t = 1; t < NB_RESOURCE_TYPES; ++t)
    if (ResourceTypeValues[t].material > ResourceTypeValues[best].material) best = t;
  return best;
}
