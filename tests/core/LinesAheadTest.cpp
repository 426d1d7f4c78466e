// Asking memory ahead: the lines of a block, and the lines an object's hot fields lie
// on wherever the object starts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LinesAhead.h"
#include "support/HotLinesCheck.h"

namespace {

std::vector<uintptr_t> BlockLinesFrom(size_t start, size_t bytes) {
  std::vector<uintptr_t> lines;
  ForEachLineOf(HotLinesArena + start, bytes,
                [&](uintptr_t at) { lines.push_back(at - reinterpret_cast<uintptr_t>(HotLinesArena)); });
  return lines;
}

TEST(LinesAheadTest, ABlockIsAskedForEveryLineItSpans) {
  struct Case {
    size_t start, bytes;
    std::vector<uintptr_t> lines;
  };
  const Case cases[] = {
      {0, 0, {}},
      {0, 1, {0}},
      {0, 64, {0}},
      {0, 65, {0, 64}},
      {63, 2, {0, 64}},
      // A block of two lines that starts inside one lies on three.
      {48, 128, {0, 64, 128}},
      {16, 112, {0, 64}},
      {64, 128, {64, 128}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockLinesFrom(c.start, c.bytes), c.lines) << c.start << " + " << c.bytes;
}

// Fields on one line, one across a line's end and one far from the others.
struct HotFixture {
  virtual ~HotFixture() = default;
  int32_t a = 0;
  int32_t b = 0;
  unsigned char gap[40] = {};
  double across[3] = {};
  unsigned char far[200] = {};
  int32_t last = 0;

  HOT_FIELDS_BEGIN
  static constexpr auto Near() { return HotFields<HotFixture>(1, HOT_FIELD(HotFixture, a), HOT_FIELD(HotFixture, b)); }
  static constexpr auto Across() {
    return HotFields<HotFixture>(2, HOT_FIELD(HotFixture, b), HOT_FIELD(HotFixture, across));
  }
  static constexpr auto Apart() {
    return HotFields<HotFixture>(2, HOT_FIELD(HotFixture, a), HOT_FIELD(HotFixture, last));
  }
  HOT_FIELDS_END
};

TEST(LinesAheadTest, AnObjectsFieldsAreAskedForTheLinesTheyLieOnWhereverItStarts) {
  EXPECT_EQ(CheckHotLines<HotFixture::Near()>(), std::vector<std::string>{});
  EXPECT_EQ(CheckHotLines<HotFixture::Across()>(), std::vector<std::string>{});
  // At the start of a line `across` (offset 56, 24 bytes) spans two lines, `b` lies on
  // the first of them.
  EXPECT_EQ(HotLinesAskedAt<HotFixture::Across()>(0), (std::vector<uintptr_t>{0, 64}));
  // Started 8 bytes into the second line, `b` lies on it and `across` on the third.
  EXPECT_EQ(HotLinesAskedAt<HotFixture::Across()>(8 + 64), (std::vector<uintptr_t>{64, 128}));
}

TEST(LinesAheadTest, AFieldFarFromTheOthersGoesOverTheListsLines) {
  EXPECT_EQ(FieldLines<HotFixture::Apart()>::MOST_LINES, 2u);
  // Wherever the object starts `a` and `last` are lines apart: fine within 2 lines.
  EXPECT_EQ(CheckHotLines<HotFixture::Apart()>(), std::vector<std::string>{});
  // The same fields, allowed one line as if they were neighbours, are caught.
  constexpr auto tight = HotFields<HotFixture>(1, HotFixture::Apart().Fields[0], HotFixture::Apart().Fields[1]);
  EXPECT_EQ(CheckHotLines<tight>(), std::vector<std::string>{"at start 0: 2 lines, more than the 1 allowed"});
}

TEST(LinesAheadTest, AMembersFieldsCountFromWhereTheMemberLies) {
  struct Inner {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct Outer {
    unsigned char before[60] = {};
    Inner inner;
  };
  constexpr auto innerList = HotFields<Inner>(1, HotField{offsetof(Inner, y), sizeof(int32_t)});
  constexpr auto list = WithMemberFields(HotFields<Outer>(2, HotField{0, 1}), offsetof(Outer, inner), innerList);
  // `y` lies at 64, on the second line of an object that starts a line.
  EXPECT_EQ(HotLinesAskedAt<list>(0), (std::vector<uintptr_t>{0, 64}));
  EXPECT_EQ(CheckHotLines<list>(), std::vector<std::string>{});
}

}  // namespace
