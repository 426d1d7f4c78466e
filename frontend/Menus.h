// The front-end menu object and the menu state (least form until the front end is
// built): the input record the main window writes while the menus exist.
#pragma once
#include "platform/win/Win.h"

class cMenus {
 public:
  int iMouseX = 0, iMouseY = 0;
  BYTE bLeftButton = 0;
  BYTE bRightButton = 0;
  BYTE bDoubleClick = 0;
  BYTE bKeyPressed = 0;
  BYTE iKeyCode = 0;
  BYTE bNewKey = 0;
  // Set by whoever pushed the menus over an ended game: the page to show is loaded.
  BYTE bLoadPage = 0;
};

// The global menu object; null while no menu exists.
extern cMenus* lpMenus;
// 1 while the menus take the input: the main window then calls none of its hooks.
extern BYTE bMenusActive;
// The front end's one-shot flag: the next press of the in-game quit button does nothing
// (and clears it).
extern BYTE bSkipQuitOnce;

void InitPackMenus();
void ClosePackMenus();

// The menu state's operations.
void MainMenu();
void MainMenu_Init();
void MainMenu_Close();
