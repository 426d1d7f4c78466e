/*
 * Keeps a fixed table of message callbacks, offered each message in turn, and the global through
 * which other code finds the window.
 */
#include "core/MainWindow.h"

CMainWindow* lpWndSarvek = nullptr;
BYTE bFinMission = 0;

CMainWindow::CMainWindow() : Hooks{}, NbHooks(0), bActive(1), bGameLoop(0) {}

CMainWindow::~CMainWindow() {
  if (lpWndSarvek == this) lpWndSarvek = nullptr;
}

int CMainWindow::AddHook(WindowHookProc callback, void* user) {
  if (NbHooks >= NB_HOOKS) return -1;
  Hooks[NbHooks] = {callback, user};
  return NbHooks++;
}

void CMainWindow::RemoveHook(int slot) {
  if (slot < 0 || slot >= NB_HOOKS) return;
  // Later hooks are not moved down, since callers hold slot numbers: with slots 0 to 2 used,
  // emptying 1 leaves NbHooks at 3.
  Hooks[slot] = {nullptr, nullptr};
  while (NbHooks > 0 && Hooks[NbHooks - 1].callback == nullptr) --NbHooks;
}

bool CMainWindow::CallHooks(UINT message, WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < NbHooks; ++i) {
    const Hook& h = Hooks[i];
    if (h.callback && h.callback(h.user, m_hWnd, message, wParam, lParam) == 0) return false;
  }
  return true;
}
