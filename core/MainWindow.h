// The main window as the game sees it: its table of message hooks and its focus and
// game-loop bytes. The application's window (`CWndSarvek`, app/SarvekApp.h) derives
// from it and handles the messages; the rest of the game reaches the window through
// lpWndSarvek.
#pragma once
#include "platform/win/Afx.h"

// A message hook: returns non-zero to let the message go on, 0 to consume it.
typedef BYTE (*WindowHookProc)(void* user, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CMainWindow : public CWnd {
 public:
  enum { NB_HOOKS = 16 };
  struct Hook {
    WindowHookProc callback;
    void* user;
  };

  CMainWindow();
  ~CMainWindow() override;

  // The next slot, or -1 when all 16 are used.
  int AddHook(WindowHookProc callback, void* user);
  // -1 is ignored; the hook count shrinks past every trailing empty slot.
  void RemoveHook(int slot);
  // Hands the message to the hooks in slot order, empty slots skipped: false as soon
  // as one consumes it.
  bool CallHooks(UINT message, WPARAM wParam, LPARAM lParam);

  Hook Hooks[NB_HOOKS];
  int NbHooks;
  BYTE bActive;
  BYTE bGameLoop;
};

// The main window, from its creation by the application to the end of the program.
extern CMainWindow* lpWndSarvek;

// The end-of-mission byte: set when the player quits a straight-to-mission game.
extern BYTE bFinMission;
