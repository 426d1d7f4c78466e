#include "surface/Terrain.h"

#include "core/StubCalls.h"
#include "render/ObjetSarvek3D.h"

Terrain* lpTerrain = nullptr;

float Terrain::GetHauteur(float, float) {
  NoteStubCall("Terrain::GetHauteur");
  return 0.0f;
}

float Terrain::GetHauteurVisible(float, float) {
  NoteStubCall("Terrain::GetHauteurVisible");
  return 0.0f;
}

void Terrain::GetInclinaison(float, float, float out[3]) {
  NoteStubCall("Terrain::GetInclinaison");
  out[0] = out[1] = out[2] = 0.0f;
}

bool Terrain::IsVisible(float, float) {
  NoteStubCall("Terrain::IsVisible");
  return true;
}

bool cTerrainVisibility::IsObjectInVisibleBlock(const ObjetSarvek3D* object) {
  return IsBlockVisible(object->fPosX, object->fPosY);
}

bool cTerrainVisibility::IsBlockVisible(float x, float y) { return !lpTerrain || lpTerrain->IsVisible(x, y); }

bool Terrain::LoadBlockTerrain(int32_t column, int32_t row) {
  NoteStubCall("Terrain::LoadBlockTerrain", static_cast<long long>(row) * 65536 + column);
  return true;
}

void Terrain::UnloadBlockTerrainXY(int32_t column, int32_t row) {
  NoteStubCall("Terrain::UnloadBlockTerrainXY", static_cast<long long>(row) * 65536 + column);
}

void Terrain::PickGroundPoint(int32_t, int32_t, float*, float*) { NoteStubCall("Terrain::PickGroundPoint"); }

const ObjetSarvek3D* Terrain::GetLoadedBlockModel(int32_t kind) {
  NoteStubCall("Terrain::GetLoadedBlockModel", kind);
  return nullptr;
}
