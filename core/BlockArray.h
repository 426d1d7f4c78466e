// Arrays grown in blocks of 64 zero-filled entries, and the registry of objects at
// stable indices built on them.
//
// Entries never move, so their addresses stay valid while the array grows. Beside the
// chain of blocks the array keeps a table of the blocks' addresses, so that finding an
// entry costs the same whatever its index: a registry pass over thousands of objects
// stays linear.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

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
    lpBlocks.clear();
  }
  C_BLOCK_ARRAY(const C_BLOCK_ARRAY&) = delete;
  C_BLOCK_ARRAY& operator=(const C_BLOCK_ARRAY&) = delete;

  // The address of entry i, growing the array as far as needed; an entry never
  // written reads 0. Null for a negative index.
  T* GetEntry(int32_t i) {
    if (i < 0) return nullptr;
    if (maxIndexPlus1 < i + 1) maxIndexPlus1 = i + 1;
    while (i >= iNbBlocks * ENTRIES_PER_BLOCK) AddBlock();
    return &lpBlocks[static_cast<size_t>(i / ENTRIES_PER_BLOCK)]->entries[i % ENTRIES_PER_BLOCK];
  }

  // The entry at i without growing the array; null when i lies outside the blocks.
  const T* PeekEntry(int32_t i) const {
    if (i < 0 || i >= iNbBlocks * ENTRIES_PER_BLOCK) return nullptr;
    return &lpBlocks[static_cast<size_t>(i / ENTRIES_PER_BLOCK)]->entries[i % ENTRIES_PER_BLOCK];
  }

  // The first index from `from` to `last` whose entry equals `value`, or last + 1.
  // Entries past the blocks read 0, as they would once grown.
  int32_t FindFirst(int32_t from, int32_t last, T value) const {
    if (from < 0) from = 0;
    while (from <= last) {
      if (from >= iNbBlocks * ENTRIES_PER_BLOCK) return value == T() ? from : last + 1;
      const Block* block = lpBlocks[static_cast<size_t>(from / ENTRIES_PER_BLOCK)];
      const int32_t first = from % ENTRIES_PER_BLOCK;
      int32_t end = ENTRIES_PER_BLOCK;
      if (last - from + first + 1 < end) end = last - from + first + 1;
      if constexpr (sizeof(T) == 1) {
        const void* hit =
            std::memchr(&block->entries[first], static_cast<unsigned char>(value), static_cast<size_t>(end - first));
        if (hit) return from + static_cast<int32_t>(static_cast<const T*>(hit) - &block->entries[first]);
      } else {
        for (int32_t k = first; k < end; ++k)
          if (block->entries[k] == value) return from + (k - first);
      }
      from += end - first;
    }
    return last + 1;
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
    lpBlocks.push_back(block);
    return ++iNbBlocks;
  }

  int32_t iNbBlocks = 0;
  Block* lpFirst = nullptr;
  Block* lpLast = nullptr;
  int32_t maxIndexPlus1 = 0;
  // Block k of the chain at entry k.
  std::vector<Block*> lpBlocks;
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
    // On past every used index up to lastUsed (marks are only ever 0 or 1).
    ++firstFree;
    if (firstFree <= lastUsed) firstFree = used.FindFirst(firstFree, lastUsed, 0);
    return index;
  }

  // Files the object at a chosen free index (a loaded world's saved order): false,
  // and nothing filed, when the index is negative or taken.
  bool RegisterAt(O* object, int32_t index) {
    if (index < 0 || GetObject(index)) return false;
    *pointers.GetEntry(index) = object;
    *used.GetEntry(index) = 1;
    object->iRegistryIndex = index;
    object->lpiRegistryCount = &count;
    if (lastUsed < index) lastUsed = index;
    ++count;
    if (index == firstFree) {
      ++firstFree;
      if (firstFree <= lastUsed) firstFree = used.FindFirst(firstFree, lastUsed, 0);
    }
    return true;
  }

  // Frees the object's index. An object that is not registered here is left alone.
  void Unregister(O* object) {
    int32_t index = object->iRegistryIndex;
    if (GetObject(index) != object) return;
    --count;
    *used.GetEntry(index) = 0;
    if (firstFree > index) firstFree = index;
    if (index == lastUsed) {
      while (lastUsed >= 0 && *used.PeekEntry(lastUsed) == 0) --lastUsed;
    }
  }

  // The object registered at an index; null for a free index or one outside the
  // registry (the array does not grow for a lookup).
  O* GetObject(int32_t index) const {
    if (index < 0 || index > lastUsed) return nullptr;
    const uint8_t* mark = used.PeekEntry(index);
    if (!mark || *mark != 1) return nullptr;
    return *pointers.PeekEntry(index);
  }

  // Iteration: ResetIteration, then GetNext until it returns false.
  void ResetIteration() { cursor = 0; }
  bool GetNext(O*& object) {
    if (cursor == -1) return false;
    const uint8_t* mark = used.PeekEntry(cursor);
    if (cursor > lastUsed || !mark || *mark == 0) cursor = used.FindFirst(cursor, lastUsed, 1);
    if (cursor > lastUsed) {
      cursor = -1;
      return false;
    }
    object = *pointers.GetEntry(cursor);
    ++cursor;
    return true;
  }

  // Fills `out` with up to n objects that the next GetNext calls would give, in their
  // order, as the registry stands, without moving the cursor; returns how many. A walk
  // reads them to ask early for the lines it will need: an object filed or taken off
  // before the walk gets there makes them differ from what it will be given.
  int32_t PeekNext(O** out, int32_t n) const {
    int32_t found = 0;
    for (int32_t index = cursor; index >= 0 && index <= lastUsed && found < n; ++index) {
      // Most entries are in use: the search runs only past a free one.
      if (*used.PeekEntry(index) != 1) {
        index = used.FindFirst(index, lastUsed, 1);
        if (index > lastUsed) break;
      }
      out[found++] = *pointers.PeekEntry(index);
    }
    return found;
  }

  int32_t GetCount() const { return count; }

  C_BLOCK_ARRAY<O*> pointers;
  C_BLOCK_ARRAY<uint8_t> used;
  int32_t firstFree = 0;
  int32_t lastUsed = -1;
  int32_t cursor = -1;
  int32_t count = 0;
};
