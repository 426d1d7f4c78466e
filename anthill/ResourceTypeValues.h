// What the anthill reads of the resource-type table: the material and food value of
// one point of each resource type, and the type with the largest material value.
//
// Least bodies: the zone list that reads the table from the resources file is not
// built yet. Until it is, the values come from the table below, which holds the
// sample game's values (each material worth 1, each food worth 10) and which tests
// may change.
#pragma once
#include <cstdint>

#include "surface/ResourceFiles.h"

enum {
  FIRST_MATERIAL_TYPE = 0,
  LAST_MATERIAL_TYPE = 11,
  FIRST_FOOD_TYPE = 12,
  LAST_FOOD_TYPE = 78,
};

struct S_RESOURCE_TYPE_VALUE {
  int8_t material;
  int8_t food;
};
extern S_RESOURCE_TYPE_VALUE ResourceTypeValues[NB_RESOURCE_TYPES];

// Least bodies; 0 for a value that is no type.
int32_t GetMaterialValueOfType(int32_t type);
int32_t GetFoodValueOfType(int32_t type);
int32_t GetTypeOfLargestMaterialValue();
// Puts the sample values back.
void ResetResourceTypeValues();
