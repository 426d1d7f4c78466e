// What a joined member sends reaches the receive thread as it is: empty, short,
// malformed and oversized messages are dropped and counted, and the messages behind
// them still arrive.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "net/LoopbackPair.h"

namespace lockstep_test {
namespace {

using nettest::WaitUntil;

// Serialises a message of this type, then overwrites its bytes 28 to 31 with the data pointer and
// 32 to 35 with the length, low byte first. The header can thus announce data that does not
// follow: Header(NETMSG_TEXT, 8, 1) claims 8 bytes and carries none.
std::vector<uint8_t> Header(int16_t type, int32_t length, uint32_t dataPointer) {
  S_NETMESSAGE message = Message(type);
  std::vector<uint8_t> bytes = WriteNetMessage(message);
  for (int b = 0; b < 4; ++b) {
    bytes[28 + b] = static_cast<uint8_t>(dataPointer >> (8 * b));
    bytes[32 + b] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * b));
  }
  return bytes;
}

struct Bad {
  const char* name;
  std::vector<uint8_t> bytes;
};

std::vector<Bad> BadMessages() {
  std::vector<Bad> cases = {
      {"empty", {}},
      {"one byte", {15}},
      {"three bytes", {15, 0, 0}},
      {"short header", std::vector<uint8_t>(20, 0)},
      {"length beyond the data", Header(NETMSG_TEXT, 8, 1)},
      {"data beyond the length", Header(NETMSG_TEXT, 0, 0)},
      {"unknown type", Header(99, 0, 0)},
      {"oversized", std::vector<uint8_t>(200000, 0xA5)},
  };
  // Index 5 is "data beyond the length": its header says 0 bytes, and five now trail it. A case
  // inserted above it in the list would shift this index.
  cases[5].bytes.resize(cases[5].bytes.size() + 5, 'x');
  return cases;
}

TEST(ReceivePath, BadMessagesFromAMemberAreDroppedAndCountedAndTheNextOnesArrive) {
  RecordingInboxes inboxes;
  SetNetworkInboxes(&inboxes);
  LoopbackPair pair;
  ASSERT_TRUE(pair.Meet(nettest::TestPort(4)));
  const std::vector<Bad> bad = BadMessages();
  const DPID from = pair.guest->dwLocalPlayerId, to = pair.host->dwLocalPlayerId;
  // Every bad message twice, the empty one first: none may stay at the head.
  for (int round = 0; round < 2; ++round)
    for (const Bad& message : bad) {
      const HRESULT sent =
          pair.guest->lpDirectPlay->SendEx(from, to, DPSEND_ASYNC | DPSEND_NOSENDCOMPLETEMSG, message.bytes.data(),
                                           static_cast<DWORD>(message.bytes.size()), 0, 0, nullptr, nullptr);
      ASSERT_TRUE(sent == DP_OK || sent == DPERR_PENDING) << message.name;
    }
  const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {'h', 'i', 0});
  pair.guest->SendTo(pair.hostIndex, &text);
  std::map<int, int> atHost, atGuest;
  // The receive thread writes the counter, so it is read under the queue's lock.
  auto dropped = [&] {
    EnterCriticalSection(&pair.host->csReceived);
    const int count = pair.host->NbMessagesDropped;
    LeaveCriticalSection(&pair.host->csReceived);
    return count;
  };
  EXPECT_TRUE(WaitUntil([&] {
    pair.Service(atHost, atGuest);
    // Eight bad messages in two rounds make 16 drops. The count must match exactly, so a message
    // dropped twice or silently lost fails here.
    return atHost['h'] == 1 && dropped() == 2 * static_cast<int>(bad.size());
  })) << "texts "
      << atHost['h'] << ", dropped " << dropped();
  // Reading atHost['h'] creates that key by itself, so a size of 1 means no other text got
  // through.
  EXPECT_EQ(atHost.size(), 1u);
  SetNetworkInboxes(nullptr);
}

}  // namespace
}  // namespace lockstep_test
