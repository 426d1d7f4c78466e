// The application and window objects the game derives its own from, with the
// message loop and its idle processing.
#pragma once
#include <string>

#include "platform/win/Win.h"
#include "platform/win/Window.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                HWND parent, void* menu);
  BOOL DestroyWindow();
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }

  // The window procedure; the base one does the default processing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What is left to do once the window is gone.
  virtual void PostNcDestroy() {}

  HWND m_hWnd = nullptr;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};

class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;
  std::string m_strFileName;
};

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  // The message loop with idle processing; returns the exit code. With a window the
  // idle passes come at most once per picture of the display; headless, at once.
  virtual int Run();
  // Called while no message waits; TRUE asks for more idle calls at once.
  virtual BOOL OnIdle(LONG count);
  virtual int ExitInstance();

  void ParseCommandLine(CCommandLineInfo& info);
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  void AfxEnableControlContainer() {}
  BOOL Enable3dControls() { return TRUE; }

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  std::string m_strCommandLine;
  LPSTR m_lpCmdLine = nullptr;
  std::string m_pszAppName;
  int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
const char* AfxRegisterWndClass(UINT classStyle, void* cursor = nullptr, void* background = nullptr,
                                void* icon = nullptr);
#define BLACK_BRUSH 4
void* GetStockObject(int object);

// The program's entry: builds the command line from argv (the words after the
// program name, joined by blanks), installs the close signals, then InitInstance,
// Run and the exit code.
int AfxWinMain(int argc, char** argv);

// A headless run can be stopped after a number of idle passes: the loop then posts
// WM_CLOSE to the main window. 0 (the default) means no limit. The environment
// variable SARVEK_IDLE_PASSES sets it at start. SARVEK_FIXED_STEP_MS=N puts the run on
// a fixed-step clock: time moves on by N ms at each idle pass, whatever the host does.
void SetIdlePassLimit(long passes);
long GetIdlePassCount();
