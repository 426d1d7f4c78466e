/*
 * Gathers what an object inside an anthill has around it, from its own place and the joined ones.
 * The object's situation gives the anthill and the place; one helper then walks the places and
 * another the entries of a register. Insects and world objects take separate branches, which read
 * different registers and report to different methods of the object.
 */
#include "anthill/CollectAnthillNeighbours.h"

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "insects/Unit3D.h"
#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"

namespace {

enum { MAX_COLLECTED = 128 };

// The place itself, then those across its junctions in state 1 or 2.
template <class F>
void ForEachJoinedPlace(const C_AH_ANTHILL& anthill, const C_AH_PLACE& place, F f) {
  // The object's own place comes first, so its occupants are the ones kept when the limit is
  // reached.
  f(place);
  for (int32_t j = 0; j < NB_JUNCTIONS; ++j) {
    const C_AH_JUNCTION* junction = place.GetJunction(j);
    if (!junction || junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING) continue;
    if (const C_AH_PLACE* joined = anthill.GetPlace(junction->Adjacent)) f(*joined);
  }
}

template <class T, class F>
void ForEachEntry(const C_SLOTLIST<T>* list, F f) {
  if (!list) return;
  for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
    if (const T* entry = list->C_SLOTLIST_GetPointeurOnSlot(slot)) f(*entry);
}

// These casts are not checked at run time: bIsInsecte must have told the kind before either is
// used.
Unit3D* AsUnit(C_LOCATED_OBJECT* object) { return static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(object)); }
ObjetMonde* AsWorldObject(C_LOCATED_OBJECT* object) {
  return static_cast<ObjetMonde*>(static_cast<BagIndex<ObjetMonde*>*>(object));
}

}  // namespace

void CollectAnthillNeighbours(C_LOCATED_OBJECT* object) {
  if (!object || object->iSituation_Index < 0 || !lpTheAnthills) return;
  // iSituation holds the anthill's index plus one: 3 means anthill 2.
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(object->iSituation - 1);
  const C_AH_PLACE* place = anthill ? anthill->GetPlace(object->iSituation_Index) : nullptr;
  if (!place) return;
  int32_t collected = 0;
  if (object->bIsInsecte) {
    Unit3D* insect = AsUnit(object);
    // The list restarts from empty only once a place is found; the early returns above leave the
    // former neighbours as they were.
    insect->UnitVusCourant = 0;
    ForEachJoinedPlace(*anthill, *place, [&](const C_AH_PLACE& p) {
      ForEachEntry(p.lpObjectRegister, [&](C_LOCATED_OBJECT* other) {
        // Only insects are neighbours; the register also holds world objects.
        if (!other || other == object || !other->bIsInsecte || collected >= MAX_COLLECTED) return;
        insect->AddNeighbour(AsUnit(other));
        ++collected;
      });
    });
    return;
  }
  ObjetMonde* self = AsWorldObject(object);
  ForEachJoinedPlace(*anthill, *place, [&](const C_AH_PLACE& p) {
    ForEachEntry(p.lpInsectRegister, [&](ObjetMonde* other) {
      // The limit does not end the walk: entries past it are visited and ignored.
      if (!other || other == self || collected >= MAX_COLLECTED) return;
      self->Perceive(other);
      ++collected;
    });
  });
}
