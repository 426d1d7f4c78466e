// The network steps of a mission start: the players numbered in the host's order on
// every machine, the acknowledgements counted once per guest, the level name taken
// only as one network level folder, and every forged message of these types refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"

namespace {

// A network session's table, the local player at `local`, the host (the server
// player) at `host`; ids 100, 101...
class SetupExchangeTest : public testing::Test {
 protected:
  void SetUp() override {
    savedLimit = iSetupWaitLimitMs;
    iSetupWaitLimitMs = 40;
    InitPackReseau();
  }
  void TearDown() override {
    ClosePackReseau();
    iSetupWaitLimitMs = savedLimit;
    szMissionName[0] = 0;
  }

  void Table(int players, int local, int host) {
    Reseau& r = *lpReseau;
    r.bNetworkSession = 1;
    r.bGameStarted = 1;
    r.bHost = local == host ? 1 : 0;
    r.NbPlayers = players;
    for (int i = 0; i < players; ++i) {
      r.Players[i].dwId = static_cast<DPID>(100 + i);
      r.Players[i].szName = "P" + std::to_string(100 + i);
      r.Players[i].bServerPlayer = i == host ? 1 : 0;
      r.Players[i].iMark = i;
    }
    r.dwLocalPlayerId = static_cast<DPID>(100 + local);
    r.iLocalIndex = static_cast<int16_t>(local);
    r.bIdListReceived = r.bLevelNameReceived = 0;
    r.NbIdListAcks = 0;
    r.IdListAckedBy = 0;
    Reseau_InitVars();
  }

  static S_NETMESSAGE Message(int type, int from, int param = 0, std::vector<uint8_t> data = {}) {
    S_NETMESSAGE m;
    m.sType = static_cast<int16_t>(type);
    m.iFrom = from;
    m.iParam = param;
    m.Data = std::move(data);
    m.iLength = static_cast<int32_t>(m.Data.size());
    return m;
  }
  static S_NETMESSAGE IdList(int from, const std::vector<DPID>& ids) {
    ByteWriter out;
    for (DPID id : ids) out.U32(id);
    return Message(12, from, static_cast<int>(ids.size()), out.Take());
  }
  static S_NETMESSAGE LevelName(int from, const std::string& bytes) {
    return Message(14, from, 0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }

  int32_t savedLimit = 30000;
};

// The guest's table ends in the host's order; every moved player keeps its messages,
// also two players that exchange their places.
TEST_F(SetupExchangeTest, TheGuestTakesTheHostsOrder) {
  Table(3, 0, 1);  // local 100 at 0, host 101 at 1, 102 at 2
  Reseau& r = *lpReseau;
  // Queued messages marked with their sender's id.
  for (int i = 0; i < 3; ++i) {
    auto* a = new S_NETMESSAGE(Message(99, i, static_cast<int>(r.Players[i].dwId)));
    r.AppendReceived(a);
    auto* b = new S_NETMESSAGE(Message(98, i, static_cast<int>(r.Players[i].dwId)));
    r.AppendLocal(b);
  }
  EXPECT_TRUE(HandleLevelSetupMessage(IdList(1, {101, 100, 102})));
  EXPECT_EQ(r.bIdListReceived, 1);
  EXPECT_TRUE(DistributionNumero());

  const DPID order[3] = {101, 100, 102};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Players[i].dwId, order[i]) << i;
    EXPECT_EQ(r.Players[i].iMark, i);
    EXPECT_EQ(r.Players[i].szName, "P" + std::to_string(order[i]));
  }
  EXPECT_EQ(r.iHostIndex, 0);
  EXPECT_EQ(r.iLocalIndex, 1);
  EXPECT_EQ(r.iLocalIndexCopy, 1);
  EXPECT_EQ(r.iLocalPlayer, 1);
  EXPECT_TRUE(r.lpIdList.empty()) << "the list is freed";
  for (S_NETMESSAGE* head : {r.lpReceivedHead, r.lpLocalHead}) {
    int seen = 0;
    for (S_NETMESSAGE* m = head; m; m = m->lpNext, ++seen)
      EXPECT_EQ(r.Players[m->iFrom].dwId, static_cast<DPID>(m->iParam)) << "a message keeps its sender";
    EXPECT_EQ(seen, 3);
  }
}

// The host may be quicker: what a guest hears while still in the menus is kept for
// its mission start, and used once.
TEST_F(SetupExchangeTest, WhatComesBeforeTheMissionStartIsKeptAndUsedOnce) {
  TempDataFolder folder;
  folder.Write("NIVEAUX/MP/TEST/MISSTP.INI", "");
  Table(2, 0, 1);
  HandleLevelSetupMessage(IdList(1, {101, 100}));
  HandleLevelSetupMessage(LevelName(1, std::string("TEST") + '\0'));
  Reseau_InitVars();
  EXPECT_TRUE(DistributionNumero());
  EXPECT_TRUE(ExchangeLevelName());
  EXPECT_STREQ(szMissionName, "TEST");
  EXPECT_EQ(lpReseau->iLocalIndexCopy, 1);
  EXPECT_EQ(lpReseau->bIdListReceived, 0);
  EXPECT_EQ(lpReseau->bLevelNameReceived, 0);
  EXPECT_FALSE(DistributionNumero()) << "the next game waits for a list of its own";
  EXPECT_FALSE(ExchangeLevelName());
}

TEST_F(SetupExchangeTest, AForgedListIsRefusedAndTheGuestTimesOut) {
  struct Case {
    const char* name;
    S_NETMESSAGE message;
  };
  std::vector<Case> cases = {
      {"from a player that is not the host", IdList(2, {101, 100, 102})},
      {"from beyond the table", IdList(7, {101, 100, 102})},
      {"an id the table lacks", IdList(1, {101, 100, 555})},
      {"an id twice", IdList(1, {101, 100, 100})},
      {"a player missing", IdList(1, {101, 100})},
      {"a player too many", IdList(1, {101, 100, 102, 103})},
      {"a count unlike the ids", Message(12, 1, 3, std::vector<uint8_t>(8, 0))},
      {"a count past the table's size", Message(12, 1, 17, std::vector<uint8_t>(68, 0))},
      {"no ids", Message(12, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table(3, 0, 1);
    EXPECT_TRUE(HandleLevelSetupMessage(c.message));
    EXPECT_EQ(lpReseau->bIdListReceived, 0);
    EXPECT_FALSE(DistributionNumero()) << "no list: the guest waits to the time-out";
    EXPECT_EQ(lpReseau->Players[0].dwId, 100u) << "the table is left as it was";
  }
  // The host never takes a list.
  Table(3, 1, 1);
  HandleLevelSetupMessage(IdList(1, {101, 100, 102}));
  EXPECT_EQ(lpReseau->bIdListReceived, 0);
}

// The host numbers itself and waits for one acknowledgement from each guest.
TEST_F(SetupExchangeTest, TheHostCountsOneAcknowledgementPerGuest) {
  struct Case {
    const char* name;
    std::vector<S_NETMESSAGE> acks;
    bool done;
  };
  std::vector<Case> cases = {
      {"both guests", {Message(13, 0), Message(13, 2)}, true},
      {"one guest twice", {Message(13, 0), Message(13, 0)}, false},
      {"the host's own index", {Message(13, 0), Message(13, 1)}, false},
      {"from beyond the table", {Message(13, 0), Message(13, 5), Message(13, -1)}, false},
      {"with data", {Message(13, 0), Message(13, 2, 0, {1})}, false},
      {"none", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table(3, 1, 1);
    for (const S_NETMESSAGE& ack : c.acks) EXPECT_TRUE(HandleLevelSetupMessage(ack));
    EXPECT_EQ(DistributionNumero(), c.done);
    EXPECT_EQ(lpReseau->iHostIndex, 1);
    EXPECT_EQ(lpReseau->iLocalIndexCopy, 1);
    EXPECT_LE(lpReseau->NbIdListAcks, 3);
  }
  // A guest's machine counts no acknowledgement.
  Table(3, 0, 1);
  HandleLevelSetupMessage(Message(13, 2));
  EXPECT_EQ(lpReseau->NbIdListAcks, 0);
}

TEST_F(SetupExchangeTest, ALoneHostAndGamesOutsideASessionNeedNoOne) {
  Table(1, 0, 0);
  EXPECT_TRUE(DistributionNumero());
  EXPECT_EQ(lpReseau->iLocalIndexCopy, 0);
  lpReseau->bNetworkSession = 0;
  EXPECT_TRUE(DistributionNumero());
  EXPECT_TRUE(ExchangeLevelName());
}

TEST_F(SetupExchangeTest, TheGuestTakesOnlyANetworkLevelOfItsOwn) {
  TempDataFolder folder;
  folder.Write("NIVEAUX/MP/TEST/MISSTP.INI", "[UNITS]\nMAXCAMPS=3\n");
  folder.Write("NIVEAUX/MP/FIFTEENCHARSLON/MISSTP.INI", "");
  folder.Write("NIVEAUX/MP/SIXTEENCHARSLONG/MISSTP.INI", "");
  folder.Write("NIVEAUX/SOLO/MISSTP.INI", "");
  struct Case {
    const char* name;
    S_NETMESSAGE message;
    const char* taken;  // null: refused
  };
  const std::string nul(1, '\0');
  std::vector<Case> cases = {
      {"a level of the network folder", LevelName(1, "TEST" + nul), "TEST"},
      {"fifteen characters fill the sixteen bytes", LevelName(1, "FIFTEENCHARSLON" + nul), "FIFTEENCHARSLON"},
      {"sixteen characters", LevelName(1, "SIXTEENCHARSLONG" + nul), nullptr},
      {"no NUL", LevelName(1, "TEST"), nullptr},
      {"a NUL inside", LevelName(1, "TE" + nul + "ST" + nul), nullptr},
      {"a level this machine lacks", LevelName(1, "ABSENT" + nul), nullptr},
      {"a solo level", LevelName(1, "..\\SOLO" + nul), nullptr},
      {"a path", LevelName(1, "MP/TEST" + nul), nullptr},
      {"the folder above", LevelName(1, ".." + nul), nullptr},
      {"empty", LevelName(1, nul), nullptr},
      {"no data", LevelName(1, ""), nullptr},
      {"from a guest", LevelName(2, "TEST" + nul), nullptr},
      {"a format", LevelName(1, "%s%n" + nul), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(szMissionName, "OLD");
    Table(3, 0, 1);
    EXPECT_STREQ(szMissionName, "") << "a guest waits for the host's name";
    EXPECT_TRUE(HandleLevelSetupMessage(c.message));
    EXPECT_EQ(ExchangeLevelName(), c.taken != nullptr);
    EXPECT_STREQ(szMissionName, c.taken ? c.taken : "");
  }
}

TEST_F(SetupExchangeTest, TheHostKeepsItsLevelName) {
  std::strcpy(szMissionName, "TEST");
  Table(2, 0, 0);
  EXPECT_STREQ(szMissionName, "TEST");
  EXPECT_TRUE(ExchangeLevelName());
  EXPECT_STREQ(szMissionName, "TEST");
  // A host takes no name from anyone.
  HandleLevelSetupMessage(LevelName(1, std::string("X") + '\0'));
  EXPECT_EQ(lpReseau->bLevelNameReceived, 0);
}

TEST_F(SetupExchangeTest, OtherTypesAreNotTheSetUpsAndNoManagerIsHarmless) {
  for (int type : {11, 15, 0, -1}) EXPECT_FALSE(HandleLevelSetupMessage(Message(type, 0)));
  ClosePackReseau();
  EXPECT_TRUE(HandleLevelSetupMessage(IdList(1, {1})));
  Reseau_InitVars();
  EXPECT_TRUE(DistributionNumero());
  InitPackReseau();
}

}  // namespace

namespace {

// The drops a host's pending sends hold for one player, in their order.
std::vector<int> DropsPendingFor(int player) {
  std::vector<int> drops;
  for (const S_PENDING* p = lpReseau->Players[player].lpPendingHead; p; p = p->lpNext)
    if (p->lpMessage->sType == NETMSG_DROP_PLAYER) drops.push_back(p->lpMessage->iParam);
  return drops;
}

}  // namespace

// A member silent at the start is the one named, on the host and on the guests that
// answered: the host drops it on their machines before it ends the start there.
TEST_F(SetupExchangeTest, AMemberSilentAtTheStartIsNamedByEveryoneElse) {
  const int32_t savedPage = iNextPage;
  // The host at 0 hears from 1, never from 2.
  Table(3, 0, 0);
  HandleLevelSetupMessage(Message(13, 1));
  EXPECT_FALSE(DistributionNumero());
  EXPECT_NE(lpReseau->szStartFailure.find("P102 did not answer"), std::string::npos) << lpReseau->szStartFailure;
  EXPECT_EQ(DropsPendingFor(1), (std::vector<int>{2, 1})) << "the silent member first";
  EXPECT_EQ(DropsPendingFor(2), std::vector<int>{2});

  // A guest at 1 that has the host's list hears the same drops while it waits for
  // the level's name.
  Table(3, 1, 0);
  Reseau& r = *lpReseau;
  r.iLocalIndexCopy = 1;
  r.AppendLocal(new S_NETMESSAGE(Message(NETMSG_DROP_PLAYER, 0, 2)));
  r.AppendLocal(new S_NETMESSAGE(Message(NETMSG_DROP_PLAYER, 0, 1)));
  EXPECT_FALSE(ExchangeLevelName());
  EXPECT_NE(r.szStartFailure.find("P102 did not answer"), std::string::npos) << r.szStartFailure;
  EXPECT_EQ(r.szStartFailure.find("P100"), std::string::npos) << "the host is not to blame: " << r.szStartFailure;
  bEndOfGame = 0;

  // Dropped with no member named, the guest says that the host ended it.
  Table(3, 1, 0);
  lpReseau->iLocalIndexCopy = 1;
  lpReseau->AppendLocal(new S_NETMESSAGE(Message(NETMSG_DROP_PLAYER, 0, 1)));
  EXPECT_FALSE(ExchangeLevelName());
  EXPECT_NE(lpReseau->szStartFailure.find("P100 ended it"), std::string::npos) << lpReseau->szStartFailure;
  bEndOfGame = 0;
  iNextPage = savedPage;
}
