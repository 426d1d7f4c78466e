// Any bytes as a level's zones file, loaded into the zone list of a 16 x 16 level:
// refused whole or every zone made, sorted, and listed in the cells it covers.
#include <cstdint>
#include <cstdlib>

#include "core/Random.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    CreateRandomTableFromSeed(1);
    iTailleNiveau = 16;
    return true;
  }();
  (void)ready;
  std::vector<S_RESOURCE_RECORD> types(NB_RESOURCE_TYPES);
  for (S_RESOURCE_RECORD& t : types) t.Points = 1;
  lpZRList = new cZRList(types);
  lpAllResources = new cAllResources(types);
  if (lpZRList->LoadZonesBytes({data, size}, "ZONES.FRS") == 0) {
    for (int32_t i = 0; i < lpZRList->GetNbSlots(); ++i) {
      const cZoneRessource* zone = lpZRList->GetZone(i);
      if (!zone) continue;
      if (!(zone->fXMin <= zone->fXMax) && zone->fXMin == zone->fXMin && zone->fXMax == zone->fXMax) std::abort();
      if (auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone); fm && fm->GetItemCount() >= MAX_ZONE_ITEMS)
        std::abort();
      for (int32_t cell : zone->Cells)
        if (cell < 0 || cell >= 16 * 16) std::abort();
    }
    lpZRList->Update(500);
  }
  ClosePackAllResources();
  ClosePackZRList();
  return 0;
}
