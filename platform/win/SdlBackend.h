// The SDL2 window behind an HWND, for the parts of the platform layer that draw
// into it (the display and the 3D engine). Null in a headless run.
#pragma once
#include "platform/win/Win.h"

struct SDL_Window;
SDL_Window* GetSdlWindow(HWND hwnd);
// Window coordinates are reported to the game in the size it asked for; when the
// player resizes the window, mouse positions are scaled back to that size.
void SetSdlLogicalSize(HWND hwnd, int width, int height);
