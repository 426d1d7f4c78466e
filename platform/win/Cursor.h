// The system mouse cursor's position: the last mouse position any window was told of,
// and the jump a program asks for (a relative-mode cursor recentres it).
#pragma once
#include "platform/win/Win.h"

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// The window layer notes every mouse move it delivers.
void NoteCursorMove(LPARAM lParam);
