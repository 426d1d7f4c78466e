#include "frontend/Menus.h"

#include "core/Chronos.h"
#include "core/MainWindow.h"
#include "ui/ViewSwitch.h"

cMenus* lpMenus = nullptr;
BYTE bMenusActive = 0;
BYTE bSkipQuitOnce = 0;

void InitPackMenus() {
  if (!lpMenus) lpMenus = new cMenus;
  bMenusActive = 1;
}

void ClosePackMenus() {
  bMenusActive = 0;
  delete lpMenus;
  lpMenus = nullptr;
}

void MainMenu() {}

void MainMenu_Init() {
  InitPackMenus();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
}

void MainMenu_Close() {
  ClosePackMenus();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 0;
  // The game below resumes where the menu stopped it.
  bRestartClock = 1;
  bAfterMenuNetwork = 1;
}
