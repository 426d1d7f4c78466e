#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/win/Afx.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageBoxText.h"
#include "platform/win/MessagePump.h"
#include "platform/win/Window.h"

namespace {

class RecordingWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
    seen.push_back({message, lParam});
    return 0;
  }
  struct Seen {
    UINT message;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

TEST(MessagePumpTest, OnlyMouseMovesAreTakenAndDispatchedInOrder) {
  ClearMessageQueue();
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "c", "pump", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr));
  ClearMessageQueue();
  wnd.seen.clear();
  PostMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 2));
  PostMessage(wnd.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
  PostMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  PostMessage(wnd.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
  PostMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));

  PumpMouseMoves();

  const std::vector<RecordingWnd::Seen> expected = {
      {WM_MOUSEMOVE, MAKELPARAM(1, 2)}, {WM_MOUSEMOVE, MAKELPARAM(3, 4)}, {WM_MOUSEMOVE, MAKELPARAM(5, 6)}};
  EXPECT_EQ(wnd.seen, expected);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(GetQueuedMessageCount(), 0u);

  wnd.seen.clear();
  PumpMouseMoves();  // nothing queued: nothing happens
  EXPECT_TRUE(wnd.seen.empty());
  wnd.DestroyWindow();
  ClearMessageQueue();
}

// The main window of a test application: closing it ends the loop, as it does in
// the program.
class ClosingWnd : public RecordingWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    RecordingWnd::WindowProc(message, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
  }
};

class CountingApp : public CWinApp {
 public:
  BOOL OnIdle(LONG) override {
    if (++passes == stopAfter) {
      if (m_pMainWnd)
        ::PostMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
      else
        PostQuitMessage(0);
    }
    return TRUE;
  }
  int passes = 0;
  int stopAfter = -1;
};

// The ways to ask the program to close from outside it.
struct CloseRequest {
  const char* name;
  void (*request)();
};
const CloseRequest kOutsideRequests[] = {
    {"SIGINT", [] { std::raise(SIGINT); }},
    {"SIGTERM", [] { std::raise(SIGTERM); }},
    {"quit event", [] { RequestProgramClose(); }},
};

TEST(CloseRequestTest, ASignalOrTheDesktopsQuitClosesTheMainWindow) {
  for (const CloseRequest& c : kOutsideRequests) {
    SCOPED_TRACE(c.name);
    ClearMessageQueue();
    InstallCloseSignals();
    CountingApp app;
    auto* wnd = new ClosingWnd;
    ASSERT_TRUE(wnd->CreateEx(0, "c", "main", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr));
    app.m_pMainWnd = wnd;
    wnd->seen.clear();
    c.request();
    // Nothing happens in the signal handler itself: the loop sees the request.
    EXPECT_TRUE(wnd->seen.empty());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the window was closed and destroyed";
    const RecordingWnd::Seen close{WM_CLOSE, 0};
    EXPECT_EQ(std::count(wnd->seen.begin(), wnd->seen.end(), close), 1);
    delete wnd;
    ClearMessageQueue();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

TEST(CloseRequestDeathTest, ASecondSignalOrOneDuringAMessageBoxEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallCloseSignals();
        std::raise(SIGINT);  // the first one asks for the close
        std::raise(SIGINT);  // the loop did not run: the second one ends the program
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(
      {
        InstallCloseSignals();
        EnterModalWait();
        std::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// A wait nested in the game's loop dispatches the window's messages up to a close
// request, which it leaves to the main loop: closing under the wait would free what it
// still uses.
TEST(CloseRequestTest, AWaitLeavesTheCloseRequestToTheMainLoop) {
  std::vector<CloseRequest> requests = {
      {"close button", [] { ::PostMessage(AfxGetMainWnd()->m_hWnd, WM_CLOSE, 0, 0); }},
      {"loop's end", [] { PostQuitMessage(0); }},
  };
  requests.insert(requests.end(), std::begin(kOutsideRequests), std::end(kOutsideRequests));
  for (const CloseRequest& c : requests) {
    SCOPED_TRACE(c.name);
    ClearMessageQueue();
    InstallCloseSignals();
    CountingApp app;
    app.stopAfter = 50;  // a close lost by the wait still ends the test
    auto* wnd = new ClosingWnd;
    ASSERT_TRUE(wnd->CreateEx(0, "c", "main", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr));
    app.m_pMainWnd = wnd;
    ClearMessageQueue();
    wnd->seen.clear();
    PostMessage(wnd->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(IsCloseRequestPending());
    DispatchMessagesButClose();
    const std::vector<RecordingWnd::Seen> pressed = {{WM_KEYDOWN, 0}};
    EXPECT_EQ(wnd->seen, pressed);

    c.request();
    PostMessage(wnd->m_hWnd, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(IsCloseRequestPending());
    DispatchMessagesButClose();
    EXPECT_EQ(wnd->seen, pressed) << "nothing more is dispatched once the program closes";
    EXPECT_EQ(GetQueuedMessageCount(), 2u);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_LT(app.passes, 50) << "the main loop met the request";
    if (app.m_pMainWnd) wnd->DestroyWindow();
    delete wnd;
    ClearMessageQueue();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

// A backend with a display that refreshes every 20 ms; its waits sleep for real.
class PacedBackend : public HeadlessBackend {
 public:
  explicit PacedBackend(int refreshMs) : interval(refreshMs) {}
  bool IsHeadless() const override { return interval == 0; }
  int FrameIntervalMs() const override { return interval; }
  void WaitEvents(int timeoutMs) override {
    ++waits;
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  int interval;
  int waits = 0;
};

TEST(FramePacingTest, WithAWindowIdlePassesComeOncePerPictureHeadlessAsFastAsTheyCan) {
  const int passes = 10;
  for (int interval : {20, 0}) {
    SCOPED_TRACE(interval);
    auto* backend = new PacedBackend(interval);
    SetWindowBackend(backend);
    ClearMessageQueue();
    CountingApp app;
    app.stopAfter = passes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Run(), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(app.passes, passes);
    if (interval) {
      EXPECT_GE(took, std::chrono::milliseconds((passes - 1) * interval));
      // The loop sleeps until the next picture rather than spinning.
      EXPECT_LT(backend->waits, 3 * passes);
    } else {
      // Never waiting for a picture is what makes it as fast as it can: a busy machine
      // may still take longer than the pictures would.
      EXPECT_EQ(backend->waits, 0);
    }
    SetWindowBackend(nullptr);
    ClearMessageQueue();
  }
}

}  // namespace

namespace {

// A message box's text as the window shows it: every line within the width, a long
// path cut after one of its separators, and nothing of the text lost.
// The text without its line breaks and the blanks the wrap replaced.
std::string Joined(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\n' && c != ' ') out += c;
  return out;
}

}  // namespace

TEST(MessageBoxText, LinesFitTheWidthAndKeepEveryCharacter) {
  const struct {
    const char* what;
    std::string text;
    std::string wrapped;  // empty: only the width and the characters are checked
  } cases[] = {
      {"a short text", "Saved.", "Saved."},
      {"its own lines kept", "one\ntwo", "one\ntwo"},
      {"broken at a blank", "aaaa bbbb cccc", "aaaa bbbb\ncccc"},
      {"a path broken after a separator", "x .\\SAVEGAME\\J\\Broken.SAV y", ""},
      {"a word without a place to break", std::string(25, 'w'), ""},
      {"the refusal of a damaged save",
       "The saved game \".\\SAVEGAME\\J\\Broken.SAV\" cannot be loaded: it is damaged, or it was made for "
       "another level or set-up.",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t width = 10;
    const std::string out = WrapMessageBoxText(c.text, width);
    if (!c.wrapped.empty()) {
      EXPECT_EQ(out, c.wrapped);
    }
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), width) << line;
    EXPECT_EQ(Joined(out), Joined(c.text));
  }
  EXPECT_EQ(WrapMessageBoxText("a\\very\\long\\path", 8), "a\\very\\\nlong\\\npath");
}

// A box shows the game's paths with this system's slashes; the record keeps the text the
// game gave.
TEST(MessageBoxText, PathsAreShownWithSlashes) {
  ClearMessageBoxRecords();
  const std::string text = "The saved game \".\\SAVEGAME\\J\\F.SAV\" cannot be written.";
  ::testing::internal::CaptureStderr();
  MessageBox(nullptr, text.c_str(), "Save", MB_OK);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[Save] The saved game \"./SAVEGAME/J/F.SAV\" cannot be written.\n");
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, text);
  EXPECT_EQ(MessageBoxShownText("a\\b/c"), "a/b/c");
  ClearMessageBoxRecords();
}
