// The application object and the main window.
#pragma once
#include "core/MainWindow.h"
#include "platform/win/Afx.h"

// The application's main window: the splash picture until the game loop runs, and
// the handling of every message (engine, hooks, menus' input, focus, close, quit).
class CWndSarvek : public CMainWindow {
 public:
  CWndSarvek();
  ~CWndSarvek() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HBITMAP hSplash;

 private:
  void FeedMenuInput(UINT message, WPARAM wParam, LPARAM lParam);
};

class CSarvekApp : public CWinApp {
 public:
  CSarvekApp();
  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG count) override;
  // 1 when a save the program was to keep failed, else the quit message's status.
  int ExitInstance() override;
  ~CSarvekApp() override;
};
