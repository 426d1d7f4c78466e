// The lobby of a network game in the menus: the host's slots over a loopback session,
// the table a guest takes from the host's settings (forged ones included), the lobby's
// text, the bindings of the preference controls and the network effects' enabling.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "core/IniFile.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuListFiles.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuPreferences.h"
#include "platform/win/Threads.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "sound/SoundManage.h"
#include "surface/Meteo.h"
#include "tests/frontend/MenuListsFixture.h"
#include "tests/net/NetTestSupport.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

namespace {

// Page 0 creates a session on the typed map; page 1 is the host's lobby (its start
// button needs a guest), page 2 a guest's, which shows the table and changes nothing.
const char kLobbyPages[] =
    "[0]\nType=EDITTEXT\nTypeParam1=32\n"
    "[1]\nType=BUTTON\nEffect=CREATEMULTIGAME\nEffectParam=0\nLink=1\n"
    "[100]\nType=PLAYERCONNECTLIST\nTypeParam1=1\nTypeParam2=1\nTypeParam4=3\nTypeParam5=1\n"
    "[101]\nType=MESSAGEBOX\n"
    "[102]\nType=LONGEDIT\nTypeParam1=60\nEffect=SENDMESSAGE\nSelected=1\n"
    "[103]\nType=BUTTON\nEffect=LAUNCHMULTIGAME\n"
    "[104]\nType=BUTTON\nEffect=CLOSESESSION\nLink=-2\n"
    "[200]\nType=PLAYERCONNECTLIST\nTypeParam1=0\n"
    "[201]\nType=MESSAGEBOX\n";

// The labels differ from the words Closed, Open and Wait on purpose: a slot that reads "Free" in a
// test can only have got its text from this file.
const char kSlotNames[] = "[PLAYERCONNECTLIST]\nClosed=Shut\nOpen=Free\nWait=Hold\n";

// Fixture for a host or guest lobby on a loopback session. A host test calls Connect, then Create,
// then JoinAsGuest: the manager must exist before the button that creates the session is used, and
// a guest can list a session only once it is open.
class LobbyTest : public MenuListsTest {
 protected:
  // The level folders and the slot labels are written before Open and Make, so they are on the
  // disk when the pages are built.
  void SetUp() override {
    MenuListsTest::SetUp();
    // With four camps the host gets slot 0 and slots 1 to 3 are open to others. The nine camps of
    // HUGE are one more than the eight entries the tests give a lobby table, which makes it the
    // map without room.
    Level("NIVEAUX/MP/QUAD", 4);
    Level("NIVEAUX/MP/HUGE", 9);
    folder.Write("INI/RACEMENU_TRAD.INI", Crlf(kSlotNames));
    // Must come after the base SetUp, which selects the solo levels folder.
    SetLevelsFolderMP();
    Open();
    Make(kLobbyPages);
    // Tests overwrite this global array, so its whole contents are kept here and copied back in
    // TearDown.
    std::memcpy(savedMission, szMissionName, sizeof savedMission);
    // The network's waits and the players' refresh run on the real clock.
    SetManualClock(nullptr);
  }
  // The menus go first, while the global session manager still exists; the base TearDown closes
  // that one last. The option variables and the game set-up are globals, so what a guest's table
  // put in them would otherwise reach the next test.
  void TearDown() override {
    menus.reset();
    guest.reset();
    std::memcpy(szMissionName, savedMission, sizeof savedMission);
    for (int* v : {&BFOGOFWAR, &BHUNGER, &BUNITGENERATION, &BSTARTINGUNITS, &BPREDATORKILL, &BQUEENKILL, &STARTINGUNITS,
                   &PREDATORKILL, &QUEENKILL})
      *v = 0;
    MultiGameSetup = S_MULTIGAME_SETUP{};
    bAloneMission = 1;
    MenuListsTest::TearDown();
  }
  // A session manager listening on TCP/IP, as the connection page leaves it.
  void Connect() {
    // Creates the object behind lpReseau, so it has to precede the lines that write through that
    // pointer.
    InitPackReseau();
    // Network.ini names the game's port; the test keeps its own.
    Netplay_Settings().port = nettest::TestPort(0);
    std::strcpy(lpReseau->szPlayerName, "J");
    std::strcpy(lpReseau->szSessionName, "nest");
    // A failed ASSERT returns from this helper, not from the calling test, which then goes on and
    // fails at its own checks.
    ASSERT_TRUE(lpReseau->InitConnection(1));
  }
  // The map typed on page 0 and the session created.
  void Create(const char* map) {
    // The text goes straight into the control on page 0, so no typed key is involved. Callers look
    // at the page reached only after the frame below has run.
    std::snprintf(menus->Control(0)->szText, MENU_TEXT_LENGTH, "%s", map);
    menus->Activate(1);
    Frame();
  }
  // Another machine's manager hosting a session "nest" of that many places (one: its
  // own, so that no guest lists it).
  static std::unique_ptr<Reseau> HostOf(int places) {
    // A manager of its own beside the global lpReseau, so that two ends of a session live in one
    // process. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    auto host = std::make_unique<Reseau>();
    host->Start();
    std::strcpy(host->szPlayerName, "queen");
    std::strcpy(host->szSessionName, "nest");
    EXPECT_TRUE(host->InitConnection(1));
    EXPECT_TRUE(host->CreateSession(places));
    return host;
  }
  // The menus' session manager, as a guest that looks for a host on this machine.
  static void AimAtTheHost() {
    InitPackReseau();
    Netplay_Settings().port = nettest::TestPort(0);
    std::strcpy(lpReseau->szPlayerName, "J");
    // The address is written as host and port, on the same test port that HostOf and Connect
    // listen on.
    std::snprintf(lpReseau->szIpAddress, sizeof lpReseau->szIpAddress, "127.0.0.1:%d", nettest::TestPort(0));
  }
  // Another machine's manager joins the session.
  void JoinAsGuest(const char* name = "worker") {
    // Listing is retried until exactly one session shows, since the answer comes over a socket and
    // may miss the first try. The result of the wait is dropped because the assertion after it
    // reports the number found; index 0 is valid only once that holds.
    guest = std::make_unique<Reseau>();
    guest->Start();
    std::strcpy(guest->szPlayerName, name);
    std::snprintf(guest->szIpAddress, sizeof guest->szIpAddress, "127.0.0.1:%d", nettest::TestPort(0));
    ASSERT_TRUE(guest->InitConnection(1));
    nettest::WaitUntil([&] { return guest->EnumSessions() && guest->NbSessions == 1; });
    ASSERT_EQ(guest->NbSessions, 1);
    ASSERT_TRUE(guest->JoinSession(0));
  }
  // Presses a button for one frame at a point and lets it go the next.
  void Press(int x, int y, bool right = false) {
    // Press and release fall in separate frames, so the menus see both, and the next call starts
    // from a button that is up.
    MoveTo(x, y);
    right ? PressRight() : PressLeft();
    Frame();
    right ? ReleaseRight() : ReleaseLeft();
    Frame();
  }
  // Rows start 40 pixels under the list's top and are one line of font 4 high; the last pixel
  // added puts the point inside the row. With a font 20 high, slot 2 gives y0 + 40 + 40 + 1. The
  // eject button is aimed at with an offset of 37, three pixels higher.
  int RowY(int slot, int offset = 40) const { return menus->Control(0)->y0 + offset + slot * menus->FontHeight(4) + 1; }

  // Built with the fixture, before SetUp, and destroyed after TearDown, so it is in force for
  // every session a test opens.
  nettest::ShortTimes times{nettest::TestPort(0)};
  // The other machine's manager, owned here and released in TearDown before the menus' own manager
  // is closed.
  std::unique_ptr<Reseau> guest;
  char savedMission[sizeof szMissionName] = {};
};

// Follows one lobby through its life: opening on a map, a guest arriving, teams and slots changed
// by clicks, and the guest ejected. Each stage starts from the table the stage before it left, so
// the order of the blocks matters.
TEST_F(LobbyTest, TheHostOpensTheMapsCampsAndSeatsTeamsAndEjectsItsGuest) {
  Connect();
  Create("QUAD");
  ASSERT_EQ(menus->CurrentPage(), 1);
  EXPECT_TRUE(lpReseau->bHost);
  EXPECT_EQ(lpReseau->bNetworkSession, 1);
  // Slots hold ids as int, hence the cast. Zero means that no player sits in a slot, so a real id
  // must differ from it.
  const int hostId = static_cast<int>(lpReseau->dwLocalPlayerId);
  ASSERT_NE(hostId, 0);
  EXPECT_EQ(menus->Lobby().Slot(0).iPlayerId, hostId);
  EXPECT_STREQ(menus->Lobby().Slot(0).szName, "J");
  // The camp count draws the line: slots 1 to 3 of a four-camp map are open and can be changed,
  // the later ones are closed and locked. Each slot starts in the team of its own number.
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(menus->Lobby().Slot(s).iCode, s < 4 ? SLOT_OPEN : SLOT_CLOSED);
    EXPECT_STREQ(menus->Lobby().Slot(s).szName, s < 4 ? "Free" : "Shut");
    EXPECT_EQ(menus->Lobby().Slot(s).bEnabled, s < 4 ? 1 : 0);
    EXPECT_EQ(menus->Lobby().Slot(s).iTeam, s);
  }
  // The start button's state is read after a frame has run. Indexes count within the page, so
  // Control(3) is the section 103.
  Frame();
  EXPECT_FALSE(menus->Control(3)->bActive) << "no guest yet";

  // The guest takes the first open slot at the next refresh of the players.
  JoinAsGuest();
  // Frames run inside the wait because the menus take in new players as frames go by; waiting
  // without them would leave the slot empty until the time is up.
  ASSERT_TRUE(nettest::WaitUntil(
      [&] {
        Frame();
        return menus->Lobby().Slot(1).iPlayerId != 0;
      },
      5000));
  EXPECT_EQ(menus->Lobby().Slot(1).iPlayerId, static_cast<int>(guest->dwLocalPlayerId));
  EXPECT_STREQ(menus->Lobby().Slot(1).szName, "worker");
  // One more frame lets the start button take account of the slot that was just filled.
  Frame();
  EXPECT_TRUE(menus->Control(3)->bActive);

  // Its team cell: left clicks from team 1 go round to 0, a right click back to 8.
  const int cellX = menus->Control(0)->x0 + 240 + 2;
  // The clicks land two pixels inside the team cell, which begins 240 pixels from the list's left
  // edge.
  std::vector<int> teams;
  for (int i = 0; i < 8; ++i) {
    Press(cellX, RowY(1));
    teams.push_back(menus->Lobby().Slot(1).iTeam);
  }
  // Teams run from 0 to 8. The guest starts in team 1, seven clicks bring it to 8 and the eighth
  // wraps to 0; the right click that follows steps back over the same edge.
  EXPECT_EQ(teams, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 0}));
  Press(cellX, RowY(1), true);
  EXPECT_EQ(menus->Lobby().Slot(1).iTeam, 8);
  // A held button changes the team once.
  MoveTo(cellX, RowY(1));
  PressLeft();
  // Four frames pass with the button down, yet the team moves one step, from 8 to 0; a change on
  // each frame would have ended on 3.
  for (int i = 0; i < 4; ++i) Frame(200);
  ReleaseLeft();
  Frame();
  EXPECT_EQ(menus->Lobby().Slot(1).iTeam, 0);

  // An empty open slot closes and opens again under the host's clicks.
  const MenuControl* list = menus->Control(0);
  // Fifteen half cells of font 4 to the right of the eject button's edge, which is ten pixels left
  // of the list. With cells 16 wide this is x0 - 10 + 120, well inside the name column.
  const int nameX = list->x0 - 10 + 15 * lpPolices[4]->iLargeurCellule / 2;
  Press(nameX, RowY(2));
  EXPECT_EQ(menus->Lobby().Slot(2).iCode, SLOT_CLOSED);
  EXPECT_STREQ(menus->Lobby().Slot(2).szName, "Shut");
  // The fixture put the menus on the real clock, so the gap between the two clicks on this slot
  // has to be slept through.
  std::this_thread::sleep_for(std::chrono::milliseconds(110));
  Press(nameX, RowY(2));
  EXPECT_EQ(menus->Lobby().Slot(2).iCode, SLOT_OPEN);
  // A slot that holds a player is not toggled.
  Press(nameX, RowY(1));
  EXPECT_EQ(menus->Lobby().Slot(1).iCode, SLOT_OPEN);

  // The eject button empties the guest's slot.
  Press(list->x0 - 10 + 1, RowY(1, 37));
  // The slot loses its player but stays open: it reads "Free" again, not "Shut", and the start
  // button goes off with the guest.
  EXPECT_EQ(menus->Lobby().Slot(1).iPlayerId, 0);
  EXPECT_STREQ(menus->Lobby().Slot(1).szName, "Free");
  Frame();
  EXPECT_FALSE(menus->Control(3)->bActive);
}

// Two programs on one machine share the player's name: the lobby shows the second
// player with its slot's number, while the table keeps the session's names.
TEST_F(LobbyTest, TwoPlayersOfOneNameAreShownApart) {
  Connect();
  Create("QUAD");
  JoinAsGuest("J");
  ASSERT_TRUE(nettest::WaitUntil(
      [&] {
        Frame();
        return menus->Lobby().Slot(1).iPlayerId != 0;
      },
      5000));
  EXPECT_STREQ(menus->Lobby().Slot(1).szName, "J");
  EXPECT_EQ(menus->Lobby().ShownSlotName(0), "J");
  EXPECT_EQ(menus->Lobby().ShownSlotName(1), "J (2)");

  // The number shown is the slot's place counted from one, and the first player of a name stays
  // bare. Slots without a player do not count as namesakes: in the last case the "Free" of slot 0
  // has id 0, so the player in slot 1 keeps the plain name and slot 2 becomes "Free (3)".
  struct Case {
    std::vector<std::pair<const char*, int>> slots;  // name and player id
    std::vector<std::string> shown;
  } cases[] = {
      {{{"J", 1}, {"Free", 0}, {"J", 3}}, {"J", "Free", "J (3)"}},
      {{{"J", 1}, {"K", 2}, {"K", 3}, {"J", 4}}, {"J", "K", "K (3)", "J (4)"}},
      {{{"Free", 0}, {"Free", 0}}, {"Free", "Free"}},
      {{{"Free", 0}, {"Free", 2}, {"Free", 3}}, {"Free", "Free", "Free (3)"}},
  };
  for (const Case& c : cases) {
    // Clears the whole table first, so neither the live session nor a longer case before this one
    // leaves a namesake behind.
    for (int s = 0; s < MENU_NB_SLOTS; ++s) menus->Lobby().Slot(s) = MenuSlot{};
    for (size_t s = 0; s < c.slots.size(); ++s) {
      std::strcpy(menus->Lobby().Slot(s).szName, c.slots[s].first);
      menus->Lobby().Slot(s).iPlayerId = c.slots[s].second;
    }
    for (size_t s = 0; s < c.shown.size(); ++s)
      EXPECT_EQ(menus->Lobby().ShownSlotName(static_cast<int>(s)), c.shown[s]) << s;
  }
}

// The team cells' pictures are taller than a row of names: each is drawn within its
// own row, so that the cells of two players never overlap.
TEST_F(LobbyTest, ATeamCellStaysWithinItsRow) {
  Connect();
  Create("QUAD");
  const MenuControl& list = *menus->Control(0);
  const Unit* cells = menus->Picture(PIC_TEAM_BACK);
  const int H = menus->FontHeight(4), cellW = PictureWidth(cells, 1), cellH = PictureHeight(cells, 1);
  // If the picture were no taller than a row, the cell could not run over and the test would prove
  // nothing.
  ASSERT_GT(cellH, H) << "the sample's cells are taller than a row";
  // The compared area is as wide as one cell and reaches three cell heights below the first row's
  // top, enough to catch an overflow.
  const int bottom = list.y0 + 40 + 3 * cellH, left = list.x0 + 240, right = left + cellW;
  // Blanks the area before drawing, so both pictures start from the same pixels and a difference
  // can come only from the slot.
  auto draw = [&] {
    for (int y = list.y0; y < bottom; ++y)
      for (int x = left; x < right; ++x) Back()->SetPixel(x, y, 0);
    menus->DrawControl(0);
    std::vector<WORD> pixels;
    for (int y = list.y0; y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels.push_back(Back()->GetPixel(x, y));
    return pixels;
  };
  const std::vector<WORD> seated = draw();
  const int host = menus->Lobby().Slot(0).iPlayerId;
  // Id 0 makes the slot an empty one for the second drawing; the real id is put back right after,
  // as the session is still open.
  menus->Lobby().Slot(0).iPlayerId = 0;
  const std::vector<WORD> empty = draw();
  menus->Lobby().Slot(0).iPlayerId = host;
  int changed = 0;
  for (size_t i = 0; i < seated.size(); ++i) {
    if (seated[i] == empty[i]) continue;
    ++changed;
    // Pixels were gathered row by row over the cell's width, so the index divided by that width is
    // the row. With cells 30 wide, index 95 lies in row 3 below the list's top.
    const int y = list.y0 + static_cast<int>(i) / cellW;
    EXPECT_GE(y, list.y0 + 40);
    ASSERT_LT(y, list.y0 + 40 + H) << "the host's cell runs into the next row";
  }
  // Two equal pictures would pass the loop without a single check; this makes sure there was
  // something to compare.
  EXPECT_GT(changed, 0) << "the host's cell is drawn";
}

TEST_F(LobbyTest, AMapWithoutRoomForItsCampsCreatesNoSession) {
  Connect();
  // In turn: more camps than the table holds, a folder that is not there, a path that leaves the
  // levels folder, and no name at all. None may leave page 0 or claim a session.
  for (const char* map : {"HUGE", "NOWHERE", "..\\QUAD", ""}) {
    SCOPED_TRACE(map);
    Create(map);
    EXPECT_EQ(menus->CurrentPage(), 0);
    EXPECT_FALSE(lpReseau->bInLobby);
    EXPECT_EQ(lpReseau->bNetworkSession, 0);
  }
  // A host's lobby entered on such a map keeps every slot but its own closed.
  std::strcpy(szMissionName, "HUGE");
  // No session was created, so the host's role is set by hand before the lobby page is entered
  // directly.
  lpReseau->bHost = 1;
  menus->SetPage(1, 1);
  for (int s = 1; s < MENU_NB_SLOTS; ++s) {
    EXPECT_EQ(menus->Lobby().Slot(s).iCode, SLOT_CLOSED) << s;
    EXPECT_FALSE(menus->Lobby().Slot(s).bEnabled) << s;
  }
}

// A guest's page, entered from page 0, with the local player's id 77.
class GuestLobbyTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    InitPackReseau();
    // The id and the flags are set before the page is entered. Input is then switched off, so that
    // a test can see the host's table switch it on again.
    lpReseau->dwLocalPlayerId = 77;
    lpReseau->bInLobby = 1;
    lpReseau->bNetworkSession = 1;
    menus->SetPage(2, 1);
    menus->EnableInput(false);
  }
  // Only bare pointers go on, without lengths, so the lists must be full: eight entries each for
  // codes, player ids and teams. The nine options are fog, hunger, generation, the starting,
  // predator and queen flags, then starting units, predator kills and queen minutes.
  void Refresh(const std::vector<int>& codes, const std::vector<int>& ids, const std::vector<int>& teams,
               const std::vector<int>& options) {
    menus->Lobby().RefreshLobby(codes.data(), ids.data(), teams.data(), options.data());
  }
};

// Before a table arrives each slot is waiting and locked. The table then names two players, 12 and
// the local 77, and the guest stays on its page because its own id is among them.
TEST_F(GuestLobbyTest, AGuestWaitsForTheHostThenTakesItsTable) {
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    EXPECT_EQ(menus->Lobby().Slot(s).iCode, SLOT_WAITING) << s;
    EXPECT_STREQ(menus->Lobby().Slot(s).szName, "Hold") << s;
    EXPECT_FALSE(menus->Lobby().Slot(s).bEnabled) << "the guest changes nothing";
  }
  Refresh({5, 5, 5, -2, -2, -2, -2, -2}, {12, 77, 0, 0, 0, 0, 0, 0}, {1, 2, 2, 3, 4, 5, 6, 7},
          {0, 1, 1, 1, 0, 1, 20, 3, 15});
  EXPECT_EQ(menus->CurrentPage(), 2);
  EXPECT_TRUE(menus->InputEnabled());
  EXPECT_STREQ(menus->Lobby().Slot(1).szName, "J") << "the local player";
  EXPECT_STREQ(menus->Lobby().Slot(0).szName, "Free") << "a player this machine does not list shows its slot";
  EXPECT_STREQ(menus->Lobby().Slot(3).szName, "Shut");
  EXPECT_EQ(BHUNGER, 1);
  EXPECT_EQ(STARTINGUNITS, 20);
  // The set-up of the game follows the table.
  EXPECT_EQ(MultiGameSetup.iNbPlayers, 2);
  EXPECT_EQ(lpReseau->CampPlayerIds[0], 12);
  EXPECT_EQ(lpReseau->CampPlayerIds[1], 77);
  // The options list also has the starting flag at 1, and it adds no bit here. The 15 queen
  // minutes come out as 900000 milliseconds.
  EXPECT_EQ(MultiGameSetup.iFlags, MULTI_HUNGER | MULTI_UNITGENERATION | MULTI_QUEENKILL);
  EXPECT_EQ(MultiGameSetup.iQueenKillMs, 15 * 60000);
  EXPECT_EQ(MultiGameSetup.Teams[2], 2);
}

// The table seats only player 12. With id 77 in no slot the guest drops both session flags, goes
// back to page 0 and takes input again.
TEST_F(GuestLobbyTest, AGuestNoLongerListedLeavesTheSession) {
  Refresh({5, 5, -2, -2, -2, -2, -2, -2}, {12, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7},
          {0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(menus->CurrentPage(), 0);
  EXPECT_EQ(lpReseau->bInLobby, 0);
  EXPECT_EQ(lpReseau->bNetworkSession, 0);
  EXPECT_TRUE(menus->InputEnabled());
}

// Numbers from the network are bounded before they are used. Codes 99, -7 and 0 become the closed
// code -2 while 5, -2 and -3 are kept; teams are held between 0 and 8, so -5 gives 0 and 100 gives
// 8.
TEST_F(GuestLobbyTest, ForgedSettingsStayWithinTheLobbysBounds) {
  Refresh({5, 99, -3, -2, -7, 5, 0, 5}, {77, 0, 0, 0, 0, 0, 0, 0}, {-5, 9, 3, 100, 0, 8, 1, 2},
          {7, -1, 1, 2, 0, 1, -5, -9, 99999});
  const int codes[MENU_NB_SLOTS] = {5, -2, -3, -2, -2, 5, -2, 5};
  const int teams[MENU_NB_SLOTS] = {0, 8, 3, 8, 0, 8, 1, 2};
  for (int s = 0; s < MENU_NB_SLOTS; ++s) {
    EXPECT_EQ(menus->Lobby().Slot(s).iCode, codes[s]) << s;
    EXPECT_EQ(menus->Lobby().Slot(s).iTeam, teams[s]) << s;
  }
  // The array is filled after the refresh, so it holds the values the table left. Switches come
  // down to 0 or 1 (7 gives 1, -1 gives 0), and negative counts become 0.
  const struct {
    const char* name;
    int value, expected;
  } options[] = {{"fog of war", BFOGOFWAR, 1},
                 {"hunger", BHUNGER, 0},
                 {"generation", BUNITGENERATION, 1},
                 {"starting flag", BSTARTINGUNITS, 1},
                 {"predator flag", BPREDATORKILL, 0},
                 {"queen flag", BQUEENKILL, 1},
                 {"starting units", STARTINGUNITS, 0},
                 {"predator kills", PREDATORKILL, 0},
                 {"queen minutes", QUEENKILL, MAX_QUEENKILL_MINUTES}};
  for (const auto& o : options) EXPECT_EQ(o.value, o.expected) << o.name;
  // The minutes have to be capped before they are turned into milliseconds: 99999 times 60000 is
  // close to six thousand million, more than a 32-bit int holds.
  EXPECT_EQ(MultiGameSetup.iQueenKillMs, MAX_QUEENKILL_MINUTES * 60000);
}

TEST_F(GuestLobbyTest, ALobbyWhoseSessionIsGoneGoesBack) {
  // Without a session no host answers the refresh of the players.
  Frame();
  EXPECT_EQ(menus->CurrentPage(), 0);
  EXPECT_EQ(lpReseau->bNetworkSession, 0);
  EXPECT_TRUE(menus->InputEnabled());
}

// A guest looking for the host's session (as the modem guest does) looks once a frame
// while the page waits without input, so the window lives on: with no session to join
// it gives up after 30 s and takes input again; a session that opens is joined and its
// page entered.
TEST_F(LobbyTest, AGuestLooksForItsHostFrameByFrame) {
  std::unique_ptr<Reseau> host = HostOf(1);
  AimAtTheHost();
  ASSERT_TRUE(lpReseau->InitConnection(1));
  ASSERT_EQ(lpReseau->NbSessions, 0);

  // The manual clock lets Frame step whole seconds. After three frames of 1 s the search is still
  // on; the frame of 30 s brings the total to 33 s, past the limit.
  SetManualClock(&clock);
  menus->Lobby().StartHostSearch(2);
  for (int frame = 0; frame < 3; ++frame) Frame(1000);
  EXPECT_TRUE(menus->Lobby().SearchingHost());
  EXPECT_FALSE(menus->InputEnabled());
  EXPECT_EQ(menus->CurrentPage(), 0);
  Frame(30000);
  EXPECT_FALSE(menus->Lobby().SearchingHost()) << "no host within 30 s";
  EXPECT_TRUE(menus->InputEnabled());
  EXPECT_EQ(menus->CurrentPage(), 0);
  EXPECT_EQ(lpReseau->bNetworkSession, 0);
  SetManualClock(nullptr);

  // The old host must be gone before the new one starts, as both listen on the same port.
  // Assigning alone would run HostOf first and release the old host afterwards.
  host.reset();
  host = HostOf(4);
  menus->Lobby().StartHostSearch(2);
  ASSERT_TRUE(nettest::WaitUntil(
      [&] {
        Frame();
        return menus->CurrentPage() == 2;
      },
      10000));
  EXPECT_FALSE(menus->Lobby().SearchingHost());
  EXPECT_EQ(lpReseau->bNetworkSession, 1);
  EXPECT_EQ(bAloneMission, 0);
  // The guest leaves while its host is still there; only then is the host destroyed.
  lpReseau->LeaveSession();
  host.reset();
}

// The connection page and the sessions page through their buttons: a kind that is not
// here keeps the page; TCP/IP connects; the refresh lists a session that came since;
// joining needs a chosen row; closing the connection goes back to one-player levels;
// joining the chosen session enters the guest's lobby and waits for the host.
TEST_F(LobbyTest, TheConnectionAndSessionButtonsThroughTheirEffects) {
  Make(
      "[0]\nType=BUTTON\nEffect=TCPIPCONNECTION\nLink=1\n"
      "[1]\nType=BUTTON\nEffect=IPXCONNECTION\nLink=1\n"
      "[100]\nType=LIST\n"
      "[101]\nType=BUTTON\nEffect=REFRESHSESSION\n"
      "[102]\nType=BUTTON\nEffect=JOINMULTIGAME\nLink=2\n"
      "[103]\nType=BUTTON\nEffect=CLOSECONNECTION\nLink=0\n"
      "[200]\nType=PLAYERCONNECTLIST\nTypeParam1=0\n");
  // The number is an index on the page being shown, so the same call means different buttons: 1 is
  // the IPX button on page 0 and the refresh button on page 1.
  const auto press = [&](int control) {
    menus->Activate(control);
    Frame();
  };
  std::unique_ptr<Reseau> host = HostOf(1);
  AimAtTheHost();
  SetLevelsFolderSolo();
  // Copied into a string because the global array is overwritten by the next call.
  const std::string solo = szLevelsFolder;
  SetLevelsFolderMP();
  // If the two folders were equal, the later check that the solo folder came back would pass
  // without anything having happened.
  ASSERT_NE(solo, szLevelsFolder);
  bAloneMission = 1;

  press(1);
  EXPECT_EQ(menus->CurrentPage(), 0) << "no IPX here";
  EXPECT_EQ(bAloneMission, 1);
  press(0);
  ASSERT_EQ(menus->CurrentPage(), 1);
  EXPECT_EQ(bAloneMission, 0);
  EXPECT_TRUE(menus->Lists().Texts().empty());

  host.reset();
  host = HostOf(4);
  // The refresh button is pressed again on each try, since the new host may not answer the first
  // one.
  ASSERT_TRUE(nettest::WaitUntil(
      [&] {
        press(1);
        return menus->Lists().Texts() == std::vector<std::string>{"nest"};
      },
      5000));
  // Clears the choice, so that the join button is tried with a session listed but none chosen.
  menus->Lists().SetRow(-1);
  press(2);
  EXPECT_EQ(menus->CurrentPage(), 1) << "no session chosen";
  EXPECT_EQ(lpReseau->bNetworkSession, 0);

  press(3);
  EXPECT_EQ(menus->CurrentPage(), 0);
  EXPECT_EQ(bAloneMission, 1);
  EXPECT_EQ(szLevelsFolder, solo);

  // Connecting again fills the list as the page opens, without the refresh button, and this time
  // the session has room.
  press(0);
  ASSERT_EQ(menus->CurrentPage(), 1);
  ASSERT_EQ(menus->Lists().Texts(), std::vector<std::string>{"nest"}) << "listed as the page opens";
  menus->Lists().SetRow(0);
  press(2);
  EXPECT_EQ(menus->CurrentPage(), 2);
  EXPECT_EQ(lpReseau->bNetworkSession, 1);
  EXPECT_FALSE(lpReseau->bHost);
  EXPECT_FALSE(menus->InputEnabled()) << "until the host's table comes";
  lpReseau->LeaveSession();
  host.reset();
  SetLevelsFolderSolo();
}

// A lobby-wait thread that only waits to be stopped, as the real one does while no
// answer has come.
DWORD WaitToBeStopped(LPVOID stop) {
  WaitForSingleObject(static_cast<HANDLE>(stop), INFINITE);
  return 0;
}

// Calls NetworkTick directly instead of running frames, so each case shows what a single tick
// decides from the thread handle and the two flags.
TEST_F(LobbyTest, APageStartedByAnOutsideLobbyWaitsForItsConnection) {
  Make(std::string(kLobbyPages) + "[300]\nType=WAITINGFORMASTER\nLink=2\n");
  SetManualClock(nullptr);
  InitPackReseau();
  // No lobby connection under way: no session is claimed, and the page goes.
  menus->SetPage(3, 0);
  for (int frame = 0; frame < 2; ++frame) menus->Lobby().NetworkTick();
  EXPECT_EQ(menus->CurrentPage(), 0);
  EXPECT_EQ(lpReseau->bNetworkSession, 0);
  // While waiting, the page stays at 3; connected leads to its link, page 2; failed leads back to
  // page 0. The session is claimed in all three, unlike above, where no thread existed.
  const struct {
    const char* name;
    BYTE connected, failed;
    int page;
  } cases[] = {{"waiting", 0, 0, 3}, {"connected", 1, 0, 2}, {"failed", 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menus->SetPage(3, 0);
    lpReseau->bNetworkSession = 0;
    // A manual-reset event, unset at first: once signalled it stays so, and a thread that begins
    // to wait late still sees it. Event and thread are handed over to lpReseau.
    lpReseau->hStopLobby = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    lpReseau->hLobbyThread = CreateThread(nullptr, 0, WaitToBeStopped, lpReseau->hStopLobby, 0, nullptr);
    ASSERT_NE(lpReseau->hLobbyThread, nullptr);
    lpReseau->bLobbyConnected = c.connected;
    lpReseau->bLobbyFailed = c.failed;
    menus->Lobby().NetworkTick();
    EXPECT_EQ(menus->CurrentPage(), c.page);
    EXPECT_EQ(lpReseau->bNetworkSession, 1);
    EXPECT_EQ(lpReseau->hLobbyThread != nullptr, c.page == 3) << "stopped once the connection is settled";
    // In the waiting case the thread is still running and has to be ended before the next round
    // overwrites its handle.
    lpReseau->StopLobbyThread();
  }
  lpReseau->bNetworkSession = 0;
}

// ---------------------------------------------------------------------------------
// The lobby's text

std::string Lines(const cMenus& menus) {
  std::string all;
  for (int i = 0; i < menus.Lobby().LineCount(); ++i) all += std::string(menus.Lobby().Line(i)) + "|";
  return all;
}

// Measures as the lobby's limit is counted: each character's width in font 0 plus two pixels.
// Widths of 6, 7 and 5 make 8 + 9 + 7 = 24. The unsigned type keeps characters above 127 from
// becoming negative.
int Width(const std::string& text) {
  int w = 0;
  for (unsigned char c : text) w += lpPolices[0]->LargeurCaractere(c) + 2;
  return w;
}

// Takes the lines apart and joins them again. The sender's name stands before the first line and
// four spaces before the others; with these removed the pieces must give back the exact text,
// spaces at the cuts included.
TEST_F(LobbyTest, ALongTextIsCutAfterItsLastBreakUnderTheBoxsWidth) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"words", "the queen asks every worker to carry seeds back to the nest before the rain comes down"},
               {"one long word", std::string(90, 'w')},
               {"punctuation", "north,south,east,west;up/down-left+right!where?here:there*" + std::string(20, 'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menus->Lobby().ClearText();
    menus->Lobby().AddLobbyText("Ann", c.text.c_str());
    ASSERT_GE(menus->Lobby().LineCount(), 2);
    std::string joined;
    for (int i = 0; i < menus->Lobby().LineCount(); ++i) {
      const std::string line = menus->Lobby().Line(i);
      const std::string prefix = i == 0 ? "Ann> " : "    ";
      ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
      EXPECT_LE(Width(line), LOBBY_LINE_PIXELS) << line;
      joined += line.substr(prefix.size());
      // The last line ends where the text ends, so it is exempt, and so is the text of 90 equal
      // letters, which has no break and must be cut at the width alone.
      if (i + 1 < menus->Lobby().LineCount() && c.text.find_first_of(" ,;/-+!?:*") != std::string::npos) {
        EXPECT_NE(std::string(" !*+,-./:;?\\").find(line.back()), std::string::npos) << "cut after a break: " << line;
      }
    }
    EXPECT_EQ(joined, c.text) << "nothing lost, nothing added";
  }
}

// The box holds seven lines: after m0 to m7 the first has gone.
TEST_F(LobbyTest, TheEighthLineDropsTheOldest) {
  for (int i = 0; i < 8; ++i) menus->Lobby().AddLobbyText("A", ("m" + std::to_string(i)).c_str());
  EXPECT_EQ(Lines(*menus), "A> m1|A> m2|A> m3|A> m4|A> m5|A> m6|A> m7|");
  // Received bytes: up to the count or the first zero, a long sender cut.
  menus->Lobby().ClearText();
  const char bytes[] = {'h', 'i', 0, 'x', 'y'};
  // The count is 5 but the zero at index 2 ends the text at "hi"; the next message has no zero
  // within its 3 bytes and stops at "abc". A negative count gives an empty text, whose line still
  // appears, with the sender cut to 63 characters.
  menus->Lobby().AddLobbyMessage("B", bytes, 5);
  menus->Lobby().AddLobbyMessage("B", "abcdef", 3);
  menus->Lobby().AddLobbyMessage(std::string(100, 'n').c_str(), "z", -4);
  EXPECT_EQ(Lines(*menus), "B> hi|B> abc|" + std::string(63, 'n') + "> |");
}

// Control 2 of the host's page is the message edit. Enter hands its text to the lobby, which shows
// it under the fixture's player name, and then empties the edit. The second Enter still reports
// the effect but adds no line.
TEST_F(LobbyTest, AMessageTypedInAOnePlayerStateIsShownUnderThePlayersName) {
  menus->SetPage(1, 1);
  bAloneMission = 1;
  menus->SetFocus(2);
  for (char c : std::string("hello")) Key(c);
  EXPECT_EQ(Key(13), EFFECT_SENDMESSAGE);
  EXPECT_EQ(Lines(*menus), "J> hello|");
  EXPECT_STREQ(menus->Control(2)->szText, "");
  EXPECT_EQ(Key(13), EFFECT_SENDMESSAGE);
  EXPECT_EQ(menus->Lobby().LineCount(), 1) << "an empty text sends nothing";
}

// ---------------------------------------------------------------------------------
// Preference bindings and connections

TEST_F(MenuListsTest, EveryPreferenceNameBindsItsVariable) {
  Open();
  std::string pages;
  // The last name is in lower case and one text name is mixed, to check that the case of a binding
  // name does not matter.
  const char* numbers[] = {"GLOBALSOUNDVOLUME", "CDSOUNDVOLUME",    "SFXSOUNDVOLUME",   "WEATHEREFFECTS",
                           "NIGHTEFFECTS",      "SELFILLUMMODE",    "LIGHTMAP",         "HIGHMINIMAPDETAILS",
                           "ACTIONCOMMENTS",    "INVERTEDROTATION", "DEACTIVATEPLANTS", "lowdetailground"};
  const char* texts[] = {"PLAYERNAME", "SessionName", "IPADDRESS", "PHONENUMBER"};
  // Runs on through both loops, so the numbers take controls 0 to 11 and the texts 12 to 15; the
  // checks below rely on these places.
  int n = 0;
  for (const char* name : numbers)
    pages += "[" + std::to_string(n++) + "]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=" + name + "\n";
  for (const char* name : texts)
    pages += "[" + std::to_string(n++) + "]\nType=EDITTEXT\nTypeParam1=20\nEffect=MODIFYVARIABLE\nEffectParam=" + name +
             "\n";
  pages +=
      "[100]\nType=CHECKSCROLL\nTypeParam1=1\nTypeParam2=50\nTypeParam4=1\nEffect=MODIFYMULTIVARIABLE\n"
      "EffectParam=QUEENKILL\n"
      "[101]\nType=CHECKBOX\nEffect=MODIFYMULTIVARIABLE\nEffectParam=HUNGER\n"
      "[102]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=BHUNGER\n"
      "[103]\nType=CHECKBOX\nEffect=MODIFYMULTIVARIABLE\nEffectParam=LIGHTMAP\n";
  Make(pages);
  for (int i = 0; i < 12; ++i) {
    std::string key = numbers[i];
    // The lookup is given the name in capitals. The cast is needed because toupper is undefined
    // for negative values.
    for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(menus->Control(i)->lpVariable, FindMenuPreferenceNumber(key.c_str())) << numbers[i];
    EXPECT_NE(menus->Control(i)->lpVariable, nullptr) << numbers[i];
  }
  EXPECT_EQ(menus->Control(11)->lpVariable, &LOWDETAILGROUND);
  for (int i = 0; i < 4; ++i) EXPECT_NE(menus->Control(12 + i)->lpTextVariable, nullptr) << texts[i];
  EXPECT_EQ(menus->Control(13)->lpTextVariable, szSessionName);
  const MenuPage* multi = menus->Page(1);
  // An option with a number binds two variables: its switch first, then the number. HUNGER is a
  // switch alone.
  EXPECT_EQ(multi->Controls[0]->lpVariable, &BQUEENKILL);
  EXPECT_EQ(multi->Controls[0]->lpVariable2, &QUEENKILL);
  EXPECT_EQ(multi->Controls[1]->lpVariable, &BHUNGER);
  EXPECT_EQ(multi->Controls[2]->lpVariable, nullptr) << "an option is no single preference";
  EXPECT_EQ(multi->Controls[3]->lpVariable, nullptr) << "a preference is no option";
}

TEST_F(MenuListsTest, APreferenceActsAsSoonAsItChanges) {
  Open();
  Make(
      "[0]\nType=HSCROLLBAR\nTypeParam1=150\nEffect=MODIFYVARIABLE\nEffectParam=GLOBALSOUNDVOLUME\nSelected=1\n"
      "[1]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=LIGHTMAP\n"
      "[2]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=NIGHTEFFECTS\n"
      "[3]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=WEATHEREFFECTS\n"
      "[4]\nType=EDITTEXT\nTypeParam1=32\nEffect=MODIFYVARIABLE\nEffectParam=SESSIONNAME\n");
  // These variables are shared by the whole program, so they are kept and put back at the end.
  const int savedVolume = GLOBALSOUNDVOLUME, savedLight = LIGHTMAP, savedNight = NIGHTEFFECTS,
            savedWeather = WEATHEREFFECTS;
  const std::string savedSession = szSessionName;
  InitPackReseau();
  // End takes the bar to its far end, and the variable stops at 100 although the bar is given 150
  // as its first parameter.
  Key(23);
  EXPECT_EQ(GLOBALSOUNDVOLUME, 100) << "a volume is a percent";
  const struct {
    int control;
    int* variable;
    BYTE* flag;
  } toggles[] = {
      {1, &LIGHTMAP, &bAnthillLightMap}, {2, &NIGHTEFFECTS, &bNightEffects}, {3, &WEATHEREFFECTS, &bWeatherEffects}};
  for (const auto& t : toggles)
    for (int value : {1, 0}) {
      SCOPED_TRACE(t.control);
      menus->SetFocus(t.control);
      // The box is set to the opposite value, so that Enter flips it to the wanted one: for 1 it
      // starts at 0. This tests both directions whatever the setting was before.
      menus->Control(t.control)->iValue = value == 1 ? 0 : 1;
      Key(13);
      EXPECT_EQ(*t.variable, value);
      EXPECT_EQ(*t.flag, value);
    }
  menus->SetFocus(4);
  for (char c : std::string("den")) Key(c);
  EXPECT_STREQ(lpReseau->szSessionName, szSessionName);
  // The edit may begin with an earlier session name, so the typed letters are looked for within
  // the text.
  EXPECT_NE(std::strstr(lpReseau->szSessionName, "den"), nullptr);
  GLOBALSOUNDVOLUME = savedVolume;
  LIGHTMAP = savedLight;
  NIGHTEFFECTS = savedNight;
  WEATHEREFFECTS = savedWeather;
  bAnthillLightMap = bNightEffects = bWeatherEffects = 0;
  std::snprintf(szSessionName, sizeof szSessionName, "%s", savedSession.c_str());
}

// A setting's text is written between quotes: a quote typed into it is refused, so
// what the file gives back is what the control shows. Other texts keep their quotes.
TEST_F(MenuListsTest, ASettingsTextRefusesAQuoteAndReadsBackAsTyped) {
  Open();
  Make(
      "[0]\nType=EDITTEXT\nTypeParam1=32\nEffect=MODIFYVARIABLE\nEffectParam=SESSIONNAME\nSelected=1\n"
      "[1]\nType=EDITTEXT\nTypeParam1=32\n");
  const std::string savedSession = szSessionName;
  // Empties the edit, so that the typed text is all there is to compare.
  std::snprintf(menus->Control(0)->szText, MENU_TEXT_LENGTH, "%s", "");
  for (char c : std::string("la \"grande\" partie")) Key(c);
  EXPECT_STREQ(menus->Control(0)->szText, "la grande partie");
  EXPECT_STREQ(szSessionName, "la grande partie");
  SaveMenuPreferences();
  char back[MENU_PREFERENCE_TEXT_LENGTH] = {};
  // Reads the file through a fresh object, so the value comes from the disk and not from the
  // variable.
  cIniFile("MenuPreferences.ini", nullptr, 64).GetString("Parameters", "SESSIONNAME", "", back, sizeof back);
  EXPECT_STREQ(back, "la grande partie");
  // This control has no preference bound to it, and here the quote is kept.
  menus->SetFocus(1);
  for (char c : std::string("a\"b")) Key(c);
  EXPECT_STREQ(menus->Control(1)->szText, "a\"b");
  std::snprintf(szSessionName, sizeof szSessionName, "%s", savedSession.c_str());
}

// A control marked DeactivateInMP is off while a network game runs, on the page being
// entered and on the page already shown, and comes back as it was once the game ends:
// a control that starts disabled stays so.
TEST_F(MenuListsTest, AControlOffInNetworkGamesComesBackWhenTheGameEnds) {
  Open();
  Make(
      "[100]\nType=BUTTON\nDeactivateInMP=1\n"
      "[101]\nType=BUTTON\nDeactivateInMP=1\nInactive=1\n"
      "[102]\nType=BUTTON\n"
      "[200]\nType=BUTTON\nLink=1\n");
  InitPackReseau();
  // Taken from the page itself, because Control follows the page being shown and the steps below
  // switch to page 2 and back.
  const MenuControl& marked = *menus->Page(1)->Controls[0];
  const MenuControl& inactive = *menus->Page(1)->Controls[1];
  const MenuControl& plain = *menus->Page(1)->Controls[2];
  // One network flag and one way of reaching the page for each step. The steps build on each
  // other: the second and fourth change the flag while the page is already shown, which is where a
  // state set only on entry would be out of date.
  struct Step {
    const char* name;
    BYTE session;
    bool enter;
    BYTE marked;
  } steps[] = {
      {"no game", 0, true, 1},        {"a game starts", 1, false, 0},   {"entered in a game", 1, true, 0},
      {"the game ends", 0, false, 1}, {"entered after it", 0, true, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    lpReseau->bNetworkSession = step.session;
    if (step.enter) {
      // Leaves for page 2 first, so that page 1 is really entered again.
      menus->SetPage(2, 1);
      menus->SetPage(1, 1);
    }
    Frame();
    EXPECT_EQ(marked.bEnabled, step.marked);
    EXPECT_EQ(marked.bActive, step.marked);
    EXPECT_EQ(inactive.bEnabled, 0);
    EXPECT_EQ(plain.bActive, 1);
  }
  lpReseau->bNetworkSession = 0;
}

// The minimap-detail check box smooths the running minimap at once; turning the
// weather off ends the rain and the storm and lets their sound go.
TEST_F(MenuListsTest, TheMinimapDetailAndTheWeatherActAsSoonAsTheyChange) {
  Open();
  Make(
      "[0]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=HIGHMINIMAPDETAILS\nSelected=1\n"
      "[1]\nType=CHECKBOX\nEffect=MODIFYVARIABLE\nEffectParam=WEATHEREFFECTS\n");
  const int savedDetail = HIGHMINIMAPDETAILS, savedWeather = WEATHEREFFECTS;
  // Owned by the test; the global pointer only borrows it and is cleared before the function ends
  // and the object goes.
  auto controller = std::make_unique<cInterfaceJeu>();
  InterfaceJeu = controller.get();
  InitPackMeteo3D();
  InitPackSoundManage();
  ASSERT_NE(lpMeteo3D, nullptr);
  ASSERT_NE(lpSoundManage, nullptr);
  for (int value : {1, 0}) {
    SCOPED_TRACE(value);
    // Cleared in each round, so that the value 1 seen below comes from this change of the setting.
    controller->MiniMap.bImageDirty = 0;
    menus->SetFocus(0);
    menus->Control(0)->iValue = value == 1 ? 0 : 1;
    Key(13);
    EXPECT_EQ(HIGHMINIMAPDETAILS, value);
    EXPECT_EQ(controller->MiniMap.bSmoothing, value);
    EXPECT_EQ(bMiniatureRooms, value) << "the whole-anthill map's rooms";
    EXPECT_EQ(controller->MiniMap.bImageDirty, 1) << "drawn again";
  }
  // The weather is running and its sound has a kind before the box is touched, so each later check
  // sees something that was switched off. The box starts at 1, and Enter turns it to 0.
  bWeatherEffects = 1;
  lpMeteo3D->StartRain(60000);
  lpMeteo3D->StartStorm(60000);
  lpSoundManage->iWeatherKind = 2;
  menus->SetFocus(1);
  menus->Control(1)->iValue = 1;
  Key(13);
  EXPECT_EQ(WEATHEREFFECTS, 0);
  EXPECT_EQ(bWeatherEffects, 0);
  EXPECT_FALSE(lpMeteo3D->IsRaining());
  EXPECT_FALSE(lpMeteo3D->IsStorming());
  EXPECT_EQ(lpSoundManage->iWeatherKind, -1) << "found anew at the next update";
  ClosePackSoundManage();
  ClosePackMeteo3D();
  InterfaceJeu = nullptr;
  HIGHMINIMAPDETAILS = savedDetail;
  bMiniatureRooms = 0;
  WEATHEREFFECTS = savedWeather;
  bWeatherEffects = 0;
}

// While the right button is down the changed flag stays at 1 over two frames, though the option's
// switch is already on; the frame after the release clears it.
TEST_F(MenuListsTest, ADraggedOptionIsSentOnlyOnceItIsLetGo) {
  Open();
  Make(
      "[0]\nType=CHECKSCROLL\nTypeParam1=1\nTypeParam2=50\nTypeParam4=1\nEffect=MODIFYMULTIVARIABLE\n"
      "EffectParam=STARTINGUNITS\n");
  Point(0);
  PressRight();
  Frame();
  Frame();
  EXPECT_EQ(bGameSettingsChanged, 1) << "still dragged";
  EXPECT_EQ(BSTARTINGUNITS, 1);
  ReleaseRight();
  Frame();
  EXPECT_EQ(bGameSettingsChanged, 0);
  BSTARTINGUNITS = STARTINGUNITS = 0;
}

TEST_F(MenuListsTest, AConnectionButtonActsOnlyWhenItsKindIsHere) {
  Open();
  Make(
      "[0]\nType=BUTTON\nEffect=TCPIPCONNECTION\n[1]\nType=BUTTON\nEffect=IPXCONNECTION\n"
      "[2]\nType=BUTTON\nEffect=MODEMCONNECTION\n[3]\nType=BUTTON\nEffect=DIRECTCONNECTION\n"
      "[4]\nType=BUTTON\nEffect=MODEMMASTER\n[5]\nType=BUTTON\nEffect=MODEMSLAVE\n");
  Frame();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(menus->Control(i)->bActive) << "no network yet: " << i;
  InitPackReseau();
  Frame();
  EXPECT_TRUE(menus->Control(0)->bActive) << "TCP/IP is always here";
  // The modem's two buttons (wait for a call, call) are the modem's connection too.
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(menus->Control(i)->bActive) << i;
}

// Only three camps are on the map, so one slot is left for an alliance box. The box takes control
// 0, the one place the page leaves free, and must not replace any of the titles.
TEST_F(MenuListsTest, AllianceBoxesTakeOnlyTheSetUpPagesFreeSlots) {
  Level("NIVEAUX/SKIRMISH/TRIO", 3);
  SkirmishConfigPage = 7;
  iNextPage = 7;
  std::string pages = "[701]\nType=EDITTEXT\nTypeParam1=32\n[702]\nType=IALIST\n";
  // Pads the number to two digits, as sections are page times 100 plus control: 3 gives [703] and
  // 12 gives [712].
  for (int i = 3; i < 16; ++i) pages += "[7" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "]\nType=TITLE\n";
  Open();
  Make(pages);
  // Page 7 is not shown yet, so its edit is reached through Page. The map's name has to be there
  // before the page is entered, when its camps are counted.
  std::snprintf(menus->Page(7)->Controls[1]->szText, MENU_TEXT_LENGTH, "TRIO");
  menus->SetPage(7, 0);
  EXPECT_EQ(menus->Lists().SkirmishCamps(), 3);
  ASSERT_NE(menus->Control(0), nullptr);
  EXPECT_EQ(menus->Control(0)->iType, MENU_CHECKBOX) << "the one free slot";
  for (int i = 3; i < 16; ++i) EXPECT_EQ(menus->Control(i)->iType, MENU_TITLE) << i;
  // Entered again, the boxes are made anew, not added.
  menus->SetPage(7, 0);
  EXPECT_EQ(menus->Control(0)->iType, MENU_CHECKBOX);
}

// First an empty map name, which must refuse and leave the view at 2; then a real name, which must
// push the mission state, set both mission flags and turn the view to 1.
TEST_F(MenuListsTest, TheSkirmishStartsOnItsMapOnTheSurface) {
  const int savedView = i_LocalOptionLancement;
  i_LocalOptionLancement = 2;
  szSkirmishMap[0] = 0;
  EXPECT_FALSE(LaunchSkirmishMap());
  EXPECT_EQ(i_LocalOptionLancement, 2);
  std::snprintf(szSkirmishMap, sizeof szSkirmishMap, "TRIO");
  bCampaign = bAloneMission = 0;
  ResetStateMachine();
  GameStateRow saved = GameStateTable[STATE_MISSION];
  // Entering the mission state calls nothing with this empty row, so the launch can be checked
  // without a mission running. The real row returns only after the states have been popped, so
  // leaving calls nothing either.
  GameStateTable[STATE_MISSION] = {nullptr, nullptr, nullptr};
  EXPECT_TRUE(LaunchSkirmishMap());
  EXPECT_EQ(GetStateDepth(), 1);
  EXPECT_EQ(GetStackedState(0), STATE_MISSION);
  EXPECT_STREQ(szMissionName, "TRIO");
  EXPECT_EQ(bCampaign, 1);
  EXPECT_EQ(bAloneMission, 1);
  EXPECT_EQ(i_LocalOptionLancement, 1);
  PopAllStates();
  ResetStateMachine();
  GameStateTable[STATE_MISSION] = saved;
  i_LocalOptionLancement = savedView;
  szSkirmishMap[0] = 0;
}

}  // namespace

namespace {

// The sample's own pages: every preference has a control that edits it, every binding
// name is known, and every page fits the smallest screen.
TEST_F(MenusTest, TheSamplesPagesEditEveryPreferenceAndFitTheScreen) {
  namespace fs = std::filesystem;
  for (const char* name : {"MENUS.INI", "MENUS_TRAD.INI", "RACEMENU_TRAD.INI"})
    fs::copy_file(fs::path(BuiltDataFolder()) / "INI" / name, fs::path("INI") / name);
  Open();
  // Built here rather than by Make, so the pages come from the sample's own files copied above.
  menus = std::make_unique<cMenus>();
  std::vector<const void*> bound;
  for (int p = 0; p < MENU_NB_PAGES; ++p) {
    if (!menus->Page(p)) continue;
    menus->SetPage(p, 0);
    for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
      const MenuControl* c = menus->Control(i);
      if (!c) continue;
      // A failure names the section in the file: page 7, control 2 shows as 702.
      SCOPED_TRACE(p * 100 + i);
      EXPECT_NE(c->iType, -1);
      if (c->iEffect == EFFECT_MODIFYVARIABLE || c->iEffect == EFFECT_MODIFYMULTIVARIABLE) {
        EXPECT_TRUE(c->lpVariable || c->lpTextVariable) << c->szVariable;
      }
      // Gathers the address of each variable some control edits; the list of names below is
      // compared with these addresses.
      for (const void* v : {static_cast<const void*>(c->lpVariable), static_cast<const void*>(c->lpVariable2),
                            static_cast<const void*>(c->lpTextVariable)})
        if (v) bound.push_back(v);
      // A text's rows are as many as the screen holds.
      if (c->iType == MENU_TEXT) continue;
      EXPECT_LE(c->x1, 640);
      EXPECT_LE(c->y1, 480);
      EXPECT_GE(c->x0, 0);
      EXPECT_GE(c->y0, 0);
    }
  }
  const char* keys[] = {"GLOBALSOUNDVOLUME", "SFXSOUNDVOLUME",   "CDSOUNDVOLUME",    "WEATHEREFFECTS",
                        "NIGHTEFFECTS",      "SELFILLUMMODE",    "LIGHTMAP",         "HIGHMINIMAPDETAILS",
                        "ACTIONCOMMENTS",    "INVERTEDROTATION", "DEACTIVATEPLANTS", "LOWDETAILGROUND",
                        "SESSIONNAME",       "IPADDRESS",        "PHONENUMBER",      "BFOGOFWAR",
                        "BHUNGER",           "BUNITGENERATION",  "BSTARTINGUNITS",   "BPREDATORKILL",
                        "BQUEENKILL",        "STARTINGUNITS",    "PREDATORKILL",     "QUEENKILL"};
  for (const char* key : keys) {
    // A name is either a number or a text, so both lookups are tried. An unknown name leaves a
    // null pointer, which was never gathered, and so fails like a preference without a control.
    const void* v = FindMenuPreferenceNumber(key);
    if (!v) v = FindMenuPreferenceText(key);
    EXPECT_NE(std::find(bound.begin(), bound.end(), v), bound.end()) << key << " has no control";
  }
}

}  // namespace

namespace {

// Link -2 goes back to the page whose link led here. Page 5 is reached from page 4, from page 6
// and directly; the direct entry has no page to return to and falls back to the main page.
TEST_F(MenusTest, ABackLinkReturnsToThePageThatLedThere) {
  Open();
  MainPage = 1;
  Make(
      "[100]\nType=TITLE\n[400]\nType=BUTTON\nLink=5\n[500]\nType=BUTTON\nLink=-2\n"
      "[600]\nType=BUTTON\nLink=5\n");
  const struct {
    int from;
    int back;
    BYTE skirmish;
  } cases[] = {{4, 4, 1}, {6, 6, 0}, {-1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Set again in each round, since going back may have cleared it in the one before.
    bSkirmish = 1;
    if (c.from >= 0) {
      menus->SetPage(c.from, 0);
      menus->Activate(0);
      Frame();
    } else {
      // Page 6 was shown just before this, yet the way back is page 1: entering by SetPage does
      // not record the page that was left.
      menus->SetPage(5, 0);
    }
    ASSERT_EQ(menus->CurrentPage(), 5);
    menus->Activate(0);
    Frame();
    EXPECT_EQ(menus->CurrentPage(), c.back);
    // Returning to page 4 keeps the skirmish, returning to 6 ends it. For the main page the
    // expected value is 0 whatever the case's own field says.
    EXPECT_EQ(bSkirmish, c.back == 1 ? 0 : c.skirmish) << "the skirmish ends with its map page or the main page";
  }
  bSkirmish = 0;
}

}  // namespace
