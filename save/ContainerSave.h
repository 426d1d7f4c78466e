// The save routines of the shared containers: slot tables, typed slot lists, lists
// of group pointers, FIFOs, growable arrays, statistics collections and multi-class
// tables. Their owners call them directly with the current stream; none forms a
// chunk of its own.
//
// What is read is checked before it is used: a table of another capacity or slot
// size, a count that does not match the table, a slot index that names no used slot
// or one already filled, a link to a free slot, a count beyond what the reader holds
// fail the load with a reason. A list whose element pass fails is left empty, never
// half filled; an array or a collection keeps what it held.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/MultiClassList.h"
#include "core/SlotList.h"
#include "core/StatCollection.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "world/ObjetMonde.h"

// How one element of a container moves. A scalar goes as its bytes; a record type
// says how it moves by specialising this template for itself (field by field, as it
// lies on disk); any other class moves nothing beyond its slot index.
template <class T>
struct S_SAVELOAD_ELEMENT {
  static int SaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED*, T& element) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      static_assert(sizeof(T) == 4, "a saved scalar is 4 bytes");
      return s.Scratch(&element, 4);
    } else {
      return 0;
    }
  }
};

// A pair {value, time}: two 4-byte values.
template <>
struct S_SAVELOAD_ELEMENT<std::pair<int32_t, int32_t>> {
  static int SaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED*, std::pair<int32_t, int32_t>& element) {
    return s.Scratch(&element.first, 4) + s.Scratch(&element.second, 4);
  }
};

// The raw slot table: its seven header fields, then each slot as it lies, the
// pointer word at `pointerAt` (a byte offset in the slot, -1 for none) as 4 zero
// bytes. A table that is not of the reader's capacity and layout, or whose chains are
// broken, fails the load and leaves the table as it was.
int T_SLOTLIST__SaveLoad(C_FILE_CHUNKED* stream, T_SLOTLIST* list, int32_t pointerAt = -1);

namespace container_save {
// Empties a list whose load failed: no element, every slot free.
template <class T>
void Empty(C_SLOTLIST<T>& list) {
  for (int32_t slot = list.GetFirstSlot(); slot != -1;) {
    const int32_t next = list.GetNextSlot(slot);
    T* element = list.C_SLOTLIST_GetPointeurOnSlot(slot);
    if (element) list.DeleteElement(slot);
    slot = next;
  }
  SlotList_clear(list.m_lpslotlist);
  list.iNb_Slot_Inserted = 0;
}

// Destroys the elements before a table is read over them.
template <class T>
void DropElements(C_SLOTLIST<T>& list) {
  for (int32_t slot = list.GetFirstSlot(); slot != -1;) {
    const int32_t next = list.GetNextSlot(slot);
    if (list.C_SLOTLIST_GetPointeurOnSlot(slot)) list.DeleteElement(slot);
    slot = next;
  }
  SlotList_clear(list.m_lpslotlist);
  list.iNb_Slot_Inserted = 0;
}

// The list's id, count and table; on loading, the count read, checked against the
// table just read (-1 when the load failed).
template <class T>
int32_t Head(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_SLOTLIST<T>& list, int& bytes) {
  constexpr int32_t pointerAt = static_cast<int32_t>(offsetof(typename C_SLOTLIST<T>::C_SLOT, element));
  int32_t count = list.iNb_Slot_Inserted;
  if (s.IsLoading()) {
    DropElements(list);
    int32_t id = list.iUniqueListId;
    s.Scratch(&id, 4);
    s.Scratch(&count, 4);
    T_SLOTLIST__SaveLoad(stream, list.m_lpslotlist, pointerAt);
    if (stream->Failed()) return -1;
    if (count != list.m_lpslotlist->NbInsertedSlots) {
      s.Refuse("Probleme: liste invalide: " + std::to_string(count) + " elements dans " +
               std::to_string(list.m_lpslotlist->NbInsertedSlots) + " cases\n");
      SlotList_clear(list.m_lpslotlist);
      return -1;
    }
    list.iUniqueListId = id;
    return count;
  }
  bytes += s.Scratch(&list.iUniqueListId, 4);
  bytes += s.Scratch(&count, 4);
  bytes += T_SLOTLIST__SaveLoad(stream, list.m_lpslotlist, pointerAt);
  return count;
}

// A slot index read for the element pass: a used slot of the table, not yet filled.
template <class T>
bool FreshUsedSlot(C_SAVELOAD& s, const C_SLOTLIST<T>& list, int32_t slot) {
  if (SlotList_isUsed(list.m_lpslotlist, slot) && !list.C_SLOTLIST_GetPointeurOnSlot(slot)) return true;
  s.Refuse("Probleme: liste invalide: la case " + std::to_string(slot) + "\n");
  return false;
}
// A slot list: its id, its count, its table, then each used slot in chain order as
// its index and its element, moved by routine(s, element, slot). Loading puts a new
// element at each saved index. Returns the bytes written (0 when loading); `count` is
// the count read, -1 when the list's head was refused.
template <class T, class R>
int SaveLoadSlotElements(C_FILE_CHUNKED* stream, C_SLOTLIST<T>& list, R routine, int32_t& count) {
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  count = Head(s, stream, list, bytes);
  if (s.IsSaving()) {
    for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot)) {
      int32_t index = slot;
      bytes += s.Scratch(&index, 4);
      T* element = list.C_SLOTLIST_GetPointeurOnSlot(slot);
      T empty{};
      bytes += routine(s, element ? *element : empty, slot);
    }
    return bytes;
  }
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    int32_t slot = -1;
    s.Scratch(&slot, 4);
    if (stream->Failed() || !FreshUsedSlot(s, list, slot)) break;
    list.CreateElementAt(slot);
    routine(s, *list.C_SLOTLIST_GetPointeurOnSlot(slot), slot);
  }
  return 0;
}
}  // namespace container_save

// A typed slot list, each element moved by its S_SAVELOAD_ELEMENT. A failed load
// leaves the list empty.
template <class T>
int C_SLOTLIST__SaveLoad(C_FILE_CHUNKED* stream, C_SLOTLIST<T>* list) {
  if (!stream || !list || !lpSaveLoad) return 0;
  int32_t count = 0;
  const int bytes = container_save::SaveLoadSlotElements(
      stream, *list,
      [stream](C_SAVELOAD& s, T& element, int32_t) { return S_SAVELOAD_ELEMENT<T>::SaveLoad(s, stream, element); },
      count);
  if (lpSaveLoad->IsLoading() && count >= 0 && stream->Failed()) container_save::Empty(*list);
  return bytes;
}

// A list of pointers to groups of one kind: each used slot as its index and the world
// index of its group (8193 for none). Loading points each slot at the group that
// index names now, or at nothing when the index is out of the world's range, names
// an empty entry or a group of another kind. `cell` gives the group pointer of an
// element, for lists whose elements hold more than the pointer.
template <class G, class T, class Cell>
int C_SLOTLIST__SaveLoadGroupsPointers(C_FILE_CHUNKED* stream, C_SLOTLIST<T>* list, Cell cell) {
  if (!stream || !list || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  const int32_t count = container_save::Head(s, stream, *list, bytes);
  if (s.IsSaving()) {
    for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
      T* element = list->C_SLOTLIST_GetPointeurOnSlot(slot);
      auto* group = element ? cell(*element) : nullptr;
      int32_t iSlotInSlotlist = slot;
      int32_t iGroupId = group ? static_cast<ObjetMonde*>(group)->GetId() : static_cast<int32_t>(WORLD_ID_NONE);
      bytes += s.Scratch(&iSlotInSlotlist, 4);
      bytes += s.Scratch(&iGroupId, 4);
    }
    return bytes;
  }
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    int32_t iSlotInSlotlist = -1, iGroupId = WORLD_ID_NONE;
    s.Scratch(&iSlotInSlotlist, 4);
    s.Scratch(&iGroupId, 4);
    if (stream->Failed() || !container_save::FreshUsedSlot(s, *list, iSlotInSlotlist)) break;
    list->CreateElementAt(iSlotInSlotlist);
    ObjetMonde* object = iGroupId >= 0 && iGroupId < NB_WORLD_IDS ? GetObjetMonde(iGroupId) : nullptr;
    cell(*list->C_SLOTLIST_GetPointeurOnSlot(iSlotInSlotlist)) = dynamic_cast<G*>(object);
  }
  if (count >= 0 && stream->Failed()) container_save::Empty(*list);
  return 0;
}

template <class G>
int C_SLOTLIST__SaveLoadGroupsPointers(C_FILE_CHUNKED* stream, C_SLOTLIST<G*>* list) {
  return C_SLOTLIST__SaveLoadGroupsPointers<G>(stream, list, [](G*& group) -> G*& { return group; });
}

// A FIFO: its slot list, then the length of its chain and each link's slot from the
// head. Every link read must name a used slot of the list, each once.
template <class T>
int C_FIFO__SaveLoad(C_FILE_CHUNKED* stream, C_FIFO<T>* fifo) {
  if (!stream || !fifo || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  using Maillon = typename C_FIFO<T>::Maillon;
  if (s.IsLoading()) {
    while (fifo->lpFirst) {
      Maillon* next = fifo->lpFirst->next;
      delete fifo->lpFirst;
      fifo->lpFirst = next;
    }
  }
  int bytes = C_SLOTLIST__SaveLoad<T>(stream, fifo);
  if (s.IsSaving()) {
    int32_t length = 0;
    for (const Maillon* link = fifo->lpFirst; link; link = link->next) ++length;
    bytes += s.Scratch(&length, 4);
    for (Maillon* link = fifo->lpFirst; link; link = link->next) bytes += s.Scratch(&link->i_Indice, 4);
    return bytes;
  }
  int32_t length = 0;
  s.Scratch(&length, 4);
  if (stream->Failed()) return 0;
  if (length < 0 || length > fifo->iNb_Slot_Inserted) {
    s.Refuse("Probleme: file invalide: " + std::to_string(length) + " maillons pour " +
             std::to_string(fifo->iNb_Slot_Inserted) + " elements\n");
    container_save::Empty(*static_cast<C_SLOTLIST<T>*>(fifo));
    return 0;
  }
  std::vector<int32_t> order;
  for (int32_t i = 0; i < length && !stream->Failed(); ++i) {
    int32_t index = -1;
    s.Scratch(&index, 4);
    if (stream->Failed()) break;
    if (!fifo->C_SLOTLIST_GetPointeurOnSlot(index) || std::find(order.begin(), order.end(), index) != order.end()) {
      s.Refuse("Probleme: file invalide: le maillon " + std::to_string(index) + "\n");
      break;
    }
    order.push_back(index);
  }
  if (stream->Failed()) {
    container_save::Empty(*static_cast<C_SLOTLIST<T>*>(fifo));
    return 0;
  }
  Maillon** tail = &fifo->lpFirst;
  for (int32_t index : order) {
    *tail = new Maillon{nullptr, index};
    tail = &(*tail)->next;
  }
  return 0;
}

// A growable array: its element count, then each element. Loading empties it and
// appends what was read; a count beyond `most` (what one instance can hold in a game)
// fails the load and leaves the array as it was.
template <class T>
int CT_SAVELOAD__STL_VECTOR__SaveLoad(C_FILE_CHUNKED* stream, std::vector<T>* vector, int32_t most) {
  if (!stream || !vector || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int32_t iSlotsNumber = static_cast<int32_t>(vector->size());
  if (s.IsSaving()) {
    int bytes = s.Scratch(&iSlotsNumber, 4);
    for (T& Slot : *vector) bytes += S_SAVELOAD_ELEMENT<T>::SaveLoad(s, stream, Slot);
    return bytes;
  }
  s.Scratch(&iSlotsNumber, 4);
  if (stream->Failed()) return 0;
  if (iSlotsNumber < 0 || iSlotsNumber > most) {
    s.Refuse("Probleme: tableau invalide: " + std::to_string(iSlotsNumber) + " elements pour " + std::to_string(most) +
             " au plus\n");
    return 0;
  }
  std::vector<T> read;
  for (int32_t i = 0; i < iSlotsNumber && !stream->Failed(); ++i) {
    T Slot{};
    S_SAVELOAD_ELEMENT<T>::SaveLoad(s, stream, Slot);
    read.push_back(std::move(Slot));
  }
  if (stream->Failed()) return 0;
  vector->clear();
  for (T& Slot : read) vector->push_back(std::move(Slot));
  return 0;
}

// A statistics collection: its 16-byte header (a word, the capacity, the count, the
// position of the last value), then as many values as the count. The reader keeps
// its own capacity and storage; a count or position that does not fit them fails the
// load.
template <class T>
int cStatCollection__SaveLoad(C_FILE_CHUNKED* stream, cStatCollection<T>* collection) {
  static_assert(sizeof(T) == 4, "a statistics value is 4 bytes");
  if (!stream || !collection || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int32_t portion[4] = {collection->iUnused, collection->iCapacity, collection->iCurrentNbElements,
                        collection->iPosition};
  if (s.IsSaving()) {
    int bytes = 0;
    for (int32_t& field : portion) bytes += s.Scratch(&field, 4);
    for (int32_t i = 0; i < collection->iCurrentNbElements; ++i) bytes += s.Scratch(&collection->TabValues[i], 4);
    return bytes;
  }
  for (int32_t& field : portion) s.Scratch(&field, 4);
  if (stream->Failed()) return 0;
  const int32_t count = portion[2], position = portion[3], capacity = collection->iCapacity;
  if (count < 0 || count > capacity || position < -1 || position >= capacity || (count > 0) != (position >= 0)) {
    s.Refuse("Probleme: statistiques invalides: " + std::to_string(count) + " valeurs pour " +
             std::to_string(capacity) + "\n");
    return 0;
  }
  std::vector<T> values(static_cast<size_t>(count));
  for (T& value : values) s.Scratch(&value, 4);
  if (stream->Failed()) return 0;
  s.Remember(&collection->iUnused, 4);
  s.Remember(&collection->iCurrentNbElements, 4);
  s.Remember(&collection->iPosition, 4);
  s.Remember(collection->TabValues, static_cast<int>(sizeof(T)) * count);
  collection->iUnused = portion[0];
  collection->iCurrentNbElements = count;
  collection->iPosition = position;
  std::copy(values.begin(), values.end(), collection->TabValues);
  return 0;
}

// The routine of an object of a multi-class Type. The classes of the Types install
// theirs; a Type without one moves nothing and says so.
void C_MULTICLASSLIST_SetKindSaveLoad(int32_t type, CHUNK_ROUTINE routine);

// Every Type 0 to 16.
constexpr uint32_t MULTICLASS_ALL_TYPES = (1u << MULTICLASS_NB_KINDS) - 1;

// A multi-class table: its count, then each used slot from the first to the last (the
// last to the first with the reverse order) as its index, its Type and its object.
// Loading makes an object of the Type in each slot read that holds none; the slots
// must come in one direction, each once, within the table and of a Type in
// `allowedTypes` (a bit per Type).
int C_MULTICLASSLIST__SaveLoad(C_FILE_CHUNKED* stream, C_MULTICLASSLIST* list,
                               uint32_t allowedTypes = MULTICLASS_ALL_TYPES);
