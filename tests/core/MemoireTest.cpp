// The allocator families and the out-of-memory policy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "core/Memoire.h"
#include "platform/win/GlobalMemory.h"

namespace {

bool AllZero(const void* block, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < bytes; ++i)
    if (p[i] != 0) return false;
  return true;
}

struct HeaderCase {
  size_t count, size;
  size_t recorded;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.count << " x " << c.size; }

class HeaderBlockSizes : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderBlockSizes, RecordTheRoundedSizeAndComeZeroed) {
  const HeaderCase& c = GetParam();
  void* block = c.count == 1 ? AllocHeaderBlock(c.size) : CallocHeaderBlock(c.count, c.size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(HeaderBlockSize(block), c.recorded);
  uint32_t header;
  std::memcpy(&header, static_cast<unsigned char*>(block) - 8, 4);
  EXPECT_EQ(header, c.recorded);
  EXPECT_TRUE(AllZero(block, c.recorded));
  FreeHeaderBlock(block);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderBlockSizes,
                         ::testing::Values(HeaderCase{1, 1, 8}, HeaderCase{1, 8, 8}, HeaderCase{1, 9, 16},
                                           HeaderCase{1, 0, 0}, HeaderCase{3, 3, 16}, HeaderCase{0, 5, 0},
                                           HeaderCase{4, 16, 64}));

TEST(HeaderBlock, ReallocKeepsSmallerAndGrowsZeroed) {
  unsigned char* block = static_cast<unsigned char*>(AllocHeaderBlock(16));
  for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i + 1);
  EXPECT_EQ(ReallocHeaderBlock(block, 10), block);
  EXPECT_EQ(ReallocHeaderBlock(block, 16), block);
  EXPECT_EQ(block[15], 16);

  unsigned char* grown = static_cast<unsigned char*>(ReallocHeaderBlock(block, 40));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(HeaderBlockSize(grown), 40u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(grown[i], i + 1);
  EXPECT_TRUE(AllZero(grown + 16, 24));

  EXPECT_EQ(ReallocHeaderBlock(grown, 0), nullptr);  // freed

  void* fresh = ReallocHeaderBlock(nullptr, 3);
  EXPECT_EQ(HeaderBlockSize(fresh), 8u);
  EXPECT_TRUE(AllZero(fresh, 8));
  FreeHeaderBlock(fresh);
  FreeHeaderBlock(nullptr);
}

TEST(GlobalHeapFamily, AllocateRoundsAndZeroOnlyWhenAsked) {
  EXPECT_EQ(AlloueMemoire(0), nullptr);
  EXPECT_EQ(AlloueMemoireZero(0, 5), nullptr);
  EXPECT_EQ(AlloueMemoireZero(5, 0), nullptr);
  void* a = AlloueMemoire(5);
  EXPECT_EQ(GlobalSize(a), 8u);
  void* z = AlloueMemoireZero(3, 5);
  EXPECT_EQ(GlobalSize(z), 16u);
  EXPECT_TRUE(AllZero(z, 16));
  EXPECT_EQ(LibereBlocMemoire(a), nullptr);
  EXPECT_EQ(LibereBlocMemoire(z), nullptr);
  EXPECT_EQ(LibereBlocMemoire(nullptr), nullptr);
}

TEST(GlobalHeapFamily, ReallocateNeverShrinks) {
  void* fresh = RealloueMemoire(nullptr, 12);
  EXPECT_EQ(GlobalSize(fresh), 16u);
  EXPECT_TRUE(AllZero(fresh, 16));
  std::memcpy(fresh, "0123456789abcdef", 16);
  EXPECT_EQ(RealloueMemoire(fresh, 4), fresh);
  EXPECT_EQ(RealloueMemoire(fresh, 16), fresh);

  void* grown = RealloueMemoire(fresh, 17);
  EXPECT_EQ(GlobalSize(grown), 24u);
  EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0);
  EXPECT_EQ(RealloueMemoire(grown, 0), nullptr);  // freed
}

TEST(GlobalHeapFamily, FailuresThrowTheirText) {
  struct {
    const char* name;
    void* (*call)();
  } cases[] = {
      {"TooLarge", [] { return AlloueMemoire(0x80000000u); }},
      {"RoundingOverflow", [] { return AlloueMemoire(SIZE_MAX - 2); }},
      {"ProductOverflow", [] { return AlloueMemoireZero(SIZE_MAX / 2, 3); }},
      {"ZeroedTooLarge", [] { return AlloueMemoireZero(0x10000, 0x10000); }},
      {"ReallocNullTooLarge", [] { return RealloueMemoire(nullptr, 0x90000000u); }},
  };
  for (const auto& c : cases) {
    try {
      void* block = c.call();
      LibereBlocMemoire(block);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const char* text) {
      EXPECT_STREQ(text, "AlloueMemoire : GlobalAlloc") << c.name;
    }
  }
}

TEST(GlobalHeapFamily, FailedGrowthLeavesTheBlock) {
  void* block = AlloueMemoire(8);
  std::memcpy(block, "abcdefg", 8);
  EXPECT_THROW(RealloueMemoire(block, 0x80000000u), const char*);
  EXPECT_STREQ(static_cast<char*>(block), "abcdefg");
  LibereBlocMemoire(block);
}

TEST(LibereMemoire, ClearsThePointerOnceFreed) {
  void* block = nullptr;
  LibereMemoire(&block);  // already null: nothing
  EXPECT_EQ(block, nullptr);
  LibereMemoire(nullptr);
  block = AlloueMemoire(32);
  LibereMemoire(&block);
  EXPECT_EQ(block, nullptr);
}

TEST(InitPackMemoire, InstallsTheHandler) {
  std::new_handler before = std::get_new_handler();
  InitPackMemoire();
  EXPECT_EQ(std::get_new_handler(), &OutOfMemoryHandler);
  ClosePackMemoire();
  std::set_new_handler(before);
}

// Blocks of one size class come back for the next request of that class, never for
// another one, and live blocks never overlap.
TEST(PooledBlocks, AFreedBlockServesTheNextOfItsSizeOnly) {
  const size_t sizes[] = {1, 24, 88, 1700, 2048, POOLED_BLOCK_LARGEST};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    void* first = AllocPooledBlock(size);
    // Blocks of a line of memory or more start a line.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(first) % (size >= 64 ? 64 : 16), 0u);
    FreePooledBlock(first, size);
    // Another size class (16 bytes further) does not take it; the same class, asked
    // with a size rounding to it, does.
    void* other = AllocPooledBlock(size + 16);
    EXPECT_NE(other, first);
    void* again = AllocPooledBlock((size + 15) / 16 * 16);
    EXPECT_EQ(again, first);
    FreePooledBlock(other, size + 16);
    FreePooledBlock(again, size);
  }
}

TEST(PooledBlocks, LiveBlocksHoldTheirBytes) {
  // Blocks of two sizes interleaved, each filled with its own byte and checked after all
  // were written: 10 MB of them, more than the storage takes from the heap before it
  // turns to large-page regions (without the address checker, which sees each block
  // as a heap block of its own).
  const int count = 5400;
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (int i = 0; i < count; ++i) {
    const size_t size = i % 2 ? 1712 : 2000;
    auto* block = static_cast<unsigned char*>(AllocPooledBlock(size));
    std::memset(block, i, size);
    blocks.emplace_back(block, size);
  }
  for (int i = 0; i < count; ++i) {
    const auto [block, size] = blocks[static_cast<size_t>(i)];
    for (size_t b = 0; b < size; ++b)
      if (block[b] != static_cast<unsigned char>(i)) FAIL() << "block " << i << " byte " << b;
  }
  for (const auto& [block, size] : blocks) FreePooledBlock(block, size);
  // Past the largest pooled size the ordinary heap serves, and takes the block back.
  void* big = AllocPooledBlock(POOLED_BLOCK_LARGEST + 1);
  std::memset(big, 1, POOLED_BLOCK_LARGEST + 1);
  FreePooledBlock(big, POOLED_BLOCK_LARGEST + 1);
  FreePooledBlock(nullptr, 64);
}

// Chunks follow one another inside a region aligned on its size, each starting a line;
// one that does not fit in what is left starts a new region, and none crosses the end
// of its own.
TEST(LargePageRegions, ChunksFollowOneAnotherInsideAlignedRegions) {
  const size_t region = C_LARGE_PAGE_REGIONS::REGION_BYTES;
  C_LARGE_PAGE_REGIONS regions;
  EXPECT_EQ(regions.Take(0), nullptr);
  EXPECT_EQ(regions.Take(region + 1), nullptr);

  unsigned char* half = regions.Take(region / 2);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(half) % region, 0u);
  // 100 bytes take two lines: the next chunk would start a line.
  unsigned char* small = regions.Take(100);
  EXPECT_EQ(small, half + region / 2);
  unsigned char* line = regions.Take(64);
  EXPECT_EQ(line, small + 128);
  // Half a region no longer fits in this one.
  unsigned char* second = regions.Take(region / 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % region, 0u);
  EXPECT_NE(second, line + 64);
  unsigned char* whole = regions.Take(region);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(whole) % region, 0u);

  // Each is memory of its own: filled one after the other, each keeps its byte.
  const std::pair<unsigned char*, size_t> chunks[] = {
      {half, region / 2}, {small, 100}, {line, 64}, {second, region / 2}, {whole, region}};
  unsigned char mark = 1;
  for (const auto& [chunk, bytes] : chunks) std::memset(chunk, mark++, bytes);
  mark = 1;
  for (const auto& [chunk, bytes] : chunks) {
    for (size_t b = 0; b < bytes; b += 61)
      if (chunk[b] != mark) FAIL() << "chunk " << int(mark) << " byte " << b;
    ++mark;
  }
}

// The pool's chunks come from the heap until it has taken its small pages' reach, then
// one after the other from aligned large-page regions; without large pages, or for a
// chunk larger than a region, from the heap throughout. Each case takes chunks of the
// given sizes and says which of them (by bit) come from a region.
TEST(PoolChunks, ChunksPastTheSmallPagesReachComeFromLargePageRegions) {
  const size_t region = C_LARGE_PAGE_REGIONS::REGION_BYTES, k64 = 64 * 1024;
  const struct {
    const char* name;
    size_t reach;
    bool largePages;
    std::vector<size_t> sizes;
    unsigned fromRegions;
  } cases[] = {
      {"within the reach", 3 * k64, true, {k64, k64, k64}, 0b000},
      {"past the reach", 2 * k64, true, {k64, k64, k64, k64}, 0b1100},
      {"no large pages", 0, false, {k64, k64}, 0b00},
      {"larger than a region", 0, true, {region + 64, k64}, 0b10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char*> heap;
    {
      C_POOL_CHUNKS chunks(c.reach, c.largePages);
      unsigned char* previous = nullptr;
      size_t expectedRegionBytes = 0, taken = 0;
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        unsigned char* chunk = chunks.Take(c.sizes[i]);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk) % 64, 0u) << i;
        std::memset(chunk, static_cast<int>(i + 1), c.sizes[i]);
        taken += c.sizes[i];
        const bool fromRegion = (c.fromRegions >> i) & 1;
        if (fromRegion) {
          expectedRegionBytes += c.sizes[i];
          // The first region chunk starts its region; the next follows it.
          if (previous)
            EXPECT_EQ(chunk, previous + c.sizes[i - 1]) << i;
          else
            EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk) % region, 0u) << i;
          previous = chunk;
        } else {
          heap.push_back(chunk);
        }
        EXPECT_EQ(chunks.RegionBytes(), expectedRegionBytes) << i;
      }
      EXPECT_EQ(chunks.TakenBytes(), taken);
    }
    for (unsigned char* chunk : heap) ::operator delete (chunk, std::align_val_t{64});
  }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(PooledBlocks, AFreedBlockIsOutOfBoundsForTheAddressChecker) {
  void* block = AllocPooledBlock(100);
  EXPECT_FALSE(__asan_region_is_poisoned(block, 100));
  FreePooledBlock(block, 100);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(block) + 100));
  void* again = AllocPooledBlock(100);
  EXPECT_FALSE(__asan_region_is_poisoned(again, 100));
  FreePooledBlock(again, 100);
}
#endif

using MemoireDeathTest = ::testing::Test;

TEST_F(MemoireDeathTest, OutOfMemoryShowsItsBoxAndExits) {
  EXPECT_EXIT(OutOfMemoryHandler(), ::testing::ExitedWithCode(1), "\\[!!\\] Out of memory !!");
  // A header block too large to record its size is an exhaustion like any other.
  EXPECT_EXIT(CallocHeaderBlock(SIZE_MAX / 2, 4), ::testing::ExitedWithCode(1), "Out of memory !!");
  EXPECT_EXIT(AllocHeaderBlock(0x100000000ull), ::testing::ExitedWithCode(1), "Out of memory !!");
}

}  // namespace
