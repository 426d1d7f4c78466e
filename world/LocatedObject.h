// Where an object is: on the surface, inside an anthill (and in which place),
// nowhere, or carried. Only the record itself for now; the situation changes and
// the quadtree filing come with the world objects.
#pragma once
#include <cstdint>

class C_LOCATED_OBJECT {
 public:
  int32_t Old_iSituation_Index = -1;
  int32_t Old_iSituation = -1;
  // 0 surface, n >= 1 inside the anthill of camp n - 1, -1 nowhere, -2 carried.
  int32_t iSituation = -1;
  int32_t iSituation_Index = -1;     // place (lattice index), -1 none
  int32_t iSlotInPlaceList = -1;     // slot in that place's list of located objects
  float old_z = 0.0f;
  float old_Assiette = 0.0f;
  float old_Inclinaison = 0.0f;
  uint8_t bIsGroupOfWorker = 0;
  uint8_t bIsObjetMonde = 0;
  uint8_t bIsInsecte = 0;
};
