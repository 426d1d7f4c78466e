// The dead bodies: insects that left their group lie on the ground for ten seconds,
// and longer while the player watches them, before the engine deletes them.
#include "core/MainWindow.h"
#include "core/SlotList.h"
#include "core/Trace.h"
#include "render/CameraSarvek.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

namespace {

constexpr int32_t NB_BODIES = 1024;
constexpr int32_t BODY_TIME_MS = 10000;
constexpr int32_t STEP_MS = 50;

Unit3D*& BodyAt(T_SLOTLIST* list, int32_t slot) {
  return reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit;
}

void DeleteBodyAt(S3DEngine& engine, T_SLOTLIST* list, int32_t slot) {
  Unit3D* unit = BodyAt(list, slot);
  BodyAt(list, slot) = nullptr;
  SlotList_release(list, slot);
  if (!unit) return;
  // A body killed in the air lies in both tables while it falls: the falling list must
  // not step it once it is deleted (the full table's eviction can take a falling one).
  engine.RemoveFallingObject(unit);
  Unit3DServices->DeleteBody(unit);
}

}  // namespace

void S3DEngine::AddCorpse(Unit3D* unit) {
  if (!unit || Unit3DServices->IsMarkedForFreeing(unit)) return;
  if (!lpDeadBodies) lpDeadBodies = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), NB_BODIES, 0);
  int32_t slot = SlotList_alloc(lpDeadBodies);
  if (slot < 0) {
    // Full: the body that has lain longest (the tail of the newest-first list) goes.
    DeleteBodyAt(*this, lpDeadBodies, lpDeadBodies->iLastSlot);
    slot = SlotList_alloc(lpDeadBodies);
    if (slot < 0) return;
  }
  BodyAt(lpDeadBodies, slot) = unit;
  Unit3DServices->MarkForFreeing(unit);
}

void S3DEngine::UpdateCorpses() {
  NoteTrace("S3DEngine::UpdateCorpses");
  if (!lpDeadBodies) return;
  for (int32_t slot = lpDeadBodies->FirstSlot; slot >= 0;) {
    const int32_t next = SlotList_next(lpDeadBodies, slot);
    Unit3D* unit = BodyAt(lpDeadBodies, slot);
    if (bFinMission || !unit) {
      DeleteBodyAt(*this, lpDeadBodies, slot);
    } else if (const int32_t t = Unit3DServices->GetTimeSinceDeath(unit); t <= BODY_TIME_MS) {
      Unit3DServices->SetTimeSinceDeath(unit, t + STEP_MS);
    } else {
      float x = 0.0f, y = 0.0f;
      Unit3DServices->GetGroundPosition(unit, &x, &y);
      if (View.bNetworkGame || !IsPointInView(x, y, -1)) DeleteBodyAt(*this, lpDeadBodies, slot);
    }
    slot = next;
  }
}

std::vector<Unit3D*> S3DEngine::Corpses() const {
  std::vector<Unit3D*> bodies;
  if (!lpDeadBodies) return bodies;
  for (int32_t slot = lpDeadBodies->FirstSlot; slot >= 0; slot = SlotList_next(lpDeadBodies, slot))
    if (Unit3D* unit = BodyAt(lpDeadBodies, slot)) bodies.push_back(unit);
  return bodies;
}

void S3DEngine::FreeCorpses() {
  if (!lpDeadBodies) return;
  while (lpDeadBodies->FirstSlot >= 0) DeleteBodyAt(*this, lpDeadBodies, lpDeadBodies->FirstSlot);
  SlotList_destroy(lpDeadBodies);
  lpDeadBodies = nullptr;
}
