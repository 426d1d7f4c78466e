/*
 * Checks the byte writer and reader against each other and at their limits. Values of several
 * widths go through a writer into one buffer, and a reader must take them back in the same order,
 * since the bytes carry no tags. The other tests cover reads, moves, item counts and patches that
 * do not fit, which must throw ByteStreamError.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ByteStream.h"

namespace {

TEST(ByteStreamTest, WrittenFieldsReadBackLittleEndianAtTheirWidths) {
  ByteWriter w;
  w.U8(0xAB);
  w.I16(-2);
  w.U32(0x11223344u);
  w.I32(-70000);
  w.F32(-1.5f);
  w.U64(0x0102030405060708ull);
  w.F64(0.1);
  w.FixedString("queen-of-the-hill", 8);
  w.FixedString("ant", 6);

  const std::vector<uint8_t>& b = w.Data();
  ASSERT_EQ(b.size(), 1u + 2 + 4 + 4 + 4 + 8 + 8 + 8 + 6);
  // The U8 and I16 fill bytes 0 to 2, so the U32 lies in bytes 3 to 6.
  EXPECT_EQ(b[3], 0x44);  // lowest byte first
  EXPECT_EQ(b[6], 0x11);

  ByteReader r(b.data(), b.size(), "fields");
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U32(), 0x11223344u);
  EXPECT_EQ(r.Read<int32_t>(), -70000);
  EXPECT_EQ(r.F32(), -1.5f);
  EXPECT_EQ(r.U64(), 0x0102030405060708ull);
  // Exact equality holds because the eight bytes of the double come back unchanged.
  EXPECT_EQ(r.F64(), 0.1);
  EXPECT_EQ(r.FixedString(8), "queen-o");  // cut to leave its terminating zero
  EXPECT_EQ(r.FixedString(6), "ant");
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteStreamTest, AShortReadThrowsNamesTheInputAndKeepsThePosition) {
  const uint8_t bytes[] = {1, 2, 3};
  ByteReader r(bytes, sizeof bytes, "LOADING.GRK");
  EXPECT_EQ(r.U16(), 0x0201);
  try {
    r.U32();
    FAIL() << "a read past the end must throw";
  } catch (const ByteStreamError& e) {
    EXPECT_NE(std::string(e.what()).find("LOADING.GRK"), std::string::npos);
  }
  // The failed U32 consumed nothing, so the last byte can still be read.
  EXPECT_EQ(r.Tell(), 2u);
  EXPECT_EQ(r.U8(), 3);
  EXPECT_THROW(r.Skip(1), ByteStreamError);
  EXPECT_THROW(r.Seek(4), ByteStreamError);
  // Seeking to the size itself is allowed; only positions beyond it throw.
  r.Seek(3);
  EXPECT_TRUE(r.AtEnd());

  ByteReader empty(nullptr, 100);  // no buffer holds nothing, whatever size is claimed
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_THROW(empty.U8(), ByteStreamError);
}

TEST(ByteStreamTest, ACountIsRefusedWhenTheRemainingBytesCannotHoldItsItems) {
  std::vector<uint8_t> bytes(100);
  ByteReader r(bytes.data(), bytes.size());
  r.Skip(4);  // 96 bytes remain
  struct Case {
    uint64_t count, itemSize, limit;
    bool accepted;
  } cases[] = {
      {24, 4, UINT32_MAX, true},
      {25, 4, UINT32_MAX, false},
      {0, 4, UINT32_MAX, true},
      {0xFFFFFFFFull, 16, UINT32_MAX, false},
      {1ull << 62, 8, UINT64_MAX, false},  // no overflow in the product
      {10, 1, 9, false},
      {1000, 0, UINT32_MAX, true},
  };
  // With 96 bytes left, 24 items of 4 just fit and 25 need 100. 2^62 items of 8 would wrap to 0 in
  // a 64-bit product and seem to fit. Ten single bytes fit too, but exceed their limit of 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.itemSize << " limit " << c.limit);
    if (c.accepted)
      EXPECT_EQ(r.Count(c.count, c.itemSize, c.limit), c.count);
    else
      EXPECT_THROW(r.Count(c.count, c.itemSize, c.limit), ByteStreamError);
  }
}

TEST(ByteStreamTest, APatchRewritesOnlyBytesAlreadyWritten) {
  ByteWriter w;
  w.U32(0);
  w.U16(7);
  w.PatchU32(0, 0xDEADBEEFu);
  ByteReader r(w.Data().data(), w.Tell());
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  // Six bytes are written, and a patch at 3 would need bytes 3 to 6, one too many.
  EXPECT_THROW(w.PatchU32(3, 1), ByteStreamError);
}

}  // namespace
