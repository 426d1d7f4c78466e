// The mouse as a player moves it in a real window: SDL events pushed into the
// SDL backend come out of the message queue as the window's mouse messages, in
// the game's own coordinates, whichever way the loop takes them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Afx.h"
#include "platform/win/Cursor.h"
#include "platform/win/MessagePump.h"
#include "platform/win/SdlBackend.h"
#include "platform/win/Window.h"

namespace {

// A message's position, for readable failures.
std::pair<int, int> At(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
std::pair<int, int> At(int x, int y) { return {x, y}; }

class MouseWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) seen.push_back({message, wParam, lParam});
    return 0;
  }
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Seen> seen;
};

// A 640x480 game window on SDL's offscreen video driver, made through the
// backend choice the program itself goes through.
class SdlInputTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* headless = std::getenv("SARVEK_HEADLESS");
    savedHeadless = headless ? headless : "";
    hadHeadless = headless != nullptr;
    // Like the display's offscreen pictures, the video driver and its OpenGL
    // library stay loaded for the rest of the run once started (the game window
    // asks for OpenGL, and unloading the library with its window loses track of
    // what it holds).
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
      SDL_GL_LoadLibrary(nullptr);  // without it the backend makes a window without OpenGL
    }
    setenv("SARVEK_HEADLESS", "0", 1);
    SetWindowBackend(nullptr);
    ASSERT_FALSE(GetWindowBackend()->IsHeadless());
    ASSERT_TRUE(wnd.CreateEx(0, "c", "mouse", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr));
    window = GetSdlWindow(wnd.m_hWnd);
    ASSERT_NE(window, nullptr);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ClearMessageQueue();
  }

  void TearDown() override {
    wnd.DestroyWindow();
    ClearMessageQueue();
    SetWindowBackend(nullptr);
    if (hadHeadless)
      setenv("SARVEK_HEADLESS", savedHeadless.c_str(), 1);
    else
      unsetenv("SARVEK_HEADLESS");
  }

  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  void PushButton(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  MouseWnd wnd;
  SDL_Window* window = nullptr;
  bool hadHeadless = false;
  std::string savedHeadless;
};

// The in-game frame takes only the mouse moves out of the queue between its
// systems; the cursor is drawn where the last one says, and the position the
// cursor starts from at the next mission is the same.
TEST_F(SdlInputTest, MovesReachTheWindowThroughTheInGamePumpAndSetTheCursorPosition) {
  PushMotion(300, 200);
  PushMotion(310, 210);
  PumpMouseMoves();
  ASSERT_EQ(wnd.seen.size(), 2u);
  EXPECT_EQ(wnd.seen[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(At(wnd.seen[0].lParam), At(300, 200));
  EXPECT_EQ(At(wnd.seen[1].lParam), At(310, 210));
  POINT p{-1, -1};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 310);
  EXPECT_EQ(p.y, 210);
  EXPECT_EQ(GetQueuedMessageCount(), 0u);
}

// A player who enlarges the window still points in the picture's pixels: the
// picture is stretched over the window, so the positions are scaled back.
TEST_F(SdlInputTest, InAnEnlargedWindowPositionsStayInThePicturesPixels) {
  SDL_SetWindowSize(window, 1280, 960);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 960);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  PushMotion(620, 410);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1278, 958);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(At(msg.lParam), At(310, 205));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(At(msg.lParam), At(639, 479));
}

// The buttons come out of the main loop's queue in the order they were pressed,
// at the place of the press.
TEST_F(SdlInputTest, ButtonsBecomeTheirMessagesAtThePlaceOfThePress) {
  struct Case {
    Uint32 type;
    Uint8 button;
    Uint8 clicks;
    UINT message;
  } cases[] = {
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, WM_RBUTTONDOWN},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, WM_RBUTTONUP},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONUP},
  };
  int x = 10;
  for (const Case& c : cases) PushButton(c.type, c.button, c.clicks, x++, 400);
  x = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, wnd.m_hWnd);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(At(msg.lParam), At(x++, 400));
  }
  EXPECT_EQ(GetQueuedMessageCount(), 0u);
}

}  // namespace
