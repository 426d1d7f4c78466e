// The message format on the wire: the 36-byte header field by field, and which
// messages a peer may send at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/LockstepSupport.h"
#include "net/NetMessage.h"

namespace lockstep_test {
namespace {

// Messages are built in memory, turned into bytes by WriteNetMessage and given to ReadNetMessage,
// whose result says whether a peer's bytes are taken. The first test pins the byte layout and the
// round trip, the second tries data sizes type by type, and the third damages a good message one
// way at a time. No connection is opened and no state passes from one test to another.
TEST(NetMessageFormat, TheHeaderIsWrittenFieldByField) {
  S_NETMESSAGE message = Message(NETMSG_CHECKPOINT, 0x01020304, std::vector<uint8_t>(64, 0xAB));
  message.sSubType = -2;
  message.iFrom = 5;
  message.iSendCount = 3;
  message.iSequence = 0x11223344;
  message.iTurn = -7;
  // The 36-byte header and 64 data bytes make 100. A checkpoint is taken with 64 bytes but not
  // with 63, so the size here matters for the read below.
  const std::vector<uint8_t> bytes = WriteNetMessage(message);
  ASSERT_EQ(bytes.size(), 100u);
  const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 36);
  // Numbers are little-endian: 0x01020304 goes out as 4, 3, 2, 1, and the turn -7 as F9 FF FF FF.
  // Type and subtype take two bytes each, the other fields four. Offset 28 holds 1 because data
  // follows, and offset 32 holds its length, 64.
  const std::vector<uint8_t> expected = {27,   0,    0xFE, 0xFF, 4,    3,    2, 1, 5, 0, 0, 0, 3, 0, 0,  0, 0x44, 0x33,
                                         0x22, 0x11, 0xF9, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 64, 0, 0,    0};
  EXPECT_EQ(header, expected);
  S_NETMESSAGE read;
  ASSERT_TRUE(ReadNetMessage(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.iSequence, message.iSequence);
  EXPECT_EQ(read.iTurn, -7);
  EXPECT_EQ(read.sSubType, -2);
  EXPECT_EQ(read.Data, message.Data);
}

// A peer's message is taken only with the data its type carries.
TEST(NetMessageFormat, EachTypeHasItsExactDataSize) {
  auto text = [](const std::string& s, bool terminated = true) {
    std::vector<uint8_t> bytes(s.begin(), s.end());
    if (terminated) bytes.push_back(0);
    return bytes;
  };
  // Settings are 132 fixed bytes followed by a terminated name, so "MAP" brings them to 136.
  std::vector<uint8_t> settings(132, 0);
  const std::vector<uint8_t> name = text("MAP");
  settings.insert(settings.end(), name.begin(), name.end());
  struct Case {
    const char* name;
    int type, param;
    std::vector<uint8_t> data;
    bool taken;
  };
  // For an id list the param is the count, at four bytes an id: 2 needs 8 bytes, so 3 with 8 is
  // refused. Seventeen ids in 68 bytes agree with their count and are still refused, so the count
  // has a bound of its own.
  const Case cases[] = {
      {"go with no data", 7, 0, {}, true},
      {"go with data", 7, 0, {1}, false},
      {"departure", 2, 11, {}, true},
      {"object: address only", 5, 0, std::vector<uint8_t>(8), true},
      {"object: short address", 5, 0, std::vector<uint8_t>(7), false},
      {"id list of two", 12, 2, std::vector<uint8_t>(8), true},
      {"id list shorter than its count", 12, 3, std::vector<uint8_t>(8), false},
      {"id list of seventeen", 12, 17, std::vector<uint8_t>(68), false},
      {"level name", 14, 0, text("TEST"), true},
      {"level name unterminated", 14, 0, text("TEST", false), false},
      {"level name of 16 characters", 14, 0, text("ABCDEFGHIJKLMNOP"), false},
      {"chat", 15, 0, text("hello"), true},
      {"chat empty", 15, 0, {}, false},
      {"settings", 17, 0, settings, true},
      {"settings without a name", 17, 0, std::vector<uint8_t>(132), false},
      {"settings with a long name", 17, 0,
       [&] {
         std::vector<uint8_t> d(132, 0);
         // Sixteen characters and the terminator make 17 bytes, the same name that is refused as a
         // level name.
         const std::vector<uint8_t> n = text("ABCDEFGHIJKLMNOP");
         d.insert(d.end(), n.begin(), n.end());
         return d;
       }(),
       false},
      {"restart step", 20, 0, std::vector<uint8_t>(4), true},
      {"restart step short", 20, 0, std::vector<uint8_t>(3), false},
      {"state piece empty", 22, 0, {}, true},
      {"acknowledgement", 26, 0, std::vector<uint8_t>(12), true},
      {"acknowledgement short", 26, 0, std::vector<uint8_t>(8), false},
      {"checkpoint report", 27, 0, {}, true},
      {"checkpoint states", 27, 0, std::vector<uint8_t>(64), true},
      {"checkpoint of 63 bytes", 27, 0, std::vector<uint8_t>(63), false},
      {"drop", 30, 1, {}, true},
      {"drop with data", 30, 1, {0}, false},
      {"unknown type 1", 1, 0, {}, false},
      {"unknown type 31", 31, 0, {}, false},
      {"negative type", -5, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The writer fills in the length and the data mark to match, so a refusal comes from the type,
    // its param or its data.
    const std::vector<uint8_t> bytes = WriteNetMessage(Message(c.type, c.param, c.data));
    S_NETMESSAGE read;
    EXPECT_EQ(ReadNetMessage(bytes.data(), bytes.size(), read), c.taken);
  }
}

// Cut, padded or lying messages are dropped before anything reads them.
TEST(NetMessageFormat, ALengthThatDisagreesIsDropped) {
  const std::vector<uint8_t> good = WriteNetMessage(Message(NETMSG_TEXT, 0, {'h', 'i', 0}));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The length field says 3 in all of these copies, so one byte added or removed makes it disagree
  // with the bytes received.
  std::vector<uint8_t> longer = good, shorter(good.begin(), good.end() - 1), noPointer = good, pointerNoData;
  longer.push_back(0);
  // Offset 28 is the low byte of the data mark; clearing it leaves a length of 3 with no data
  // announced.
  noPointer[28] = 0;
  pointerNoData = WriteNetMessage(Message(NETMSG_GO1));
  // The reverse case: data is announced while the length is 0.
  pointerNoData[28] = 1;
  std::vector<uint8_t> negative = good;
  // Byte 35 is the top byte of the length, so 3 becomes 0x80000003, which is negative as a signed
  // 32-bit number.
  negative[35] = 0x80;
  const Case cases[] = {
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 35)},
      {"a byte more", longer},
      {"a byte less", shorter},
      {"data without its pointer", noPointer},
      {"a pointer without data", pointerNoData},
      {"negative length", negative},
  };
  S_NETMESSAGE read;
  // The unaltered message must be taken first; otherwise the refusals below could have a cause
  // other than the one change in each.
  ASSERT_TRUE(ReadNetMessage(good.data(), good.size(), read));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadNetMessage(c.bytes.data(), c.bytes.size(), read));
  }
}

}  // namespace
}  // namespace lockstep_test
