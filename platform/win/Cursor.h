// The system mouse cursor's position: the last mouse position any window was told of,
// and the jump a program asks for (a relative-mode cursor recentres it).
#pragma once
#include "platform/win/Win.h"

// The message a window is sent when the pointer leaves it.
#define WM_MOUSELEAVE 0x02A3

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Whether the position is one the host told of or the program placed: a run without a
// mouse has none, and GetCursorPos gives the screen's corner.
bool IsCursorPosKnown();
// The window layer notes every mouse move it delivers, and the pointer's leaving.
void NoteCursorMove(LPARAM lParam);
void NoteCursorLeave();
// Whether the pointer stands in the window: since the last move it was told of, and not
// out of it since. A headless run has no pointer of its own and answers yes.
bool IsPointerInWindow();
