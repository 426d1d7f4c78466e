// Sessions of the transport between two or three objects of one process, over the
// loopback interface.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/NetTestSupport.h"
#include "platform/netplay/Datagram.h"
#include "platform/netplay/DirectPlay.h"
#include "platform/win/Threads.h"

namespace {

using nettest::WaitUntil;

// Host opens its session under this id and List asks for the same one, so a change must reach both
// uses.
constexpr GUID kApplication = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// Enumeration callback for List, which passes its result vector as the context. The call flagged
// DPESC_TIMEDOUT describes no session, so nothing is copied from it; returning TRUE lets the
// enumeration go on.
BOOL Collect(const DPSESSIONDESC2* session, DWORD*, DWORD flags, void* context) {
  if (!(flags & DPESC_TIMEDOUT)) static_cast<std::vector<DPSESSIONDESC2>*>(context)->push_back(*session);
  return TRUE;
}

// One program of the session: its transport, its receive event and its player.
struct Program {
  std::unique_ptr<DirectPlay> play = std::make_unique<DirectPlay>();
  // Auto-reset and unsignalled at first: one successful wait takes the signal, however many
  // arrivals set it before.
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  DPID id = 0;

  explicit Program(const std::string& inet) {
    const std::vector<uint8_t> address = nettest::TcpAddress(inet);
    EXPECT_EQ(play->InitializeConnection(address.data(), static_cast<DWORD>(address.size())), DP_OK);
  }
  ~Program() {
    // The transport goes first because CreatePlayer gave it the event; closing the handle earlier
    // would leave the transport holding a dead one.
    play.reset();
    CloseHandle(event);
  }

  // Opens the session and then creates the server player; the second step runs only if the first
  // gave DP_OK, and id is filled by it. The default flags let the session outlive its host.
  bool Host(DWORD maxPlayers, DWORD flags = DPSESSION_MIGRATEHOST) {
    DPSESSIONDESC2 session;
    session.dwFlags = flags;
    session.guidApplication = kApplication;
    session.dwMaxPlayers = maxPlayers;
    std::strcpy(session.szSessionName, "nest");
    // Stored low byte first, the value is 54 45 53 54 in memory, which reads T, E, S, T.
    session.dwUser1 = 0x54534554;  // "TEST"
    return play->Open(&session, DPOPEN_CREATE) == DP_OK &&
           play->CreatePlayer(&id, "queen", event, DPPLAYER_SERVERPLAYER) == DP_OK;
  }

  // The sessions listed, once one is; none after `ms`.
  std::vector<DPSESSIONDESC2> List(DWORD flags = DPENUMSESSIONS_AVAILABLE, int ms = nettest::kLoadedMachineMs) {
    DPSESSIONDESC2 wanted;
    wanted.guidApplication = kApplication;
    std::vector<DPSESSIONDESC2> found;
    WaitUntil(
        [&] {
          // Each poll enumerates afresh, so without this a session seen in two polls would be
          // counted twice and the size checks on the result would fail.
          found.clear();
          play->EnumSessions(&wanted, 0, Collect, &found, flags | DPENUMSESSIONS_ASYNC);
          return !found.empty();
        },
        ms);
    return found;
  }

  // Takes the first session that List finds, so it suits tests with a single host on the port. It
  // gives false when none shows up in time, before Open is tried.
  bool Join(const char* name) {
    std::vector<DPSESSIONDESC2> found = List();
    if (found.empty()) return false;
    return play->Open(&found[0], DPOPEN_JOIN) == DP_OK && play->CreatePlayer(&id, name, event, 0) == DP_OK;
  }

  // Keeps the order in which the transport enumerates, so comparing two results checks the order
  // of the tables as well as their members.
  std::vector<DPID> PlayerIds() {
    std::vector<DPID> ids;
    play->EnumPlayers(
        [](DPID player, DWORD, const char*, DWORD, void* context) -> BOOL {
          static_cast<std::vector<DPID>*>(context)->push_back(player);
          return TRUE;
        },
        &ids, 0);
    return ids;
  }

  // Every message waiting: {sender, bytes}, system messages as sender 0.
  std::vector<std::pair<DPID, std::vector<uint8_t>>> Drain() {
    std::vector<std::pair<DPID, std::vector<uint8_t>>> got;
    for (;;) {
      DPID from = 0, to = 0;
      DWORD size = 0;
      // With no buffer the call only reports the size of the next message and leaves it queued,
      // answering DPERR_BUFFERTOOSMALL. Any other answer ends the loop; the second call then takes
      // the message into a buffer of exactly that size.
      if (play->Receive(&from, &to, DPRECEIVE_ALL, nullptr, &size) != DPERR_BUFFERTOOSMALL) break;
      std::vector<uint8_t> bytes(size);
      EXPECT_EQ(play->Receive(&from, &to, DPRECEIVE_ALL, bytes.data(), &size), DP_OK);
      got.emplace_back(from, std::move(bytes));
    }
    return got;
  }

  // An asynchronous send that was accepted answers DPERR_PENDING, not DP_OK. Pass messageId to be
  // able to cancel the message later.
  void Send(DPID to, const std::vector<uint8_t>& bytes, DWORD* messageId = nullptr) {
    DWORD ignored = 0;
    EXPECT_EQ(play->SendEx(id, to, DPSEND_ASYNC | DPSEND_NOSENDCOMPLETEMSG, bytes.data(),
                           static_cast<DWORD>(bytes.size()), 0, 0, nullptr, messageId ? messageId : &ignored),
              DPERR_PENDING);
  }
};

// A system message starts with its four-byte type, low byte first. Only the lower two bytes are
// compared: a type of 0x0105 matches the bytes 05 01. Types above 0xFFFF would never match.
bool HasSystem(const std::vector<std::pair<DPID, std::vector<uint8_t>>>& got, DWORD type) {
  for (const auto& [from, bytes] : got)
    if (from == DPID_SYSMSG && bytes.size() >= 4 && bytes[0] == (type & 0xFF) && bytes[1] == (type >> 8)) return true;
  return false;
}

TEST(Transport, TwoProgramsCreateListJoinExchangeAndLeave) {
  nettest::ShortTimes times(nettest::TestPort(0));
  Program host("");
  ASSERT_TRUE(host.Host(4));
  Program guest("127.0.0.1:" + std::to_string(nettest::TestPort(0)));
  const std::vector<DPSESSIONDESC2> listed = guest.List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_STREQ(listed[0].szSessionName, "nest");
  EXPECT_EQ(listed[0].dwMaxPlayers, 4u);
  EXPECT_EQ(listed[0].dwCurrentPlayers, 1u);
  EXPECT_EQ(listed[0].dwUser1, 0x54534554u) << "the user words carry the level name";
  ASSERT_TRUE(guest.Join("worker"));

  // Join can return before the host's table shows the new player, so the tables are compared only
  // after this wait.
  ASSERT_TRUE(WaitUntil([&] { return host.PlayerIds().size() == 2; }));
  EXPECT_EQ(guest.PlayerIds(), host.PlayerIds()) << "every member sees one table in one order";
  EXPECT_NE(host.id, guest.id);

  // Data arrives unaltered, with the sender the transport saw.
  const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 0, 255};
  guest.Send(host.id, payload);
  std::vector<std::pair<DPID, std::vector<uint8_t>>> got;
  ASSERT_TRUE(WaitUntil([&] {
    // Drain removes what it returns, so the messages of every poll are gathered in got; system
    // messages may come before the payload.
    for (auto& message : host.Drain()) got.push_back(message);
    for (const auto& [from, bytes] : got)
      if (from == guest.id) return true;
    return false;
  }));
  for (const auto& [from, bytes] : got)
    if (from == guest.id) {
      EXPECT_EQ(bytes, payload);
    }
  EXPECT_EQ(WaitForSingleObject(host.event, 0), WAIT_OBJECT_0) << "an arrival sets the receive event";
  EXPECT_EQ(WaitForSingleObject(host.event, 0), WAIT_TIMEOUT) << "which the first wait takes";

  // The guest leaves: the host's table loses it.
  guest.play->Close();
  ASSERT_TRUE(WaitUntil([&] { return host.PlayerIds().size() == 1; }));
  // Drained only after the table has shrunk, so that the notice of the departure is there to find.
  EXPECT_TRUE(HasSystem(host.Drain(), DPSYS_DESTROYPLAYERORGROUP));
}

// Full sessions and sessions closed by the game's start flags are not listed as
// available, and a guest that joins anyway is refused.
TEST(Transport, FullOrClosedSessionsAreNotListedAndRefuseJoins) {
  struct Case {
    const char* name;
    DWORD maxPlayers;
    DWORD flags;
  };
  // In the first case the host itself fills the single place. In the second three places are free,
  // so only the flags can keep the guest out.
  const Case cases[] = {
      {"full", 1, DPSESSION_MIGRATEHOST},
      {"closed", 4, DPSESSION_MIGRATEHOST | 0x221},
  };
  int offset = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nettest::ShortTimes times(nettest::TestPort(offset++));
    Program host("");
    ASSERT_TRUE(host.Host(c.maxPlayers, c.flags));
    Program guest("127.0.0.1:" + std::to_string(Netplay_Settings().port));
    // Listed among all once the host has answered, then never among the available.
    std::vector<DPSESSIONDESC2> all = guest.List(DPENUMSESSIONS_ALL);
    ASSERT_EQ(all.size(), 1u);
    // List returns early only when it finds something, so a pass takes the full 600 ms.
    EXPECT_TRUE(guest.List(DPENUMSESSIONS_AVAILABLE, 600).empty());
    // Opened directly with the description from the full listing, because Join would stop at the
    // empty list of available sessions and never test the refusal.
    EXPECT_EQ(guest.play->Open(&all[0], DPOPEN_JOIN), DPERR_NOSESSIONS);
    EXPECT_EQ(host.PlayerIds().size(), 1u);
  }
}

// A stalled queue keeps the game's messages; the count is what the game reads before
// it sends, and a cancelled message never leaves.
TEST(Transport, StalledQueueCountsAndCancelTakesBackUnsentMessages) {
  nettest::ShortTimes times(nettest::TestPort(3));
  Program host("");
  ASSERT_TRUE(host.Host(2));
  Program guest("127.0.0.1:" + std::to_string(nettest::TestPort(3)));
  ASSERT_TRUE(guest.Join("worker"));
  ASSERT_TRUE(WaitUntil([&] { return host.PlayerIds().size() == 2; }));

  NetplayFaults stalled;
  stalled.stalled = true;
  // Stalled only after the join, which itself needs traffic between the two programs.
  guest.play->SetFaults(stalled);
  std::vector<DWORD> ids(16);
  // The first byte is the message's number, which later tells the survivors apart. Sixteen
  // messages of four bytes give the 64 bytes expected below.
  for (int i = 0; i < 16; ++i) guest.Send(host.id, {static_cast<uint8_t>(i), 9, 9, 9}, &ids[i]);
  DWORD count = 0, bytes = 0;
  ASSERT_EQ(guest.play->GetMessageQueue(guest.id, host.id, DPMESSAGEQUEUE_SEND, &count, &bytes), DP_OK);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(bytes, 64u);
  // Cancels the even numbers 0 to 14, eight in all, which leaves the eight odd ones queued.
  for (int i = 0; i < 16; i += 2) EXPECT_EQ(guest.play->CancelMessage(ids[i], 0), DP_OK);
  EXPECT_EQ(guest.play->CancelMessage(ids[0], 0), DPERR_UNKNOWNMESSAGE) << "taken back once";
  guest.play->GetMessageQueue(guest.id, host.id, DPMESSAGEQUEUE_SEND, &count, &bytes);
  EXPECT_EQ(count, 8u);

  // Default faults end the stall, and the messages still queued go out.
  guest.play->SetFaults(NetplayFaults{});
  std::vector<int> firsts;
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& [from, data] : host.Drain())
      if (from == guest.id) firsts.push_back(data[0]);
    return firsts.size() >= 8;
  }));
  // Sorted because this test checks which messages arrive, not their order.
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ(firsts, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
  EXPECT_EQ(guest.play->CancelMessage(ids[1], 0), DPERR_UNKNOWNMESSAGE) << "a sent message is not taken back";
}

// The host leaves: the next member in join order hosts on, and the session still
// carries data; without migration the session ends.
TEST(Transport, ALostHostMigratesOrEndsTheSession) {
  for (const bool migrate : {true, false}) {
    SCOPED_TRACE(migrate ? "migrating" : "not migrating");
    nettest::ShortTimes times(nettest::TestPort(migrate ? 4 : 5));
    const std::string address = "127.0.0.1:" + std::to_string(Netplay_Settings().port);
    // Held by pointer so that the host can be destroyed in mid-test while both guests live on.
    auto host = std::make_unique<Program>("");
    ASSERT_TRUE(host->Host(4, migrate ? DPSESSION_MIGRATEHOST : 0));
    Program first(address), second(address);
    // The order of these two joins decides the outcome: first is the older member and must become
    // the host.
    ASSERT_TRUE(first.Join("first"));
    ASSERT_TRUE(second.Join("second"));
    ASSERT_TRUE(WaitUntil([&] { return first.PlayerIds().size() == 3 && second.PlayerIds().size() == 3; }));
    // The members reach one another directly.
    second.Send(first.id, {7, 7, 7, 7});
    ASSERT_TRUE(WaitUntil([&] {
      for (const auto& [from, data] : first.Drain())
        if (from == second.id) return true;
      return false;
    }));

    // Runs the destructor, which takes down the host's transport and leaves the guests to notice
    // the loss.
    host.reset();
    std::vector<std::pair<DPID, std::vector<uint8_t>>> firstGot, secondGot;
    ASSERT_TRUE(WaitUntil([&] {
      // The notices wanted below may arrive in any poll before the tables shrink, so each drain is
      // kept.
      for (auto& m : first.Drain()) firstGot.push_back(m);
      for (auto& m : second.Drain()) secondGot.push_back(m);
      return first.PlayerIds().size() == 2 && second.PlayerIds().size() == 2;
    }));
    // What came with the last change of the tables.
    for (auto& m : first.Drain()) firstGot.push_back(m);
    for (auto& m : second.Drain()) secondGot.push_back(m);
    if (migrate) {
      EXPECT_TRUE(HasSystem(firstGot, DPSYS_HOST)) << "the first to join hosts on";
      EXPECT_FALSE(HasSystem(secondGot, DPSYS_HOST));
      EXPECT_FALSE(HasSystem(secondGot, DPSYS_SESSIONLOST));
      second.Send(first.id, {8, 8, 8, 8});
      EXPECT_TRUE(WaitUntil([&] {
        // The leading 8 tells this message from the one of sevens sent while the old host was
        // present.
        for (const auto& [from, data] : first.Drain())
          if (from == second.id && data[0] == 8) return true;
        return false;
      }));
    } else {
      EXPECT_TRUE(HasSystem(firstGot, DPSYS_SESSIONLOST));
      EXPECT_TRUE(HasSystem(secondGot, DPSYS_SESSIONLOST));
    }
  }
}

// Datagrams from outside the session, or not in the transport's forms, change nothing.
TEST(Transport, RawSendersChangeNothing) {
  nettest::ShortTimes times(nettest::TestPort(6));
  Program host("");
  ASSERT_TRUE(host.Host(4));
  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(nettest::TestPort(6));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<std::vector<uint8_t>> junk = {
      {},
      {0x53, 0x56, 0x4B, 0x51},                    // a query cut short
      std::vector<uint8_t>(4000, 0xFF),            // nothing the library knows
      {0x00, 0x00, 0x80, 0x00, 0x01, 0x02, 0x03},  // a header for peer 0
  };
  // Unlike the junk above, this is a well-formed control message. It announces a server player
  // 0x99 from a socket that belongs to no member, so it must be refused for its sender and not for
  // its form.
  netplay::Control forged;
  forged.kind = netplay::ControlKind::PlayerAdded;
  forged.players.push_back({0x99, 1, DPPLAYER_SERVERPLAYER, "forger"});
  junk.push_back(netplay::WriteControl(forged));
  for (const auto& bytes : junk)
    sendto(raw, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  close(raw);

  Program guest("127.0.0.1:" + std::to_string(nettest::TestPort(6)));
  ASSERT_TRUE(guest.Join("worker"));
  ASSERT_TRUE(WaitUntil([&] { return host.PlayerIds().size() == 2; }));
  // An exact comparison: a forged 0x99 in the table would show up as an extra or a wrong id. The
  // completed join also shows that the host still serves guests after the junk.
  EXPECT_EQ(host.PlayerIds(), (std::vector<DPID>{host.id, guest.id}));
}

}  // namespace
