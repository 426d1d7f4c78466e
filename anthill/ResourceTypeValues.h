// What the anthill reads of the resource-type table: the material and food value of
// one point of each resource type, and the type with the largest material value.
//
// The table belongs to the zone list, which reads it from the resources file with
// the mission's other surface modules; the anthills exist only alongside it. Where
// no zone list exists (a test of the anthill alone) the values come from
// ResourceTypeValues below, which such tests set.
#pragma once
#include <cstdint>

#include "surface/ResourceFiles.h"

enum {
  FIRST_MATERIAL_TYPE = 0,
  LAST_MATERIAL_TYPE = 11,
  FIRST_FOOD_TYPE = 12,
  LAST_FOOD_TYPE = 78,
  // Types 0 to 87: materials, food, then honeydew (79, 80 and 82 to 87).
  E_MAX_RESOURCES = NB_RESOURCE_TYPES,
};

struct S_RESOURCE_TYPE_VALUE {
  int8_t material;
  int8_t food;
};
extern S_RESOURCE_TYPE_VALUE ResourceTypeValues[E_MAX_RESOURCES];

// 0 for a value that is no type.
int32_t GetMaterialValueOfType(int32_t type);
int32_t GetFoodValueOfType(int32_t type);
// The first of the types with the largest material value.
int32_t GetTypeOfLargestMaterialValue();
// The table used without a zone list back to simple values: each material type
// worth 1, each food type worth 10.
void ResetResourceTypeValues();
