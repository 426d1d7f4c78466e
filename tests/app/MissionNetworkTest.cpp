// The mission start's network steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anthill/TheAnthills.h"
#include "app/Mission.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "net/LevelSetup.h"
#include "net/Lockstep.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/MessageBox.h"
#include "tests/app/MissionFixture.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// The host of the game as the guest's loading barriers see it: its go comes at the
// first pass of each wait.
void HostGivesTheGo(bool) {
  auto* go = new S_NETMESSAGE;
  go->sType = NETMSG_GO1;
  go->iFrom = 0;
  lpReseau->AppendLocal(go);
}

class MissionNetworkTest : public MissionFixture {
 protected:
  void TearDown() override {
    SetNetworkWaitPass(nullptr);
    PopAllStates();
    ClosePackReseau();
    for (const S_NAMED_MENU_PAGE& p : NamedMenuPages()) *p.page = -1;
    iSetupWaitLimitMs = 30000;
    iNextPage = -1;
    ClearMessageBoxRecords();
    MissionFixture::TearDown();
    CampJoueur = 0;
  }
  // The lobby's manager, the game marked running: three players named "queen" (the
  // host), "ant" and "bee" with ids 10, 11, 12; this machine holds `local`.
  static void RunningGameOfThree(DPID local) {
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->NbPlayers = 3;
    const char* names[] = {"queen", "ant", "bee"};
    for (int i = 0; i < 3; ++i) {
      lpReseau->Players[i].dwId = static_cast<DPID>(10 + i);
      lpReseau->Players[i].szName = names[i];
    }
    lpReseau->Players[0].bServerPlayer = 1;
    lpReseau->dwLocalPlayerId = local;
    lpReseau->bHost = local == 10;
  }
  // What the host sends a guest before the level loads: the numbering and the
  // sample's network level.
  static void HostsNumberingAndLevelName() {
    S_NETMESSAGE list, name;
    list.sType = 12;
    list.iParam = 3;
    list.Data = {10, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0};
    list.iLength = 12;
    name.sType = 14;
    name.Data = {'T', 'E', 'S', 'T', 0};
    name.iLength = 5;
    HandleLevelSetupMessage(list);
    HandleLevelSetupMessage(name);
  }
};

TEST_F(MissionNetworkTest, AOnePlayerStartStopsTheThreadsAndCountsOnePlayer) {
  InitPackReseau();
  lpReseau->iNbPlayers = 4;
  CampJoueur = 3;
  PushState(STATE_MISSION);
  EXPECT_EQ(lpReseau->iNbPlayers, 1);
  EXPECT_EQ(bChargementSynchronise, 1);
  EXPECT_EQ(CampJoueur, 0);
  // A one-player game lays out its anthills itself.
  EXPECT_NE(lpTheAnthills, nullptr);
}

TEST_F(MissionNetworkTest, ANetworkStartKeepsThePlayersAndTakesTheLocalPlayersCamp) {
  // A guest, third of three players, that already heard the host's numbering and
  // level name.
  RunningGameOfThree(12);
  SetLevelsFolderMP();
  SetNetworkWaitPass(HostGivesTheGo);
  HostsNumberingAndLevelName();
  // What an earlier network game of the program left: a departed player, the last
  // checkpoint.
  TheResynchro.PlayerState[1] = 2;
  TheResynchro.PlayerCountdown[1] = 3;
  TheResynchro.iCheckpointStep = 2000;
  PushState(STATE_MISSION);
  EXPECT_EQ(GetCurrentState(), STATE_MISSION);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TheResynchro.PlayerState[i], 1) << i;
    EXPECT_EQ(TheResynchro.PlayerCountdown[i], 40) << i;
  }
  EXPECT_LT(TheResynchro.iCheckpointStep, 2000);
  EXPECT_EQ(bChargementSynchronise, 1) << "the players stayed together";
  EXPECT_EQ(CampJoueur, 2) << "the local player's index";
  EXPECT_EQ(lpReseau->iNbPlayers, 3);
  // The anthills of a network game come from the network set-up, not from the map.
  EXPECT_EQ(lpTheAnthills, nullptr);
  lpReseau->bGameStarted = 0;
  lpReseau->bNetworkSession = 0;
}

// The network session ends with its mission: the next mission the menus start is a
// one-player game that waits for nobody.
TEST_F(MissionNetworkTest, TheMissionAfterANetworkMissionIsAOnePlayerGame) {
  const std::string soloMission = szMissionName;
  RunningGameOfThree(12);
  SetLevelsFolderMP();
  SetNetworkWaitPass(HostGivesTheGo);
  HostsNumberingAndLevelName();
  PushState(STATE_MISSION);
  ASSERT_EQ(bChargementSynchronise, 1);
  ASSERT_EQ(CampJoueur, 2);
  PopAllStates();
  EXPECT_FALSE(IsNetworkGame());
  EXPECT_TRUE(lpReseau == nullptr || !lpReseau->bNetworkSession);

  SetNetworkWaitPass(nullptr);
  std::snprintf(szMissionName, sizeof szMissionName, "%s", soloMission.c_str());
  iSetupWaitLimitMs = 200;  // a start that still waited for players would show it
  PushState(STATE_MISSION);
  ASSERT_NE(lpReseau, nullptr);
  EXPECT_FALSE(IsNetworkGame());
  EXPECT_EQ(lpReseau->bNetworkSession, 0);
  EXPECT_EQ(lpReseau->iNbPlayers, 1);
  EXPECT_EQ(CampJoueur, 0);
  EXPECT_EQ(bChargementSynchronise, 1);
  EXPECT_NE(lpTheAnthills, nullptr) << "a one-player level's anthills";
  PopAllStates();
  EXPECT_EQ(lpReseau, nullptr) << "a one-player mission's close closes the network manager too";
}

// A start exchange that a player leaves unanswered ends the start on this machine:
// the menus open on the disconnection page and the player is told whom it waited
// for; the world loaded meanwhile is never played. A host whose start failed ends it
// on every guest at once, and they say so.
TEST_F(MissionNetworkTest, AFailedStartExchangeEndsOnTheDisconnectionPageNamingTheSilentPlayer) {
  LoadMenuPreferences();
  ASSERT_GE(DisconnectedPage, 0);
  struct Case {
    const char* name;
    DPID local;
    bool numbered;  // the host's numbering came, not its level name
    bool ended;     // then the host ended the start
    const char* silent;
    const char* answering;
  } cases[] = {
      {"host, a guest never answers the numbering", 10, false, false, "bee did not answer", "ant"},
      {"guest, the host never numbers the players", 12, false, false, "queen did not answer", "ant"},
      {"guest, the host never sends the level name", 12, true, false, "queen did not answer", "bee"},
      {"guest, the host ends the start", 12, true, true, "queen ended it", "bee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An ended start must not wait for the exchange's time-out.
    iSetupWaitLimitMs = c.ended ? 30000 : 100;
    ClearMessageBoxRecords();
    RunningGameOfThree(c.local);
    SetLevelsFolderMP();
    std::snprintf(szMissionName, sizeof szMissionName, "TEST");
    if (c.local == 10) {
      // "ant" answers the numbering, "bee" says nothing.
      S_NETMESSAGE ack;
      ack.sType = 13;
      ack.iFrom = 1;
      lpReseau->AppendLocal(ack.Copy());
    } else if (c.numbered) {
      S_NETMESSAGE list;
      list.sType = 12;
      list.iParam = 3;
      list.Data = {10, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0};
      list.iLength = 12;
      HandleLevelSetupMessage(list);
    }
    if (c.ended) {
      S_NETMESSAGE drop;
      drop.sType = NETMSG_DROP_PLAYER;
      drop.iParam = 2;
      lpReseau->AppendLocal(drop.Copy());
    }
    const DWORD start = GetTickCount();
    PushState(STATE_MISSION);
    EXPECT_EQ(bChargementSynchronise, 0);
    if (c.ended) {
      EXPECT_LT(GetTickCount() - start, 15000u) << "the level's loading, and no time-out";
    }
    if (c.local == 10) {
      // Each guest is told that the start ended for it.
      for (int guest : {1, 2}) {
        bool told = false;
        for (S_PENDING* p = lpReseau->Players[guest].lpPendingHead; p; p = p->lpNext)
          told = told || (p->lpMessage->sType == NETMSG_DROP_PLAYER && p->lpMessage->iParam == guest);
        EXPECT_TRUE(told) << guest;
      }
    }
    StepState();
    EXPECT_EQ(GetCurrentState(), STATE_MENU);
    EXPECT_FALSE(IsStateActive(STATE_MISSION));
    EXPECT_EQ(iNextPage, DisconnectedPage);
    EXPECT_FALSE(IsNetworkGame());
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    const std::string told = GetMessageBoxRecords()[0].text;
    EXPECT_NE(told.find(c.silent), std::string::npos) << told;
    EXPECT_EQ(told.find(c.answering), std::string::npos) << told;
    EXPECT_EQ(bEndOfGame, 0);
    PopAllStates();
    ClosePackReseau();
  }
}

}  // namespace
