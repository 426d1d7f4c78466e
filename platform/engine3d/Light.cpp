// Lights: point and spot lights and the objects each one lights.
//
// A light keeps a list of nodes: the nodes it lights, or, once it has been told to
// light every object of the scene, the nodes it does not light.
#include "platform/engine3d/Internal.h"

using namespace v3e;

namespace {

// Hashes the node's address to the slot where its search begins. The mask works as a modulo only
// because the slot count is a power of two: the capacity starts at 16 and doubles, and Rehash
// makes 32, 64, ... slots. Needs a non-zero slot count.
size_t Home(const V3E_LIGHT* light, const V3E_OBJECT* node) {
  uint64_t h = reinterpret_cast<uintptr_t>(node);
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 32;
  return size_t(h) & size_t(light->slotCount - 1);
}

// The slot holding the node's place, or -1.
int SlotOf(const V3E_LIGHT* light, const V3E_OBJECT* node) {
  // Before the first AddNode there are no slots to probe.
  if (light->slotCount == 0) return -1;
  const size_t mask = size_t(light->slotCount - 1);
  // Linear probing, wrapping at the end. It terminates because at most half of the slots are ever
  // taken, so a -1 is always met.
  for (size_t i = Home(light, node);; i = (i + 1) & mask) {
    const int32_t at = light->slots[i];
    if (at < 0) return -1;
    if (light->included[at] == node) return int(i);
  }
}

int IndexOf(const V3E_LIGHT* light, const V3E_OBJECT* node) {
  const int slot = SlotOf(light, node);
  return slot < 0 ? -1 : light->slots[slot];
}

// Enters included[at] in the first free slot from its home. The node must already be in the list
// and have no slot yet: duplicates are not looked for here.
void Place(V3E_LIGHT* light, int32_t at) {
  const size_t mask = size_t(light->slotCount - 1);
  size_t i = Home(light, light->included[at]);
  while (light->slots[i] >= 0) i = (i + 1) & mask;
  light->slots[i] = at;
}

// Frees a slot; the places after it in its run move back so that each stays reachable
// from its home.
void FreeSlot(V3E_LIGHT* light, size_t i) {
  const size_t mask = size_t(light->slotCount - 1);
  for (size_t j = i;;) {
    // Simply emptying the slot would cut the run, and SlotOf would stop there before reaching
    // later nodes.
    light->slots[i] = -1;
    size_t home;
    do {
      j = (j + 1) & mask;
      if (light->slots[j] < 0) return;
      // An entry at j stays if its home lies after i and up to j, counted around the end. With i =
      // 5 and j = 7, home 6 stays, while home 5 or 4 moves to slot 5, which makes 7 the next slot
      // to fill.
      home = Home(light, light->included[light->slots[j]]);
    } while (i <= j ? (i < home && home <= j) : (i < home || home <= j));
    light->slots[i] = light->slots[j];
    i = j;
  }
}

// Makes the slots again for the list's capacity (twice as many).
void Rehash(V3E_LIGHT* light) {
  Free(light->slots);
  light->slotCount = light->includedCapacity * 2;
  light->slots = AllocArray<int32_t>(size_t(light->slotCount));
  // Alloc gives zeroes, and 0 is a valid place in the list, so free slots must be marked -1.
  for (int i = 0; i < light->slotCount; ++i) light->slots[i] = -1;
  for (int at = 0; at < light->includedCount; ++at) Place(light, at);
}

// Keeps both arrays for reuse; only the count and the slots are reset.
void ClearNodes(V3E_LIGHT* light) {
  light->includedCount = 0;
  for (int i = 0; i < light->slotCount; ++i) light->slots[i] = -1;
}

void AddNode(V3E_LIGHT* light, V3E_OBJECT* node) {
  if (IndexOf(light, node) >= 0) return;
  if (light->includedCount == light->includedCapacity) {
    int capacity = light->includedCapacity ? light->includedCapacity * 2 : 16;
    V3E_OBJECT** grown = AllocArray<V3E_OBJECT*>(size_t(capacity));
    if (light->includedCount) std::memcpy(grown, light->included, sizeof(V3E_OBJECT*) * size_t(light->includedCount));
    Free(light->included);
    light->included = grown;
    light->includedCapacity = capacity;
    // Must run before the new node is counted: it places the old nodes only, and the new one gets
    // its slot below.
    Rehash(light);
  }
  light->included[light->includedCount] = node;
  Place(light, light->includedCount++);
}

void RemoveNode(V3E_LIGHT* light, const V3E_OBJECT* node) {
  const int slot = SlotOf(light, node);
  if (slot < 0) return;
  const int32_t at = light->slots[slot];
  // Done while the list is still intact, since FreeSlot reads the nodes in it to find their homes.
  FreeSlot(light, size_t(slot));
  // The list's order is not kept. Removing B from A B C D moves D to place 1, and D's slot changes
  // from 3 to 1.
  const int32_t last = --light->includedCount;
  if (at == last) return;
  // The last node takes the freed place.
  light->slots[SlotOf(light, light->included[last])] = at;
  light->included[at] = light->included[last];
}

// Lit = listed when the light lights only what it was given, unlisted otherwise.
void SetLit(V3E_LIGHT* light, V3E_OBJECT* node, bool lit, bool recursive) {
  // Lighting a node adds it to a list of lit nodes but takes it off a list of exceptions;
  // unlighting does the reverse.
  if (lit != (light->includeAll != 0))
    AddNode(light, node);
  else
    RemoveNode(light, node);
  if (recursive)
    for (V3E_OBJECT* c = node->child; c; c = c->sibling) SetLit(light, c, lit, true);
}

// Drops the subtree whichever meaning the list has. The list holds bare addresses, so a later node
// at a reused address would otherwise inherit the entry. Follows the child links, so these must
// still be valid.
void Forget(V3E_LIGHT* light, const V3E_OBJECT* node) {
  RemoveNode(light, node);
  for (const V3E_OBJECT* c = node->child; c; c = c->sibling) Forget(light, c);
}

}  // namespace

namespace v3e {

void ForgetInLights(V3E_SCENE* scene, const V3E_OBJECT* node) {
  for (V3E_LIGHT* light = scene->lights; light; light = light->next) Forget(light, node);
}

}  // namespace v3e

// The new light is hidden and, its record being zeroed, has an empty list with includeAll off: it
// lights nothing until nodes are included and it is unhidden.
V3E_LIGHT* V3e_Scene_Create_Light(V3E_SCENE* scene) {
  if (!scene) return nullptr;
  V3E_LIGHT* light = AllocRecord<V3E_LIGHT>();
  light->scene = scene;
  light->type = V3E_LIGHT_POINT;
  light->hidden = 1;
  light->r = light->g = light->b = 255;
  light->multiplier = 1.0f;
  light->innerRange = 0.0f;
  light->outerRange = 1000000.0f;
  light->hotspot = 30.0f;
  light->falloff = 45.0f;
  light->position = Vec(0, 0, 0);
  light->target = Vec(0, 0, 0);
  light->next = scene->lights;
  scene->lights = light;
  return light;
}

void V3e_Light_Release(V3E_LIGHT* light) {
  if (!light) return;
  // Walking the address of each link lets the head of the chain be removed like any other light.
  V3E_LIGHT** link = &light->scene->lights;
  while (*link && *link != light) link = &(*link)->next;
  if (*link) *link = light->next;
  Free(light->included);
  Free(light->slots);
  Free(light);
}

void V3e_Light_Create_Spot(V3E_LIGHT* light) { light->type = V3E_LIGHT_SPOT; }
void V3e_Light_Unhide(V3E_LIGHT* light) { light->hidden = 0; }
void V3e_Light_Hide(V3E_LIGHT* light) { light->hidden = 1; }

void V3e_Light_Set_Color(V3E_LIGHT* light, int r, int g, int b) {
  light->r = r;
  light->g = g;
  light->b = b;
}

void V3e_Light_Set_Multiplier(V3E_LIGHT* light, float multiplier) { light->multiplier = multiplier; }
float V3e_Light_Get_Multiplier(const V3E_LIGHT* light) { return light->multiplier; }

void V3e_Light_Set_Range(V3E_LIGHT* light, float inner, float outer) {
  light->innerRange = inner;
  light->outerRange = outer;
}

void V3e_Light_Set_Attenuation(V3E_LIGHT* light, int on) { light->attenuation = on ? 1 : 0; }
void V3e_Light_Set_Hotspot(V3E_LIGHT* light, float degrees) { light->hotspot = degrees; }
void V3e_Light_Set_Falloff(V3E_LIGHT* light, float degrees) { light->falloff = degrees; }
void V3e_Light_Set_Global_Position(V3E_LIGHT* light, float x, float y, float z) { light->position = Vec(x, y, z); }
// Writes the same field as the global setter: no parent transform is applied.
void V3e_Light_Set_Local_Position(V3E_LIGHT* light, float x, float y, float z) { light->position = Vec(x, y, z); }
void V3e_Light_Get_Global_Position(const V3E_LIGHT* light, V3E_VECTOR* out) { *out = light->position; }
void V3e_Light_Set_Target(V3E_LIGHT* light, float x, float y, float z) { light->target = Vec(x, y, z); }

void V3e_Light_Include_Object(V3E_LIGHT* light, V3E_OBJECT* object, int recursive) {
  if (light && object) SetLit(light, object, true, recursive != 0);
}

void V3e_Light_Exclude_Object(V3E_LIGHT* light, V3E_OBJECT* object, int recursive) {
  if (light && object) SetLit(light, object, false, recursive != 0);
}

void V3e_Light_Include_Scene_All_Object(V3E_LIGHT* light) {
  // The list changes meaning here, so old entries must go: nodes lit one by one would otherwise
  // become the exceptions. Exclusions therefore have to be made after this call.
  light->includeAll = 1;
  ClearNodes(light);
}

void V3e_Light_Exclude_Scene_All_Object(V3E_LIGHT* light) {
  light->includeAll = 0;
  ClearNodes(light);
}

// Answers for this node alone; its parents and children are not consulted.
int V3e_Light_Is_Object_Included(const V3E_LIGHT* light, const V3E_OBJECT* node) {
  bool listed = IndexOf(light, node) >= 0;
  return (light->includeAll ? !listed : listed) ? 1 : 0;
}

// Takes the whole subtree, and reaches only the lights that exist now: one created later starts
// with its own empty list.
void V3e_Scene_All_Light_Include_Object(V3E_SCENE* scene, V3E_OBJECT* object) {
  for (V3E_LIGHT* light = scene->lights; light; light = light->next) V3e_Light_Include_Object(light, object, 1);
}

void V3e_Scene_All_Light_Exclude_Object(V3E_SCENE* scene, V3E_OBJECT* object) {
  for (V3E_LIGHT* light = scene->lights; light; light = light->next) V3e_Light_Exclude_Object(light, object, 1);
}
