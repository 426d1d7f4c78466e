#include "insects/Unit3D.h"

#include <cmath>
#include <cstring>

#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/SlotList.h"
#include "insects/ElementGroupe.h"
#include "insects/InsecteVolant.h"
#include "insects/MeshLevels.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Terrain.h"
#include "world/PlayerSelection.h"

int32_t Unit3D::iUniqueIdCounter = 0;

const int32_t MeshLevelOfAnimation[9] = {0, 0, 1, 0, 2, 2, 2, 0, 0};

namespace {

// Every node of a model's tree, the node before its children, children in order.
template <class F>
void ForEachNode(V3E_OBJECT* node, F&& visit) {
  for (; node; node = node->sibling) {
    visit(node);
    ForEachNode(node->child, visit);
  }
}

int32_t TakeSlot(T_SLOTLIST* list, Unit3D* unit) {
  if (!list) return -1;
  const int32_t slot = SlotList_alloc(list);
  if (slot < 0) return -1;
  reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit = unit;
  return slot;
}

void GiveSlot(T_SLOTLIST* list, int32_t& slot) {
  if (slot < 0) return;
  if (list) {
    reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit = nullptr;
    SlotList_release(list, slot);
  }
  slot = -1;
}

}  // namespace

void CreateUnitLists() {
  if (!lpS3DEngine) return;
  FreeUnitLists();
  const int32_t slot = int32_t(sizeof(S_UNIT_SLOT));
  lpS3DEngine->lpFlyerList = SlotList_init(slot, 512, 0);
  lpS3DEngine->lpUnitList = SlotList_init(slot, 8192, 0);
  lpS3DEngine->lpFallingList = SlotList_init(slot, 64, 0);
}

void FreeUnitLists() {
  if (!lpS3DEngine) return;
  auto release = [](T_SLOTLIST*& list, int32_t Unit3D::*held) {
    if (!list) return;
    for (int32_t slot = list->FirstSlot; slot >= 0; slot = SlotList_next(list, slot)) {
      Unit3D* unit = reinterpret_cast<S_UNIT_SLOT*>(list->slots + size_t(slot) * size_t(list->SlotSize))->lpUnit;
      if (unit && held && unit->*held == slot) unit->*held = -1;
    }
    SlotList_destroy(list);
    list = nullptr;
  };
  release(lpS3DEngine->lpFlyerList, &Unit3D::iFlyerSlot);
  release(lpS3DEngine->lpUnitList, &Unit3D::iUnitSlot);
  // The falling bodies are not units of these lists.
  release(lpS3DEngine->lpFallingList, nullptr);
}

Unit3D::Unit3D(DefObjet3D* definition) {
  bIsInsecte = 1;
  lpQspOwner = this;
  Init(definition);
}

void Unit3D::Init(DefObjet3D* definition) {
  m_dwUniqueID = iUniqueIdCounter++;
  const int32_t centre = TerrainSide() * 100 / 2;
  x = y = static_cast<float>(centre);
  z = 3.0f;
  lpQspSquare = nullptr;
  lpModel = nullptr;
  dwFlags = 0;
  FrameCourante = 1.0f;
  FrameCouranteMap = 0.0f;
  Vitesse = 0.0f;
  for (int i = 0; i < 4; ++i) Angle[i] = AngleCourant[i] = 0.0f;
  UnitVusCourant = 0;
  TimeSinceDeath = 0;
  bMustBeFreed = 0;
  bLit = 0;
  iLightSet = -1;
  iFlyerSlot = iUnitSlot = -1;
  lpOwner = nullptr;
  lpFlyingPart = nullptr;
  lpGroupLocation = nullptr;
  bInTunnel = 0;
  lpDef = definition;
  lpAnimationTable = definition ? definition->lpAnimationIndex : nullptr;
  fSize = definition ? definition->fScale : 0.0f;
  if (definition) {
    ModelMatrix = definition->Matrix;
  } else {
    V3e_Matrix_Identity(&ModelMatrix);
  }
  delete[] lpAnimatedUV;
  iNbAnimatedUV = definition && definition->iNbAnimatedUV > 0 ? definition->iNbAnimatedUV : 0;
  // Most insects animate no texture coordinates: they hold no table (every reader stops
  // at the count).
  lpAnimatedUV = iNbAnimatedUV > 0 ? new float*[size_t(iNbAnimatedUV)]() : nullptr;
  InitMeshLevels();
}

Unit3D::~Unit3D() {
  delete[] lpAnimatedUV;
  lpAnimatedUV = nullptr;
  iNbAnimatedUV = 0;
  Unit3D::RemoveFromScene();
  if ((dwFlags & UNIT_REGISTERED) && lpS3DEngine) lpS3DEngine->RemoveUnit(this);
  QspSquare::Remove(this);
  ReleaseMeshLevels();
  FreePooledBlock(Neighbours, MAX_NEIGHBOURS * sizeof(Unit3D*));
}

void Unit3D::UpdateModel() {
  if (dwFlags & UNIT_SHOWN) return;
  if (!lpDef) return;
  lpModel = CreateObjet3DFromDef(lpDef, this);
  CountAnimatedVertices();
  if (HasMeshLevels()) DetachMeshLevels();
  if (!IsNetworkGame() && !bKeepLoadedPoses) z = GetGroundHeight(x, y);
  lpModel->SetPosition(x, y, z);
  // In a network game every machine turns the heading step by step, whatever its
  // screen shows: a model made because the unit came into this machine's view takes
  // the heading reached, and only the drawn tilt starts from the ground's. A loaded
  // game's units keep the whole pose their save gave them.
  if (!bKeepLoadedPoses)
    for (int i = 0; i < (IsNetworkGame() ? 2 : 4); ++i) AngleCourant[i] = Angle[i];
  BuildRotationMatrix();
  lpModel->SetMatrix(&ModelMatrix);
  if (iSituation < 1) lpModel->SetScale(lpModel->fBaseScale * IniVariables.Outdoor);
  lpModel->Unhide(1);
  dwFlags |= UNIT_SHOWN;
  if (bLit && status != STATE_DEAD)
    if (auto* member = dynamic_cast<ElementGroupe*>(this)) PlayerSelection->IncludeInSelectionLights(iLightSet, member);
  if (iUnitSlot < 0) AddToRenderLists();
  // As for the flyers' list, only an insect in the air casts a shadow.
  if (IsFlyer() && lpFlyingPart->bFlying && !lpFlyingPart->lpShadow && lpGlobals && lpGlobals->lpOmbre)
    lpFlyingPart->lpShadow = new ObjetSarvek3D(*lpGlobals->lpOmbre);
}

void Unit3D::RestoreSavedShown() {
  const int8_t saved = iSavedShown;
  iSavedShown = -1;
  if (saved == 1 && !IsShown()) {
    const uint8_t keep = bKeepLoadedPoses;
    bKeepLoadedPoses = 1;
    UpdateModel();
    bKeepLoadedPoses = keep;
  } else if (saved == 0 && IsShown()) {
    RemoveFromScene();
  }
}

void Unit3D::RemoveFromScene() {
  if (dwFlags & UNIT_SHOWN) {
    if (HasMeshLevels()) RestoreMeshLevels();
    if (bLit && status != STATE_DEAD)
      if (auto* member = dynamic_cast<ElementGroupe*>(this)) PlayerSelection->ExcludeFromSelectionLights(member);
    ReleaseObjet3DFromDef(lpDef, lpModel);
    dwFlags &= ~UNIT_SHOWN;
    // The texture coordinates went with the model.
    for (int32_t i = 0; i < iNbAnimatedUV; ++i) lpAnimatedUV[i] = nullptr;
  }
  RemoveFromRenderLists();
}

void Unit3D::AddToRenderLists() {
  if (iUnitSlot >= 0 || !lpS3DEngine) return;
  // Only an insect in the air joins the flyers: one on foot turns on the ground as it
  // steps, whether it came into view walking or landed in view.
  if (IsFlyer() && lpFlyingPart->bFlying && iFlyerSlot < 0) iFlyerSlot = TakeSlot(lpS3DEngine->lpFlyerList, this);
  iUnitSlot = TakeSlot(lpS3DEngine->lpUnitList, this);
}

void Unit3D::RemoveFromRenderLists() {
  GiveSlot(lpS3DEngine ? lpS3DEngine->lpFlyerList : nullptr, iFlyerSlot);
  GiveSlot(lpS3DEngine ? lpS3DEngine->lpUnitList : nullptr, iUnitSlot);
}

void Unit3D::SetPosition(float px, float py, float pz, float pw) {
  x = px;
  y = py;
  z = pz;
  std::memcpy(&iUnused, &pw, sizeof pw);
  QspSquare::Move(this);
}

void Unit3D::UpdateQuadtree() { QspSquare::Move(this); }

void Unit3D::BuildRotationMatrix() {
  V3E_MATRIX heading, roll, pitch, a, b;
  V3e_Matrix_Rotate_Z(&heading, AngleCourant[2]);
  V3e_Matrix_Rotate_Y(&roll, -AngleCourant[1]);
  V3e_Matrix_Rotate_X(&pitch, -AngleCourant[0]);
  V3E_MATRIX local;
  if (lpDef) {
    local = lpDef->Matrix;
  } else {
    V3e_Matrix_Identity(&local);
  }
  V3e_Matrix_Mul(&a, &heading, &local);
  V3e_Matrix_Mul(&b, &a, &roll);
  V3e_Matrix_Mul(&ModelMatrix, &b, &pitch);
}

void Unit3D::UpdateGroundHeight() {
  GetGroundOrientation(x, y, orientation);
  Angle[1] = orientation[0];
  Angle[0] = orientation[1];
  z = orientation[2];
}

void Unit3D::AddNeighbour(Unit3D* unit) {
  if (UnitVusCourant >= MAX_NEIGHBOURS) return;
  if (!Neighbours) Neighbours = static_cast<Unit3D**>(AllocPooledBlock(MAX_NEIGHBOURS * sizeof(Unit3D*)));
  Neighbours[UnitVusCourant++] = unit;
}

int32_t Unit3D::GetRace() const { return lpDef ? lpDef->iRace : 0; }

// ---------------------------------------------------------------------------------
// Texture strip

void Unit3D::AnimateTextureStrip(int32_t k) {
  // A strip of 0 frames would divide by zero: it counts as one frame.
  const int32_t frames = lpDef && lpDef->iStripFrames > 0 ? lpDef->iStripFrames : 1;
  const float shift = static_cast<float>(k) / static_cast<float>(frames);
  for (int32_t i = 0; i < iNbAnimatedUV; ++i) {
    float* u = lpAnimatedUV[i];
    if (!u) continue;
    *u += shift;
    if (*u >= 1.0f) *u -= std::floor(*u);
  }
}

void Unit3D::CountAnimatedVertices() {
  if (!lpModel || !lpDef || !lpDef->lpMeshMarks) return;
  int32_t mesh = 0;
  int32_t n = 0;
  ForEachNode(lpModel->lpObject, [&](V3E_OBJECT* node) {
    const bool marked = mesh < lpDef->iNbMeshes && lpDef->lpMeshMarks[mesh];
    ++mesh;
    if (!marked) return;
    for (int32_t i = 0; i < node->uvCount && n < iNbAnimatedUV; ++i) lpAnimatedUV[n++] = &node->uvs[i].u;
  });
}

void BuildAnimatedVertexTable(DefObjet3D* d, ObjetSarvek3D* model) {
  if (!d || !model || d->bAnimatedTextureBuilt) return;
  d->bAnimatedTextureBuilt = 1;
  int32_t meshes = 0;
  ForEachNode(model->lpObject, [&](V3E_OBJECT*) { ++meshes; });
  delete[] d->lpMeshMarks;
  d->iNbMeshes = meshes;
  d->lpMeshMarks = new uint8_t[size_t(meshes ? meshes : 1)]();
  d->iNbAnimatedUV = 0;
  int32_t mesh = 0;
  ForEachNode(model->lpObject, [&](V3E_OBJECT* node) {
    const char* anim = std::strstr(node->name, "_anim");
    if (anim) {
      d->lpMeshMarks[mesh] = 1;
      d->iNbAnimatedUV += node->uvCount;
      const char digit = anim[5];
      d->iStripFrames = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    }
    ++mesh;
  });
  V3e_Object_Get_Local_Matrix(model->lpObject, &d->Matrix);
}

// ---------------------------------------------------------------------------------
// Mesh variants
//
// A model with variants has a root without a mesh of its own whose children are the
// variants, named "Ma_..." (the first child is the last variant). While the model is
// shown only the current variant hangs under the root; the others wait detached.
// Each variant is a node that keeps its own mesh, so showing one hands no mesh data
// over and the root has none to free or take back; a detached variant is outside the
// scene, where no light reaches it, so none needs excluding from the lights.

namespace {
bool HasAnimationNumber(const DefObjet3D* d, int32_t n) {
  return d && d->lpAnimationIndex && n < d->iNbAnimations && d->lpAnimationIndex[n] != -1;
}
}  // namespace

void Unit3D::InitMeshLevels() {
  ReleaseMeshLevels();
  iCurrentMeshLevel = -1;
  if (!lpDef || !lpDef->bFourmi) return;
  if (lpDef->bVolant) {
    iNbMeshLevels = 4;
    iWingToggle = (Random() & 1) ? -1 : 0;
    iWingTimer = 0;
  } else {
    iNbMeshLevels = HasAnimationNumber(lpDef, 4) ? 3 : 2;
  }
  lpMeshLevels = new V3E_OBJECT*[size_t(iNbMeshLevels)]();
  bHasMeshLevels = 1;
}

void Unit3D::DetachMeshLevels() {
  V3E_OBJECT* root = lpModel ? lpModel->lpObject : nullptr;
  V3E_OBJECT* last = root ? root->child : nullptr;
  while (last && last->sibling) last = last->sibling;
  if (!last || !std::strstr(last->name, "Ma_")) {
    ReleaseMeshLevels();
    return;
  }
  lpMeshRoot = root;
  for (int32_t i = iNbMeshLevels - 1; i >= 0; --i) {
    V3E_OBJECT* child = root->child;
    lpMeshLevels[i] = child;
    if (child) V3e_Object_Detach(child);
  }
  if (iCurrentMeshLevel >= 0) ShowMeshLevel();
}

void Unit3D::ShowMeshLevel() {
  if (!lpMeshRoot || iCurrentMeshLevel < 0 || iCurrentMeshLevel >= iNbMeshLevels) return;
  V3E_OBJECT* shown = lpMeshRoot->child;
  V3E_OBJECT* wanted = lpMeshLevels[iCurrentMeshLevel];
  if (!wanted || shown == wanted) return;
  if (shown) {
    // The new variant stands where the old one stood.
    wanted->position = shown->position;
    wanted->scale = shown->scale;
    wanted->matrix = shown->matrix;
    V3e_Object_Detach(shown);
  }
  V3e_Object_Attach_Child(lpMeshRoot, wanted);
}

void Unit3D::SetMeshLevelForAnimation(int32_t n) {
  if (n < 0 || n > 8) return;
  const int32_t level = MeshLevelOfAnimation[n];
  if (level >= iNbMeshLevels) return;
  iCurrentMeshLevel = level;
  if (IsShown()) ShowMeshLevel();
}

void Unit3D::MergeMeshLevels() {
  if (!lpMeshRoot) return;
  while (V3E_OBJECT* child = lpMeshRoot->child) V3e_Object_Detach(child);
  for (int32_t i = iNbMeshLevels - 1; i >= 0; --i)
    if (lpMeshLevels[i]) V3e_Object_Attach_Child(lpMeshRoot, lpMeshLevels[i]);
}

void Unit3D::SplitMeshLevels() {
  if (!lpMeshRoot) return;
  while (V3E_OBJECT* child = lpMeshRoot->child) V3e_Object_Detach(child);
  ShowMeshLevel();
}

void Unit3D::RestoreMeshLevels() {
  MergeMeshLevels();
  lpMeshRoot = nullptr;
}

void Unit3D::ReleaseMeshLevels() {
  delete[] lpMeshLevels;
  lpMeshLevels = nullptr;
  lpMeshRoot = nullptr;
  iNbMeshLevels = 0;
  bHasMeshLevels = 0;
}
