#include "core/SlotList.h"

#include <cassert>
#include <new>

#include "core/Memoire.h"
#include "platform/win/GlobalMemory.h"

namespace {
// Where the slot table's header and storage came from, kept beside the table so
// that SlotList_destroy returns them to the same heap.
struct T_SLOTLIST_HOLDER {
  T_SLOTLIST list;
  bool fromGlobalHeap;
};

T_SLOTLIST_HOLDER* HolderOf(T_SLOTLIST* list) { return reinterpret_cast<T_SLOTLIST_HOLDER*>(list); }

unsigned char* Links(const T_SLOTLIST* list, int32_t index) {
  return list->slots + static_cast<size_t>(index) * static_cast<size_t>(list->SlotSize) +
         static_cast<size_t>(list->OffsetListFields);
}

void SetNext(T_SLOTLIST* list, int32_t index, int32_t next) { std::memcpy(Links(list, index), &next, 4); }
void SetPrev(T_SLOTLIST* list, int32_t index, int32_t prev) { std::memcpy(Links(list, index) + 4, &prev, 4); }
}  // namespace

int32_t SlotList_next(const T_SLOTLIST* list, int32_t index) {
  if (index < 0 || index >= list->ListMaxSize) return -1;
  int32_t next;
  std::memcpy(&next, Links(list, index), 4);
  return next;
}

int32_t SlotList_prev(const T_SLOTLIST* list, int32_t index) {
  if (index < 0 || index >= list->ListMaxSize) return -1;
  int32_t prev;
  std::memcpy(&prev, Links(list, index) + 4, 4);
  return prev;
}

// A free slot's `prev` is always -1, and so is that of the head of the used list.
bool SlotList_isUsed(const T_SLOTLIST* list, int32_t index) {
  if (index < 0 || index >= list->ListMaxSize) return false;
  return SlotList_prev(list, index) != -1 || list->FirstSlot == index;
}

T_SLOTLIST* SlotList_init(int32_t slotSize, int32_t capacity, int32_t linkOffset) {
  bool global = linkOffset < 0;
  int32_t offset = linkOffset & 0x7FFFFFFF;
  if (capacity < 1) capacity = 1;
  assert(slotSize >= offset + 8);
  size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(slotSize);

  T_SLOTLIST_HOLDER* holder;
  unsigned char* storage;
  if (global) {
    holder = static_cast<T_SLOTLIST_HOLDER*>(GlobalAlloc(GPTR, sizeof(T_SLOTLIST_HOLDER)));
    storage = static_cast<unsigned char*>(GlobalAlloc(GPTR, bytes));
    if (!holder || !storage) OutOfMemoryHandler();
  } else {
    holder = new T_SLOTLIST_HOLDER();
    storage = new unsigned char[bytes]();
  }
  holder->fromGlobalHeap = global;
  T_SLOTLIST* list = &holder->list;
  list->ListMaxSize = capacity;
  list->NbInsertedSlots = 0;
  list->SlotSize = slotSize;
  list->FirstSlot = -1;
  list->FirstHole = 0;
  list->OffsetListFields = offset;
  list->iLastSlot = -1;
  list->slots = storage;
  for (int32_t i = 0; i < capacity; ++i) {
    SetNext(list, i, i + 1 < capacity ? i + 1 : -1);
    SetPrev(list, i, -1);
  }
  return list;
}

int32_t SlotList_alloc(T_SLOTLIST* list) {
  int32_t slot = list->FirstHole;
  if (slot == -1) return -1;
  list->FirstHole = SlotList_next(list, slot);
  SetNext(list, slot, list->FirstSlot);
  SetPrev(list, slot, -1);
  if (list->FirstSlot != -1)
    SetPrev(list, list->FirstSlot, slot);
  else
    list->iLastSlot = slot;
  list->FirstSlot = slot;
  ++list->NbInsertedSlots;
  return slot;
}

int32_t SlotList_release(T_SLOTLIST* list, int32_t index) {
  if (index < 0 || index >= list->ListMaxSize) return list->ListMaxSize;
  // Releasing a free slot a second time would tie the free chain into a loop.
  if (!SlotList_isUsed(list, index)) return list->NbInsertedSlots;
  int32_t next = SlotList_next(list, index);
  int32_t prev = SlotList_prev(list, index);
  if (prev != -1)
    SetNext(list, prev, next);
  else
    list->FirstSlot = next;
  if (next != -1)
    SetPrev(list, next, prev);
  else
    list->iLastSlot = prev;
  SetPrev(list, index, -1);
  SetNext(list, index, list->FirstHole);
  list->FirstHole = index;
  return --list->NbInsertedSlots;
}

int32_t SlotList_clear(T_SLOTLIST* list) {
  for (int32_t slot = list->FirstSlot; slot != -1;) {
    int32_t next = SlotList_next(list, slot);
    SetPrev(list, slot, -1);
    SetNext(list, slot, list->FirstHole);
    list->FirstHole = slot;
    slot = next;
  }
  list->NbInsertedSlots = 0;
  list->FirstSlot = -1;
  list->iLastSlot = -1;
  return -1;
}

void SlotList_destroy(T_SLOTLIST* list) {
  if (!list) return;
  T_SLOTLIST_HOLDER* holder = HolderOf(list);
  if (holder->fromGlobalHeap) {
    GlobalFree(list->slots);
    GlobalFree(holder);
  } else {
    delete[] list->slots;
    delete holder;
  }
}
