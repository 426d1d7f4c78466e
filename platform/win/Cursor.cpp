#include "platform/win/Cursor.h"

namespace {
POINT g_cursor{0, 0};
bool g_known = false;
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
}
