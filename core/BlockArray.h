// Arrays grown in blocks of 64 zero-filled entries, and the registry of objects at
// stable indices built on them.
//
// Entries never move, so their addresses stay valid while the array grows.
#pragma once
#include <cstdint>

template <class T>
class C_BLOCK_ARRAY {
 public:
  static const int32_t ENTRIES_PER_BLOCK = 64;

  struct Block {
    Block* next;
    Block* prev;
    T entries[ENTRIES_PER_BLOCK];
  };

  C_BLOCK_ARRAY() = default;
  ~C_BLOCK_ARRAY() {
    while (lpLast) {
      Block* prev = lpLast->prev;
      delete lpLast;
      lpLast = prev;
    }
    lpFirst = nullptr;
    iNbBlocks = 0;
  }
  C_BLOCK_ARRAY(const C_BLOCK_ARRAY&) = delete;
  C_BLOCK_ARRAY& operator=(const C_BLOCK_ARRAY&) = delete;

  // The address of entry i, growing the array as far as needed; an entry never
  // written reads 0. Null for a negative index.
  T* GetEntry(int32_t i) {
    if (i < 0) return nullptr;
    if (maxIndexPlus1 < i + 1) maxIndexPlus1 = i + 1;
    while (i >= iNbBlocks * ENTRIES_PER_BLOCK) AddBlock();
    Block* block = lpFirst;
    for (int32_t n = i / ENTRIES_PER_BLOCK; n > 0; --n) block = block->next;
    return &block->entries[i % ENTRIES_PER_BLOCK];
  }

  // Appends one zero-filled block; returns the new block count.
  int32_t AddBlock() {
    Block* block = new Block();
    block->prev = lpLast;
    if (lpLast)
      lpLast->next = block;
    else
      lpFirst = block;
    lpLast = block;
    return ++iNbBlocks;
  }

  int32_t iNbBlocks = 0;
  Block* lpFirst = nullptr;
  Block* lpLast = nullptr;
  int32_t maxIndexPlus1 = 0;
};

// Objects registered at stable indices: the lowest free index is reused first, and
// iteration visits the objects in increasing index order. A registered object keeps
// its index and the address of the registry's count in two members,
// `iRegistryIndex` and `lpiRegistryCount`.
template <class O>
class C_BLOCK_REGISTRY {
 public:
  C_BLOCK_REGISTRY() = default;
  C_BLOCK_REGISTRY(const C_BLOCK_REGISTRY&) = delete;
  C_BLOCK_REGISTRY& operator=(const C_BLOCK_REGISTRY&) = delete;

  // Files the object at the lowest free index and returns that index.
  int32_t Register(O* object) {
    int32_t index = firstFree;
    *pointers.GetEntry(index) = object;
    *used.GetEntry(index) = 1;
    object->iRegistryIndex = index;
    object->lpiRegistryCount = &count;
    if (lastUsed < index) lastUsed = index;
    ++count;
    ++firstFree;
    while (firstFree <= lastUsed && *used.GetEntry(firstFree) == 1) ++firstFree;
    return index;
  }

  // Frees the object's index. An object that is not registered here is left alone.
  void Unregister(O* object) {
    int32_t index = object->iRegistryIndex;
    if (GetObject(index) != object) return;
    --count;
    *used.GetEntry(index) = 0;
    if (firstFree > index) firstFree = index;
    if (index == lastUsed) {
      while (lastUsed >= 0 && *used.GetEntry(lastUsed) == 0) --lastUsed;
    }
  }

  // The object registered at an index; null for a free index or one outside the
  // registry (the array does not grow for a lookup).
  O* GetObject(int32_t index) {
    if (index < 0 || index > lastUsed) return nullptr;
    if (*used.GetEntry(index) != 1) return nullptr;
    return *pointers.GetEntry(index);
  }

  // Iteration: ResetIteration, then GetNext until it returns false.
  void ResetIteration() { cursor = 0; }
  bool GetNext(O*& object) {
    if (cursor == -1) return false;
    while (cursor <= lastUsed && *used.GetEntry(cursor) == 0) ++cursor;
    if (cursor > lastUsed) {
      cursor = -1;
      return false;
    }
    object = *pointers.GetEntry(cursor);
    ++cursor;
    return true;
  }

  int32_t GetCount() const { return count; }

  C_BLOCK_ARRAY<O*> pointers;
  C_BLOCK_ARRAY<uint8_t> used;
  int32_t firstFree = 0;
  int32_t lastUsed = -1;
  int32_t cursor = -1;
  int32_t count = 0;
};
