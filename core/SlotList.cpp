/*
 * Keeps fixed-capacity tables whose slots are chained by index, and saves, restores and rebuilds
 * those chains. Each slot is on one of two chains that share the same link fields: the doubly
 * linked used list or the free chain, which uses only the next link. Allocation moves the first
 * hole to the front of the used list, and release puts a slot back at the front of the free chain.
 * SlotList_Read and SlotList_SetChains check a whole description before changing the table.
 */
#include "core/SlotList.h"

#include <cassert>
#include <new>
#include <string>
#include <vector>

#include "core/Memoire.h"
#include "platform/win/GlobalMemory.h"

namespace {
// Where the slot table's header and storage came from, kept beside the table so
// that SlotList_destroy returns them to the same heap.
struct T_SLOTLIST_HOLDER {
  // Must stay the first member: callers hold a pointer to it, and HolderOf casts that pointer back
  // to the holder.
  T_SLOTLIST list;
  bool fromGlobalHeap;
};

T_SLOTLIST_HOLDER* HolderOf(T_SLOTLIST* list) { return reinterpret_cast<T_SLOTLIST_HOLDER*>(list); }

// Address of a slot's link pair, next first and prev 4 bytes later. With 16-byte slots and link
// offset 0, slot 3 has its next at byte 48 and its prev at byte 52. The index is not checked here.
unsigned char* Links(const T_SLOTLIST* list, int32_t index) {
  return list->slots + static_cast<size_t>(index) * static_cast<size_t>(list->SlotSize) +
         static_cast<size_t>(list->OffsetListFields);
}

// Copied as bytes because the caller chooses slot size and link offset, so the field need not be
// aligned.
void SetNext(T_SLOTLIST* list, int32_t index, int32_t next) { std::memcpy(Links(list, index), &next, 4); }
void SetPrev(T_SLOTLIST* list, int32_t index, int32_t prev) { std::memcpy(Links(list, index) + 4, &prev, 4); }
}  // namespace

// Free slots use the same field, so this also steps along the free chain.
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
  // Drops the sign bit instead of negating: the bit pattern 0x80000008 means offset 8 on the
  // global heap, and 0x80000000 means offset 0.
  int32_t offset = linkOffset & 0x7FFFFFFF;
  // At least one slot exists, which is why the free chain can start at 0 without a test.
  if (capacity < 1) capacity = 1;
  assert(slotSize >= offset + 8);
  size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(slotSize);

  T_SLOTLIST_HOLDER* holder;
  unsigned char* storage;
  if (global) {
    // GPTR returns zeroed memory, so both branches start with cleared slots.
    holder = static_cast<T_SLOTLIST_HOLDER*>(GlobalAlloc(GPTR, sizeof(T_SLOTLIST_HOLDER)));
    storage = static_cast<unsigned char*>(GlobalAlloc(GPTR, bytes));
    if (!holder || !storage) OutOfMemoryHandler();
  } else {
    // Groups make two tables each, by the thousand: from the pooled storage, so that
    // creating and deleting them neither searches nor merges freed heap blocks.
    holder = new (AllocPooledBlock(sizeof(T_SLOTLIST_HOLDER))) T_SLOTLIST_HOLDER();
    storage = static_cast<unsigned char*>(std::memset(AllocPooledBlock(bytes), 0, bytes));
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
  // Three slots get the next links 1, 2 and -1.
  for (int32_t i = 0; i < capacity; ++i) {
    SetNext(list, i, i + 1 < capacity ? i + 1 : -1);
    SetPrev(list, i, -1);
  }
  return list;
}

// On a new table of three slots, two calls return 0 and then 1. The used list then reads 1, 0 with
// iLastSlot at 0, and FirstHole is 2.
int32_t SlotList_alloc(T_SLOTLIST* list) {
  int32_t slot = list->FirstHole;
  if (slot == -1) return -1;
  // Read before the next line overwrites it: the slot's next link is the only record of where the
  // free chain goes on.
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

// With a used list of 2, 1, 0, releasing 1 joins 2 to 0 and makes 1 the first hole. The slot's
// other bytes are left as they are, so an owner destroys its element itself.
int32_t SlotList_release(T_SLOTLIST* list, int32_t index) {
  if (index < 0 || index >= list->ListMaxSize) return list->ListMaxSize;
  // Releasing a free slot a second time would tie the free chain into a loop.
  if (!SlotList_isUsed(list, index)) return list->NbInsertedSlots;
  // Both neighbours are fetched before the links are reused for the free chain.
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
  // SlotList_isUsed recognises a free slot by this -1.
  SetPrev(list, index, -1);
  SetNext(list, index, list->FirstHole);
  list->FirstHole = index;
  return --list->NbInsertedSlots;
}

int32_t SlotList_clear(T_SLOTLIST* list) {
  for (int32_t slot = list->FirstSlot; slot != -1;) {
    // Taken first, since the link is about to point into the free chain. Used slots 2, 1, 0 are
    // pushed in that order, so the free chain then begins 0, 1, 2, followed by the earlier holes.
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
    // The size is worked out again from the header, so capacity and slot size must stay as
    // SlotList_init set them.
    FreePooledBlock(list->slots, static_cast<size_t>(list->ListMaxSize) * static_cast<size_t>(list->SlotSize));
    holder->~T_SLOTLIST_HOLDER();
    FreePooledBlock(holder, sizeof(T_SLOTLIST_HOLDER));
  }
}

// ---------------------------------------------------------------------------------
// Save-game form

namespace {
constexpr int32_t kFilePointerBytes = 4;

// Whether a pointer word at `pointerAt` lies inside the slot, after or before the links.
bool PointerFits(const T_SLOTLIST* list, int32_t pointerAt) {
  if (pointerAt < 0) return true;
  // Summed in 64 bits so that a large offset cannot overflow. With 8-byte pointers, a pointer at 8
  // in a 16-byte slot with links at 0 ends at 16 and fits.
  const int64_t end = int64_t(pointerAt) + int64_t(sizeof(void*));
  const int64_t links = list->OffsetListFields;
  return end <= list->SlotSize && (end <= links || pointerAt >= links + 8);
}
}  // namespace

int32_t SlotList_FileSlotSize(const T_SLOTLIST* list, int32_t pointerAt) {
  // With 8-byte pointers a 16-byte slot takes 12 bytes in the file; with 4-byte pointers the two
  // sizes are equal.
  return pointerAt < 0 ? list->SlotSize : list->SlotSize - int32_t(sizeof(void*)) + kFilePointerBytes;
}

void SlotList_Write(ByteWriter& out, const T_SLOTLIST* list, int32_t pointerAt) {
  if (!PointerFits(list, pointerAt)) throw ByteStreamError("slot list: pointer word outside its slot");
  const int32_t fileSlot = SlotList_FileSlotSize(list, pointerAt);
  // Offsets in the file's slot: the links move up when the pointer word before them shrinks.
  const int32_t fileLinks = pointerAt >= 0 && pointerAt < list->OffsetListFields
                                ? list->OffsetListFields - int32_t(sizeof(void*)) + kFilePointerBytes
                                : list->OffsetListFields;
  // SlotList_Read takes these seven words in the same order. Slot size and link offset are those
  // of the file's layout, not of memory.
  out.I32(list->ListMaxSize);
  out.I32(list->NbInsertedSlots);
  out.I32(fileSlot);
  out.I32(list->FirstSlot);
  out.I32(list->FirstHole);
  out.I32(fileLinks);
  out.I32(list->iLastSlot);
  for (int32_t i = 0; i < list->ListMaxSize; ++i) {
    const unsigned char* slot = list->slots + size_t(i) * size_t(list->SlotSize);
    if (pointerAt < 0) {
      out.Bytes(slot, size_t(list->SlotSize));
      continue;
    }
    out.Bytes(slot, size_t(pointerAt));
    out.Zeros(kFilePointerBytes);
    // Steps over the whole pointer in memory, though only 4 bytes went out for it.
    const size_t after = size_t(pointerAt) + sizeof(void*);
    out.Bytes(slot + after, size_t(list->SlotSize) - after);
  }
}

void SlotList_Read(ByteReader& in, T_SLOTLIST* list, int32_t pointerAt) {
  if (!PointerFits(list, pointerAt)) throw ByteStreamError("slot list: pointer word outside its slot");
  // Initialisers in one declaration run from left to right, so the words are read in file order.
  const int32_t capacity = in.I32(), count = in.I32(), fileSlot = in.I32();
  const int32_t first = in.I32(), hole = in.I32(), links = in.I32(), last = in.I32();
  const int32_t fileLinks = pointerAt >= 0 && pointerAt < list->OffsetListFields
                                ? list->OffsetListFields - int32_t(sizeof(void*)) + kFilePointerBytes
                                : list->OffsetListFields;
  if (capacity != list->ListMaxSize || fileSlot != SlotList_FileSlotSize(list, pointerAt) || links != fileLinks)
    throw ByteStreamError("slot list: a table of " + std::to_string(capacity) + " slots of " +
                          std::to_string(fileSlot) + " bytes where " + std::to_string(list->ListMaxSize) + " of " +
                          std::to_string(SlotList_FileSlotSize(list, pointerAt)) + " are kept");
  in.Count(uint64_t(capacity), uint64_t(fileSlot));
  // The slots are rebuilt aside and checked whole before the table takes them.
  T_SLOTLIST copy = *list;
  // Starts as zeros, and the loop skips the pointer word, which is how that word comes back null.
  std::vector<unsigned char> storage(size_t(capacity) * size_t(list->SlotSize), 0);
  // The copy keeps the table's layout but points at the scratch bytes, so SlotList_next and
  // SlotList_prev can walk the loaded links.
  copy.slots = storage.data();
  copy.NbInsertedSlots = count;
  copy.FirstSlot = first;
  copy.FirstHole = hole;
  copy.iLastSlot = last;
  for (int32_t i = 0; i < capacity; ++i) {
    unsigned char* slot = storage.data() + size_t(i) * size_t(list->SlotSize);
    if (pointerAt < 0) {
      in.Bytes(slot, size_t(list->SlotSize));
      continue;
    }
    in.Bytes(slot, size_t(pointerAt));
    in.Skip(kFilePointerBytes);
    const size_t after = size_t(pointerAt) + sizeof(void*);
    in.Bytes(slot + after, size_t(list->SlotSize) - after);
  }
  // Every slot on exactly one chain: the used chain from FirstSlot with its back
  // links and iLastSlot, the free chain from FirstHole with no back links.
  auto inside = [&](int32_t i) { return i >= -1 && i < capacity; };
  bool ok = count >= 0 && count <= capacity && inside(first) && inside(hole) && inside(last);
  std::vector<bool> seen(size_t(capacity), false);
  int32_t used = 0, previous = -1;
  // A slot met twice stops the walk, so a looped chain ends too. The next link is checked before
  // it is followed, which keeps the index into seen within range.
  for (int32_t s = first; ok && s != -1; s = SlotList_next(&copy, s)) {
    ok = !seen[size_t(s)] && SlotList_prev(&copy, s) == previous && inside(SlotList_next(&copy, s));
    seen[size_t(s)] = true;
    previous = s;
    ++used;
  }
  // An empty used list leaves previous at -1, so it passes only with a count of 0 and a last slot
  // of -1.
  ok = ok && used == count && previous == last;
  int32_t holes = 0;
  // Sharing seen with the first walk also refuses a slot that is on both chains.
  for (int32_t s = hole; ok && s != -1; s = SlotList_next(&copy, s)) {
    ok = !seen[size_t(s)] && SlotList_prev(&copy, s) == -1 && inside(SlotList_next(&copy, s));
    seen[size_t(s)] = true;
    ++holes;
  }
  // The visited slots are all distinct, so a total equal to the capacity means none was left out.
  if (!ok || used + holes != capacity) throw ByteStreamError("slot list: its links do not chain its slots");
  // Replaces pointer words as well, so the owner must destroy its elements beforehand, as
  // LoadSlots does.
  std::memcpy(list->slots, storage.data(), storage.size());
  list->NbInsertedSlots = count;
  list->FirstSlot = first;
  list->FirstHole = hole;
  list->iLastSlot = last;
}

// ---------------------------------------------------------------------------------
// The chains in short

void SlotList_GetChains(const T_SLOTLIST* list, std::vector<int32_t>* used, std::vector<int32_t>* freeFirst) {
  used->clear();
  freeFirst->clear();
  if (!list) return;
  // The size test bounds the walk by the capacity.
  for (int32_t s = list->FirstSlot; s != -1 && used->size() < size_t(list->ListMaxSize); s = SlotList_next(list, s))
    used->push_back(s);
  std::vector<int32_t> chain;
  for (int32_t s = list->FirstHole; s != -1 && chain.size() < size_t(list->ListMaxSize); s = SlotList_next(list, s))
    chain.push_back(s);
  // The tail that runs up to the last slot one by one is what SetChains rebuilds.
  size_t tail = chain.size();
  int32_t expected = list->ListMaxSize - 1;
  // For capacity 6 and a free chain of 1, 4, 5, the tail 5 and 4 is dropped and freeFirst keeps
  // only 1.
  while (tail > 0 && chain[tail - 1] == expected) {
    --tail;
    --expected;
  }
  freeFirst->assign(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(tail));
}

bool SlotList_SetChains(T_SLOTLIST* list, const std::vector<int32_t>& used, const std::vector<int32_t>& freeFirst) {
  if (!list) return false;
  const int32_t capacity = list->ListMaxSize;
  std::vector<bool> named(size_t(capacity), false);
  for (const std::vector<int32_t>* part : {&used, &freeFirst})
    for (int32_t s : *part) {
      // Covers both lists with one set of marks, so a slot named as used and free is refused too,
      // before a link is written.
      if (s < 0 || s >= capacity || named[size_t(s)]) return false;
      named[size_t(s)] = true;
    }
  int32_t previous = -1;
  list->FirstSlot = -1;
  for (int32_t s : used) {
    if (previous == -1)
      list->FirstSlot = s;
    else
      SetNext(list, previous, s);
    SetPrev(list, s, previous);
    previous = s;
  }
  // Ends the used list; when no slot is used, FirstSlot and iLastSlot both stay -1.
  if (previous != -1) SetNext(list, previous, -1);
  list->iLastSlot = previous;
  list->NbInsertedSlots = static_cast<int32_t>(used.size());
  std::vector<int32_t> holes(freeFirst);
  // With capacity 6, used slots 3, 0 and freeFirst 4, the free chain becomes 4, 1, 2, 5.
  for (int32_t s = 0; s < capacity; ++s)
    if (!named[size_t(s)]) holes.push_back(s);
  list->FirstHole = holes.empty() ? -1 : holes.front();
  for (size_t i = 0; i < holes.size(); ++i) {
    SetPrev(list, holes[i], -1);
    SetNext(list, holes[i], i + 1 < holes.size() ? holes[i + 1] : -1);
  }
  return true;
}
