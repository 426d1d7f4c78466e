// The session manager: connection kinds, sessions over loopback, the player table and
// the receive thread's queue.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "net/NetTestSupport.h"
#include "net/Reseau.h"
#include "world/Niveaux.h"

namespace {

using nettest::WaitUntil;

// A started manager with short transport times.
std::unique_ptr<Reseau> Started() {
  auto reseau = std::make_unique<Reseau>();
  reseau->Start();
  // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
  EXPECT_TRUE(reseau->bStarted);
  return reseau;
}

std::string Loopback(WORD port) { return "127.0.0.1:" + std::to_string(port); }

TEST(Reseau, OnlyKindsWithAProviderConnect) {
  // Declared before the manager, so it is destroyed after it and the short times hold for the
  // manager's whole life.
  nettest::ShortTimes times(nettest::TestPort(0));
  std::unique_ptr<Reseau> reseau = Started();
  EXPECT_EQ(reseau->NbConnections, 1);
  EXPECT_EQ(reseau->HasConnectionType(1), 1) << "TCP/IP is here";
  reseau->bHasProvider[2] = 1;
  EXPECT_EQ(reseau->HasConnectionType(2), 0) << "no modem without a modem name";
  reseau->bHasProvider[2] = 0;

  // Comparing the raw pointer shows that a refusal neither releases the transport nor replaces it
  // with a fresh one.
  const DirectPlay* before = reseau->lpDirectPlay.get();
  // Covers both sides of the valid range as well as the kinds in it that have no provider.
  for (int kind : {-1, 0, 2, 3, 4, 1000}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(reseau->InitConnection(kind));
    EXPECT_EQ(reseau->lpDirectPlay.get(), before) << "a refused kind leaves the transport alone";
  }
  // TCP/IP is the second kind although only one provider was counted.
  EXPECT_TRUE(reseau->InitConnection(1));
  EXPECT_EQ(reseau->iConnectionType, 1);
  EXPECT_EQ(reseau->iTurnDelay, 40);
  // Nobody has joined, so slot 5 is empty: the connection's timing is written to unused player
  // entries too.
  EXPECT_EQ(reseau->Players[5].iRetransmitDelay, 200);
}

TEST(Reseau, ListingGivesUpWhenTheHostNeverAnswers) {
  nettest::ShortTimes times(nettest::TestPort(1));
  Netplay_Settings().enumLimitMs = 400;
  std::unique_ptr<Reseau> reseau = Started();
  std::strcpy(reseau->szIpAddress, Loopback(nettest::TestPort(1)).c_str());  // nobody there
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(reseau->InitConnection(1)) << "still connecting when the time is up is a failure";
  // InitConnection blocks while it lists sessions, so the failure must not come before the 400 ms
  // limit has passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(reseau->NbSessions, 0);
}

TEST(Reseau, FullOrClosedSessionsAreSkippedAndSixteenAtMost) {
  struct Case {
    const char* name;
    DWORD current, max, flags;
    bool listed;
  };
  const Case cases[] = {
      {"room", 1, 4, 0, true},
      {"full", 4, 4, 0, false},
      {"more than full", 5, 4, 0, false},
      {"closed to joins", 1, 4, DPSESSION_JOINDISABLED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case, so that NbSessions starts from zero and shows this session
    // alone.
    Reseau reseau;
    DPSESSIONDESC2 session;
    session.dwCurrentPlayers = c.current;
    session.dwMaxPlayers = c.max;
    session.dwFlags = c.flags;
    std::memset(session.szSessionName, 'n', sizeof session.szSessionName);  // unterminated
    // The callback returns true for a skipped session as well: false would end the enumeration and
    // hide the sessions behind a full one.
    EXPECT_TRUE(Reseau::OnEnumSession(&session, nullptr, 0, &reseau));
    EXPECT_EQ(reseau.NbSessions, c.listed ? 1 : 0);
    if (c.listed) {
      // The field has no terminating zero, so the copy must stop by itself, at 63 characters.
      EXPECT_EQ(reseau.Sessions[0].szName, std::string(63, 'n'));
    }
  }
  Reseau reseau;
  DPSESSIONDESC2 session;
  session.dwMaxPlayers = 8;
  // Sessions 17 to 20 find the list full and are ignored, leaving the count at 16.
  for (int i = 0; i < 20; ++i) Reseau::OnEnumSession(&session, nullptr, 0, &reseau);
  EXPECT_EQ(reseau.NbSessions, 16);
  // On the time-out call there is no session to read, and the false result ends the enumeration.
  EXPECT_FALSE(Reseau::OnEnumSession(nullptr, nullptr, DPESC_TIMEDOUT, &reseau));
}

// Two managers host and join over loopback, exchange a message through the receive
// thread, and leave.
struct TwoManagers : ::testing::Test {
  // Members are built in order and destroyed in reverse, so the short times are in place before
  // either manager starts and outlast both.
  nettest::ShortTimes times{nettest::TestPort(2)};
  std::unique_ptr<Reseau> host = Started();
  std::unique_ptr<Reseau> guest = Started();
  // szMissionName is one global shared by both managers and by other tests, so SetUp keeps a copy
  // here for TearDown to put back.
  char savedMission[sizeof szMissionName] = {};

  void SetUp() override {
    std::memcpy(savedMission, szMissionName, sizeof savedMission);
    std::strcpy(host->szSessionName, "nest");
    std::strcpy(host->szPlayerName, "queen");
    std::strcpy(guest->szPlayerName, "worker");
    ASSERT_TRUE(host->InitConnection(1));
    std::strcpy(guest->szIpAddress, Loopback(nettest::TestPort(2)).c_str());
  }
  void TearDown() override { std::memcpy(szMissionName, savedMission, sizeof savedMission); }

  // Creates the session under this mission name, which CreateSession takes from the global
  // szMissionName. As a void helper it may use ASSERT, but a failure there returns only from the
  // helper and not from the test.
  void Host(const char* mission, int camps = 3) {
    std::strcpy(szMissionName, mission);
    ASSERT_TRUE(host->CreateSession(camps));
    // Host and guest share this global in one process. Emptied here, it can only hold a name again
    // if the guest's join wrote it.
    szMissionName[0] = 0;
  }
  // Call it after Host: the guest connects only now, when there is a session to find. It lists
  // until exactly one session shows, then joins entry 0. The wait's own result is ignored because
  // the return line tests the count again.
  bool Join() {
    if (!guest->InitConnection(1)) return false;
    WaitUntil([&] { return guest->EnumSessions() && guest->NbSessions == 1; });
    return guest->NbSessions == 1 && guest->JoinSession(0);
  }
};

TEST_F(TwoManagers, CreateListJoinAndLeave) {
  Host("TEST");
  EXPECT_TRUE(host->bHost);
  EXPECT_TRUE(host->bInLobby);
  ASSERT_TRUE(Join());
  EXPECT_EQ(guest->Sessions[0].szName, "nest");
  // The guest learns the limit from the session: 3 is the default camps of Host.
  EXPECT_EQ(guest->iSessionMaxPlayers, 3);
  EXPECT_STREQ(szMissionName, "TEST");
  EXPECT_FALSE(guest->bHost);
  EXPECT_TRUE(guest->bInLobby);

  // The guest's arrival reaches the host's transport some time after the join returns, so the
  // table is refreshed until it shows two players.
  ASSERT_TRUE(WaitUntil([&] { return host->RefreshPlayers() && host->NbPlayers == 2; }));
  EXPECT_EQ(host->Players[0].szName, "queen");
  EXPECT_EQ(host->Players[0].bServerPlayer, 1);
  EXPECT_EQ(host->Players[1].szName, "worker");
  EXPECT_EQ(guest->RefreshPlayers(), 1) << "the guest sees the server player";
  EXPECT_EQ(guest->Players[1].dwId, guest->dwLocalPlayerId);

  // A game message reaches queue A with its sender's index; cut or lying ones do not.
  S_NETMESSAGE message;
  message.sType = 15;
  message.iFrom = 7;  // claimed, never believed
  message.Data = {'h', 'i', 0};
  std::vector<uint8_t> good = WriteNetMessage(message);
  // The first 20 bytes stop inside the header. The other copy is whole but gets one byte more than
  // its header's length announces.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 20), lying = good;
  lying.push_back(0);
  DWORD id = 0;
  // The intact copy goes last, so that a bad one wrongly kept would be met ahead of it at the head
  // of the queue.
  for (std::vector<uint8_t>* bytes : {&cut, &lying, &good})
    guest->lpDirectPlay->SendEx(guest->dwLocalPlayerId, host->Players[0].dwId, DPSEND_ASYNC, bytes->data(),
                                static_cast<DWORD>(bytes->size()), 0, 0, nullptr, &id);
  ASSERT_TRUE(WaitUntil([&] {
    EnterCriticalSection(&host->csReceived);
    const bool arrived = host->lpReceivedHead != nullptr;
    LeaveCriticalSection(&host->csReceived);
    return arrived;
  }));
  // The lock is held for as long as the head is read. The checks inside are EXPECTs, since a
  // failing ASSERT would return from the test with the lock still taken.
  EnterCriticalSection(&host->csReceived);
  S_NETMESSAGE* head = host->lpReceivedHead;
  EXPECT_EQ(head->sType, 15);
  // The index comes from the sender's place in the host's table, where the guest is 1, and
  // replaces the 7 written in the message.
  EXPECT_EQ(head->iFrom, 1);
  EXPECT_EQ(head->Data, message.Data);
  EXPECT_EQ(head->lpNext, nullptr) << "the cut and the lying copies were dropped";
  LeaveCriticalSection(&host->csReceived);

  guest->LeaveSession();
  EXPECT_FALSE(guest->bInLobby);
  EXPECT_EQ(guest->NbPlayers, 0);
  ASSERT_TRUE(WaitUntil([&] {
    host->RefreshPlayers();
    return host->NbPlayers == 1;
  }));
  host->LeaveSession();
  // The text was looked at but never taken off the queue, so this shows that leaving empties it.
  EXPECT_EQ(host->lpReceivedHead, nullptr);
}

TEST_F(TwoManagers, AGuestRefusesALevelNameThatIsNotOneFolder) {
  // The host accepts this name and creates the session; the refusal happens in the guest's
  // JoinSession.
  Host("..\\..\\WIN");
  EXPECT_FALSE(Join());
  EXPECT_STREQ(szMissionName, "");
  EXPECT_FALSE(guest->bInLobby);
}

TEST_F(TwoManagers, LevelNamesAreCutToFifteenCharacters) {
  Host("ABCDEFGHIJKLMNOPQRS");
  ASSERT_TRUE(Join());
  // Of the 19 letters A to S, the 15 up to O are kept.
  EXPECT_STREQ(szMissionName, "ABCDEFGHIJKLMNO");
}

TEST_F(TwoManagers, StartGameCountsOnlyRealIdsAndDestroysTheOthers) {
  Host("TEST", 4);
  ASSERT_TRUE(Join());
  ASSERT_TRUE(WaitUntil([&] { return host->RefreshPlayers() && host->NbPlayers == 2; }));
  // Only slot 0 holds a real id, so one player is counted. The guest is in the table but not in
  // this list, which is why StartGame removes it.
  int ids[8] = {static_cast<int>(host->Players[0].dwId), 0, -1, -1, 0, 0, 0, 0};
  ASSERT_TRUE(host->StartGame(ids, 8));
  EXPECT_TRUE(host->bGameStarted);
  EXPECT_TRUE(host->bNetworkSession);
  DPSESSIONDESC2 session;
  DWORD size = sizeof session;
  ASSERT_EQ(host->lpDirectPlay->GetSessionDesc(&session, &size), DP_OK);
  EXPECT_EQ(session.dwMaxPlayers, 1u) << "empty slots (0 or -1) are nobody";
  // Masked before comparing, so every started flag must be set while other session flags may be
  // present.
  EXPECT_EQ(session.dwFlags & Reseau::STARTED_FLAGS, Reseau::STARTED_FLAGS);
  host->RefreshPlayers();
  EXPECT_EQ(host->NbPlayers, 1) << "the guest not in the list was taken out";

  // An empty list takes every player, the host's own too, and leaves room for none.
  ASSERT_TRUE(host->StartGame(nullptr, 0));
  ASSERT_EQ(host->lpDirectPlay->GetSessionDesc(&session, &size), DP_OK);
  EXPECT_EQ(session.dwMaxPlayers, 0u);
  host->RefreshPlayers();
  EXPECT_EQ(host->NbPlayers, 0);
}

TEST(Reseau, MaxCampsOutsideOneToEightCreateNoSession) {
  nettest::ShortTimes times(nettest::TestPort(3));
  std::unique_ptr<Reseau> reseau = Started();
  ASSERT_TRUE(reseau->InitConnection(1));
  // The values just outside the range at both ends, and a negative one; 8, the upper bound, must
  // still work after these refusals.
  for (int camps : {-1, 0, 9}) EXPECT_FALSE(reseau->CreateSession(camps)) << camps;
  EXPECT_FALSE(reseau->bInLobby);
  EXPECT_TRUE(reseau->CreateSession(8));
}

TEST(Reseau, LeavingOutsideASessionDoesNothing) {
  Reseau reseau;
  // Both flags are set by hand without a session, so any clean-up by LeaveSession would show as a
  // cleared flag.
  reseau.bNetworkSession = 1;
  reseau.bHost = 1;
  reseau.LeaveSession();
  EXPECT_EQ(reseau.bNetworkSession, 1);
  EXPECT_EQ(reseau.bHost, 1);
}

// --- The player table, filled by hand.

S_NETMESSAGE* Queued(int from, int type) {
  // The tests never delete it: the message is handed to a queue by AppendReceived or AppendLocal,
  // and is freed with it when the test flushes the queues.
  auto* message = new S_NETMESSAGE;
  message->iFrom = from;
  message->sType = static_cast<int16_t>(type);
  return message;
}

std::vector<int> Senders(S_NETMESSAGE* head) {
  std::vector<int> senders;
  for (; head; head = head->lpNext) senders.push_back(head->iFrom);
  return senders;
}

// Gives player i the id 10 + i, the name "p" + i and the mark i, so player 3 is id 13, "p3". A
// test sets a mark to -1 to say that the player has left.
void Fill(Reseau& reseau, int players) {
  for (int i = 0; i < players; ++i) {
    reseau.Players[i].dwId = static_cast<DPID>(10 + i);
    reseau.Players[i].szName = "p" + std::to_string(i);
    reseau.Players[i].iMark = i;
  }
  reseau.NbPlayers = players;
}

// Five players lose 1 and 2. Slot 1 takes the last player, 4, and the table shrinks to four; slot
// 2 then takes the new last, 3, leaving ids 10, 14, 13. Messages from 1 and 2 go, those from 4
// become 1 and those from 3 become 2, so the received senders 0, 1, 2, 3, 4 end as 0, 2, 1.
TEST(PlayerTable, TwoMidTableDeparturesMoveTheLastDownAndRenumberTheirMessages) {
  Reseau reseau;
  Fill(reseau, 5);
  reseau.Players[1].lpHistoryHead = new S_HISTORY;
  reseau.Players[1].iHistoryCount = 1;
  for (int from : {0, 1, 2, 3, 4}) reseau.AppendReceived(Queued(from, 5));
  for (int from : {4, 2, 3}) reseau.AppendLocal(Queued(from, 15));
  reseau.Players[1].iMark = -1;
  reseau.Players[2].iMark = -1;

  reseau.CompactPlayers();
  ASSERT_EQ(reseau.NbPlayers, 3);
  EXPECT_EQ(reseau.Players[0].dwId, 10u);
  EXPECT_EQ(reseau.Players[1].dwId, 14u);
  EXPECT_EQ(reseau.Players[2].dwId, 13u);
  EXPECT_EQ(reseau.Players[1].szName, "p4");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reseau.Players[i].iMark, i);
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(reseau.Players[i].dwId, 0u);
    EXPECT_EQ(reseau.Players[i].iMark, -1);
    EXPECT_EQ(reseau.Players[i].lpHistoryHead, nullptr);
  }
  EXPECT_EQ(Senders(reseau.lpReceivedHead), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(Senders(reseau.lpLocalHead), (std::vector<int>{1, 2}));
  // The tail must still be the last message, the one from player 3, now renumbered 2; later
  // appends depend on it.
  EXPECT_EQ(reseau.lpLocalTail->iFrom, 2);
  reseau.FlushQueues();
}

TEST(PlayerTable, TheHostPassesToTheNextIndexHoldingAPlayer) {
  struct Case {
    const char* name;
    int removed, host, local;
    std::vector<int> gone;  // already left
    int newHost;
    BYTE localHosts;
  };
  const Case cases[] = {
      {"next player is here", 0, 0, 1, {}, 1, 1},
      {"another machine hosts", 0, 0, 2, {}, 1, 0},
      {"the next one left before", 0, 0, 2, {1}, 2, 1},
      {"the last one wraps round", 3, 3, 0, {}, 0, 1},
      {"a guest leaves", 2, 0, 1, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reseau reseau;
    Fill(reseau, 4);
    // An id of 0 marks an empty slot. NbPlayers stays at 4, so the search for a new host has to
    // step over the gap.
    for (int gone : c.gone) reseau.Players[gone].dwId = 0;
    reseau.iHostIndex = static_cast<int16_t>(c.host);
    reseau.iLocalIndexCopy = c.local;
    reseau.AppendLocal(Queued(c.removed, 15));
    // 3 - removed is always another player: 0 gives 3, 3 gives 0 and 2 gives 1. Its message must
    // survive the removal.
    reseau.AppendLocal(Queued(3 - c.removed, 15));

    // Unlike CompactPlayers, this only empties the slot and moves nobody. When host 0 leaves after
    // player 1, the host index goes past the empty 1 to 2; when host 3 leaves, it wraps to 0.
    // bHost is set only if that index is the local one.
    reseau.RemovePlayer(c.removed);
    EXPECT_EQ(reseau.iHostIndex, c.newHost);
    EXPECT_EQ(reseau.bHost, c.localHosts);
    EXPECT_EQ(reseau.Players[c.removed].dwId, 0u);
    EXPECT_EQ(Senders(reseau.lpLocalHead), (std::vector<int>{3 - c.removed}));
    // The departed player is counted as arrived in all three counters, though it sent no arrival.
    EXPECT_EQ(reseau.NbArrived1, 1);
    EXPECT_EQ(reseau.NbArrived2, 1);
    EXPECT_EQ(reseau.NbRoundArrived, 1);
    EXPECT_EQ(reseau.FindPlayer(static_cast<DPID>(10 + c.removed)), -1);
    reseau.FlushQueues();
  }
}

}  // namespace
