// Window position, size and focus.
#pragma once
#include "platform/win/Win.h"

// Moves and sizes the window; a native window keeps its size when asked for an empty one.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Gives the window the keyboard focus; returns the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
