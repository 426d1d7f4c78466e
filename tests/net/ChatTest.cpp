// The chat: the typed line and its keys, the six lines shown for 20 s, the texts sent
// to all or to the allies and the texts received.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MainWindow.h"
#include "net/Chat.h"
#include "net/MissionNetwork.h"
#include "net/NetMessage.h"
#include "net/PlayerNames.h"
#include "net/Reseau.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "world/TheCamps.h"

namespace {

// The interface and the menus as the chat sees them.
class RecordingControls : public IChatControls {
 public:
  void SetKeyActionsActive(BYTE on) override { keyActions = on; }
  void ResetMouseCursor() override { ++cursorResets; }
  bool AddLobbyMessage(const char* name, const char* text, int length) override {
    if (!menus) return false;
    lobby.push_back(std::string(name) + ": " + text + " (" + std::to_string(length) + ")");
    return true;
  }
  int keyActions = 1;
  int cursorResets = 0;
  bool menus = false;
  std::vector<std::string> lobby;
};

class ChatTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<CMainWindow>();
    lpWndSarvek = window.get();
    InitPackReseau();
    std::strcpy(lpReseau->szPlayerName, "Me");
    lpReseau->NbPlayers = 3;
    for (int i = 0; i < 3; ++i) {
      lpReseau->Players[i].dwId = static_cast<DPID>(100 + i);
      lpReseau->Players[i].szName = "P" + std::to_string(i);
    }
    lpReseau->dwLocalPlayerId = 100;
    lpReseau->iLocalIndex = 0;
    CreateChat();
  }
  void TearDown() override {
    DeleteChat();
    ClosePackReseau();
    lpWndSarvek = nullptr;
    window.reset();
  }

  // The keys as the main window hands them to its hooks.
  void Type(const std::string& text) {
    for (unsigned char c : text) window->CallHooks(WM_CHAR, c, 0);
  }
  bool Escape() {
    const bool down = window->CallHooks(WM_CHAR, 27, 0);
    const bool up = window->CallHooks(WM_KEYUP, 27, 0);
    return down || up;
  }
  void Open(bool toAllies = false) {
    lpChat->bToAllies = toAllies ? 1 : 0;
    lpChat->bOpenRequest = 1;
    lpChat->Update(0);
  }
  std::vector<std::string> Lines() const {
    return std::vector<std::string>(lpChat->History, lpChat->History + lpChat->NbHistory);
  }

  RecordingControls controls;
  cScopedService<IChatControls> service{ChatControls, &controls};
  std::unique_ptr<CMainWindow> window;
};

TEST_F(ChatTest, TheInputOpensOnRequestAndTakesTheKeyboard) {
  EXPECT_EQ(iChatHookId, -1);
  Type("x");
  EXPECT_EQ(lpChat->bTyping, 0) << "no hook, no typing";
  Open();
  EXPECT_EQ(lpChat->bTyping, 1);
  EXPECT_EQ(lpChat->bOpenRequest, 0);
  EXPECT_NE(iChatHookId, -1);
  EXPECT_EQ(controls.keyActions, 0) << "the game's keys wait while a line is typed";
  EXPECT_STREQ(lpChat->szLine, "_");
}

TEST_F(ChatTest, KeysEditTheLineAndEnterSendsIt) {
  struct Case {
    const char* name;
    std::string keys;
    std::string sent;
  };
  const Case cases[] = {
      {"plain text", "hello", "hello"},
      {"backspace takes the last character", "helo\bp", "help"},
      {"backspace on an empty line", "\b\bok", "ok"},
      {"an empty line is sent", "", ""},
      {"other control keys do nothing", std::string("a\x01\x1f\tb"), "ab"},
      {"a format is sent as typed", "100%s %d %n", "100%s %d %n"},
      {"characters above 127", "caf\xe9", "caf\xe9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteChat();
    CreateChat();
    Open();
    Type(c.keys);
    Type("\r");
    EXPECT_EQ(lpChat->bTyping, 0);
    EXPECT_EQ(iChatHookId, -1) << "the hook is gone";
    EXPECT_EQ(controls.keyActions, 1);
    ASSERT_EQ(lpChat->NbHistory, 1);
    EXPECT_EQ(lpChat->History[0], "Me> " + c.sent) << "shown under the local player's name";
  }
}

TEST_F(ChatTest, TheLineHoldsTwoHundredFiftySixCharacters) {
  Open();
  Type(std::string(300, 'x'));
  EXPECT_EQ(lpChat->iLength, 256);
  EXPECT_EQ(std::string(lpChat->szLine), std::string(256, 'x') + "_");
  Type("\r");
  EXPECT_EQ(lpChat->History[0], "Me> " + std::string(256, 'x'));
}

TEST_F(ChatTest, EscapeClosesAtTheNextUpdateWithoutSending) {
  Open();
  Type("abc");
  EXPECT_FALSE(Escape()) << "Escape is the chat's";
  EXPECT_EQ(lpChat->iEscapeCount, 2) << "a press counts twice";
  EXPECT_EQ(lpChat->bTyping, 1);
  lpChat->Update(10);
  EXPECT_EQ(lpChat->bTyping, 0);
  EXPECT_EQ(lpChat->iEscapeCount, 0);
  EXPECT_EQ(iChatHookId, -1);
  EXPECT_EQ(controls.keyActions, 1);
  EXPECT_GE(controls.cursorResets, 1);
  EXPECT_EQ(lpChat->NbHistory, 0) << "nothing was sent";
  EXPECT_TRUE(window->CallHooks(WM_CHAR, 27, 0)) << "with the input closed the key goes on";
}

TEST_F(ChatTest, TheCursorBlinksEvery700MsAndIsNeverSent) {
  Open();
  Type("ab");
  lpChat->Update(700);
  EXPECT_STREQ(lpChat->szLine, "ab_") << "700 ms is not yet past";
  lpChat->Update(1);
  EXPECT_STREQ(lpChat->szLine, "ab");
  Type("c");
  EXPECT_STREQ(lpChat->szLine, "abc");
  lpChat->Update(1400);
  EXPECT_STREQ(lpChat->szLine, "abc") << "two toggles; 1 ms is kept";
  lpChat->Update(699);
  EXPECT_STREQ(lpChat->szLine, "abc");
  lpChat->Update(1);
  EXPECT_STREQ(lpChat->szLine, "abc_");
  Type("\b");
  EXPECT_STREQ(lpChat->szLine, "ab_");
  Type("\r");
  EXPECT_EQ(lpChat->History[0], "Me> ab");
}

TEST_F(ChatTest, SixLinesAtMostEachForTwentySeconds) {
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(lpChat->AddLine("P", std::to_string(i).c_str()), std::min(i, 6));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P> 2", "P> 3", "P> 4", "P> 5", "P> 6", "P> 7"}))
      << "the seventh line pushes out the oldest";
  lpChat->Update(15000);
  lpChat->AddLine("Q", "late");
  Open();  // even while typing
  lpChat->Update(5000);
  EXPECT_EQ(Lines().size(), 6u) << "20 s is not yet past";
  lpChat->Update(1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Q> late"});
  EXPECT_EQ(lpChat->HistoryAge[0], 5001);
  lpChat->Update(15000);
  EXPECT_TRUE(Lines().empty());
}

// Each update shows the chat: the line being typed after its prompt, with the cursor
// mark while it is shown, and the recent lines, oldest first; nothing typed once the
// input closed.
TEST_F(ChatTest, EachUpdateShowsTheTypedLineAndTheRecentLines) {
  cInstalled<cRecordingNetworkScreen> screen;
  lpChat->AddLine("P1", "hi");
  lpChat->AddLine("P2", "yo");
  Open();
  Type("ok");
  lpChat->Update(0);
  EXPECT_EQ(screen.chatTyped, "Chat : ok_");
  EXPECT_EQ(screen.chatLines, (std::vector<std::string>{"P1> hi", "P2> yo"}));
  Type("\r");
  lpChat->Update(0);
  EXPECT_EQ(screen.chatTyped, "");
  EXPECT_EQ(screen.chatLines, (std::vector<std::string>{"P1> hi", "P2> yo", "Me> ok"}));
}

TEST_F(ChatTest, AlliesOnlyOrEveryOtherPlayer) {
  lpReseau->NbPlayers = 4;
  lpReseau->Players[3].dwId = 0;  // a player who left
  ASSERT_NE(C_THE_CAMPS_InitPack(), nullptr);
  for (int c = 0; c < 4; ++c) ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 5, c, c, -1, 0), c);
  lpTheCamps->MakeAllies(0, 2);
  lpTheCamps->MakeAllies(1, 0);  // camp 1 counts 0 as its ally; 0 does not
  EXPECT_EQ(TextRecipients(*lpReseau, false), (std::vector<int>{1, 2}));
  EXPECT_EQ(TextRecipients(*lpReseau, true), (std::vector<int>{2}));
  lpReseau->iLocalIndex = 2;
  lpReseau->dwLocalPlayerId = 102;
  EXPECT_EQ(TextRecipients(*lpReseau, false), (std::vector<int>{0, 1}));
  EXPECT_EQ(TextRecipients(*lpReseau, true), (std::vector<int>{})) << "2 counts nobody as its ally";
  C_THE_CAMPS_ClosePack();
}

TEST_F(ChatTest, ReceivedTextsEndAtTheirNulAndGoToTheMenusWhenShown) {
  auto text = [](int from, const std::string& bytes) {
    S_NETMESSAGE m;
    m.sType = 15;
    m.iFrom = from;
    m.Data.assign(bytes.begin(), bytes.end());
    m.iLength = static_cast<int32_t>(m.Data.size());
    return m;
  };
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    S_NETMESSAGE message;
    const char* shown;  // null: nothing
  };
  const Case cases[] = {
      {"a text", text(1, "hi" + nul), "P1> hi"},
      {"bytes after the NUL", text(2, "hi" + nul + "there" + nul), "P2> hi"},
      {"no NUL: the length ends it", text(1, "abc"), "P1> abc"},
      {"an empty text", text(1, nul), "P1> "},
      {"a format", text(1, "%s%n%d" + nul), "P1> %s%n%d"},
      {"an unknown sender", text(-1, "who" + nul), "Unknown> who"},
      {"a sender beyond the table", text(5, "x" + nul), nullptr},
      {"no data at all", text(1, ""), "P1> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteChat();
    CreateChat();
    HandleTextMessage(c.message);
    if (c.shown) {
      ASSERT_EQ(lpChat->NbHistory, 1);
      EXPECT_EQ(lpChat->History[0], c.shown);
    } else {
      EXPECT_EQ(lpChat->NbHistory, 0);
    }
  }
  // 256 characters at most, and a length shorter than the data.
  S_NETMESSAGE longText = text(1, std::string(400, 'y'));
  HandleTextMessage(longText);
  EXPECT_EQ(lpChat->History[lpChat->NbHistory - 1], "P1> " + std::string(256, 'y'));
  S_NETMESSAGE shorter = text(1, "abcdef");
  shorter.iLength = 3;
  HandleTextMessage(shorter);
  EXPECT_EQ(lpChat->History[lpChat->NbHistory - 1], "P1> abc");

  // While the menus are shown the lobby lists the text instead.
  controls.menus = true;
  const int before = lpChat->NbHistory;
  HandleTextMessage(text(2, "lobby" + nul));
  EXPECT_EQ(controls.lobby, std::vector<std::string>{"P2: lobby (6)"});
  EXPECT_EQ(lpChat->NbHistory, before);
}

TEST_F(ChatTest, TheChatLivesFromMissionStartToClose) {
  cChat* first = lpChat;
  EXPECT_EQ(CreateChat(), first) << "one chat";
  Open();
  DeleteChat();
  EXPECT_EQ(lpChat, nullptr);
  EXPECT_EQ(iChatHookId, -1) << "no hook outlives the chat";
  EXPECT_EQ(window->NbHooks, 0);
  CreateChat();
}

// The chat a mission's world holds, made through the network service: it takes the
// place of one made with no world, the chat's name is its own while it is held, the
// module's close leaves it to its holder, and dropped it ends the line being typed and
// leaves no name behind.
TEST_F(ChatTest, TheWorldsChatIsNamedWhileHeldAndEndsWithItsHolder) {
  lpChat->AddLine("P1", "before the mission");
  cMissionNetwork network;
  std::unique_ptr<IMissionChat> held = network.StartChat();
  ASSERT_NE(held, nullptr);
  ASSERT_NE(lpChat, nullptr);
  EXPECT_EQ(lpChat->NbHistory, 0) << "the chat made with no world went first";
  EXPECT_EQ(CreateChat(), lpChat) << "one chat";
  Open();
  ASSERT_NE(iChatHookId, -1);
  lpChat->AddLine("P2", "in the mission");
  held.reset();
  EXPECT_EQ(lpChat, nullptr);
  EXPECT_EQ(iChatHookId, -1) << "no hook outlives the chat";
  EXPECT_EQ(window->NbHooks, 0);
  EXPECT_EQ(controls.keyActions, 1);

  // The module's own close takes down a chat made with no world, never the world's.
  held = network.StartChat();
  cChat* worlds = lpChat;
  worlds->AddLine("P2", "kept");
  network.CloseChat();
  EXPECT_EQ(lpChat, nullptr);
  EXPECT_EQ(worlds->NbHistory, 1) << "the world's chat stands until its holder drops it";
  held.reset();
  CreateChat();
}

}  // namespace

// Two players of one name are told apart by the same name on every line: the one
// later in the table carries its number, in the texts it sends and in those it
// receives. A name from another machine shows its control characters as '?'.
TEST_F(ChatTest, APlayerHasOneNameEverywhere) {
  lpReseau->Players[2].szName = "P1";
  lpReseau->dwLocalPlayerId = 102;
  lpReseau->iLocalIndex = 2;
  std::strcpy(lpReseau->szPlayerName, "P1");
  EXPECT_EQ(ShownPlayerName(*lpReseau, 1), "P1");
  EXPECT_EQ(ShownPlayerName(*lpReseau, 2), "P1 (3)");
  S_NETMESSAGE m;
  m.sType = 15;
  m.iFrom = 1;
  m.Data = {'h', 'i', 0};
  m.iLength = 3;
  HandleTextMessage(m);
  Open();
  Type("yo\r");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"P1> hi", "P1 (3)> yo"}));

  // A name as the transport gives it: control characters and escapes are not printed.
  lpReseau->Players[2] = S_NETPLAYER{};
  lpReseau->NbPlayers = 2;
  Reseau::OnEnumPlayer(103, 0, "\x01\x02\x1b[31mX\x7f", 0, lpReseau);
  ASSERT_EQ(lpReseau->NbPlayers, 3);
  EXPECT_EQ(lpReseau->Players[2].szName, "???[31mX?");
}
