/*
 * Beats the wings of the flyers that TakeOff registers and Land removes, by swapping each one
 * between two mesh levels on its own timer.
 */
#include "insects/MeshLevels.h"

#include "core/Globals.h"
#include "core/SlotList.h"
#include "insects/Insecte.h"
#include "render/S3DEngine.h"

namespace {
const int32_t WING_PERIOD_MS = 7;
enum { WINGS_UP = 2, WINGS_DOWN = 3 };
}  // namespace

void AnimateWingMeshes() {
  T_SLOTLIST* list = lpS3DEngine ? lpS3DEngine->lpFlyerList : nullptr;
  if (!list) return;
  const int32_t elapsed = lpGlobals ? lpGlobals->iElapsed : 0;
  for (int32_t slot = list->FirstSlot; slot >= 0; slot = SlotList_next(list, slot)) {
    Unit3D* unit = reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit;
    if (!unit || !unit->HasMeshLevels() || !unit->lpOwner || unit->lpOwner->GetAnimation() != ANIM_FLIGHT) continue;
    // The timer is tested before time is added: at 5 ms a call it reads 0, 5, then 10, and the
    // third call swaps.
    if (unit->iWingTimer < WING_PERIOD_MS) {
      unit->iWingTimer += elapsed;
      continue;
    }
    unit->iWingTimer = 0;
    unit->iCurrentMeshLevel = unit->iWingToggle == 0 ? WINGS_DOWN : WINGS_UP;
    unit->ShowMeshLevel();
    // Inverting the bits turns zero into non-zero and back, so the levels alternate.
    unit->iWingToggle = ~unit->iWingToggle;
  }
}
