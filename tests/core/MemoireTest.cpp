// The allocator families and the out-of-memory policy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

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

using MemoireDeathTest = ::testing::Test;

TEST_F(MemoireDeathTest, OutOfMemoryShowsItsBoxAndExits) {
  EXPECT_EXIT(OutOfMemoryHandler(), ::testing::ExitedWithCode(1), "\\[!!\\] Out of memory !!");
  // A header block too large to record its size is an exhaustion like any other.
  EXPECT_EXIT(CallocHeaderBlock(SIZE_MAX / 2, 4), ::testing::ExitedWithCode(1), "Out of memory !!");
  EXPECT_EXIT(AllocHeaderBlock(0x100000000ull), ::testing::ExitedWithCode(1), "Out of memory !!");
}

}  // namespace
