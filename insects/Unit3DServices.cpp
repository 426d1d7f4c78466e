#include "insects/Unit3DServices.h"

#include "insects/Insecte.h"
#include "insects/MeshLevels.h"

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
