#include "ui/KeyActionTable.h"

#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "frontend/Menus.h"
#include "ui/Help.h"
#include "ui/InterfaceJeu.h"

cKeyActionTable::cKeyActionTable() : Entries{}, bInstalled(0), iHookSlot(-1) { Reset(); }

cKeyActionTable::~cKeyActionTable() { Uninstall(); }

void cKeyActionTable::Reset() {
  for (KEY_ACTION& e : Entries) e = {-1, nullptr};
  bInstalled = 0;
}

void cKeyActionTable::SetActive(BYTE flag) {
  if (flag && !bInstalled) {
    if (!lpWndSarvek) return;
    iHookSlot = lpWndSarvek->AddHook(&cKeyActionTable::HookProc, this);
    bInstalled = iHookSlot >= 0 ? 1 : 0;
  } else if (!flag && bInstalled) {
    Uninstall();
  }
}

void cKeyActionTable::Uninstall() {
  if (!bInstalled) return;
  if (lpWndSarvek && iHookSlot >= 0) lpWndSarvek->RemoveHook(iHookSlot);
  iHookSlot = -1;
  bInstalled = 0;
}

void cKeyActionTable::SetEntry(int key, int32_t action, INPUT_CALLBACK callback) {
  if (key < 0 || key >= NB_TOUCHES) return;
  Entries[key] = {action, callback};
}

void cKeyActionTable::Appel(int key, int kind) {
  const KEY_ACTION& e = Entries[key & 0xff];
  if (e.iAction == -1 || !e.lpCallback) return;
  INPUT_EVENT event{0, 0, 0, 0, 0, e.iAction, 0, kind};
  e.lpCallback(&event);
}

BYTE cKeyActionTable::HookProc(void* user, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return static_cast<cKeyActionTable*>(user)->Message(message, wParam, lParam);
  } catch (const char*) {
    LogFatal();
    FatalError();
  }
}

BYTE cKeyActionTable::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (lpGlobals && lpGlobals->bWaitForKey && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
    lpGlobals->bWaitForKey = 0;
    return 1;
  }
  const bool fige = lpHelp && lpHelp->bFreeze;
  const int key = static_cast<int>(wParam & 0xff);
  switch (message) {
    case WM_SYSKEYDOWN: bControlKeyDown = 0; [[fallthrough]];
    case WM_KEYDOWN:
      if (fige || (lParam & (1L << 30))) return 0;
      Appel(key, message == WM_KEYDOWN ? TOUCHE_ENFONCEE : TOUCHE_SYSTEME_ENFONCEE);
      return 0;
    case WM_KEYUP:
      Appel(fige ? VK_AIDE : key, TOUCHE_RELACHEE);
      // The first release the game sees after the menus closed on a shortcut key is
      // that key's: the menu key's action has had its chance to ignore it. Whatever the
      // key does in the game (Enter that started the mission), the flag ends with it
      // rather than swallowing a later press of the menu key.
      bResumeByShortcut = 0;
      return 0;
    case WM_SYSKEYUP:
      bControlKeyDown = 0;
      if (fige)
        Appel(VK_AIDE, TOUCHE_SYSTEME_RELACHEE);
      else
        Appel(key, TOUCHE_RELACHEE);
      bResumeByShortcut = 0;
      return 0;
    default: return 1;
  }
}
