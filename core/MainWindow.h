// The main window: its hook table, its focus and game-loop bytes. The window's
// message handling belongs to the application; the rest of the game reaches the
// window through lpWndSarvek.
#pragma once
#include "platform/win/Afx.h"

// A message hook: returns non-zero to let the message go on, 0 to consume it.
typedef BYTE (*WindowHookProc)(void* user, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWndSarvek : public CWnd {
 public:
  enum { NB_HOOKS = 16 };
  struct Hook {
    WindowHookProc callback;
    void* user;
  };

  CWndSarvek();
  ~CWndSarvek() override;

  int AddHook(WindowHookProc callback, void* user);
  void RemoveHook(int slot);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  Hook Hooks[NB_HOOKS];
  int NbHooks;
  HBITMAP hSplash;
  BYTE bActive;
  BYTE bGameLoop;

 private:
  void FeedMenuInput(UINT message, WPARAM wParam, LPARAM lParam);
};

// The main window, from its creation by the application to the end of the program.
extern CWndSarvek* lpWndSarvek;

// The end-of-mission byte: set when the player quits a straight-to-mission game.
extern BYTE bFinMission;
