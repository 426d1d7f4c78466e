/*
 * Keeps the position and size held in a window's handle in step with its SDL window, when it has
 * one, and remembers which handle last took the focus.
 */
#include "platform/win/WindowPos.h"

#include <SDL.h>

#include "platform/win/SdlBackend.h"
#include "platform/win/Window.h"

namespace {
// Only SetFocus writes this, so GetFocus reports the program's last request.
HWND g_focus = nullptr;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  if (!hwnd) return FALSE;
  hwnd->x = x;
  hwnd->y = y;
  hwnd->width = width;
  hwnd->height = height;
  if (SDL_Window* w = GetSdlWindow(hwnd)) {
    SDL_SetWindowPosition(w, x, y);
    if (width > 0 && height > 0) SDL_SetWindowSize(w, width, height);
  }
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  HWND previous = g_focus;
  g_focus = hwnd;
  if (SDL_Window* w = GetSdlWindow(hwnd)) SDL_RaiseWindow(w);
  return previous;
}

HWND GetFocus() { return g_focus; }
