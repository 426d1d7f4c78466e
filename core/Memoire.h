// Memory: the out-of-memory policy and the two allocator families that the display
// library and the 3D engine kernel are given as their memory callbacks.
#pragma once
#include <cstddef>
#include <vector>

// First step of program start-up: every failed `new` from then on ends in
// OutOfMemoryHandler. ClosePackMemoire is the last step of shut-down.
void InitPackMemoire();
void ClosePackMemoire();

// Shows "Out of memory !!" and ends the process at once with exit status 1.
[[noreturn]] void OutOfMemoryHandler();

// The global-heap family, handed to the display library in this order: allocate,
// allocate zeroed, reallocate, free. Block sizes are rounded up to a multiple of 8;
// a failed allocation throws "AlloueMemoire : GlobalAlloc".
void* AlloueMemoire(size_t size);
void* AlloueMemoireZero(size_t count, size_t size);
// Blocks never shrink: a block already large enough is handed back as it is.
void* RealloueMemoire(void* block, size_t size);
// Null on success, the block when the heap could not free it.
void* LibereBlocMemoire(void* block);
// Frees *block when set and clears the pointer once the free succeeded.
void LibereMemoire(void** block);

// The header-block family, handed to the 3D engine kernel. Each block starts with
// an 8-byte header whose first 32-bit word is the usable size (the request rounded
// up to a multiple of 8); callers see the address after the header. Every block
// comes zero-filled. These use the ordinary heap: a failure ends in
// OutOfMemoryHandler.
void* AllocHeaderBlock(size_t size);
void* CallocHeaderBlock(size_t count, size_t size);
void* ReallocHeaderBlock(void* block, size_t size);
void FreeHeaderBlock(void* block);
// The usable size recorded in a header block's header.
size_t HeaderBlockSize(const void* block);

// Storage for the world's many objects of a few sizes (groups, insects): a freed block
// goes onto a free list of its size and serves the next object of that size, so that
// creating and deleting thousands of them neither merges freed heap blocks nor gives
// pages back to the system to fault them in again, and objects made together sit
// together. Blocks are carved from chunks that are kept for the program's life. Sizes
// above POOLED_BLOCK_LARGEST come from the ordinary heap. Blocks are aligned on 16
// bytes. The free lists serve one thread, the simulation's.
const size_t POOLED_BLOCK_LARGEST = 8192;
void* AllocPooledBlock(size_t size);
// size is the one the block was allocated with.
void FreePooledBlock(void* block, size_t size);

// Chunks of memory cut one after the other from regions of 2 MiB, aligned on their size,
// that the kernel is asked to back with large pages. A world too large for the address
// translations of small pages (each neighbour a perception reads, and each band and
// member a step reads, on pages of their own) then needs one translation per 2 MiB
// instead of per 4 KiB. The regions go back to the system with the object.
class C_LARGE_PAGE_REGIONS {
 public:
  static const size_t REGION_BYTES = size_t{2} << 20;
  C_LARGE_PAGE_REGIONS() = default;
  ~C_LARGE_PAGE_REGIONS();
  C_LARGE_PAGE_REGIONS(const C_LARGE_PAGE_REGIONS&) = delete;
  C_LARGE_PAGE_REGIONS& operator=(const C_LARGE_PAGE_REGIONS&) = delete;
  // `bytes`, starting a line of 64 bytes, from the current region, or from a new one
  // when the current has less left; null when it is larger than a region or the system
  // has none to give: the caller then takes ordinary heap memory.
  unsigned char* Take(size_t bytes);

 private:
  unsigned char* lpNext = nullptr;
  size_t Left = 0;
  std::vector<void*> Mapped;
};

// Where the pooled storage takes its chunks, each starting a line: from the heap until
// it has taken `smallPagesReach` bytes, about what a core's translation cache covers
// with small pages, then from large-page regions when `largePages` allows them and the
// system gives them, else from the heap again. A small world (the sample's missions)
// takes no region at all. The pooled storage keeps one for the program's life. The
// regions go back to the system with the object; a chunk from the heap is the
// caller's, to give back with `::operator delete(chunk, std::align_val_t{64})`: it is
// not listed here, so that the address checker's leak checker still finds a block the
// pool handed out and nobody freed.
class C_POOL_CHUNKS {
 public:
  C_POOL_CHUNKS(size_t smallPagesReach, bool largePages) : SmallPagesReach(smallPagesReach), bLargePages(largePages) {}
  C_POOL_CHUNKS(const C_POOL_CHUNKS&) = delete;
  C_POOL_CHUNKS& operator=(const C_POOL_CHUNKS&) = delete;

  unsigned char* Take(size_t bytes);
  // The bytes taken in all, and of them those cut from large-page regions.
  size_t TakenBytes() const { return Taken; }
  size_t RegionBytes() const { return FromRegions; }

 private:
  size_t SmallPagesReach;
  bool bLargePages;
  size_t Taken = 0;
  size_t FromRegions = 0;
  C_LARGE_PAGE_REGIONS Regions;
};
