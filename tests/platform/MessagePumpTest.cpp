#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Afx.h"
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

}  // namespace
