/*
 * Sends window messages straight to the main window and checks where they end up: in the hook
 * table, in the menus' input record or in the state machine. The test hooks and the state
 * callbacks write to one shared log, so a test can compare what ran and in which order. The
 * fixture swaps the state table for recorders before any state is pushed and puts the real table
 * back afterwards. Since pushing a state logs an entry too, tests clear the log between their
 * set-up and the message under test. The splash tests use no fixture: each builds its own window
 * over a temporary data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SarvekApp.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// Hook entries read "name:message" with the message in decimal: WM_MOUSEMOVE (0x200) from h7 gives
// "h7:512", and WM_LBUTTONDOWN gives 513.
std::vector<std::string> windowCalls;

// Returning 1 lets the message go on to the later hooks and then to the menus. The user pointer
// must be a C string, as it is turned into a std::string on each call.
BYTE PassHook(void* user, HWND, UINT message, WPARAM, LPARAM) {
  windowCalls.push_back(std::string(static_cast<const char*>(user)) + ":" + std::to_string(message));
  return 1;
}

// Returning 0 ends the message's route here: neither the later hooks nor the menus receive it.
BYTE ConsumeHook(void* user, HWND, UINT message, WPARAM, LPARAM) {
  windowCalls.push_back(std::string(static_cast<const char*>(user)) + ":" + std::to_string(message));
  return 0;
}

void RecordFrame() { windowCalls.push_back("frame"); }
void RecordEnter() { windowCalls.push_back("enter"); }
void RecordLeave() { windowCalls.push_back("leave"); }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageQueue();
    windowCalls.clear();
    ResetStateMachine();
    // Every row is replaced, so whichever state a test pushes, no real view or menu code runs.
    for (auto& row : GameStateTable) row = {RecordFrame, RecordEnter, RecordLeave};
    wnd = new CWndSarvek;
    lpWndSarvek = wnd;
    app.m_pMainWnd = wnd;
    ASSERT_TRUE(wnd->CreateEx(WS_EX_TOPMOST, "c", "title", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr));
    InitPackReseau();
  }
  // Runs after every test, including those that never opened the menus and those whose window
  // close has already shut the network module, so both closes have to accept a module that is
  // absent.
  void TearDown() override {
    ClosePackMenus();
    ClosePackReseau();
    ResetStateMachine();
    InitStateTable();
    ClearMessageQueue();
    // The application object deletes the main window.
  }

  CSarvekApp app;
  // Owned by the application object through m_pMainWnd; a delete here would free it twice.
  CWndSarvek* wnd = nullptr;
};

TEST_F(MainWindowTest, HookTableFillsAndShrinks) {
  static const char* names[16] = {"h0", "h1", "h2",  "h3",  "h4",  "h5",  "h6",  "h7",
                                  "h8", "h9", "h10", "h11", "h12", "h13", "h14", "h15"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(wnd->AddHook(PassHook, const_cast<char*>(names[i])), i);
  EXPECT_EQ(wnd->AddHook(PassHook, nullptr), -1) << "a 17th hook is refused";
  EXPECT_EQ(wnd->NbHooks, 16);

  // NbHooks is one past the highest used slot, not the number of live hooks. Removing 7, 14 and 13
  // leaves slot 15 in use, so it stays 16; removing 15 then drops it past 14 and 13 to 13, with
  // slot 12 the last used.
  struct Step {
    int remove;
    int expectedCount;
  } steps[] = {
      {7, 16},             // a middle slot: the count stays
      {14, 16},            // below the last used one: the count stays
      {13, 16}, {15, 13},  // the last one: the count falls past every empty slot below it
      {-1, 13},            // ignored
  };
  for (const auto& s : steps) {
    wnd->RemoveHook(s.remove);
    EXPECT_EQ(wnd->NbHooks, s.expectedCount) << "after removing " << s.remove;
  }

  windowCalls.clear();
  wnd->SendMessage(WM_MOUSEMOVE, 0, 0);
  // Slots 0 to 12 remain and slot 7 is empty, hence 12 calls.
  ASSERT_EQ(windowCalls.size(), 12u);
  for (const auto& c : windowCalls) EXPECT_NE(c, "h7:512") << "an emptied slot is skipped";
  // The new hook goes to the end, at 13, although slot 7 is free.
  EXPECT_EQ(wnd->AddHook(PassHook, const_cast<char*>("again")), 13);
}

TEST_F(MainWindowTest, ConsumingHookKeepsMessageFromMenusAndLaterHooks) {
  InitPackMenus();
  bMenusActive = 0;  // as during a video, when the hooks are reached
  wnd->AddHook(PassHook, const_cast<char*>("first"));
  int consumer = wnd->AddHook(ConsumeHook, const_cast<char*>("eater"));
  wnd->AddHook(PassHook, const_cast<char*>("last"));

  EXPECT_EQ(wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)), 0);
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"first:513", "eater:513"}));
  EXPECT_EQ(lpMenus->Input().bLeftButton, 0);

  // With the consumer gone the same click passes the two remaining hooks and reaches the menus,
  // which record it even while bMenusActive is 0.
  wnd->RemoveHook(consumer);
  wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
  EXPECT_EQ(lpMenus->Input().bLeftButton, 1);
}

TEST_F(MainWindowTest, ActiveMenusSkipTheHooks) {
  InitPackMenus();
  ASSERT_EQ(bMenusActive, 1);
  wnd->AddHook(ConsumeHook, const_cast<char*>("eater"));
  wnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(33, 44));
  EXPECT_TRUE(windowCalls.empty());
  EXPECT_EQ(lpMenus->Input().iMouseX, 33);
  EXPECT_EQ(lpMenus->Input().iMouseY, 44);
}

TEST_F(MainWindowTest, MenuInputRecord) {
  InitPackMenus();
  // Held keys set bKeyPressed, while a wheel notch has no release and sets bNewKey instead, with
  // the codes of the up (18) and down (17) arrows. A letter's WM_KEYDOWN leaves the record
  // untouched; its character arrives through WM_CHAR.
  struct Case {
    UINT message;
    WPARAM wParam;
    int keyCode, keyPressed, newKey;
  } cases[] = {
      {WM_KEYDOWN, VK_PRIOR, 24, 1, 0},
      {WM_KEYDOWN, VK_NEXT, 25, 1, 0},
      {WM_KEYDOWN, VK_END, 23, 1, 0},
      {WM_KEYDOWN, VK_HOME, 22, 1, 0},
      {WM_KEYDOWN, VK_LEFT, 19, 1, 0},
      {WM_KEYDOWN, VK_UP, 18, 1, 0},
      {WM_KEYDOWN, VK_RIGHT, 20, 1, 0},
      {WM_KEYDOWN, VK_DOWN, 17, 1, 0},
      {WM_KEYDOWN, VK_DELETE, 21, 1, 0},
      {WM_KEYDOWN, 'A', 0, 0, 0},
      {WM_CHAR, 'a', 'a', 1, 0},
      {WM_CHAR, 13, 13, 1, 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 18, 0, 1},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 17, 0, 1},
  };
  for (const auto& c : cases) {
    // Fresh menus for each message: nothing held from the one before.
    ClosePackMenus();
    InitPackMenus();
    wnd->SendMessage(c.message, c.wParam, 0);
    EXPECT_EQ(lpMenus->Input().iKeyCode, c.keyCode) << "message " << c.message << " key " << c.wParam;
    EXPECT_EQ(lpMenus->Input().bKeyPressed, c.keyPressed) << "message " << c.message << " key " << c.wParam;
    EXPECT_EQ(lpMenus->Input().bNewKey, c.newKey) << "message " << c.message << " key " << c.wParam;
  }

  wnd->SendMessage(WM_CHAR, 'a', 0);
  wnd->SendMessage(WM_KEYUP, VK_SHIFT, 0);
  EXPECT_EQ(lpMenus->Input().bKeyPressed, 1) << "releasing Shift keeps the held key";
  // The key-up carries the virtual key 'A' (65) while the held character is 'a' (97), yet it still
  // ends the hold.
  wnd->SendMessage(WM_KEYUP, 'A', 0);
  EXPECT_EQ(lpMenus->Input().bKeyPressed, 0);

  wnd->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  wnd->SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(lpMenus->Input().bDoubleClick, 1);
  EXPECT_EQ(lpMenus->Input().bRightButton, 1);
  wnd->SendMessage(WM_LBUTTONUP, 0, 0);
  wnd->SendMessage(WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(lpMenus->Input().bDoubleClick, 0);
  EXPECT_EQ(lpMenus->Input().bLeftButton, 0);
  EXPECT_EQ(lpMenus->Input().bRightButton, 0);
}

TEST_F(MainWindowTest, FocusLossPausesOnlyOnePlayerGames) {
  struct Case {
    BYTE network;
    BYTE activeAfterLoss;
  } cases[] = {{0, 0}, {1, 1}};
  for (const auto& c : cases) {
    lpReseau->bNetworkSession = c.network;
    wnd->bActive = 1;
    wnd->bGameLoop = 1;
    PushState(STATE_MISSION);
    windowCalls.clear();

    wnd->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(wnd->bActive, c.activeAfterLoss) << "network " << int(c.network);
    // OnIdle's result tells the message loop whether to call again: FALSE lets it wait for the
    // next message, so a paused one-player game stops stepping.
    EXPECT_EQ(app.OnIdle(0), c.activeAfterLoss ? TRUE : FALSE);
    EXPECT_EQ(windowCalls.size(), c.activeAfterLoss ? 1u : 0u) << "the game steps only while active";

    wnd->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(wnd->bActive, 1);
    EXPECT_EQ(GetQueuedMessageCount(), 0u) << "regaining the focus posts nothing";
    // Empties the stack so that the second case starts without the first one's mission.
    ResetStateMachine();
  }
}

TEST_F(MainWindowTest, IdleStepsOnlyWhileTheGameLoopRuns) {
  PushState(STATE_MENU);
  windowCalls.clear();
  wnd->bGameLoop = 0;
  EXPECT_EQ(app.OnIdle(0), FALSE);
  wnd->bGameLoop = 1;
  EXPECT_EQ(app.OnIdle(0), TRUE);
  // The single entry belongs to the second call, which shows that the first ran no frame.
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"frame"}));
}

TEST_F(MainWindowTest, CloseDuringAMissionLeavesTheStackAsItIs) {
  PushState(STATE_MISSION);
  PushState(STATE_SURFACE);
  windowCalls.clear();
  wnd->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(windowCalls.empty()) << "no state is left by a plain close";
  EXPECT_EQ(GetStateDepth(), 2);
  EXPECT_EQ(lpReseau, nullptr) << "the program-level close ran";
  EXPECT_EQ(wnd->m_hWnd, nullptr) << "the window is gone";
  MSG msg;
  // PM_REMOVE also takes the quit message off the queue.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(MainWindowTest, QuitRequestPopsAllStatesThenCloses) {
  bFinMission = 0;
  PushState(STATE_MISSION);
  PushState(STATE_ANTHILL);
  windowCalls.clear();
  wnd->SendMessage(WM_USER, 0, 0);
  EXPECT_EQ(bFinMission, 1);
  // Unlike a plain close, this request leaves each state first. Both rows share one recorder, so
  // the log proves two leaves but not which state went first.
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"leave", "leave"}));
  EXPECT_EQ(GetStateDepth(), 0);
  EXPECT_EQ(wnd->m_hWnd, nullptr);
}

TEST(MainWindowSplash, PaintedOnlyUntilTheGameLoopRuns) {
  TempDataFolder folder;
  Bitmap picture;
  picture.width = 320;
  picture.height = 240;
  picture.pixels.assign(320 * 240, 0xFF336699u);
  // The picture must be on disk before the window object is constructed, because the constructor
  // loads it.
  ASSERT_TRUE(WriteBmpFile("sarvek.bmp", picture));

  CWndSarvek wnd;
  ASSERT_NE(wnd.hSplash, nullptr);
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, "c", "t", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr));
  HeadlessRecord& record = GetHeadlessRecord();
  // Paints are compared with this starting count, not with zero, because the record is not created
  // by this test.
  int before = record.paints;
  wnd.SendMessage(WM_PAINT, 0, 0);
  EXPECT_EQ(record.paints, before + 1);
  EXPECT_EQ(record.lastPaintWidth, 320);
  EXPECT_EQ(record.lastPaintHeight, 240);
  wnd.bGameLoop = 1;
  wnd.SendMessage(WM_PAINT, 0, 0);
  EXPECT_EQ(record.paints, before + 1);
  ClearMessageQueue();
}

TEST(MainWindowSplash, MissingPictureLeavesTheSplashBlank) {
  TempDataFolder folder;
  CWndSarvek wnd;
  EXPECT_EQ(wnd.hSplash, nullptr);
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, "c", "t", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr));
  wnd.SendMessage(WM_PAINT, 0, 0);  // nothing to paint, nothing fails
  ClearMessageQueue();
}

}  // namespace
