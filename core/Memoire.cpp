#include "core/Memoire.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "core/Erreur.h"
#include "core/LinesAhead.h"
#include "platform/win/Afx.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"

namespace {
const size_t HEADER_BLOCK_HEADER = 8;
// The header records the size in 32 bits.
const size_t LARGEST_HEADER_BLOCK = 0xFFFFFFF8u;

// Rounds up to a multiple of 8; false when the result would not fit.
bool RoundUp8(size_t size, size_t& rounded) {
  if (size > SIZE_MAX - 7) return false;
  rounded = (size + 7) & ~static_cast<size_t>(7);
  return true;
}

bool Product(size_t count, size_t size, size_t& product) {
  if (size != 0 && count > SIZE_MAX / size) return false;
  product = count * size;
  return true;
}

const size_t POOL_GRAIN = 16;
#if defined(__SANITIZE_ADDRESS__)
// Under the address checker every block is a heap block of its own, so that the leak
// checker still finds an object nobody deleted (a chunk holding free blocks would keep
// it reachable) and an overrun meets the heap's guard bytes.
const size_t POOL_CHUNK_BYTES = 0;
const bool POOL_LARGE_PAGES = false;
#else
const size_t POOL_CHUNK_BYTES = 64 * 1024;
const bool POOL_LARGE_PAGES = true;
#endif

const size_t SMALL_PAGES_REACH = size_t{8} << 20;

// The free blocks of each size, the next one handed out last. They are listed outside
// the blocks, which stay wholly out of bounds for the address checker while free and
// stay reachable for its leak checker. The chunks are never given back: a chunk lives
// as long as its blocks may.
struct S_BLOCK_POOL {
  std::vector<void*> Free[POOLED_BLOCK_LARGEST / POOL_GRAIN + 1];
  C_POOL_CHUNKS Chunks{SMALL_PAGES_REACH, POOL_LARGE_PAGES};
};

// Never destroyed: objects may be deleted during the program's exit.
S_BLOCK_POOL& BlockPool() {
  static S_BLOCK_POOL* pool = new S_BLOCK_POOL;
  return *pool;
}

size_t PoolClass(size_t size) { return (size + POOL_GRAIN - 1) / POOL_GRAIN; }

// A block of a line or more starts a line of its own, so that the fields read
// together lie on as few lines as the object allows.
const size_t CACHE_LINE = MEMORY_LINE_BYTES;
const size_t LINE_ALIGNED_FROM = CACHE_LINE;
size_t PoolBlockBytes(size_t sizeClass) {
  const size_t bytes = sizeClass * POOL_GRAIN;
  return bytes < LINE_ALIGNED_FROM ? bytes : (bytes + CACHE_LINE - 1) / CACHE_LINE * CACHE_LINE;
}

// A free block is out of bounds for the address checker until it is handed out again.
void PoisonBlock(void* block, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_poison_memory_region(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void UnpoisonBlock(void* block, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

[[noreturn]] void GlobalAllocFailed() { throw ThrowText("AlloueMemoire : GlobalAlloc"); }

void* GlobalBlock(size_t size, UINT flags) {
  size_t rounded;
  if (!RoundUp8(size, rounded)) GlobalAllocFailed();
  void* block = GlobalAlloc(flags, rounded);
  if (!block) GlobalAllocFailed();
  return block;
}

unsigned char* HeaderOf(void* block) { return static_cast<unsigned char*>(block) - HEADER_BLOCK_HEADER; }

uint32_t RecordedSize(const void* block) {
  uint32_t size;
  std::memcpy(&size, static_cast<const unsigned char*>(block) - HEADER_BLOCK_HEADER, sizeof(size));
  return size;
}
}  // namespace

void InitPackMemoire() { std::set_new_handler(OutOfMemoryHandler); }

void ClosePackMemoire() {}

void OutOfMemoryHandler() {
  // The box itself allocates; should that fail too, leave at once.
  static bool inHandler = false;
  if (inHandler) std::_Exit(1);
  inHandler = true;
  CWnd* wnd = AfxGetMainWnd();
  MessageBox(wnd ? wnd->m_hWnd : nullptr, "Out of memory !!", "!!", MB_OK);
  std::_Exit(1);
}

void* AlloueMemoire(size_t size) {
  if (size == 0) return nullptr;
  return GlobalBlock(size, GMEM_FIXED);
}

void* AlloueMemoireZero(size_t count, size_t size) {
  size_t bytes;
  if (!Product(count, size, bytes)) GlobalAllocFailed();
  if (bytes == 0) return nullptr;
  return GlobalBlock(bytes, GMEM_FIXED | GMEM_ZEROINIT);
}

void* RealloueMemoire(void* block, size_t size) {
  if (!block) return AlloueMemoireZero(1, size);
  if (size == 0) {
    GlobalFree(block);
    return nullptr;
  }
  size_t current = GlobalSize(block);
  if (current >= size) return block;
  void* grown = GlobalBlock(size, GMEM_FIXED);
  std::memcpy(grown, block, current);
  GlobalFree(block);
  return grown;
}

unsigned char* C_LARGE_PAGE_REGIONS::Take(size_t bytes) {
  if (bytes == 0 || bytes > REGION_BYTES) return nullptr;
  // Each chunk starts a line, as the heap's do.
  bytes = (bytes + 63) & ~size_t{63};
  if (Left < bytes) {
    // Twice a region, so that one aligned on its size lies inside; the rest goes back.
    const size_t span = 2 * REGION_BYTES;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t region = (start + REGION_BYTES - 1) & ~(REGION_BYTES - 1);
    if (region > start) munmap(raw, region - start);
    const uintptr_t end = region + REGION_BYTES;
    if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
    // Only a wish: without large pages the region is ordinary memory.
    madvise(reinterpret_cast<void*>(region), REGION_BYTES, MADV_HUGEPAGE);
    lpNext = reinterpret_cast<unsigned char*>(region);
    Left = REGION_BYTES;
    Mapped.push_back(lpNext);
  }
  unsigned char* chunk = lpNext;
  lpNext += bytes;
  Left -= bytes;
  return chunk;
}

C_LARGE_PAGE_REGIONS::~C_LARGE_PAGE_REGIONS() {
  for (void* region : Mapped) munmap(region, REGION_BYTES);
}

unsigned char* C_POOL_CHUNKS::Take(size_t bytes) {
  Taken += bytes;
  if (bLargePages && Taken > SmallPagesReach)
    if (unsigned char* chunk = Regions.Take(bytes)) {
      FromRegions += bytes;
      return chunk;
    }
  return static_cast<unsigned char*>(::operator new (bytes, std::align_val_t{CACHE_LINE}));
}

void* LibereBlocMemoire(void* block) {
  if (!block) return nullptr;
  return GlobalFree(block);
}

void LibereMemoire(void** block) {
  if (!block || !*block) return;
  if (GlobalFree(*block) == nullptr) *block = nullptr;
}

void* AllocHeaderBlock(size_t size) {
  size_t rounded;
  if (!RoundUp8(size, rounded) || rounded > LARGEST_HEADER_BLOCK) OutOfMemoryHandler();
  unsigned char* raw = static_cast<unsigned char*>(::operator new(HEADER_BLOCK_HEADER + rounded));
  std::memset(raw, 0, HEADER_BLOCK_HEADER + rounded);
  uint32_t recorded = static_cast<uint32_t>(rounded);
  std::memcpy(raw, &recorded, sizeof(recorded));
  return raw + HEADER_BLOCK_HEADER;
}

void* CallocHeaderBlock(size_t count, size_t size) {
  size_t bytes;
  if (!Product(count, size, bytes)) OutOfMemoryHandler();
  return AllocHeaderBlock(bytes);
}

void* ReallocHeaderBlock(void* block, size_t size) {
  if (!block) return AllocHeaderBlock(size);
  if (size == 0) {
    FreeHeaderBlock(block);
    return nullptr;
  }
  size_t recorded = RecordedSize(block);
  if (recorded >= size) return block;
  void* grown = AllocHeaderBlock(size);
  std::memcpy(grown, block, recorded);
  FreeHeaderBlock(block);
  return grown;
}

void FreeHeaderBlock(void* block) {
  if (!block) return;
  ::operator delete(HeaderOf(block));
}

size_t HeaderBlockSize(const void* block) { return block ? RecordedSize(block) : 0; }

void* AllocPooledBlock(size_t size) {
  if (size == 0) size = 1;
  if (size > POOLED_BLOCK_LARGEST) return ::operator new(size);
  S_BLOCK_POOL& pool = BlockPool();
  const size_t sizeClass = PoolClass(size);
  const size_t bytes = PoolBlockBytes(sizeClass);
  std::vector<void*>& freeBlocks = pool.Free[sizeClass];
  if (freeBlocks.empty()) {
    // A new chunk, listed so that its blocks are handed out in address order.
    const size_t count = std::max<size_t>(POOL_CHUNK_BYTES / bytes, 1);
    const size_t chunkBytes = count * bytes;
    unsigned char* chunk = pool.Chunks.Take(chunkBytes);
    for (size_t i = count; i-- > 0;) freeBlocks.push_back(chunk + i * bytes);
    PoisonBlock(chunk, chunkBytes);
  }
  void* block = freeBlocks.back();
  freeBlocks.pop_back();
  UnpoisonBlock(block, bytes);
  // The block the next allocation of this size hands out is asked of memory now: its
  // object's constructor then writes lines already on their way instead of waiting
  // for each in turn once the world outgrows the caches.
  if (!freeBlocks.empty()) PrefetchBlock<true>(freeBlocks.back(), bytes);
  return block;
}

void FreePooledBlock(void* block, size_t size) {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > POOLED_BLOCK_LARGEST) {
    ::operator delete(block);
    return;
  }
  const size_t sizeClass = PoolClass(size);
  PoisonBlock(block, PoolBlockBytes(sizeClass));
  BlockPool().Free[sizeClass].push_back(block);
}
