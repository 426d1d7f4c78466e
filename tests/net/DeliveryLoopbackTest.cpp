// Two managers of one process in a session over loopback, the transport's faults on:
// every message is handed over once and every sending is acknowledged in the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/LoopbackPair.h"

namespace lockstep_test {
namespace {

using nettest::WaitUntil;

struct Fault {
  const char* name;
  NetplayFaults faults;
};

std::vector<Fault> Faults() {
  std::vector<Fault> modes(5);
  modes[0].name = "none";
  modes[1].name = "loss";
  modes[1].faults.loss = 0.3;
  modes[2].name = "duplication";
  modes[2].faults.duplicate = 0.5;
  modes[3].name = "reordering";
  modes[3].faults.reorder = 0.4;
  modes[4].name = "delay";
  modes[4].faults.delayMs = 60;
  for (Fault& mode : modes) mode.faults.seed = 23;
  return modes;
}

class Loopback : public ::testing::Test {
 protected:
  RecordingInboxes inboxes;
  void SetUp() override { SetNetworkInboxes(&inboxes); }
  void TearDown() override { SetNetworkInboxes(nullptr); }
};

TEST_F(Loopback, EachMessageIsHandedOverOncePerFault) {
  const std::vector<Fault> modes = Faults();
  for (size_t k = 0; k < modes.size(); ++k) {
    SCOPED_TRACE(modes[k].name);
    LoopbackPair pair;
    ASSERT_TRUE(pair.Meet(nettest::TestPort(5 + static_cast<int>(k % 2))));
    pair.SetFaults(modes[k].faults);
    inboxes.posted.clear();
    Time.SetMotionStep(0);
    constexpr int kTexts = 30, kOrders = 15;
    for (int i = 0; i < kTexts; ++i) {
      const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {static_cast<uint8_t>(i), 0});
      pair.host->SendTo(pair.guestIndex, &text);
      pair.guest->SendTo(pair.hostIndex, &text);
    }
    for (int i = 0; i < kOrders; ++i) {
      const S_NETMESSAGE order = ObjectMessage(100, static_cast<uint8_t>(i));
      pair.host->SendTo(pair.guestIndex, &order);
    }
    std::map<int, int> atHost, atGuest;
    const bool done = WaitUntil(
        [&] {
          pair.Service(atHost, atGuest);
          return atHost.size() == kTexts && atGuest.size() == kTexts && inboxes.posted.size() >= kOrders &&
                 LoopbackPair::NothingPending(*pair.host) && LoopbackPair::NothingPending(*pair.guest);
        },
        8000);
    EXPECT_TRUE(done);
    for (int i = 0; i < kTexts; ++i) {
      EXPECT_EQ(atHost[i], 1) << i;
      EXPECT_EQ(atGuest[i], 1) << i;
    }
    std::map<int, int> orders;
    for (const Posted& p : inboxes.posted) ++orders[p.payload.at(0)];
    EXPECT_EQ(orders.size(), static_cast<size_t>(kOrders));
    for (auto [payload, count] : orders) EXPECT_EQ(count, 1) << payload;
  }
}

// With 16 messages waiting in the transport for a player, a sending still answers true
// and goes out at a later pass once the queue moves again.
TEST_F(Loopback, AFullSendQueueDelaysTheSendingToALaterPass) {
  LoopbackPair pair;
  ASSERT_TRUE(pair.Meet(nettest::TestPort(7)));
  NetplayFaults stalled;
  stalled.stalled = true;
  pair.host->lpDirectPlay->SetFaults(stalled);
  for (int i = 0; i < 20; ++i) {
    const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {static_cast<uint8_t>(i), 0});
    EXPECT_TRUE(pair.host->SendTo(pair.guestIndex, &text)) << i;
  }
  int unsent = 0, pending = 0;
  for (S_PENDING* p = pair.host->Players[pair.guestIndex].lpPendingHead; p; p = p->lpNext, ++pending)
    unsent += p->MessageIds.empty();
  EXPECT_EQ(pending, 20);
  EXPECT_EQ(unsent, 4);

  pair.host->lpDirectPlay->SetFaults(NetplayFaults{});
  std::map<int, int> atHost, atGuest;
  EXPECT_TRUE(WaitUntil(
      [&] {
        pair.Service(atHost, atGuest);
        return atGuest.size() == 20 && LoopbackPair::NothingPending(*pair.host);
      },
      5000));
  for (auto [payload, count] : atGuest) EXPECT_EQ(count, 1) << payload;
}

// An order that arrives after its turn is acknowledged as late, with what the
// receiver saw of it.
TEST_F(Loopback, ALateOrderIsAcknowledgedAsLate) {
  LoopbackPair pair;
  ASSERT_TRUE(pair.Meet(nettest::TestPort(6)));
  Time.SetMotionStep(50);
  const S_NETMESSAGE order = ObjectMessage(49, 1);
  pair.host->SendTo(pair.guestIndex, &order);
  ASSERT_TRUE(WaitUntil([&] {
    pair.guest->ProcessIncoming();
    EnterCriticalSection(&pair.host->csReceived);
    const bool arrived = pair.host->lpReceivedHead != nullptr;
    LeaveCriticalSection(&pair.host->csReceived);
    return arrived;
  }));
  EnterCriticalSection(&pair.host->csReceived);
  const S_NETMESSAGE ack = *pair.host->lpReceivedHead;
  LeaveCriticalSection(&pair.host->csReceived);
  EXPECT_EQ(ack.sType, NETMSG_ACK);
  EXPECT_EQ(ack.sSubType, 1);
  EXPECT_EQ(ack.iSequence, 0);
  EXPECT_EQ(ack.Data, Ints({1, 50, 1}));
  ASSERT_EQ(inboxes.posted.size(), 1u) << "posted all the same";
  pair.host->ProcessIncoming();
  EXPECT_TRUE(LoopbackPair::NothingPending(*pair.host));
}

// A machine that leaves a game under loss first sees what it sent last acknowledged:
// the others need not wait for its silence to be counted down.
TEST_F(Loopback, AMachineLeavingAGameDeliversWhatItSentLast) {
  LoopbackPair pair;
  ASSERT_TRUE(pair.Meet(nettest::TestPort(6)));
  NetplayFaults loss;
  loss.loss = 0.3;
  loss.seed = 31;
  pair.SetFaults(loss);
  pair.host->bGameStarted = 1;
  constexpr int kTexts = 12;
  for (int i = 0; i < kTexts; ++i) {
    const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {static_cast<uint8_t>(i), 0});
    pair.host->SendTo(pair.guestIndex, &text);
  }
  // The guest plays on meanwhile, on a thread of its own.
  std::atomic<bool> leaving{true};
  std::map<int, int> atHost, atGuest;
  std::thread guest([&] {
    while (leaving) {
      pair.guest->ProcessIncoming();
      while (S_NETMESSAGE* m = pair.guest->lpLocalHead) {
        ++atGuest[m->Data.empty() ? -1 : m->Data[0]];
        pair.guest->RemoveLocalHead();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  pair.host->LeaveSession();
  const auto took = std::chrono::steady_clock::now() - start;
  leaving = false;
  guest.join();
  EXPECT_EQ(atGuest.size(), static_cast<size_t>(kTexts));
  EXPECT_LE(took, std::chrono::milliseconds(Reseau::LAST_MESSAGES_MS + 500));
}

}  // namespace
}  // namespace lockstep_test
