/*
 * Carries the engine's requests over to the insects' bodies, for the most part by one field access
 * or one forwarded call, and keeps no state of its own. Two calls do more: the animation pass
 * works on the insect that owns the body, and deletion first clears the aims that group members
 * hold on it. The calls for falling bodies act on flying insects, told apart by a dynamic cast.
 */
#include "insects/Unit3DServices.h"

#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "insects/InsecteVolant.h"
#include "insects/MeshLevels.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"

// The flag must change together with the index and table: the body's destructor asks the engine to
// remove the unit when it is set.
void cUnit3DServices::SetEngineSlot(Unit3D* unit, int32_t index, void* table, bool registered) {
  unit->iEngineIndex = index;
  unit->lpEngineTable = table;
  if (registered)
    unit->dwFlags |= UNIT_REGISTERED;
  else
    unit->dwFlags &= ~UNIT_REGISTERED;
}

bool cUnit3DServices::IsRegistered(const Unit3D* unit) { return (unit->dwFlags & UNIT_REGISTERED) != 0; }

int32_t cUnit3DServices::GetEngineIndex(const Unit3D* unit) { return unit->iEngineIndex; }

void cUnit3DServices::Pose(Unit3D* unit) { unit->UpdateGroundHeight(); }

void cUnit3DServices::Animate(Unit3D* unit, int32_t ms) {
  Insecte* insect = unit->lpOwner;
  if (!insect) return;
  if (insect->status != STATE_DEAD || insect->bDyingAnimation) {
    if (!insect->lpFlyingPart) insect->BuildRotationMatrix();
    insect->Animate(ms);
  } else {
    insect->FinishAnimation();
  }
  insect->ApplyGrowthScale();
}

bool cUnit3DServices::HasMeshVariants(const Unit3D* unit) { return unit->HasMeshLevels(); }

void cUnit3DServices::MergeMeshVariants(Unit3D* unit) { unit->MergeMeshLevels(); }

void cUnit3DServices::SplitMeshVariants(Unit3D* unit) { unit->SplitMeshLevels(); }

void cUnit3DServices::BuildAnimatedVertexTable(DefObjet3D* definition, ObjetSarvek3D* model) {
  ::BuildAnimatedVertexTable(definition, model);
}

bool cUnit3DServices::IsMarkedForFreeing(const Unit3D* unit) { return unit->bMustBeFreed != 0; }

void cUnit3DServices::MarkForFreeing(Unit3D* unit) { unit->bMustBeFreed = 1; }

int32_t cUnit3DServices::GetTimeSinceDeath(const Unit3D* unit) { return unit->TimeSinceDeath; }

void cUnit3DServices::SetTimeSinceDeath(Unit3D* unit, int32_t ms) { unit->TimeSinceDeath = ms; }

void cUnit3DServices::GetGroundPosition(const Unit3D* unit, float* x, float* y) {
  *x = unit->x;
  *y = unit->y;
}

void cUnit3DServices::DeleteBody(Unit3D* unit) {
  // Insects that still aim at the body let go of it before it goes.
  const Insecte* body = unit->lpOwner;
  if (monde && body) {
    monde->ForEachRegistered([body](ObjetMonde* object) {
      GroupeDravonel* group = object ? object->lpGroup : nullptr;
      // Passes over an object that merely belongs to a group, so a group's slots are scanned when
      // the visited object is the group itself.
      if (!group || group != object) return;
      for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* m = group->Members.Get(slot); m && m->dwInsectCible == body) m->dwInsectCible = nullptr;
    });
  }
  delete unit;
}

void cFallingBodies::StartFalling(Unit3D* unit) {
  if (auto* flyer = dynamic_cast<InsecteVolant*>(unit)) flyer->StartFalling();
}

bool cFallingBodies::FallStep(Unit3D* unit) {
  auto* flyer = dynamic_cast<InsecteVolant*>(unit);
  // True ends the fall, so a body that cannot fall gives true at its first step.
  return !flyer || flyer->FallStep();
}

void cFallingBodies::LandNow(Unit3D* unit) {
  if (auto* flyer = dynamic_cast<InsecteVolant*>(unit)) flyer->LieOnGround();
}
