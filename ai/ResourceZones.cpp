#include "ai/ResourceZones.h"

#include "core/StubCalls.h"

IResourceZonesForAI* lpResourceZonesForAI = nullptr;

int32_t GetNbResourceZoneSlots() {
  if (lpResourceZonesForAI) return lpResourceZonesForAI->GetNbSlots();
  NoteStubCall("cZRList::GetNbZones");
  return 0;
}

bool GetResourceZone(int32_t index, S_AI_RESOURCE_ZONE* zone) {
  if (lpResourceZonesForAI) return zone && lpResourceZonesForAI->GetZone(index, zone);
  NoteStubCall("cZRList::GetZone", index);
  return false;
}

void UpdateZoneExploitation(int32_t index, int32_t camp) {
  if (lpResourceZonesForAI)
    lpResourceZonesForAI->UpdateExploitation(index, camp);
  else
    NoteStubCall("cZRFoodMaterial::UpdateExploitation", index * 100LL + camp);
}
