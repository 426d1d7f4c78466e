#include "platform/win/Afx.h"

#include <chrono>
#include <cstdlib>

#include "platform/SafeFile.h"
#include "platform/win/Time.h"

namespace {
CWinApp* g_app = nullptr;
long g_idleLimit = 0;
long g_idlePasses = 0;
bool g_closePosted = false;
// A run on a fixed-step clock: the time source moves on by a fixed number of
// milliseconds at each idle pass instead of following the host's clock.
ManualClock g_fixedClock;
DWORD g_fixedStepMs = 0;

void CountIdlePass() {
  ++g_idlePasses;
  if (g_fixedStepMs) g_fixedClock.Advance(g_fixedStepMs);
  if (g_idleLimit > 0 && g_idlePasses >= g_idleLimit && !g_closePosted) {
    g_closePosted = true;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
      ::PostMessage(main->m_hWnd, WM_CLOSE, 0, 0);
    else
      PostQuitMessage(0);
  }
}

// With a window shown, idle passes (each one a frame of the game) come at most once
// per picture of the display, so that a game with little to do leaves the processor
// alone; a headless run goes as fast as it can. Messages are let in while waiting.
class FramePacer {
 public:
  bool Due() {
    const int interval = GetWindowBackend()->FrameIntervalMs();
    if (interval <= 0) return true;
    const auto now = std::chrono::steady_clock::now();
    const auto step = std::chrono::milliseconds(interval);
    if (now < next) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
      GetWindowBackend()->WaitEvents(static_cast<int>(wait.count()));
      return false;
    }
    // A pass that came late does not make the following ones come early.
    next = now - next < step ? next + step : now + step;
    return true;
  }

 private:
  std::chrono::steady_clock::time_point next{};
};
}  // namespace

CWnd::~CWnd() {
  if (m_hWnd) {
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    h->wnd = nullptr;
    DestroyWindowHandle(h);
  }
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND,
                    void*) {
  m_hWnd = CreateWindowHandle(this, exStyle, windowName, style, x, y, width, height);
  if (!m_hWnd) return FALSE;
  SendMessage(WM_CREATE, 0, 0);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd || m_hWnd->destroyed) return FALSE;
  HWND h = m_hWnd;
  h->destroyed = false;
  SendMessage(WM_DESTROY, 0, 0);
  SendMessage(WM_NCDESTROY, 0, 0);
  h->destroyed = true;
  if (m_hWnd == h) {
    m_hWnd = nullptr;
    h->wnd = nullptr;
    DestroyWindowHandle(h);
  }
  CWinApp* app = AfxGetApp();
  bool wasMain = app && app->m_pMainWnd == this;
  if (wasMain) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  PostNcDestroy();
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow();
  return 0;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "") { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG msg;
  FramePacer pacer;
  for (;;) {
    while (idle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!pacer.Due()) continue;
      BOOL more = OnIdle(idleCount++);
      CountIdlePass();
      if (!more) idle = false;
    }
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Nothing to do: wait for the host, then give the idle processing another turn.
      GetWindowBackend()->WaitEvents(GetWindowBackend()->IsHeadless() ? 1 : 100);
      if (GetWindowBackend()->IsHeadless()) CountIdlePass();
      idle = true;
      idleCount = 0;
      continue;
    }
    do {
      if (!GetMessage(&msg, nullptr, 0, 0)) {
        m_nExitCode = static_cast<int>(msg.wParam);
        return ExitInstance();
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      idle = true;
      idleCount = 0;
    } while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo&) {}
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo&) { return TRUE; }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

const char* AfxRegisterWndClass(UINT, void*, void*, void*) { return "SarvekWindow"; }
void* GetStockObject(int) { return nullptr; }

void SetIdlePassLimit(long passes) {
  g_idleLimit = passes;
  g_idlePasses = 0;
  g_closePosted = false;
}
long GetIdlePassCount() { return g_idlePasses; }

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  std::string cmd;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmd += ' ';
    cmd += argv[i];
  }
  app->m_strCommandLine = cmd;
  app->m_lpCmdLine = app->m_strCommandLine.data();
  InstallCloseSignals();
  IgnoreFileSizeSignal();
  if (const char* limit = std::getenv("SARVEK_IDLE_PASSES")) SetIdlePassLimit(std::atol(limit));
  if (const char* step = std::getenv("SARVEK_FIXED_STEP_MS"); step && std::atol(step) > 0) {
    g_fixedStepMs = static_cast<DWORD>(std::atol(step));
    g_fixedClock.tickCount = 1;
    g_fixedClock.counter = g_fixedClock.frequency / 1000;
    SetManualClock(&g_fixedClock);
  }
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
