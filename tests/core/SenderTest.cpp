/*
 * Checks the event bus: who hears an event, in what order, and what happens when callbacks change
 * the bus during a send. A receiver is added, subscribed to an identifier made of a category and
 * an event index, and called with the event record when a matching event is sent. Each callback
 * goes through Record, which writes one log line and then runs the action of the probe that owns
 * the receiver. Tests compare the log, so they check both the calls and their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Sender.h"

namespace {

// Each receiver's owner is a Probe; the callback logs "<name>:<event id>" and runs
// the probe's action, if any.
struct Probe;
// Record is a plain function and carries no state of its own, so it finds the log of the running
// test here. Local buses made inside a test write to the same log.
std::vector<std::string>* gLog = nullptr;

struct Probe {
  std::string name;
  std::function<void(S_EVENEMENTSENT*, S_RECEIVER*)> action;
};

void Record(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
  auto* probe = static_cast<Probe*>(receiver->Owner);
  // The line is written before the action runs, so events sent by the action appear after the one
  // that caused them.
  gLog->push_back(probe->name + ":" + std::to_string(event->Id));
  if (probe->action) probe->action(event, receiver);
}

class SenderTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }

  S_RECEIVER* Add(Probe& probe) {
    // This local record ends with the function; the bus keeps a copy and returns its address. The
    // copy still points at the probe, which must live as long as events are sent.
    S_RECEIVER r{Record, &probe, nullptr, nullptr};
    return bus.AddReceiver(r);
  }
  void SendId(int32_t id, int32_t a = 0) {
    // The event can live on the stack because the callbacks run before Send returns.
    S_EVENEMENTSENT e{id, a, 0};
    bus.Send(&e);
  }

  Sender bus;
  std::vector<std::string> log;
};

TEST_F(SenderTest, AddReceiverStoresACopyThatIsItsOwnHandle) {
  Probe p{"p", {}};
  S_RECEIVER original{Record, &p, nullptr, nullptr};
  S_RECEIVER* stored = bus.AddReceiver(original);
  ASSERT_NE(stored, &original);
  EXPECT_EQ(stored->Handle, stored);
  EXPECT_EQ(stored->Owner, &p);
  EXPECT_EQ(stored->SubscribedIds, nullptr);
  EXPECT_EQ(original.Handle, nullptr);

  // Acts on the receiver added last. The identifier has the category in its high 16 bits and the
  // index in the low ones, so 4 and 7 give 0x40007. The list of identifiers exists only from the
  // first subscription on.
  bus.SubscribeCurrent(SENDER_EVENT_ID(4, 7));
  ASSERT_NE(stored->SubscribedIds, nullptr);
  EXPECT_EQ(*stored->SubscribedIds, std::vector<int32_t>{0x40007});
}

TEST_F(SenderTest, CategoriesHaveTheirFixedEventCounts) {
  const int32_t counts[] = {11, 2, 1, 2, 43, 4};
  for (int32_t c = 0; c < Sender::NB_CATEGORIES; ++c) EXPECT_EQ(Sender::EventCounts[c], counts[c]) << c;
}

// Which sent events reach a receiver subscribed to one identifier.
TEST_F(SenderTest, SubscriptionReachesTheEventOrItsWholeCategory) {
  // Category 4 has 43 events, indexes 0 to 42, so 0x4002A is its last and 0x4002B is refused.
  // Index 0 is both an event of its own and the name of the whole category.
  struct Case {
    int32_t subscribed;
    int32_t sent;
    bool heard;
  };
  const Case cases[] = {
      {0x40000, 0x40005, true},   // index 0 stands for the whole category
      {0x40000, 0x40000, true},   //
      {0x40000, 0x4002A, true},   // last event of category 4
      {0x40000, 0x50002, false},  // not another category
      {0x40005, 0x40005, true},   //
      {0x40005, 0x40006, false},  // only that one
      {0x00001, 0x00001, true},   //
      {0x00001, 0x00002, false},  //
      {0x50000, 0x50003, true},   //
      {0x00000, 0x0000A, true},   // category 0 through index 0
      {0x4002B, 0x4002B, false},  // index beyond the category's 43 events
      {0x60001, 0x60001, false},  // no category 6
      {-1, -1, false},            //
  };
  for (const Case& c : cases) {
    // A new bus for each case, so that no earlier subscription can hear the event.
    Sender localBus;
    Probe p{"p", {}};
    S_RECEIVER r{Record, &p, nullptr, nullptr};
    S_RECEIVER* stored = localBus.AddReceiver(r);
    localBus.Subscribe(stored, c.subscribed);
    log.clear();
    S_EVENEMENTSENT e{c.sent, 0, 0};
    localBus.Send(&e);
    EXPECT_EQ(log.size(), c.heard ? 1u : 0u) << std::hex << c.subscribed << " / " << c.sent;
  }
}

TEST_F(SenderTest, LatestSubscriptionIsCalledFirstWithTheEventRecord) {
  Probe a{"a", {}}, b{"b", {}}, c{"c", {}};
  S_RECEIVER* ra = Add(a);
  bus.Subscribe(ra, 2);
  S_RECEIVER* rb = Add(b);
  // A category subscription takes its place by time like any other: made after a and before c, it
  // is called between them.
  bus.Subscribe(rb, 0x00000);  // whole category 0
  Add(c);
  bus.SubscribeCurrent(2);

  int32_t seenA = 0;
  a.action = [&](S_EVENEMENTSENT* e, S_RECEIVER* r) {
    seenA = e->a;
    EXPECT_EQ(r, ra);
  };
  SendId(2, 77);
  EXPECT_EQ(log, (std::vector<std::string>{"c:2", "b:2", "a:2"}));
  EXPECT_EQ(seenA, 77);

  log.clear();
  SendId(3);  // nobody but the category subscriber
  EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
  log.clear();
  SendId(0x40001);  // nobody
  EXPECT_TRUE(log.empty());
}

// Changes made by a callback while the event is being sent.
TEST_F(SenderTest, DispatchSurvivesChangesMadeByTheCallbacks) {
  struct Case {
    const char* name;
    // Runs as receiver b's action; gets the bus and the three stored receivers.
    std::function<void(Sender&, S_RECEIVER*, S_RECEIVER*, S_RECEIVER*, Probe&, Probe&)> action;
    std::vector<std::string> first;   // log of the first send of event 1
    std::vector<std::string> second;  // log of a second send of event 1
  };
  const Case cases[] = {
      {"b removes itself",
       [](Sender& s, S_RECEIVER*, S_RECEIVER* b, S_RECEIVER*, Probe&, Probe&) { s.RemoveReceiver(b); },
       {"c:1", "b:1", "a:1"},
       {"c:1", "a:1"}},
      {"b removes a, not yet called",
       [](Sender& s, S_RECEIVER* a, S_RECEIVER*, S_RECEIVER*, Probe&, Probe&) { s.RemoveReceiver(a); },
       {"c:1", "b:1"},
       {"c:1", "b:1"}},
      {"b removes c, already called",
       [](Sender& s, S_RECEIVER*, S_RECEIVER*, S_RECEIVER* c, Probe&, Probe&) { s.RemoveReceiver(c); },
       {"c:1", "b:1", "a:1"},
       {"b:1", "a:1"}},
      {"b registers d for event 1",
       [](Sender& s, S_RECEIVER*, S_RECEIVER*, S_RECEIVER*, Probe&, Probe& d) {
         // The action runs again on the second send; without this test d would be registered
         // twice. During the first send d goes in at the front, which the send has passed, so d is
         // first called on the next one.
         if (d.name == "d") return;
         d.name = "d";
         S_RECEIVER r{Record, &d, nullptr, nullptr};
         s.Subscribe(s.AddReceiver(r), 1);
       },
       {"c:1", "b:1", "a:1"},
       {"d:1", "c:1", "b:1", "a:1"}},
      {"b sends event 2 from inside the send",
       [](Sender& s, S_RECEIVER*, S_RECEIVER*, S_RECEIVER*, Probe&, Probe&) {
         // The inner send runs to its end inside b's callback, so c:2 and a:2 are logged before
         // the outer send reaches a:1.
         S_EVENEMENTSENT e{2, 0, 0};
         s.Send(&e);
       },
       {"c:1", "b:1", "c:2", "a:2", "a:1"},
       {"c:1", "b:1", "c:2", "a:2", "a:1"}},
      {"b sends event 2, whose receiver a removes itself",
       [](Sender& s, S_RECEIVER*, S_RECEIVER*, S_RECEIVER*, Probe& a, Probe&) {
         // Here a leaves during the inner send, while the outer send has it as the next one to
         // call. The outer send must skip it, so a:1 is never logged.
         a.action = [&s](S_EVENEMENTSENT* e, S_RECEIVER* self) {
           if (e->Id == 2) s.RemoveReceiver(self);
         };
         S_EVENEMENTSENT e{2, 0, 0};
         s.Send(&e);
       },
       {"c:1", "b:1", "c:2", "a:2"},
       {"c:1", "b:1", "c:2"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Sender s;
    Probe a{"a", {}}, b{"b", {}}, c{"c", {}}, d{"", {}};
    S_RECEIVER ra0{Record, &a, nullptr, nullptr}, rb0{Record, &b, nullptr, nullptr}, rc0{Record, &c, nullptr, nullptr};
    S_RECEIVER* ra = s.AddReceiver(ra0);
    // Receivers a and c hear events 1 and 2, b only event 1. An inner send of event 2 therefore
    // does not call b again and cannot repeat itself without end.
    s.Subscribe(ra, 1);
    s.Subscribe(ra, 2);
    S_RECEIVER* rb = s.AddReceiver(rb0);
    s.Subscribe(rb, 1);
    S_RECEIVER* rc = s.AddReceiver(rc0);
    s.Subscribe(rc, 1);
    s.Subscribe(rc, 2);
    // Set after registration, which works because the stored receiver points at the probe and the
    // action is looked up at each call.
    b.action = [&](S_EVENEMENTSENT* e, S_RECEIVER*) {
      if (e->Id == 1) tc.action(s, ra, rb, rc, a, d);
    };
    S_EVENEMENTSENT e{1, 0, 0};
    log.clear();
    s.Send(&e);
    EXPECT_EQ(log, tc.first);
    log.clear();
    s.Send(&e);
    EXPECT_EQ(log, tc.second);
  }
}

TEST_F(SenderTest, RemovingAReceiverTakesItOutOfEveryListItJoined) {
  Probe gone{"gone", {}}, kept{"kept", {}};
  S_RECEIVER* rGone = Add(gone);
  bus.Subscribe(rGone, 0x40000);  // every event of category 4
  bus.Subscribe(rGone, 1);
  bus.Subscribe(rGone, 0x50003);
  S_RECEIVER* rKept = Add(kept);
  bus.Subscribe(rKept, 0x40000);

  bus.RemoveReceiver(rGone);
  // Runs through indexes 0 to 42. One log line for each shows that kept hears every event once and
  // gone none of them, nor the two single events sent after.
  for (int32_t index = 0; index < 43; ++index) SendId(SENDER_EVENT_ID(4, index));
  SendId(1);
  SendId(0x50003);
  ASSERT_EQ(log.size(), 43u);
  for (const std::string& line : log) EXPECT_EQ(line.rfind("kept:", 0), 0u) << line;

  // A record the bus no longer holds, or never held, is ignored.
  bus.RemoveReceiver(rGone);
  S_RECEIVER foreign{Record, &gone, nullptr, nullptr};
  bus.RemoveReceiver(&foreign);
  // Subscribing a record that the bus did not create has no effect, so the send below reaches
  // nobody.
  bus.Subscribe(&foreign, 1);
  bus.RemoveReceiver(nullptr);
  log.clear();
  SendId(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(SenderTest, SubscribeCurrentIsIgnoredOnceTheCurrentReceiverIsRemoved) {
  Probe p{"p", {}};
  S_RECEIVER* r = Add(p);
  bus.RemoveReceiver(r);
  // Removal also makes the bus forget its current receiver, so this does not touch the removed
  // record.
  bus.SubscribeCurrent(1);
  SendId(1);
  EXPECT_TRUE(log.empty());
}

TEST(SenderModule, InitAndCloseCreateAndDestroyTheGlobalBus) {
  ASSERT_EQ(lpSender, nullptr);
  InitSender();
  ASSERT_NE(lpSender, nullptr);
  // A null callback is enough because no event is sent to this receiver.
  S_RECEIVER r{nullptr, nullptr, nullptr, nullptr};
  lpSender->AddReceiver(r);
  lpSender->SubscribeCurrent(0x40000);  // freed with the bus
  CloseSender();
  EXPECT_EQ(lpSender, nullptr);
}

}  // namespace
