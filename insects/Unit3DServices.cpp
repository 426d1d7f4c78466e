#include "insects/Unit3DServices.h"

#include "core/StubCalls.h"

void cUnit3DServices::SetEngineSlot(Unit3D*, int32_t index, void*, bool) {
  NoteStubCall("Unit3D::SetEngineSlot", index);
}

bool cUnit3DServices::IsRegistered(const Unit3D*) {
  NoteStubCall("Unit3D::IsRegistered");
  return false;
}

int32_t cUnit3DServices::GetEngineIndex(const Unit3D*) {
  NoteStubCall("Unit3D::GetEngineIndex");
  return -1;
}

void cUnit3DServices::Pose(Unit3D*) { NoteStubCall("Unit3D::Pose"); }

void cUnit3DServices::Animate(Unit3D*, int32_t ms) { NoteStubCall("Unit3D::Animate", ms); }

bool cUnit3DServices::HasMeshVariants(const Unit3D*) {
  NoteStubCall("Unit3D::HasMeshVariants");
  return false;
}

void cUnit3DServices::MergeMeshVariants(Unit3D*) { NoteStubCall("Unit3D::MergeMeshVariants"); }

void cUnit3DServices::SplitMeshVariants(Unit3D*) { NoteStubCall("Unit3D::SplitMeshVariants"); }

void cUnit3DServices::BuildAnimatedVertexTable(DefObjet3D*, ObjetSarvek3D*) {
  NoteStubCall("BuildAnimatedVertexTable");
}
