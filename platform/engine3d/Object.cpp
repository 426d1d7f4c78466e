// Objects and their node trees, materials and texture maps.
#include <cctype>
#include <cstring>

#include "platform/engine3d/Internal.h"

using namespace v3e;

namespace {

// Manages the life of node trees, materials and maps, and computes the transforms of nodes. A node
// owns its vertex, coordinate and face arrays and its children, but shares materials by reference
// count; a material in turn holds one reference on its map. Freeing therefore runs from node to
// material to map, each going when its last holder lets go. Global matrices are worked out on
// request by climbing the parents, so changing a node needs no update of its children.
void ReleaseMaterials(V3E_OBJECT* node) {
  for (int i = 0; i < node->materialCount; ++i) V3e_Material_Ref_Down(node->scene, node->materials[i]);
  Free(node->materials);
  node->materials = nullptr;
  node->materialCount = 0;
}

// Duplicates the geometry but shares the materials. The caller links the returned node among its
// siblings.
V3E_OBJECT* CopyNode(V3E_SCENE* scene, const V3E_OBJECT* source, V3E_OBJECT* parent) {
  V3E_OBJECT* node = AllocRecord<V3E_OBJECT>();
  std::memcpy(node->name, source->name, sizeof node->name);
  node->scene = scene;
  node->parent = parent;
  node->flags = source->flags;
  node->position = source->position;
  node->scale = source->scale;
  node->pivot = source->pivot;
  node->matrix = source->matrix;
  node->vertexCount = source->vertexCount;
  node->vertices = AllocArray<V3E_VECTOR>(size_t(source->vertexCount));
  if (node->vertices) std::memcpy(node->vertices, source->vertices, sizeof(V3E_VECTOR) * size_t(source->vertexCount));
  node->uvCount = source->uvCount;
  node->uvs = AllocArray<V3E_UV>(size_t(source->uvCount));
  if (node->uvs) std::memcpy(node->uvs, source->uvs, sizeof(V3E_UV) * size_t(source->uvCount));
  node->faceCount = source->faceCount;
  node->faces = AllocArray<V3E_FACE>(size_t(source->faceCount));
  // The copied faces keep their material pointers without counting them; the references taken for
  // the node's material list below keep those materials alive.
  if (node->faces) std::memcpy(node->faces, source->faces, sizeof(V3E_FACE) * size_t(source->faceCount));
  node->materials = AllocArray<V3E_MATERIAL*>(size_t(source->materialCount));
  for (int i = 0; i < source->materialCount; ++i) {
    node->materials[i] = source->materials[i];
    V3e_Material_Ref_Up(scene, node->materials[i]);
    node->materialCount = i + 1;
  }
  // Appends at the tail, so the copy has the same child order and still fits the same animations.
  V3E_OBJECT** link = &node->child;
  for (const V3E_OBJECT* c = source->child; c; c = c->sibling) {
    *link = CopyNode(scene, c, node);
    link = &(*link)->sibling;
  }
  return node;
}

void SetHidden(V3E_OBJECT* node, bool hidden, bool recursive) {
  if (hidden)
    node->flags |= V3E_HIDDEN;
  else
    node->flags &= ~V3E_HIDDEN;
  // Reaches the children and everything below them, but not the siblings of the node first given.
  if (recursive)
    for (V3E_OBJECT* c = node->child; c; c = c->sibling) SetHidden(c, hidden, true);
}

template <typename Equal>
V3E_OBJECT* Find(V3E_OBJECT* node, const char* name, Equal equal) {
  // Searches depth first: a node, then all below it, then its next sibling. The siblings after the
  // starting node are searched too, and the first match in this order is returned.
  for (; node; node = node->sibling) {
    if (equal(node->name, name)) return node;
    if (V3E_OBJECT* found = Find(node->child, name, equal)) return found;
  }
  return nullptr;
}

bool EqualNocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // The cast matters for characters above 127, which may be negative as plain char and are then
    // not valid for tolower.
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    // Both characters are equal at this point, so one zero means both names have ended.
    if (ca == 0) return true;
  }
}

}  // namespace

namespace v3e {

namespace {
// One hook for the whole program; null means nobody is told.
ReleaseHook releaseHook = nullptr;
}

void SetReleaseHook(ReleaseHook hook) { releaseHook = hook; }

// Called for nodes and maps just before they are freed, while the address still belongs to the
// record.
void NotifyRelease(const void* record) {
  if (releaseHook) releaseHook(record);
}

// With pivot (1, 0, 0), scale 2, a quarter turn about Z and position (5, 0, 0), the point (2, 0,
// 0) goes to (1, 0, 0), (2, 0, 0), (0, 2, 0) and finally (5, 2, 0). The pivot itself always lands
// on the position.
V3E_MATRIX LocalMatrix(const V3E_OBJECT* node) {
  // Move the pivot to the origin, scale, turn, then move to the position.
  V3E_MATRIX local;
  V3e_Matrix_Identity(&local);
  local.m[3][0] = -node->pivot.x;
  local.m[3][1] = -node->pivot.y;
  local.m[3][2] = -node->pivot.z;
  V3E_MATRIX scale;
  V3e_Matrix_Identity(&scale);
  scale.m[0][0] = node->scale.x;
  scale.m[1][1] = node->scale.y;
  scale.m[2][2] = node->scale.z;
  V3e_Matrix_Mul(&local, &local, &scale);
  V3E_MATRIX turn = node->matrix;
  // Only the turning part of the matrix is used. A node read from a glTF matrix has its
  // translation both there and in its position, and would otherwise be moved twice.
  turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0.0f;
  turn.m[0][3] = turn.m[1][3] = turn.m[2][3] = 0.0f;
  turn.m[3][3] = 1.0f;
  V3e_Matrix_Mul(&local, &local, &turn);
  local.m[3][0] += node->position.x;
  local.m[3][1] += node->position.y;
  local.m[3][2] += node->position.z;
  return local;
}

// Frees children before their parent, taking each off the list first. It does not unlink the given
// node from its own parent or scene, so the caller must have done that.
void FreeTree(V3E_OBJECT* node) {
  while (node->child) {
    V3E_OBJECT* c = node->child;
    node->child = c->sibling;
    FreeTree(c);
  }
  NotifyRelease(node);
  V3e_Object_Free_Mesh(node);
  Free(node);
}

}  // namespace v3e

V3E_OBJECT* V3e_Object_Copy(V3E_SCENE* scene, const V3E_OBJECT* source) {
  if (!scene || !source) return nullptr;
  V3E_OBJECT* copy = CopyNode(scene, source, nullptr);
  V3e_Scene_Link_Object(scene, copy);
  return copy;
}

// Detaching comes first, so no parent or scene list still points at the tree when it is freed.
void V3e_Object_Release(V3E_OBJECT* object) {
  if (!object) return;
  V3e_Object_Detach(object);
  if (object->scene) ForgetInLights(object->scene, object);
  FreeTree(object);
}

void V3e_Object_Hide(V3E_OBJECT* node, int recursive) { SetHidden(node, true, recursive != 0); }
void V3e_Object_Unhide(V3E_OBJECT* node, int recursive) { SetHidden(node, false, recursive != 0); }
int V3e_Object_Is_Hidden(const V3E_OBJECT* node) { return (node->flags & V3E_HIDDEN) ? 1 : 0; }
void V3e_Object_Set_Darkening(V3E_OBJECT* node, float darkening) {
  // Limits the value to 0 to 1. NaN fails both comparisons and becomes 0.
  node->darkening = darkening > 1.0f ? 1.0f : (darkening > 0.0f ? darkening : 0.0f);
}

void V3e_Object_Set_Local_Position(V3E_OBJECT* node, float x, float y, float z) { node->position = Vec(x, y, z); }
void V3e_Object_Get_Local_Position(const V3E_OBJECT* node, V3E_VECTOR* out) { *out = node->position; }

// Transforms the pivot, not the origin: for an object without a parent the result is simply its
// position.
void V3e_Object_Get_Global_Position(const V3E_OBJECT* node, V3E_VECTOR* out) {
  V3E_MATRIX m;
  V3e_Object_Get_Global_Matrix(node, &m);
  *out = TransformPoint(m, node->pivot);
}

void V3e_Object_Set_Local_Scale(V3E_OBJECT* node, float x, float y, float z) { node->scale = Vec(x, y, z); }
void V3e_Object_Get_Local_Scale(const V3E_OBJECT* node, V3E_VECTOR* out) { *out = node->scale; }
void V3e_Object_Set_Local_Matrix(V3E_OBJECT* node, const V3E_MATRIX* matrix) { node->matrix = *matrix; }
void V3e_Object_Get_Local_Matrix(const V3E_OBJECT* node, V3E_MATRIX* out) { *out = node->matrix; }
void V3e_Object_Set_Pivot(V3E_OBJECT* node, float x, float y, float z) { node->pivot = Vec(x, y, z); }
void V3e_Object_Get_Pivot(const V3E_OBJECT* node, V3E_VECTOR* out) { *out = node->pivot; }

void V3e_Object_Get_Global_Matrix(const V3E_OBJECT* node, V3E_MATRIX* out) {
  V3E_MATRIX local = LocalMatrix(node);
  if (node->parent) {
    V3E_MATRIX parent;
    V3e_Object_Get_Global_Matrix(node->parent, &parent);
    // With row vectors the node's own transform stands on the left and is applied first, then the
    // parent's, which already includes all ancestors.
    V3e_Matrix_Mul(&local, &local, &parent);
  }
  *out = local;
}

V3E_OBJECT* V3e_Object_Get_First_Child(const V3E_OBJECT* node) { return node->child; }
V3E_OBJECT* V3e_Object_Get_Next(const V3E_OBJECT* node) { return node->sibling; }
const char* V3e_Object_Get_Name(const V3E_OBJECT* node) { return node->name; }

// Exact match. Null as the starting node finds nothing; later siblings of the node are searched as
// well.
V3E_OBJECT* V3e_Object_Find_Node(V3E_OBJECT* node, const char* name) {
  return Find(node, name, [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}

V3E_OBJECT* V3e_Object_Find_Node_Nocase(V3E_OBJECT* node, const char* name) { return Find(node, name, EqualNocase); }

int V3e_Object_Get_Vertex_Count(const V3E_OBJECT* node) { return node->vertexCount; }
// The node's own array, not a copy: writes change the mesh, and the pointer goes with the array
// when the mesh is swapped or freed.
V3E_VECTOR* V3e_Object_Get_Vertices(V3E_OBJECT* node) { return node->vertices; }
int V3e_Object_Get_Uv_Count(const V3E_OBJECT* node) { return node->uvCount; }
V3E_UV* V3e_Object_Get_Uvs(V3E_OBJECT* node) { return node->uvs; }
int V3e_Object_Get_Face_Count(const V3E_OBJECT* node) { return node->faceCount; }
V3E_FACE* V3e_Object_Get_Faces(V3E_OBJECT* node) { return node->faces; }

void V3e_Object_Detach(V3E_OBJECT* node) {
  // A node without a parent is a top-level object, kept in the scene's list instead of a child
  // list.
  if (!node->parent) {
    if (node->scene) V3e_Scene_Unlink_Object(node->scene, node);
    return;
  }
  // Walks the links themselves, so removing the first child needs no special case.
  V3E_OBJECT** link = &node->parent->child;
  while (*link && *link != node) link = &(*link)->sibling;
  if (*link) *link = node->sibling;
  node->parent = nullptr;
  node->sibling = nullptr;
}

void V3e_Object_Attach_Child(V3E_OBJECT* parent, V3E_OBJECT* child) {
  if (!parent || !child || child == parent) return;
  // Takes the child out of its old list before its sibling pointer is reused. Its local transform
  // stays, so its place in the world changes with the new parent.
  V3e_Object_Detach(child);
  // Added at the end, which leaves the order of the existing children alone.
  V3E_OBJECT** link = &parent->child;
  while (*link) link = &(*link)->sibling;
  *link = child;
  child->parent = parent;
  child->sibling = nullptr;
}

// Exchanges geometry and material lists only; names, transforms and children stay. The references
// move with the lists, so no count changes.
void V3e_Object_Swap_Mesh(V3E_OBJECT* a, V3E_OBJECT* b) {
  std::swap(a->vertexCount, b->vertexCount);
  std::swap(a->vertices, b->vertices);
  std::swap(a->uvCount, b->uvCount);
  std::swap(a->uvs, b->uvs);
  std::swap(a->faceCount, b->faceCount);
  std::swap(a->faces, b->faces);
  std::swap(a->materialCount, b->materialCount);
  std::swap(a->materials, b->materials);
}

// Leaves a valid node with an empty mesh: pointers are null and counts 0, so a second call finds
// nothing more to release.
void V3e_Object_Free_Mesh(V3E_OBJECT* node) {
  ReleaseMaterials(node);
  Free(node->vertices);
  Free(node->uvs);
  Free(node->faces);
  node->vertices = nullptr;
  node->uvs = nullptr;
  node->faces = nullptr;
  node->vertexCount = node->uvCount = node->faceCount = 0;
}

// Materials.

V3E_MATERIAL* V3e_Object_Find_First_Material(const V3E_OBJECT* node) {
  return node && node->materialCount > 0 ? node->materials[0] : nullptr;
}

// Gives the entry after `material`; null means it was the last one or is not in this node's list.
V3E_MATERIAL* V3e_Object_Find_Next_Material(const V3E_OBJECT* node, const V3E_MATERIAL* material) {
  for (int i = 0; i + 1 < node->materialCount; ++i)
    if (node->materials[i] == material) return node->materials[i + 1];
  return nullptr;
}

namespace v3e {

// Starts white and joins the front of the scene's list. The reference count is left to the caller,
// as ModelBuilder does by setting it to 1.
V3E_MATERIAL* NewMaterial(V3E_SCENE* scene, const char* name) {
  V3E_MATERIAL* m = AllocRecord<V3E_MATERIAL>();
  CopyName(m->name, name);
  m->r = m->g = m->b = 255;
  m->next = scene->materials;
  scene->materials = m;
  return m;
}

// Gives back one reference; only the last one unlinks the map, reports it and frees its pixels.
void ReleaseMap(V3E_SCENE* scene, V3E_MAP* map) {
  if (--map->references > 0) return;
  V3E_MAP** link = &scene->maps;
  while (*link && *link != map) link = &(*link)->next;
  if (*link) *link = map->next;
  NotifyRelease(map);
  Free(map->pixels);
  Free(map);
}

}  // namespace v3e

void V3e_Material_Ref_Up(V3E_SCENE*, V3E_MATERIAL* material) { ++material->references; }

void V3e_Material_Ref_Down(V3E_SCENE* scene, V3E_MATERIAL* material) {
  // Each call must match one reference taken earlier, because the last one frees the material and
  // its hold on the map.
  if (--material->references > 0) return;
  V3E_MATERIAL** link = &scene->materials;
  while (*link && *link != material) link = &(*link)->next;
  if (*link) *link = material->next;
  if (material->map) ReleaseMap(scene, material->map);
  Free(material);
}

V3E_MAP* V3e_Material_Get_Texture_Map(const V3E_MATERIAL* material) { return material ? material->map : nullptr; }

uint16_t* V3e_Map_Get_Ptr(V3E_MAP* map) { return map ? map->pixels : nullptr; }

void V3e_Map_Update(V3E_SCENE*, V3E_MAP* map, int mode) {
  if (!map) return;
  // The pixels are changed in place through V3e_Map_Get_Ptr; this only records that it happened.
  // The count grows with each call, while just the latest mode is kept.
  ++map->updates;
  map->updateMode = mode;
}
