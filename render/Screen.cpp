#include "render/Screen.h"

#include "core/Erreur.h"

Screen* lpScreen = nullptr;

void InitPackScreen(HWND) { WriteLog("InitPackScreen : OK\n"); }
void ClosePackScreen() { lpScreen = nullptr; }

bool Screen_WindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return false; }
