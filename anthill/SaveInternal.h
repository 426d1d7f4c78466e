// What the anthill's save routines share: the anthill being read, the element pass of
// the slot lists that hold heaps, eggs, mushrooms and lay cycles (which knows each
// element's slot, so that the element can be checked against it), the lists of
// groups the breeding rooms keep, and the checks of what is read.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Maths.h"
#include "core/SlotList.h"
#include "save/ContainerSave.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "world/ObjetMonde.h"

class C_AH_ANTHILL;
class C_AH_JUNCTION;
class GroupeDravonel;

namespace anthill_save {

// The anthill whose rows are being read or written, null outside its routine: the
// places read check against it, the lay cycles against its rooms.
extern C_AH_ANTHILL* lpCurrentAnthill;

// The junction states the places read, put back once all the anthill's places are
// read: registering a place later in the load links its neighbours' junctions anew.
extern std::vector<std::pair<C_AH_JUNCTION*, int32_t>> ReadJunctionStates;

// Fails the load with a reason naming what was wrong.
bool Refuse(C_SAVELOAD& s, const std::string& what);
// One field of 1 or 4 bytes, moved whole: Move into a value nothing rolls back (a new
// element, a scratch value), MoveRaw into a live one that a failed load restores.
template <class V>
int Move(C_SAVELOAD& s, V& value) {
  static_assert(sizeof(V) == 1 || sizeof(V) == 4, "a saved field is 1 or 4 bytes");
  return s.Scratch(&value, sizeof(V));
}
template <class V>
int MoveRaw(C_SAVELOAD& s, V& value) {
  static_assert(sizeof(V) == 1 || sizeof(V) == 4, "a saved field is 1 or 4 bytes");
  return s.Raw(&value, sizeof(V));
}
inline bool Finite(float value) { return std::isfinite(value); }

// A world index read for a worker: kept when it names a worker group, else -1.
int32_t WorkerOrNone(int32_t id);
// A world index read for a group of class G: the group, or null.
template <class G>
G* GroupOrNone(int32_t id) {
  ObjetMonde* object = id >= 0 && id < NB_WORLD_IDS ? GetObjetMonde(id) : nullptr;
  return dynamic_cast<G*>(object);
}

// A slot list, each element moved by routine(s, element, slot); the element routine
// checks the element against its slot. A failed load leaves what was made where it is:
// the anthill being read is thrown away whole.
template <class T, class R>
int SaveLoadSlotList(C_FILE_CHUNKED* stream, C_SLOTLIST<T>* list, R routine) {
  if (!stream || !list || !lpSaveLoad) return 0;
  int32_t count = 0;
  return container_save::SaveLoadSlotElements(stream, *list, routine, count);
}

// A growable array of slots of int: loading checks each entry with `valid` and
// refuses the array when one fails it or when it has more than `most` entries.
template <class Valid>
int SaveLoadIndices(C_FILE_CHUNKED* stream, std::vector<int32_t>* vector, int32_t most, const char* what, Valid valid) {
  C_SAVELOAD& s = *lpSaveLoad;
  const int bytes = CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, vector, most);
  if (s.IsLoading() && !stream->Failed())
    for (int32_t entry : *vector)
      if (!valid(entry)) {
        Refuse(s, std::string(what) + " " + std::to_string(entry));
        break;
      }
  return bytes;
}

}  // namespace anthill_save
