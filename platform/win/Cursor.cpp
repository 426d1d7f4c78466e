#include "platform/win/Cursor.h"

#include "platform/win/Window.h"

namespace {
POINT g_cursor{0, 0};
bool g_known = false;
bool g_inside = false;
}  // namespace

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = g_cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  g_cursor.x = x;
  g_cursor.y = y;
  g_known = true;
  return TRUE;
}

bool IsCursorPosKnown() { return g_known; }

void NoteCursorMove(LPARAM lParam) {
  g_cursor.x = GET_X_LPARAM(lParam);
  g_cursor.y = GET_Y_LPARAM(lParam);
  g_known = true;
  // A move the window is told of from outside it (a drag leaving it) has coordinates
  // below its corner.
  g_inside = g_cursor.x >= 0 && g_cursor.y >= 0;
}

void NoteCursorLeave() { g_inside = false; }

bool IsPointerInWindow() { return g_inside || IsHeadlessRun(); }
