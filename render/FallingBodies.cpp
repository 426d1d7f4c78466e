// The falling bodies: flying insects killed in the air fall to the ground, at most
// 64 at a time; a body beyond those lands at once rather than hang in the air.
#include "render/FallingBodies.h"

#include "core/SlotList.h"
#include "core/Trace.h"
#include "render/S3DEngine.h"

cServiceSlot<IFallingBodies> FallingBodies("falling bodies");

namespace {

Unit3D*& FallingAt(T_SLOTLIST* list, int32_t slot) {
  return reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit;
}

}  // namespace

void S3DEngine::AddFallingObject(Unit3D* unit) {
  if (!unit) return;
  const int32_t slot = lpFallingList ? SlotList_alloc(lpFallingList) : -1;
  if (slot < 0) {
    FallingBodies->LandNow(unit);
    return;
  }
  FallingAt(lpFallingList, slot) = unit;
  FallingBodies->StartFalling(unit);
}

void S3DEngine::RemoveFallingObject(const Unit3D* unit) {
  if (!lpFallingList || !unit) return;
  for (int32_t slot = lpFallingList->FirstSlot; slot >= 0;) {
    const int32_t next = SlotList_next(lpFallingList, slot);
    if (FallingAt(lpFallingList, slot) == unit) {
      FallingAt(lpFallingList, slot) = nullptr;
      SlotList_release(lpFallingList, slot);
    }
    slot = next;
  }
}

void S3DEngine::UpdateFallingObjects() {
  NoteTrace("S3DEngine::UpdateFallingObjects");
  if (!lpFallingList) return;
  for (int32_t slot = lpFallingList->FirstSlot; slot >= 0;) {
    const int32_t next = SlotList_next(lpFallingList, slot);
    Unit3D* unit = FallingAt(lpFallingList, slot);
    if (!unit || FallingBodies->FallStep(unit)) {
      FallingAt(lpFallingList, slot) = nullptr;
      SlotList_release(lpFallingList, slot);
    }
    slot = next;
  }
}
