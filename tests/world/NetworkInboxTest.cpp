// The inboxes of the networked objects: their order, when a message is due, the root's
// step over every object, its own messages (a player left, a player ended the game),
// the addresses and the module's start and close.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "tests/world/NetworkFixture.h"

namespace {

// A message told apart by its parameter.
S_NETMESSAGE* Message(int tag, int turn, int from = 0, int sequence = 0) {
  // The message is allocated here and passed to PostMessage. Whoever pops it deletes it, as PopAll
  // does; no test deletes one it has only posted.
  auto* m = new S_NETMESSAGE;
  m->sType = 5;
  m->iParam = tag;
  m->iTurn = turn;
  m->iFrom = from;
  m->iSequence = sequence;
  m->Data.assign(NETWORK_ADDRESS_SIZE, 0);
  m->iLength = NETWORK_ADDRESS_SIZE;
  return m;
}

// One row of a table, in the order of Message's parameters: {5, 10, 1, 3} is tag 5, due at turn
// 10, from player 1, sequence 3.
struct Posted {
  int tag, turn, from, sequence;
};

std::vector<int> PopAll(cNetworkedObject& object, int turn) {
  std::vector<int> tags;
  S_NETMESSAGE* m = nullptr;
  // The comma drops PopMessage's own result, which is false for a late message, and lets the
  // pointer end the loop. PopMessage must write null when nothing is due: from the second round
  // on, m still points at the message just deleted.
  while (object.PopMessage(turn, &m), m) {
    tags.push_back(m->iParam);
    delete m;
  }
  return tags;
}

// A smaller turn goes first, then a smaller sender, then a smaller sequence. In "equal" all three
// match, so tag 2, posted after tag 1, comes out before it. A turn of -1 sorts ahead of every real
// turn, even from sender 3 with sequence 9.
TEST(NetworkInboxTest, MessagesRunByTurnThenSenderThenSequenceAndAnEqualOneGoesFirst) {
  struct Case {
    const char* name;
    std::vector<Posted> posted;
    std::vector<int> order;
  } cases[] = {
      {"turns", {{12, 12, 0, 0}, {10, 10, 0, 1}, {11, 11, 0, 2}}, {10, 11, 12}},
      {"senders", {{2, 10, 2, 0}, {1, 10, 1, 0}}, {1, 2}},
      {"sequences", {{5, 10, 1, 5}, {3, 10, 1, 3}, {4, 10, 1, 4}}, {3, 4, 5}},
      {"turn before sender", {{1, 11, 0, 0}, {2, 10, 3, 0}}, {2, 1}},
      {"equal", {{1, 10, 1, 1}, {2, 10, 1, 1}}, {2, 1}},
      {"at once first", {{1, 10, 0, 0}, {2, -1, 3, 9}}, {2, 1}},
  };
  for (const Case& c : cases) {
    cNetworkedObject object(NETWORKED_GROUP);
    // The messages are posted at turn 0 and popped at turn 100, past every turn in the table, so
    // the whole inbox empties and only the order is under test.
    for (const Posted& p : c.posted) object.PostMessage(Message(p.tag, p.turn, p.from, p.sequence), 0);
    EXPECT_EQ(PopAll(object, 100), c.order) << c.name;
    EXPECT_FALSE(object.HasMessages()) << c.name;
  }
}

TEST(NetworkInboxTest, APopTakesTheDueMessageOrALateOneAndLeavesLaterOnes) {
  struct Case {
    const char* name;
    std::vector<int> turns;  // posted, tagged by position
    int popAt;
    int taken;  // tag, or -1 for none
    // False only when the message taken was late. Finding nothing to take counts as true, and so
    // does a message for at once.
    bool result;
  } cases[] = {
      {"empty inbox", {}, 10, -1, true}, {"not yet", {12}, 11, -1, true},
      {"due", {12}, 12, 0, true},        {"late", {12}, 13, 0, false},
      {"at once", {-1, 12}, 5, 0, true}, {"equal ones: the later posted", {12, 12}, 12, 1, true},
  };
  for (const Case& c : cases) {
    cNetworkedObject object(NETWORKED_GROUP);
    // The tag is the position in `turns`. With {12, 12} the second message has tag 1 and is taken
    // first, since an equal one goes ahead of those already waiting.
    for (size_t i = 0; i < c.turns.size(); ++i) object.PostMessage(Message(static_cast<int>(i), c.turns[i]), 0);
    S_NETMESSAGE* m = nullptr;
    EXPECT_EQ(object.PopMessage(c.popAt, &m), c.result) << c.name;
    EXPECT_EQ(m ? m->iParam : -1, c.taken) << c.name;
    // The object counts a message when it is taken, not when it is posted or looked for, so a pop
    // that finds nothing leaves the count at 0.
    EXPECT_EQ(object.GetMessagesTaken(), m ? 1 : 0) << c.name;
    if (m) {
      // A popped message must be cut from the list; otherwise its holder would still reach
      // messages the inbox owns.
      EXPECT_EQ(m->lpNext, nullptr) << c.name;
    }
    delete m;
  }
  // A message at once leaves those after it waiting for their turn.
  cNetworkedObject object(NETWORKED_GROUP);
  // Turn -1 is due at any step, so the pop at 5 gives tag 1 and then stops before tag 2, which
  // waits for turn 12.
  object.PostMessage(Message(1, -1), 5);
  object.PostMessage(Message(2, 12), 5);
  EXPECT_EQ(PopAll(object, 5), std::vector<int>{1});
  EXPECT_EQ(PopAll(object, 12), std::vector<int>{2});
}

TEST(NetworkInboxTest, PostingTellsWhetherTheMessageCameBeforeItsTurn) {
  cNetworkedObject object(NETWORKED_GROUP);
  // The second argument is the present turn. A message for that very turn is still in time; at 15,
  // one for 14 is the first that is late. Turn -1 is lower than 15 too but is never late.
  EXPECT_TRUE(object.PostMessage(Message(1, 15), 15));
  EXPECT_TRUE(object.PostMessage(Message(2, 16), 15));
  EXPECT_TRUE(object.PostMessage(Message(3, -1), 15));
  EXPECT_FALSE(object.PostMessage(Message(4, 14), 15));
  // Late or not, it is kept and run.
  EXPECT_EQ(PopAll(object, 16), (std::vector<int>{3, 4, 1, 2}));
}

// An object that notes when it runs its messages.
class NotingObject : public cNetworkedObject {
 public:
  // `runs` is kept by reference, so the vector must outlive the object. The tests declare it
  // first, and it is destroyed last.
  NotingObject(std::vector<std::string>& into, std::string called)
      : cNetworkedObject(NETWORKED_GROUP), runs(into), name(std::move(called)) {}
  // The result of RunDueMessages is handed back to the root, which stops its walk over the objects
  // when it is false.
  bool ProcessMessages() override {
    return RunDueMessages(Time.MotionStep,
                          [this](const S_NETMESSAGE& m) { runs.push_back(name + " " + std::to_string(m.iParam)); });
  }
  // Shared by several objects, so one vector shows the order in which they ran, not only what each
  // of them ran.
  std::vector<std::string>& runs;
  std::string name;
};

class NetworkRootTest : public NetworkFixture {};

TEST_F(NetworkRootTest, TheRootRunsEveryObjectInListOrderUntilALateMessageThenLeavesTheRestForTheNextStep) {
  std::vector<std::string> runs;
  NotingObject older(runs, "older");
  NotingObject newer(runs, "newer");
  // NetworkStep moves the clock on before it runs the inboxes, so a message for t + 1 is in time
  // for the first step after t.
  const int t = Time.MotionStep;
  older.PostMessage(Message(1, t + 1), t);
  newer.PostMessage(Message(2, t + 1), t);
  EXPECT_TRUE(NetworkStep());
  // Newest first after the root.
  EXPECT_EQ(runs, (std::vector<std::string>{"newer 2", "older 1"}));

  // The newer object's message came late: the older one waits a step.
  runs.clear();
  // The next step is t + 2 and this message is for t, so it is run but reported late, and the walk
  // ends there. The older object's message for t + 2 was in time at that step; it runs at t + 3,
  // one turn late, which makes that step return false as well.
  newer.PostMessage(Message(3, t), t + 1);
  older.PostMessage(Message(4, t + 2), t + 1);
  EXPECT_FALSE(NetworkStep());
  EXPECT_EQ(runs, std::vector<std::string>{"newer 3"});
  EXPECT_TRUE(older.HasMessages());
  EXPECT_FALSE(NetworkStep());  // its message is late now
  EXPECT_EQ(runs, (std::vector<std::string>{"newer 3", "older 4"}));

  // A late message of the root's own holds back every object.
  runs.clear();
  // The root comes first in the list, so its late message stops the walk before any other object.
  // The message for at once in the newer object would otherwise have run in the same step.
  SentMessage left = From(1, NET_PLAYER_LEFT, GetNetworkedRoot(), Payload().I32(7));
  left.turn = Time.MotionStep - 3;
  Deliver(left);
  newer.PostMessage(Message(5, -1), Time.MotionStep);
  EXPECT_FALSE(NetworkStep());
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(NetworkStep());
  EXPECT_EQ(runs, std::vector<std::string>{"newer 5"});
}

TEST_F(NetworkRootTest, APlayerLeftRunsEightyStepsAfterAnOrderSentWithIt) {
  // With loopback on, what this machine sends comes back to it and runs at its turn.
  loopback = true;
  GroupeDravonel* g = Fighters(0);
  const int sentAt = Time.MotionStep;
  SendPlayerLeft(2);
  g->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, 10.0f, 20.0f, 0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].extraTurns, PLAYER_LEFT_EXTRA_TURNS);
  EXPECT_EQ(sent[0].turn, sent[1].turn + 80);
  // Zero means not seen yet, so each variable keeps the first step at which its change shows.
  int orderStep = 0, leftStep = 0;
  // The departure is due at sentAt + DELAY + 80. The bound leaves 20 steps more and ends the loop
  // even if nothing arrives.
  while (Time.MotionStep < sentAt + DELAY + 100) {
    NetworkStep();
    if (!orderStep && g->Actions[LEVEL_PLAYER].code == ORDER_MOVE) orderStep = Time.MotionStep;
    if (!leftStep && lpReseau->Players[2].dwId == 0) leftStep = Time.MotionStep;
  }
  EXPECT_EQ(orderStep, sentAt + DELAY);
  EXPECT_EQ(leftStep, orderStep + 80);
  // A slot that holds no one is not announced.
  sent.clear();
  // Slot 2 was emptied by the departure above; 16 and -1 lie outside the table of players.
  SendPlayerLeft(2);
  SendPlayerLeft(16);
  SendPlayerLeft(-1);
  EXPECT_TRUE(sent.empty());
}

// The host's successor is the next player, counted round the table: with four players and host 3
// it is player 0. The payload must be exactly one four-byte index, so one byte or eight are
// refused.
TEST_F(NetworkRootTest, APlayerLeavesOnlyOnItsOwnWordTheHostsOrAboutTheHostItsSuccessors) {
  struct Case {
    const char* name;
    int host;
    int from;
    std::vector<uint8_t> payload;
    int removed;  // the player removed, or -1
  } cases[] = {
      {"the player itself", 0, 2, Payload().I32(2), 2},
      {"the host", 0, 0, Payload().I32(2), 2},
      {"another guest", 0, 3, Payload().I32(2), -1},
      {"about the host, its successor", 0, 1, Payload().I32(0), 0},
      {"about the host, another guest", 0, 3, Payload().I32(0), -1},
      {"successor of a later host", 2, 3, Payload().I32(2), 2},
      {"successor wraps round", 3, 0, Payload().I32(3), 3},
      {"a free slot", 0, 0, Payload().I32(5), -1},
      {"beyond the table", 0, 0, Payload().I32(16), -1},
      {"negative", 0, 0, Payload().I32(-1), -1},
      {"short", 0, 0, Payload().U8(2), -1},
      {"long", 0, 0, Payload().I32(2).I32(0), -1},
  };
  for (const Case& c : cases) {
    SetPlayers(4, 1, c.host);
    // The counts carry over from row to row; cleared here, each row can expect exactly 1.
    std::fill(std::begin(lpReseau->NbMessagesProcessed), std::end(lpReseau->NbMessagesProcessed), 0);
    Deliver(From(c.from, NET_PLAYER_LEFT, GetNetworkedRoot(), c.payload));
    // A refused message is not a late one: the step still returns true.
    EXPECT_TRUE(NetworkStep()) << c.name;
    // Each slot is compared, so a removal of the wrong player fails as well as a missing one. With
    // `removed` at -1 all four must stay.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lpReseau->Players[i].dwId == 0, i == c.removed) << c.name << " " << i;
    // Every root message counts for its sender, run or refused.
    EXPECT_EQ(lpReseau->NbMessagesProcessed[c.from], 1) << c.name;
  }
}

TEST_F(NetworkRootTest, AGameOverWritesTheStepsAndOpensThePageOfTheSendersRole) {
  const int saved[3] = {ActorMultiMenuPage, PassifMasterMultiMenuPage, PassifGuestMultiMenuPage};
  // Three different numbers, so iNextPage tells which page was chosen: 41 if the sender is the
  // local player, else 42 on the host's machine and 43 on a guest's. The real pages are globals
  // and are put back at the end.
  ActorMultiMenuPage = 41;
  PassifMasterMultiMenuPage = 42;
  PassifGuestMultiMenuPage = 43;
  folder->Write("Txt/placeholder", "");
  struct Case {
    const char* name;
    int local, host, from;
    int page;
  } cases[] = {
      {"the local player quit", 1, 0, 1, 41},          {"the local player quit while hosting", 0, 0, 0, 41},
      {"another quit, seen by the host", 0, 0, 2, 42}, {"another quit, seen by a guest", 1, 0, 2, 43},
      {"the host quit, seen by a guest", 2, 0, 0, 43},
  };
  for (const Case& c : cases) {
    SetPlayers(3, c.local, c.host);
    // Reset for each row, so that no result of the row before can pass for this one's.
    bEndOfGame = 0;
    iNextPage = -1;
    iGameOverPlayer = -1;
    nbManage = 1234;
    Deliver(From(c.from, NET_GAME_OVER, GetNetworkedRoot(), {}));
    NetworkStep();
    EXPECT_EQ(bEndOfGame, 1) << c.name;
    EXPECT_EQ(iNextPage, c.page) << c.name;
    EXPECT_EQ(iGameOverPlayer, c.from) << c.name;
    EXPECT_EQ(folder->Read("Txt/TREZO.txt"), "nbManage:1234") << c.name;
  }
  // A game-over message with a payload is no game over.
  bEndOfGame = 0;
  Deliver(From(1, NET_GAME_OVER, GetNetworkedRoot(), Payload().I32(0)));
  NetworkStep();
  EXPECT_EQ(bEndOfGame, 0);
  ActorMultiMenuPage = saved[0];
  PassifMasterMultiMenuPage = saved[1];
  PassifGuestMultiMenuPage = saved[2];
}

TEST_F(NetworkRootTest, AnAddressNamesTheRootTheArmyManagerOrAGroupAndNothingElse) {
  GroupeDravonel* g = Fighters(0);
  GroupeDravonel* other = Fighters(1);
  ArmeeDravonel* army = ArmyOf({g, other});
  ASSERT_NE(army, nullptr);
  struct Case {
    const char* name;
    // Eight bytes: the type in two, two unset, the world id in four, all little-endian. "00 01" is
    // type 256; reading only its first byte would give 0, the root. Payload().I32(1) writes 01 00
    // 00 00, which is type 1 and two zero bytes.
    std::vector<uint8_t> address;
    const cNetworkedObject* found;
  } cases[] = {
      {"root", Hex("00 00 00 00 00 00 00 00"), GetNetworkedRoot()},
      {"root, unset bytes", Hex("00 00 ab cd 12 34 56 78"), GetNetworkedRoot()},
      {"army manager", Hex("02 00 00 00 00 00 00 00"), GetNetworkArmyManager()},
      {"group", Address(g), g},
      {"world id 9000", Payload().I32(1).I32(9000), nullptr},
      {"world id 8193", Payload().I32(1).I32(8193), nullptr},
      {"negative world id", Payload().I32(1).I32(-1), nullptr},
      {"an army is no group", Payload().I32(1).I32(army->Id), nullptr},
      {"an empty entry", Payload().I32(1).I32(8000), nullptr},
      {"type 3", Hex("03 00 00 00 00 00 00 00"), nullptr},
      {"type 256", Hex("00 01 00 00 00 00 00 00"), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNetworkedObject(c.address.data()), c.found) << c.name;
  // A group's address: its type, two unset bytes, its world id.
  EXPECT_EQ(Address(g), Payload().I32(1).I32(g->Id).bytes);
  EXPECT_EQ(Address(GetNetworkArmyManager()), Hex("02 00 00 00 00 00 00 00"));
  EXPECT_EQ(Address(GetNetworkedRoot()), Hex("00 00 00 00 00 00 00 00"));
}

TEST_F(NetworkRootTest, TheModuleMakesOneRootAndManagerAndItsCloseLeavesTheWorldsGroupsStanding) {
  GroupeDravonel* g = Fighters(0);
  cNetworkedObject* manager = GetNetworkArmyManager();
  ASSERT_NE(manager, nullptr);
  // The list: root, then the newest first.
  EXPECT_EQ(GetNetworkedRoot()->GetNextNetworked(), static_cast<cNetworkedObject*>(g));
  EXPECT_EQ(g->GetNextNetworked(), manager);
  // One message in each of the three inboxes and no step between, so only ClearAllInboxes can have
  // emptied them.
  Deliver(From(0, NET_GROUP_ORDER, g, Payload().Order(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0)));
  Deliver(From(0, NET_ARMY_STOP, manager, Payload().I32(1)));
  Deliver(From(0, NET_GAME_OVER, GetNetworkedRoot(), {}));
  GetNetworkedRoot()->ClearAllInboxes();
  EXPECT_FALSE(g->HasMessages());
  EXPECT_FALSE(manager->HasMessages());
  EXPECT_FALSE(GetNetworkedRoot()->HasMessages());

  // Left waiting on purpose: the close must empty the group's inbox and unlink it, yet leave the
  // group itself in the world.
  Deliver(From(0, NET_GROUP_ORDER, g, Payload().Order(ORDER_MOVE, LEVEL_PLAYER, 1, 2, 0)));
  ClosePackNetworkedObjects();
  EXPECT_EQ(GetNetworkedRoot(), nullptr);
  EXPECT_EQ(GetNetworkArmyManager(), nullptr);
  EXPECT_EQ(g->GetNextNetworked(), nullptr);
  EXPECT_FALSE(g->HasMessages());
  EXPECT_EQ(GetGroupFromWorldId(g->Id), g);

  // The second call must add nothing: the walk below finds one manager after the root. The group
  // from before the close is not linked again.
  InitPackNetworkedObjects();
  InitPackNetworkedObjects();
  int count = 0;
  for (cNetworkedObject* o = GetNetworkedRoot()->GetNextNetworked(); o; o = o->GetNextNetworked()) {
    EXPECT_EQ(o->GetTypeId(), NETWORKED_ARMY_MANAGER);
    ++count;
  }
  EXPECT_EQ(count, 1);
  // A group made now is linked again and deleted by the world.
  GroupeDravonel* later = Fighters(0);
  EXPECT_EQ(GetNetworkedRoot()->GetNextNetworked(), static_cast<cNetworkedObject*>(later));
}

}  // namespace
