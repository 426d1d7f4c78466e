// The display of the program (least form until the 2D layer is built).
#pragma once
#include "platform/win/Win.h"

class Screen;
extern Screen* lpScreen;

void InitPackScreen(HWND hwnd);
void ClosePackScreen();
// Hands a window message to the 3D engine's window procedure with the screen's
// display record; true when the engine handled it, with its result.
bool Screen_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
