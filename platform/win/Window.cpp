#include "platform/win/Window.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <memory>
#include <thread>

#include "platform/win/Afx.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Cursor.h"

WindowBackend* CreateSdlWindowBackend();  // SdlBackend.cpp; null when no display

namespace {

// The window layer's state. It is made on first use and never destroyed: the
// application object's destructor, run among the static destructors when the program
// ends through exit(), still closes its window through it.
struct WindowState {
  std::unique_ptr<WindowBackend> backend;
  std::deque<MSG> queue;
  DWORD messageTime = 0;
  int cursorCount = 0;
};

WindowState& State() {
  static WindowState* state = new WindowState;
  return *state;
}

// Close requests from the host: signals counted by their handler, and the desktop's
// quit seen by a backend.
volatile std::sig_atomic_t g_signalsSeen = 0;
volatile std::sig_atomic_t g_signalsTaken = 0;
bool g_quitRequested = false;
volatile std::sig_atomic_t g_modalDepth = 0;

void OnCloseSignal(int sig) {
  // A second signal, or one that comes while a message box waits for its answer
  // (the loop cannot run then), ends the program at once as the signal would.
  if (g_signalsSeen > 0 || g_modalDepth > 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_signalsSeen = g_signalsSeen + 1;
}

// Turns a pending close request into WM_CLOSE for the main window, so that the
// program closes as it does from its close button; without a main window the loop ends.
void TakeCloseRequest() {
  const bool signalled = g_signalsSeen != g_signalsTaken;
  if (!signalled && !g_quitRequested) return;
  g_signalsTaken = g_signalsSeen;
  g_quitRequested = false;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    PostMessage(main->m_hWnd, WM_CLOSE, 0, 0);
  else
    PostQuitMessage(0);
}

DWORD NowMs() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

}  // namespace

void HeadlessBackend::WaitEvents(int) { std::this_thread::yield(); }

void HeadlessBackend::PaintBitmap(HWND, const Bitmap* bmp, int, int) {
  auto& r = GetHeadlessRecord();
  ++r.paints;
  r.lastPaintWidth = bmp ? bmp->width : 0;
  r.lastPaintHeight = bmp ? bmp->height : 0;
}

void HeadlessBackend::ShowSystemCursor(bool show) { GetHeadlessRecord().cursorShown = show; }

HeadlessRecord& GetHeadlessRecord() {
  static HeadlessRecord record;
  return record;
}

WindowBackend* GetWindowBackend() {
  if (!State().backend) {
    const char* headless = std::getenv("SARVEK_HEADLESS");
    if (!(headless && *headless && *headless != '0')) State().backend.reset(CreateSdlWindowBackend());
    if (!State().backend) State().backend = std::make_unique<HeadlessBackend>();
  }
  return State().backend.get();
}

void SetWindowBackend(WindowBackend* backend) { State().backend.reset(backend); }

bool IsHeadlessRun() { return GetWindowBackend()->IsHeadless(); }

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State().queue.push_back(MSG{hwnd, message, wParam, lParam, NowMs(), {0, 0}});
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd || hwnd->destroyed || !hwnd->wnd) return 0;
  if (message == WM_MOUSEMOVE) NoteCursorMove(lParam);
  if (message == WM_MOUSELEAVE) NoteCursorLeave();
  return hwnd->wnd->WindowProc(message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  GetWindowBackend()->PumpEvents();
  TakeCloseRequest();
  for (auto it = State().queue.begin(); it != State().queue.end(); ++it) {
    // WM_QUIT is seen whatever the window filter says.
    if (Matches(*it, hwnd, filterMin, filterMax) || (it->message == WM_QUIT && filterMin == 0 && filterMax == 0)) {
      if (msg) *msg = *it;
      if (removeFlags & PM_REMOVE) {
        State().messageTime = it->time;
        State().queue.erase(it);
      }
      return TRUE;
    }
  }
  // A window waiting to be painted gets its paint message once the queue is empty.
  return FALSE;
}

bool IsCloseRequestPending() {
  TakeCloseRequest();
  const auto& queue = State().queue;
  return std::any_of(queue.begin(), queue.end(),
                     [](const MSG& m) { return m.message == WM_CLOSE || m.message == WM_QUIT; });
}

void DispatchMessagesButClose() {
  GetWindowBackend()->PumpEvents();
  while (!IsCloseRequestPending() && !State().queue.empty()) {
    const MSG msg = State().queue.front();
    State().queue.pop_front();
    State().messageTime = msg.time;
    DispatchMessage(&msg);
  }
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  for (;;) {
    if (PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
    GetWindowBackend()->WaitEvents(100);
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg->hwnd) return 0;
  if (msg->message == WM_PAINT) msg->hwnd->invalid = false;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void ClearMessageQueue() { State().queue.clear(); }
size_t GetQueuedMessageCount() { return State().queue.size(); }

HWND CreateWindowHandle(CWnd* owner, DWORD exStyle, const char* title, DWORD style, int x, int y, int width,
                        int height) {
  auto* h = new HWND__;
  h->wnd = owner;
  h->title = title ? title : "";
  h->x = x;
  h->y = y;
  h->width = width;
  h->height = height;
  h->style = style;
  h->exStyle = exStyle;
  if (!GetWindowBackend()->CreateNativeWindow(h)) {
    delete h;
    return nullptr;
  }
  return h;
}

void DestroyWindowHandle(HWND hwnd) {
  if (!hwnd) return;
  GetWindowBackend()->DestroyNativeWindow(hwnd);
  // Messages still queued for it are dropped.
  for (auto it = State().queue.begin(); it != State().queue.end();)
    it = it->hwnd == hwnd ? State().queue.erase(it) : it + 1;
  delete hwnd;
}

BOOL IsWindow(HWND hwnd) { return hwnd && !hwnd->destroyed; }

BOOL ShowWindow(HWND hwnd, int cmd) {
  if (!hwnd) return FALSE;
  bool was = hwnd->visible;
  hwnd->visible = cmd != SW_HIDE;
  GetWindowBackend()->ShowNativeWindow(hwnd, hwnd->visible);
  return was;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  if (!hwnd) return FALSE;
  if (!hwnd->invalid) {
    hwnd->invalid = true;
    PostMessage(hwnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!hwnd || !hwnd->invalid) return TRUE;
  // The pending paint message is handled now rather than from the queue.
  for (auto it = State().queue.begin(); it != State().queue.end(); ++it)
    if (it->hwnd == hwnd && it->message == WM_PAINT) {
      State().queue.erase(it);
      break;
    }
  hwnd->invalid = false;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!hwnd) return FALSE;
  hwnd->title = text ? text : "";
  GetWindowBackend()->SetNativeTitle(hwnd);
  return TRUE;
}

int GetSystemMetrics(int index) {
  int w = 0, h = 0;
  GetWindowBackend()->GetWorkArea(w, h);
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return w;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return h;
  }
  return 0;
}

int ShowCursor(BOOL show) {
  State().cursorCount += show ? 1 : -1;
  GetWindowBackend()->ShowSystemCursor(State().cursorCount >= 0);
  return State().cursorCount;
}

void PaintBitmap(HWND hwnd, HBITMAP bitmap, int x, int y) {
  if (!hwnd || !bitmap) return;
  GetWindowBackend()->PaintBitmap(hwnd, GetBitmapData(bitmap), x, y);
}

DWORD GetMessageTime() { return State().messageTime; }

void InstallCloseSignals() {
  g_signalsSeen = 0;
  g_signalsTaken = 0;
  std::signal(SIGINT, OnCloseSignal);
  std::signal(SIGTERM, OnCloseSignal);
}

void RequestProgramClose() { g_quitRequested = true; }

void EnterModalWait() { g_modalDepth = g_modalDepth + 1; }
void LeaveModalWait() {
  if (g_modalDepth > 0) g_modalDepth = g_modalDepth - 1;
}
