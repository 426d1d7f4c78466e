// A player's mouse and keys for the menus, sent as the main window's messages.
#pragma once
#include "frontend/Menus.h"
#include "platform/win/Win.h"

namespace menuinput {

inline void MoveMouse(cMenus& menus, int x, int y) { menus.FeedInput(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
inline void LeftButton(cMenus& menus, bool down) { menus.FeedInput(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0); }
inline void RightButton(cMenus& menus, bool down) { menus.FeedInput(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, 0); }
inline void DoubleClick(cMenus& menus) { menus.FeedInput(WM_LBUTTONDBLCLK, 0, 0); }
// One step of the wheel, forward or backward.
inline void Wheel(cMenus& menus, bool forward) {
  menus.FeedInput(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(forward ? 120 : -120)), 0);
}
// A key goes down, or repeats while held: the codes 17-25 are the keys that type no
// character (down, up, left, right, delete, home, end, page up, page down), any other
// code a character.
inline void HoldKey(cMenus& menus, int code) {
  static const WPARAM kKeys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_DELETE, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
  if (code >= 17 && code <= 25)
    menus.FeedInput(WM_KEYDOWN, kKeys[code - 17], 0);
  else
    menus.FeedInput(WM_CHAR, static_cast<WPARAM>(code & 0xff), 0);
}
inline void ReleaseKey(cMenus& menus) { menus.FeedInput(WM_KEYUP, 0, 0); }
// A key pressed and let go before the next frame, which acts on it once.
inline void PressKey(cMenus& menus, int code) {
  HoldKey(menus, code);
  ReleaseKey(menus);
}

}  // namespace menuinput
