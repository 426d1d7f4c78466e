// The delivery of received messages on one machine, the queues filled by hand: each
// message is handed over once, old and far sequences are dropped, the history is
// trimmed in bulk up to a gap; and what the sending calls leave behind.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/LockstepSupport.h"
#include "net/NetMessage.h"
#include "world/Niveaux.h"

namespace lockstep_test {
namespace {

using Delivery = LockstepTest;

// What a pass of the delivery makes of the messages a player sent: handed to the
// inbox or queue B once, whatever came twice or too late.
TEST_F(Delivery, EachMessageIsHandedOverOnce) {
  struct Arrival {
    int sequence;
    bool object;  // an object message, else a text
    int turn;
  };
  struct Case {
    const char* name;
    int purged;  // the sender's purged sequence before the pass
    std::vector<Arrival> arrivals;
    std::vector<int> posted;  // sequences posted to the inbox
    std::vector<int> queued;  // sequences moved to queue B
    std::vector<int> history;
  };
  const Case cases[] = {
      {"in order", -1, {{0, true, 50}, {1, false, 0}}, {0}, {1}, {0, 1}},
      {"twice in one pass", -1, {{0, true, 50}, {0, true, 50}, {1, false, 0}, {1, false, 0}}, {0}, {1}, {0, 1}},
      {"out of order", -1, {{2, false, 0}, {0, false, 0}, {1, true, 50}}, {1}, {2, 0}, {0, 1, 2}},
      {"older than the history", 9, {{4, true, 50}, {9, false, 0}, {10, false, 0}}, {}, {10}, {10}},
      {"late order still posted", -1, {{0, true, 3}}, {0}, {}, {0}},
      {"object not on this machine", -1, {{0, true, 50}}, {}, {}, {0}},
      {"far beyond the purged sequence", 5, {{5 + 1025, false, 0}, {5 + 1024, false, 0}}, {}, {1029}, {1029}},
      {"turn before the game", -1, {{0, true, -1}, {1, true, -100000}}, {}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inboxes.posted.clear();
    Fresh();
    Table(2, 0, 0);
    reseau->Players[1].iPurgedSequence = c.purged;
    Time.SetMotionStep(10);
    const bool missingObject = std::string(c.name) == "object not on this machine";
    for (const Arrival& a : c.arrivals) {
      S_NETMESSAGE m = a.object ? ObjectMessage(a.turn, static_cast<uint8_t>(a.sequence), !missingObject)
                                : Message(NETMSG_TEXT, 0, {'h', 0});
      Receive(1, m, a.sequence);
    }
    reseau->ProcessIncoming();
    std::vector<int> posted, queued;
    for (const Posted& p : inboxes.posted) {
      posted.push_back(p.sequence);
      EXPECT_EQ(p.from, 1);
      EXPECT_EQ(p.step, 10);
    }
    for (S_NETMESSAGE* m = reseau->lpLocalHead; m; m = m->lpNext) queued.push_back(m->iSequence);
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(queued, c.queued);
    EXPECT_EQ(HistorySequences(1), c.history);
    EXPECT_EQ(reseau->Players[1].iHistoryCount, static_cast<int>(c.history.size()));
    EXPECT_EQ(reseau->lpReceivedHead, nullptr);
    reseau->FlushQueues();
  }
}

// A machine that runs ahead gives orders to a group it made a few steps ago, which a
// machine behind has not made yet: the order waits for its group and is posted once it
// exists, or dropped when its turn comes without it.
TEST_F(Delivery, AnOrderAwaitsAnObjectMadeBeforeItsTurn) {
  struct LaterObject : RecordingInboxes {
    int madeAt = 0;
    cNetworkedObject* Find(const uint8_t* address) override {
      if (address[0] == 7 && Time.MotionStep >= madeAt) return &object;
      return RecordingInboxes::Find(address);
    }
  };
  struct Case {
    const char* name;
    int turn, madeAt;
    bool restart;  // the object orders are purged by a restart at step 11
    std::vector<int> postedAt;
  };
  const Case cases[] = {
      {"made before its turn", 50, 12, false, {12}}, {"made on the step before its turn", 50, 50, false, {50}},
      {"not made by its turn", 50, 51, false, {}},   {"late, with no object", 5, 11, false, {}},
      {"purged by a restart", 50, 12, true, {}},
  };
  LaterObject later;
  SetNetworkInboxes(&later);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    later.posted.clear();
    later.madeAt = c.madeAt;
    Fresh();
    Table(2, 0, 0);
    Time.SetMotionStep(10);
    Receive(1, ObjectMessage(c.turn, 42, false), 0);
    reseau->ProcessIncoming();
    // Acknowledged at once, whether or not the object exists.
    EXPECT_EQ(HistorySequences(1), (std::vector<int>{0}));
    for (int step = 11; step <= 60; ++step) {
      if (c.restart && step == 11) reseau->PurgeMessagesOfType(NETMSG_OBJECT);
      Time.SetMotionStep(step);
      reseau->ProcessIncoming();
    }
    std::vector<int> postedAt;
    for (const Posted& p : later.posted) {
      postedAt.push_back(p.step);
      EXPECT_EQ(p.turn, c.turn);
      EXPECT_EQ(p.payload, (std::vector<uint8_t>{42}));
    }
    EXPECT_EQ(postedAt, c.postedAt);
  }
  SetNetworkInboxes(&inboxes);
}

// A late order is marked so in the history, which is what its acknowledgement tells
// the sender; a duplicate in a later pass counts again.
TEST_F(Delivery, TheHistoryRecordsLatenessAndReceptions) {
  Table(2, 0, 0);
  Time.SetMotionStep(30);
  Receive(1, ObjectMessage(29, 1), 0, 1);
  Receive(1, ObjectMessage(30, 2), 1, 3);
  reseau->ProcessIncoming();
  S_HISTORY* first = reseau->Players[1].lpHistoryHead;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bInTime, 0);
  EXPECT_EQ(first->iFirstStep, 30);
  EXPECT_EQ(first->lpNext->bInTime, 1);
  EXPECT_EQ(first->lpNext->iSendCount, 3);

  // Again in the same tick: not counted; a tick later: counted.
  Receive(1, ObjectMessage(29, 1), 0, 2);
  reseau->ProcessIncoming();
  EXPECT_EQ(first->iTimesReceived, 1);
  clock.Advance(1);
  Receive(1, ObjectMessage(29, 1), 0, 2);
  reseau->ProcessIncoming();
  EXPECT_EQ(first->iTimesReceived, 2);
  EXPECT_EQ(inboxes.posted.size(), 2u);
}

// Over 100 records the history drops its front down to 50, never past a gap.
TEST_F(Delivery, TheHistoryIsTrimmedInBulkUpToAGap) {
  struct Case {
    const char* name;
    int received;  // sequences 0 .. received - 1 ...
    int gapAt;     // ... but this one (-1: none)
    int purged, count;
  };
  const Case cases[] = {
      {"at the threshold", 100, -1, -1, 100},
      {"one over", 101, -1, 50, 50},
      {"gap in the front", 102, 20, 19, 81},
      {"gap past the middle", 102, 70, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Table(2, 0, 0);
    for (int s = 0; s < c.received; ++s)
      if (s != c.gapAt) Receive(1, Message(NETMSG_TEXT, 0, {0}), s);
    reseau->ProcessIncoming();
    EXPECT_EQ(reseau->Players[1].iPurgedSequence, c.purged);
    EXPECT_EQ(reseau->Players[1].iHistoryCount, c.count);
    EXPECT_EQ(static_cast<int>(HistorySequences(1).size()), c.count);
    reseau->FlushQueues();
  }
}

// A message from a player who left before it was processed, and acknowledgements,
// reach nobody; an acknowledgement frees the pending message it names.
TEST_F(Delivery, AcknowledgementsFreeTheirPendingMessage) {
  Table(3, 0, 0);
  const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {'a', 0});
  for (int i = 0; i < 3; ++i) reseau->SendTo(1, &text);
  ASSERT_EQ(Pending(1).size(), 3u);
  S_NETMESSAGE ack = Message(NETMSG_ACK, 0, Ints({1, 0, 1}));
  ack.iSequence = 1;
  Receive(1, ack, 1);
  Receive(2, Message(NETMSG_TEXT, 0, {0}), 0);
  reseau->Players[2].dwId = 0;  // left meanwhile
  reseau->ProcessIncoming();
  std::vector<int> left;
  for (const S_NETMESSAGE& m : Pending(1)) left.push_back(m.iSequence);
  EXPECT_EQ(left, (std::vector<int>{0, 2}));
  EXPECT_EQ(reseau->lpLocalHead, nullptr);
  EXPECT_EQ(reseau->Players[1].iHistoryCount, 0) << "an acknowledgement is not a message";
}

// Sending: sequences per destination, a message to oneself straight to queue B, the
// local copies, the object message's layout and its local delivery.
TEST_F(Delivery, SendingNumbersEachDestinationAndKeepsCopies) {
  Table(3, 1, 0);
  reseau->iTurnDelay = 40;
  Time.SetMotionStep(7);
  const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {'x', 0});
  EXPECT_EQ(reseau->SendToAll(&text, 1), 3);
  EXPECT_TRUE(reseau->SendTo(1, &text)) << "to oneself";
  reseau->SendTo(0, &text);
  ASSERT_EQ(Pending(0).size(), 2u);
  EXPECT_EQ(Pending(0)[0].iSequence, 0);
  EXPECT_EQ(Pending(0)[1].iSequence, 1);
  EXPECT_EQ(Pending(0)[0].iSendCount, 1);
  EXPECT_EQ(Pending(2).size(), 1u);
  EXPECT_TRUE(Pending(1).empty());
  // The local copy, then the message to oneself with its own sequence.
  ASSERT_EQ(LocalTypes(), (std::vector<int>{NETMSG_TEXT, NETMSG_TEXT}));
  EXPECT_EQ(reseau->lpLocalHead->iFrom, 1);
  EXPECT_EQ(reseau->lpLocalTail->iSequence, 0);
  reseau->FlushQueues();

  const uint8_t payload[3] = {9, 8, 7};
  S_NETMESSAGE* order = reseau->NewMessage(4, &inboxes.object, payload, 3);
  EXPECT_EQ(order->sType, NETMSG_OBJECT);
  EXPECT_EQ(order->sSubType, 4);
  EXPECT_EQ(order->iFrom, 1);
  EXPECT_EQ(order->iTurn, 47);
  EXPECT_EQ(order->iLength, 11);
  EXPECT_EQ(order->Data, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7}));
  EXPECT_EQ(reseau->Broadcast(order, 1), 3);
  reseau->Broadcast(order, 1);
  ASSERT_EQ(inboxes.posted.size(), 2u);
  EXPECT_EQ(inboxes.posted[0].sequence, 1) << "the local player's own sequence goes on";
  EXPECT_EQ(inboxes.posted[1].sequence, 2);
  EXPECT_EQ(inboxes.posted[0].turn, 47);
  EXPECT_EQ(inboxes.posted[0].payload, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(Pending(0).size(), 4u);
  delete order;
}

// The signals and the settings go to every other player; the settings carry the
// three tables, the options and the mission name.
TEST_F(Delivery, SignalsAndSettingsReachTheOthers) {
  Table(3, 0, 0);
  reseau->SendRefreshSignal();
  reseau->SendMenuSignal();
  int slots[8] = {1, 2, 3, 4, 5, 6, 7, 8}, ids[8] = {10, 11, 12}, teams[8] = {},
      options[9] = {0, 0, 0, 0, 0, 0, 0, 0, -5};
  std::strcpy(szMissionName, "TEST");
  reseau->SendGameSettings(slots, ids, teams, options);
  const std::vector<S_NETMESSAGE> sent = Pending(2);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].sType, NETMSG_REFRESH);
  EXPECT_EQ(sent[1].sType, NETMSG_MENU_SIGNAL);
  EXPECT_EQ(sent[2].sType, NETMSG_GAME_SETTINGS);
  EXPECT_EQ(sent[2].iLength, 137);
  EXPECT_TRUE(NetMessageSizeIsValid(sent[2]));
  EXPECT_EQ(sent[2].Data[32], 10);
  EXPECT_EQ(sent[2].Data[128], 0xFB);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[2].Data[132])), "TEST");
  EXPECT_EQ(LocalTypes(), (std::vector<int>{NETMSG_MENU_SIGNAL})) << "the menu signal's local copy";
  szMissionName[0] = 0;
}

// A purge of a type takes it from both queues and every pending list; what a player
// has not acknowledged leaves its sequence number behind as an empty message.
TEST_F(Delivery, APurgeTakesATypeEverywhere) {
  Table(2, 0, 0);
  for (int type : {5, 15, 5})
    Receive(1, Message(type, 0, type == 5 ? std::vector<uint8_t>(8) : std::vector<uint8_t>{0}), 0);
  for (int type : {5, 16, 5})
    Deliver(1, Message(type, 0, type == 5 ? std::vector<uint8_t>(8) : std::vector<uint8_t>{}));
  const S_NETMESSAGE order = ObjectMessage(5, 0), text = Message(NETMSG_TEXT, 0, {0});
  reseau->SendTo(1, &order);
  reseau->SendTo(1, &text);
  reseau->SendTo(1, &order);
  reseau->PurgeMessagesOfType(NETMSG_OBJECT);
  EXPECT_EQ(LocalTypes(), (std::vector<int>{16}));
  EXPECT_EQ(reseau->lpLocalTail, reseau->lpLocalHead);
  ASSERT_NE(reseau->lpReceivedHead, nullptr);
  EXPECT_EQ(reseau->lpReceivedHead->sType, 15);
  EXPECT_EQ(reseau->lpReceivedTail, reseau->lpReceivedHead);
  const std::vector<S_NETMESSAGE> pending = Pending(1);
  ASSERT_EQ(pending.size(), 3u);
  const int types[] = {NETMSG_SESSION_LOST, NETMSG_TEXT, NETMSG_SESSION_LOST};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pending[i].sType, types[i]) << i;
    EXPECT_EQ(pending[i].iSequence, i);
    EXPECT_TRUE(NetMessageSizeIsValid(pending[i])) << i;
  }
  EXPECT_TRUE(pending[0].Data.empty());
  // Appending after the purge still works at the right tail.
  Deliver(1, Message(16));
  EXPECT_EQ(LocalTypes(), (std::vector<int>{16, 16}));
}

// Orders purged by a resynchronisation before they reached a player leave no hole in
// what the player awaits from this machine: everything sent afterwards still arrives,
// and the player's history keeps moving on.
TEST_F(Delivery, APurgeLeavesNoHoleInASendersSequences) {
  Table(2, 0, 0);
  // The other machine sends to this one (index 0).
  Reseau sender;
  for (int i = 0; i < 2; ++i) sender.Players[i].dwId = static_cast<DPID>(10 + i);
  sender.NbPlayers = 2;
  sender.iLocalIndex = 1;
  sender.dwLocalPlayerId = 11;
  const S_NETMESSAGE order = ObjectMessage(500, 9);
  for (int i = 0; i < 3; ++i) sender.SendTo(0, &order);
  sender.PurgeMessagesOfType(NETMSG_OBJECT);
  constexpr int kTexts = 1200;
  int texts = 0;
  for (int i = 0; i < kTexts; ++i) {
    const S_NETMESSAGE text = Message(NETMSG_TEXT, 0, {1, 0});
    sender.SendTo(0, &text);
  }
  // Every pending message reaches this machine, a batch at a time, as the
  // retransmissions would bring them.
  int batch = 0;
  for (S_PENDING* p = sender.Players[0].lpPendingHead; p; p = p->lpNext) {
    Receive(1, *p->lpMessage, p->lpMessage->iSequence);
    if (++batch % 50 && p->lpNext) continue;
    reseau->ProcessIncoming();
    while (S_NETMESSAGE* m = reseau->lpLocalHead) {
      texts += m->sType == NETMSG_TEXT;
      reseau->RemoveLocalHead();
    }
  }
  EXPECT_EQ(texts, kTexts);
  EXPECT_TRUE(inboxes.posted.empty()) << "the purged orders never run";
  EXPECT_GE(reseau->Players[1].iPurgedSequence, kTexts - 100);
  EXPECT_LE(reseau->Players[1].iHistoryCount, NetParMaxTabPlayerSize);
  sender.FlushQueues();
  sender.ClearPlayers();
}

}  // namespace
}  // namespace lockstep_test
