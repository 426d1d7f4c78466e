/*
 * Wraps a loaded engine model with its position, scale, bounds and hidden flag, and keeps every
 * such object in two structures: the linked list from lpFirstObjetSarvek3D and the array `listed`.
 * Construction loads or copies the model, registers it with the lights and texture cache, then
 * joins both; destruction undoes this. Each frame UpdateObjectsVisibility sets the hidden flags
 * from the terrain blocks in view, and DetachHiddenObjects reads those flags to take hidden models
 * out of the scene until AttachHiddenObjects relinks them. Plants add a vertex sway computed from
 * a saved rest shape, so CopyRestVertices must run before Sway has any effect.
 */
#include "render/ObjetSarvek3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "platform/display/V3a.h"
#include "render/CacheDMF.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

ObjetSarvek3D* lpFirstObjetSarvek3D = nullptr;

namespace {

// The objects of the list again, side by side in memory: the visibility pass of every
// frame reads them without following the list from object to object. The order is
// not the list's.
std::vector<ObjetSarvek3D*> listed;
// Only ever counts up, so a sequence number is not reused after an object leaves and the order of
// joining can always be recovered from it.
uint64_t joined = 0;

// Removes in constant time by moving the last entry into the freed slot: with five entries,
// removing index 1 puts entry 4 there and sets its iListIndex to 1. The -1 is written last because
// o may itself be the last entry, whose index the swap has just rewritten. An object already out
// of the array is left alone.
void Unlist(ObjetSarvek3D* o) {
  if (o->iListIndex < 0) return;
  ObjetSarvek3D* last = listed.back();
  listed[size_t(o->iListIndex)] = last;
  last->iListIndex = o->iListIndex;
  listed.pop_back();
  o->iListIndex = -1;
}

// The message names the model, and the texture when one made the load fail; it is
// the one load error whose text is kept.
[[noreturn]] void ThrowLoadError(const char* name, const char* why) {
  // Static because the exception carries only a pointer to it, which must outlive this call; the
  // next failure overwrites the text. snprintf returns the length it wanted, so a truncated name
  // gives n >= 600 and the reason is not appended.
  static char text[600];
  int n = std::snprintf(text, sizeof text, "ObjetSarvek3D : V3e_Load_Sdk_o3d (%s)", name ? name : "");
  if (*why && n > 0 && size_t(n) < sizeof text) std::snprintf(text + n, sizeof text - size_t(n), " : %s", why);
  LogException(text);
  throw static_cast<const char*>(text);
}

// Widens box (minimum x, y, z, then maximum x, y, z) over node, its siblings and all their
// descendants. Vertices are taken as stored, without any node transform, and the caller must fill
// box with inverted extremes first.
void TakeVertices(const V3E_OBJECT* node, float box[6]) {
  for (; node; node = node->sibling) {
    for (int i = 0; i < node->vertexCount; ++i) {
      const V3E_VECTOR& v = node->vertices[i];
      box[0] = std::fmin(box[0], v.x);
      box[1] = std::fmin(box[1], v.y);
      box[2] = std::fmin(box[2], v.z);
      box[3] = std::fmax(box[3], v.x);
      box[4] = std::fmax(box[4], v.y);
      box[5] = std::fmax(box[5], v.z);
    }
    TakeVertices(node->child, box);
  }
}

// Largest distance in the xy plane from (cx, cy) to a vertex; height is ignored. With siblings
// false only the node's own vertices count, and neither its children nor its neighbours are
// visited.
float HorizontalRadius(const V3E_OBJECT* node, float cx, float cy, bool siblings) {
  float best = 0.0f;
  for (; node; node = siblings ? node->sibling : nullptr) {
    for (int i = 0; i < node->vertexCount; ++i) {
      float dx = node->vertices[i].x - cx, dy = node->vertices[i].y - cy;
      best = std::fmax(best, std::sqrt(dx * dx + dy * dy));
    }
    if (siblings) best = std::fmax(best, HorizontalRadius(node->child, cx, cy, true));
  }
  return best;
}

}  // namespace

ObjetSarvek3D::ObjetSarvek3D(const char* name)
    : fPosX(0),
      fPosY(0),
      fPosZ(0),
      lpPrev(nullptr),
      lpNext(nullptr),
      fAngleZ(0),
      fRayonCarre(0),
      fScale(1.0f),
      fBaseScale(1.0f),
      fCentreX(0),
      fCentreY(0),
      fCentreZ(0),
      fMinX(0),
      fMinY(0),
      fMinZ(0),
      fMaxX(0),
      fMaxY(0),
      fMaxZ(0),
      bHidden(0),
      lpObject(nullptr),
      fRayon(0),
      bNeverCulled(0),
      fHauteurLocale(0),
      lpMaillon(nullptr),
      lpUnit(nullptr) {
  V3E_SCENE* scene = lpS3DEngine ? lpS3DEngine->lpScene : nullptr;
  try {
    lpObject = scene ? V3e_Load_Sdk_o3d(scene, name ? name : "") : nullptr;
  } catch (const char* text) {
    // A file the model names (a texture) failed: the text names that file, and the
    // model that named it is added.
    if (!name || !*name || std::strstr(text, name)) throw;
    // Without a scene nothing is loaded and the null object ends in ThrowLoadError below. This
    // path is taken only when the loader itself throws a text that does not already contain the
    // model's name.
    const char* named = NamedText(text, std::string("model ") + name);
    LogException(named);
    throw named;
  }
  if (!lpObject) ThrowLoadError(name, scene ? V3e_Get_Load_Error() : "");
  CacheTexture_AddMaterials(scene, lpObject);
  if (lpLumiereManager) lpLumiereManager->IncludeObject(this);
  ComputeBounds();
  V3E_VECTOR position, scale;
  V3e_Object_Get_Local_Position(lpObject, &position);
  V3e_Object_Get_Local_Scale(lpObject, &scale);
  fHauteurLocale = position.z;
  fScale = fBaseScale = scale.x;
  LinkAtHead();
  UnhideNodes(1);
  bHidden = 0;
}

// The measured bounds are carried over instead of being computed again, and the source's current
// scale becomes the copy's base scale. Position, angle, unit and list links start afresh, while
// the hidden and never-culled flags are inherited.
ObjetSarvek3D::ObjetSarvek3D(const ObjetSarvek3D& other)
    : fPosX(0),
      fPosY(0),
      fPosZ(0),
      lpPrev(nullptr),
      lpNext(nullptr),
      fAngleZ(0),
      fRayonCarre(other.fRayonCarre),
      fScale(other.fScale),
      fBaseScale(other.fScale),
      fCentreX(other.fCentreX),
      fCentreY(other.fCentreY),
      fCentreZ(other.fCentreZ),
      fMinX(other.fMinX),
      fMinY(other.fMinY),
      fMinZ(other.fMinZ),
      fMaxX(other.fMaxX),
      fMaxY(other.fMaxY),
      fMaxZ(other.fMaxZ),
      bHidden(other.bHidden),
      lpObject(nullptr),
      fRayon(other.fRayon),
      bNeverCulled(other.bNeverCulled),
      fHauteurLocale(other.fHauteurLocale),
      lpMaillon(nullptr),
      lpUnit(nullptr) {
  V3E_SCENE* scene = other.lpObject ? other.lpObject->scene : nullptr;
  lpObject = scene ? V3e_Object_Copy(scene, other.lpObject) : nullptr;
  if (!lpObject) ThrowLoadError("", "");
  if (lpLumiereManager) lpLumiereManager->IncludeObject(this);
  CacheTexture_AddMaterials(scene, lpObject);
  V3e_Object_Set_Local_Scale(lpObject, fScale, fScale, fScale);
  LinkAtHead();
}

ObjetSarvek3D::~ObjetSarvek3D() {
  // The head test matters for an object dropped by InitPackObjetSarvek3D: its lpPrev is null
  // although it is not the head, and the list built since then must stay untouched.
  if (lpPrev)
    lpPrev->lpNext = lpNext;
  else if (lpFirstObjetSarvek3D == this)
    lpFirstObjetSarvek3D = lpNext;
  if (lpNext) lpNext->lpPrev = lpPrev;
  lpPrev = lpNext = nullptr;
  Unlist(this);
  // The lights and the texture cache are given the engine object to let go of, so both calls must
  // come before its release.
  if (lpLumiereManager) lpLumiereManager->ExcludeObject(this);
  CacheTexture_ReleaseMaterials(lpObject);
  V3e_Object_Release(lpObject);
}

void ObjetSarvek3D::LinkAtHead() {
  lpPrev = nullptr;
  lpNext = lpFirstObjetSarvek3D;
  if (lpNext) lpNext->lpPrev = this;
  lpFirstObjetSarvek3D = this;
  Unlist(this);
  iListIndex = static_cast<int32_t>(listed.size());
  iListSequence = ++joined;
  listed.push_back(this);
}

// A model without children gets only a radius around its own origin, and its box and centre stay
// 0. Otherwise the box covers the whole tree below the root, shifted by the root's local position;
// the root's own vertices are not included.
void ObjetSarvek3D::ComputeBounds() {
  V3E_OBJECT* child = V3e_Object_Get_First_Child(lpObject);
  if (!child) {
    fRayon = HorizontalRadius(lpObject, 0.0f, 0.0f, false);
    fRayonCarre = fRayon * fRayon;
    return;
  }
  float box[6] = {10000000.0f, 10000000.0f, 10000000.0f, -10000000.0f, -10000000.0f, -10000000.0f};
  TakeVertices(child, box);
  V3E_VECTOR p;
  V3e_Object_Get_Local_Position(lpObject, &p);
  fMinX = box[0] + p.x, fMinY = box[1] + p.y, fMinZ = box[2] + p.z;
  fMaxX = box[3] + p.x, fMaxY = box[4] + p.y, fMaxZ = box[5] + p.z;
  fCentreX = (fMinX + fMaxX) * 0.5f;
  fCentreY = (fMinY + fMaxY) * 0.5f;
  fCentreZ = (fMinZ + fMaxZ) * 0.5f;
  fRayon = HorizontalRadius(child, fCentreX, fCentreY, true);
  fRayonCarre = fRayon * fRayon;
}

void ObjetSarvek3D::SetPosition(float x, float y, float z) {
  fPosX = x, fPosY = y, fPosZ = z;
  V3e_Object_Set_Local_Position(lpObject, x, y, z);
}

void ObjetSarvek3D::GetPosition(V3E_VECTOR* out) const { V3e_Object_Get_Local_Position(lpObject, out); }

void ObjetSarvek3D::Hide(int flag) {
  V3e_Object_Hide(lpObject, flag);
  bHidden = 1;
}

void ObjetSarvek3D::Unhide(int flag) {
  UnhideNodes(flag);
  bHidden = 0;
}

// For a unit with mesh variants only the root is unhidden, which leaves the hidden state of the
// individual child nodes to whoever chose the variant. For other models the root itself is
// unhidden only when it has neither a child nor a next object.
void ObjetSarvek3D::UnhideNodes(int flag) {
  if (lpUnit && Unit3DServices->HasMeshVariants(lpUnit)) {
    V3e_Object_Unhide(lpObject, 1);
    return;
  }
  V3E_OBJECT* child = V3e_Object_Get_First_Child(lpObject);
  V3E_OBJECT* next = V3e_Object_Get_Next(lpObject);
  for (V3E_OBJECT* n = child; n; n = V3e_Object_Get_Next(n)) V3e_Object_Unhide(n, flag);
  for (V3E_OBJECT* n = next; n; n = V3e_Object_Get_Next(n)) V3e_Object_Unhide(n, flag);
  if (!child && !next) V3e_Object_Unhide(lpObject, flag);
}

// Stored measures are rescaled relative to the present scale, the squared radius by the square of
// the ratio: going from 1 to 2, a radius of 3 becomes 6 and its square goes from 9 to 36. s must
// not be 0, since the next call divides by it. The fMin and fMax values are not changed.
void ObjetSarvek3D::SetScale(float s) {
  float k = s / fScale;
  fRayon *= k;
  fRayonCarre *= s * s / (fScale * fScale);
  fCentreX *= k, fCentreY *= k, fCentreZ *= k;
  fScale = s;
  V3e_Object_Set_Local_Scale(lpObject, s, s, s);
}

void ObjetSarvek3D::ApplyScale() {
  if (fScale != 1.0f) V3e_Object_Set_Local_Scale(lpObject, fScale, fScale, fScale);
}

// Combines the rotations in the order x, y, z and replaces the local matrix. Only the z angle is
// remembered; SetMatrix, by contrast, leaves fAngleZ as it was.
void ObjetSarvek3D::SetRotation(float ax, float ay, float az) {
  V3E_MATRIX rx, ry, rz, rxy, m;
  V3e_Matrix_Rotate_X(&rx, ax);
  V3e_Matrix_Rotate_Y(&ry, ay);
  V3e_Matrix_Rotate_Z(&rz, az);
  V3e_Matrix_Mul(&rxy, &rx, &ry);
  V3e_Matrix_Mul(&m, &rxy, &rz);
  V3e_Object_Set_Local_Matrix(lpObject, &m);
  fAngleZ = az;
}

void ObjetSarvek3D::SetRotationZ(float angle) {
  V3E_MATRIX rz;
  V3e_Matrix_Rotate_Z(&rz, angle);
  V3e_Object_Set_Local_Matrix(lpObject, &rz);
  fAngleZ = angle;
}

void ObjetSarvek3D::GetMatrix(V3E_MATRIX* out) const { V3e_Object_Get_Local_Matrix(lpObject, out); }
void ObjetSarvek3D::SetMatrix(const V3E_MATRIX* matrix) { V3e_Object_Set_Local_Matrix(lpObject, matrix); }

V3E_OBJECT* ObjetSarvek3D::FindNode(const char* name) const { return V3e_Object_Find_Node(lpObject, name); }

namespace {
// Depth first: a node's own material wins over its descendants', and those over its next
// sibling's. The outer call passes siblings as false so that the search stays inside one model.
V3E_MATERIAL* FirstMaterial(const V3E_OBJECT* node, bool siblings) {
  for (; node; node = siblings ? node->sibling : nullptr) {
    if (V3E_MATERIAL* m = V3e_Object_Find_First_Material(node)) return m;
    if (V3E_MATERIAL* m = FirstMaterial(node->child, true)) return m;
  }
  return nullptr;
}
}  // namespace

uint16_t* ObjetSarvek3D::GetTexturePixels(V3E_MAP** out) const {
  V3E_MATERIAL* m = FirstMaterial(lpObject, false);
  V3E_MAP* map = m ? V3e_Material_Get_Texture_Map(m) : nullptr;
  if (out) *out = map;
  return map ? V3e_Map_Get_Ptr(map) : nullptr;
}

void ObjetSarvek3D::UpdateTexture() {
  V3E_MAP* map = nullptr;
  if (GetTexturePixels(&map)) V3e_Map_Update(lpObject->scene, map, 2);
}

// ---------------------------------------------------------------------------------
// Plants

namespace {
// A plant is made when the view shows its block, so its sway phase comes from a stream
// of its own: what the camera shows never moves the world's draws.
int32_t NextSwayPhase() {
  // The fixed seed makes the phases depend only on the order in which plants are created. Results
  // lie in 0 to 32767; the first is 41, from state 2745024 shifted right by 16.
  static uint32_t state = 1;
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7fffu);
}
}  // namespace

ObjetSarvek3DPlante::ObjetSarvek3DPlante(const char* name)
    : ObjetSarvek3D(name), lpRestVertices(nullptr), iNbRestVertices(0), iSwayTime(NextSwayPhase()), iCompteur(0) {}

// The rest shape is duplicated because each plant frees its own array, and a new phase is drawn so
// that a copy does not sway in step with its source.
ObjetSarvek3DPlante::ObjetSarvek3DPlante(const ObjetSarvek3DPlante& other)
    : ObjetSarvek3D(other), lpRestVertices(nullptr), iNbRestVertices(0), iSwayTime(NextSwayPhase()), iCompteur(0) {
  if (other.lpRestVertices && other.iNbRestVertices > 0) {
    iNbRestVertices = other.iNbRestVertices;
    lpRestVertices = new V3E_VECTOR[size_t(iNbRestVertices)];
    std::memcpy(lpRestVertices, other.lpRestVertices, sizeof(V3E_VECTOR) * size_t(iNbRestVertices));
  }
}

ObjetSarvek3DPlante::~ObjetSarvek3DPlante() { delete[] lpRestVertices; }

// The root if it has vertices, else its first child; deeper nodes and later children are not
// considered, so null means the plant cannot sway.
V3E_OBJECT* ObjetSarvek3DPlante::MeshNode() const {
  if (V3e_Object_Get_Vertex_Count(lpObject) > 0) return lpObject;
  V3E_OBJECT* child = V3e_Object_Get_First_Child(lpObject);
  return child && V3e_Object_Get_Vertex_Count(child) > 0 ? child : nullptr;
}

// Must be called while the mesh is still undeformed, since the vertices as they stand become the
// shape every later sway starts from.
void ObjetSarvek3DPlante::CopyRestVertices() {
  delete[] lpRestVertices;
  lpRestVertices = nullptr;
  iNbRestVertices = 0;
  V3E_OBJECT* node = MeshNode();
  if (!node) return;
  iNbRestVertices = V3e_Object_Get_Vertex_Count(node);
  lpRestVertices = new V3E_VECTOR[size_t(iNbRestVertices)];
  std::memcpy(lpRestVertices, V3e_Object_Get_Vertices(node), sizeof(V3E_VECTOR) * size_t(iNbRestVertices));
}

// Time advances at every call, but vertices move only at even counts: count 2 handles indices 1,
// 3, 5 and count 0 handles 0, 2, 4, so each vertex is refreshed once in four calls. Positions are
// always derived from the rest shape, so no error builds up. A wind period of 0 is turned away
// before the division.
void ObjetSarvek3DPlante::Sway(int32_t ms) {
  iSwayTime = (iSwayTime + ms) % 32767;
  iCompteur = (iCompteur + 1) & 3;
  if (iCompteur & 1) return;
  V3E_OBJECT* node = MeshNode();
  float period = WindState->GetWindPeriod();
  if (!node || !lpRestVertices || period == 0.0f) return;
  int n = V3e_Object_Get_Vertex_Count(node);
  if (n > iNbRestVertices) n = iNbRestVertices;
  V3E_VECTOR pivot;
  V3e_Object_Get_Pivot(lpObject, &pivot);
  float k = float(iSwayTime) * 0.0002f;
  float a = 1.0f / period;
  V3E_VECTOR* vertices = V3e_Object_Get_Vertices(node);
  for (int i = iCompteur / 2; i < n; i += 2) {
    const V3E_VECTOR& r = lpRestVertices[i];
    float h = (r.x - pivot.x) * (r.x - pivot.x) + (r.y - pivot.y) * (r.y - pivot.y);
    if (h > 80.0f) h = 80.0f;
    float l = r.z - pivot.z;
    // The sideways shift grows with height above the pivot and is zero at its level. With a period
    // of 100, a height of 10 and time 0, s is 0.01 * 10 * 1 * 0.5 = 0.05. The vertical shift uses
    // the squared horizontal distance instead, capped at 80.
    float s = a * l * std::cos(k * l) * 0.5f;
    vertices[i].x = r.x + s;
    vertices[i].y = r.y + s;
    vertices[i].z = r.z + a * h * std::cos(h * k);
  }
}

// ---------------------------------------------------------------------------------
// The list, visibility and the render sequence

void InitPackObjetSarvek3D() {
  for (ObjetSarvek3D* o = lpFirstObjetSarvek3D; o;) {
    ObjetSarvek3D* next = o->lpNext;
    o->lpPrev = o->lpNext = nullptr;
    o = next;
  }
  lpFirstObjetSarvek3D = nullptr;
  // With the index at -1, a later destructor or LinkAtHead finds nothing to remove from the array.
  for (ObjetSarvek3D* o : listed) o->iListIndex = -1;
  listed.clear();
}

namespace {
// Shows an object standing in a block in view, hides one outside.
void Cull(ObjetSarvek3D* o) {
  // The engine is called only when visibility changes, so bHidden has to match the model's real
  // state for an object to be shown or hidden at the right time.
  const bool visible = TerrainVisibility->IsObjectInVisibleBlock(o);
  if (visible && o->bHidden) {
    o->UnhideNodes(1);
    o->bHidden = 0;
  } else if (!visible && !o->bHidden) {
    V3e_Object_Hide(o->lpObject, 1);
    o->bHidden = 1;
  }
}
}  // namespace

void UpdateObjectsVisibility() {
  if (GetCurrentState() != 1) return;
  if (lpS3DEngine) lpS3DEngine->UpdateVisibility();
  // Nobody looking, only the insects' models are culled at every frame: the world asks
  // whether an insect's model is hidden (at the tunnels, for the gourds, in the anthill's
  // places). The other objects are culled when the surface is left (CullUnseenObjects).
  const bool unitsOnly = IsDisplayUnwatched();
  // Creating or destroying an object changes `listed`, so nothing called from this loop may do
  // either.
  for (ObjetSarvek3D* o : listed)
    if (!o->bNeverCulled && (!unitsOnly || o->lpUnit)) Cull(o);
}

void CullUnseenObjects() {
  if (!IsDisplayUnwatched()) return;
  for (ObjetSarvek3D* o : listed)
    if (!o->bNeverCulled && !o->lpUnit) Cull(o);
}

namespace {
// Kept between calls so that their storage is reused from frame to frame.
std::vector<V3E_OBJECT*> detached;
std::vector<ObjetSarvek3D*> hiddenListed;
}  // namespace

// Each call must be followed by AttachHiddenObjects before the next, because clearing `detached`
// forgets any model still out of the scene. The entries are plain pointers, so those models must
// also stay alive in between.
void DetachHiddenObjects() {
  detached.clear();
  // In the list's order, newest first: the hidden ones come back in that order.
  std::vector<ObjetSarvek3D*>& hidden = hiddenListed;
  hidden.clear();
  for (ObjetSarvek3D* o : listed)
    if (o->bHidden) hidden.push_back(o);
  // The array's own order is disturbed by every removal, hence the sort on the joining number,
  // highest first.
  std::sort(hidden.begin(), hidden.end(),
            [](const ObjetSarvek3D* a, const ObjetSarvek3D* b) { return a->iListSequence > b->iListSequence; });
  for (ObjetSarvek3D* o : hidden) {
    V3E_OBJECT* e = o->lpObject;
    // A model with a parent hangs below another object and is not itself a link of the scene's top
    // chain.
    if (!e || e->parent) continue;
    // Having no previous object is normal only for the first of the chain; any other such model is
    // already unlinked.
    if (!e->previous && e->scene->first != e) continue;  // not in the chain
    V3e_Scene_Unlink_Object(e->scene, e);
    detached.push_back(e);
  }
}

void AttachHiddenObjects() {
  for (V3E_OBJECT* e : detached) V3e_Scene_Link_Object(e->scene, e);
  detached.clear();
}
