#include "anthill/Place.h"

#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"

float C_AH_PLACE::GetFloorHeight(float, float) { return 0.0f; }

void C_AH_PLACE::AddInsect(ObjetMonde* object) {
  if (object->iSlotInPlaceGroupList != -1) return;
  object->iSituation_Index = iIndex;
  object->iSlotInPlaceGroupList = iNextSlot++;
  ++iNbGroups;
}

void C_AH_PLACE::RemoveInsect(ObjetMonde* object) {
  if (object->iSlotInPlaceGroupList == -1) return;
  object->iSlotInPlaceGroupList = -1;
  --iNbGroups;
}

void C_AH_PLACE::AddLocatedObject(C_LOCATED_OBJECT* object) {
  object->iSituation_Index = iIndex;
  object->iSlotInPlaceList = iNextSlot++;
  ++iNbLocated;
}

void C_AH_PLACE::RemoveLocatedObject(C_LOCATED_OBJECT* object) {
  if (object->iSlotInPlaceList == -1) return;
  object->iSituation_Index = -1;
  object->iSlotInPlaceList = -1;
  --iNbLocated;
}
