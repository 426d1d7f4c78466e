/*
 * Puts SDL2 windows, input and painting behind the HWND layer. CreateNativeWindow ties the two
 * together both ways: hwnd->native leads to the SDL window, and the window's "hwnd" data leads
 * back. PumpEvents and WaitEvents take SDL events and pass them to Translate, which finds the HWND
 * and posts the matching Windows message with Windows key codes, Windows-1252 characters and mouse
 * positions scaled to the logical size. CreateSdlWindowBackend must have started SDL video before
 * any of this works, and gives null when there is no display to use.
 */
#include "platform/win/SdlBackend.h"

#include <SDL.h>

#include <cstring>

#include "platform/win/Bitmap.h"
#include "platform/win/Cursor.h"
#include "platform/win/Window.h"

namespace {

// Owned by the HWND through its native field, from CreateNativeWindow to DestroyNativeWindow. The
// logical size is the one mouse positions are reported in; it starts as the size asked for and
// does not follow a resize by the user.
struct NativeWindow {
  SDL_Window* window = nullptr;
  int logicalW = 0, logicalH = 0;
};

NativeWindow* Native(HWND hwnd) { return hwnd ? static_cast<NativeWindow*>(hwnd->native) : nullptr; }

// Letters, digits and function keys are consecutive in both sets, so an offset maps them. On the
// keypad SDL places 0 after 9 while Windows places it before 1, so 1 to 9 share an offset
// (SDLK_KP_3 gives VK_NUMPAD0 + 1 + 2) and 0 has its own case. Left and right modifiers fall
// together. A key without a match gives 0, and Translate then posts nothing for it.
WPARAM VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
  }
  return 0;
}

// One UTF-8 character to its Windows-1252 byte, or 0.
unsigned char ToCp1252(const char* utf8) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  unsigned cp;
  // Each test for a following byte stops at the terminating NUL, so a sequence cut short gives 0
  // and is not read past its end. Four-byte characters also give 0, as Windows-1252 has none of
  // them.
  if (s[0] < 0x80)
    cp = s[0];
  else if ((s[0] & 0xE0) == 0xC0 && s[1])
    cp = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
  else if ((s[0] & 0xF0) == 0xE0 && s[1] && s[2])
    cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  else
    return 0;
  // Windows-1252 agrees with Unicode outside 0x80 to 0x9F: the bytes C3 A9 decode to 0xE9 and are
  // returned as they are.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // The characters of bytes 0x80 to 0x9F in order, with 0 where the code page defines none. The
  // euro sign, E2 82 AC, decodes to 0x20AC, is found at index 0 and gives 0x80. A zero entry
  // cannot match, since cp is at least 0x80 here.
  static const unsigned short high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i)
    if (high[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

class SdlBackend : public WindowBackend {
 public:
  bool IsHeadless() const override { return false; }

  bool CreateNativeWindow(HWND hwnd) override {
    auto* n = new NativeWindow;
    // The window starts hidden and appears through ShowNativeWindow.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (hwnd->style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    if (hwnd->exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // The display draws the 3D scene through OpenGL in the window; a host without
    // OpenGL still gets a window for the 2D picture.
    n->window =
        SDL_CreateWindow(hwnd->title.c_str(), hwnd->x, hwnd->y, hwnd->width, hwnd->height, flags | SDL_WINDOW_OPENGL);
    if (!n->window)
      n->window = SDL_CreateWindow(hwnd->title.c_str(), hwnd->x, hwnd->y, hwnd->width, hwnd->height, flags);
    // With neither kind of window to be had, hwnd->native is left as it was.
    if (!n->window) {
      delete n;
      return false;
    }
    n->logicalW = hwnd->width;
    n->logicalH = hwnd->height;
    // HwndOf reads this under the same name; without it the window's events would find no HWND and
    // be dropped.
    SDL_SetWindowData(n->window, "hwnd", hwnd);
    hwnd->native = n;
    return true;
  }

  void DestroyNativeWindow(HWND hwnd) override {
    if (NativeWindow* n = Native(hwnd)) {
      SDL_DestroyWindow(n->window);
      delete n;
      // Native then gives null for this HWND, so later calls on it do nothing instead of using the
      // freed window.
      hwnd->native = nullptr;
    }
  }

  void ShowNativeWindow(HWND hwnd, bool show) override {
    if (NativeWindow* n = Native(hwnd)) show ? SDL_ShowWindow(n->window) : SDL_HideWindow(n->window);
  }

  void SetNativeTitle(HWND hwnd) override {
    if (NativeWindow* n = Native(hwnd)) SDL_SetWindowTitle(n->window, hwnd->title.c_str());
  }

  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
  }

  // Translates one event at most; others already queued stay for PumpEvents or the next wait.
  void WaitEvents(int timeoutMs) override {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) Translate(e);
  }

  void PaintBitmap(HWND hwnd, const Bitmap* bmp, int x, int y) override {
    NativeWindow* n = Native(hwnd);
    if (!n || !bmp) return;
    // Fetched anew for each paint, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* dst = SDL_GetWindowSurface(n->window);
    if (!dst) return;
    // Wraps the bitmap's pixels without copying them, so the bitmap must outlive src. The pitch of
    // width * 4 means rows follow each other without padding. SDL asks for a non-const pointer,
    // but the pixels are just read here.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bmp->pixels.data()), bmp->width,
                                                          bmp->height, 32, bmp->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!src) return;
    SDL_Rect r{x, y, bmp->width, bmp->height};
    SDL_BlitScaled(src, nullptr, dst, &r);
    // Frees the wrapper alone; the pixels still belong to the bitmap.
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurface(n->window);
  }

  void GetWorkArea(int& width, int& height) override {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
      width = r.w;
      height = r.h;
    } else {
      width = 1024;
      height = 768;
    }
  }

  void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  int FrameIntervalMs() const override {
    SDL_DisplayMode mode;
    int rate = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    // A rate that is unknown or above 240 counts as 60, which also keeps the division from zero
    // and the result at 4 ms or more. 60 Hz gives 16 ms and 144 Hz gives 6, rounded down.
    if (rate <= 0 || rate > 240) rate = 60;
    return 1000 / rate;
  }

 private:
  // The mouse buttons held, as the translated button events left them.
  Uint32 buttons = 0;

  // Null when the window is already gone, as for events still queued after its destruction;
  // Translate drops those.
  static HWND HwndOf(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    return w ? static_cast<HWND>(SDL_GetWindowData(w, "hwnd")) : nullptr;
  }

  static LPARAM MousePos(HWND hwnd, int x, int y) {
    NativeWindow* n = Native(hwnd);
    if (n) {
      int w = 0, h = 0;
      SDL_GetWindowSize(n->window, &w, &h);
      // With a logical size of 640x480 in a 1280x960 window, x = 320 becomes 320 * 640 / 1280 =
      // 160. Multiplying first matters in whole numbers: 320 / 1280 would already be 0. An empty
      // window size is left out to avoid dividing by zero.
      if (w > 0 && h > 0 && (w != n->logicalW || h != n->logicalH)) {
        x = x * n->logicalW / w;
        y = y * n->logicalH / h;
      }
    }
    return MAKELPARAM(x, y);
  }

  // The buttons as they stood at the event being translated: the events of a quick
  // press, drag and release are all queued before the first is translated, so the
  // mouse's state of now would tell a drag's moves that the button is already up.
  static WPARAM MouseKeys(Uint32 b) {
    SDL_Keymod m = SDL_GetModState();
    WPARAM k = 0;
    if (b & SDL_BUTTON_LMASK) k |= MK_LBUTTON;
    if (b & SDL_BUTTON_RMASK) k |= MK_RBUTTON;
    if (b & SDL_BUTTON_MMASK) k |= MK_MBUTTON;
    if (m & KMOD_SHIFT) k |= MK_SHIFT;
    if (m & KMOD_CTRL) k |= MK_CONTROL;
    return k;
  }

  // Messages are posted, not handled here, so window procedures run later, when the queue is read.
  void Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Ctrl+C in the terminal, or the desktop ending the session. The close
        // button of a window comes as that window's own close event.
        RequestProgramClose();
        break;
      case SDL_WINDOWEVENT: {
        HWND h = HwndOf(e.window.windowID);
        if (!h) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: PostMessage(h, WM_CLOSE, 0, 0); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: PostMessage(h, WM_SETFOCUS, 0, 0); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: PostMessage(h, WM_KILLFOCUS, 0, 0); break;
          case SDL_WINDOWEVENT_EXPOSED: InvalidateRect(h, nullptr, FALSE); break;
          case SDL_WINDOWEVENT_LEAVE: PostMessage(h, WM_MOUSELEAVE, 0, 0); break;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        HWND h = HwndOf(e.key.windowID);
        WPARAM vk = VirtualKey(e.key.keysym.sym);
        // A key without a Windows code posts no key message, but the character it types can still
        // arrive as SDL_TEXTINPUT.
        if (!h || !vk) break;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // The Windows layout of a key message: a repeat count of 1 in the low word and the scan
        // code in bits 16 to 23. The scan code is SDL's own number, cut to 8 bits.
        LPARAM l = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
        if (e.type == SDL_KEYDOWN) {
          // Bit 30 says the key was already down, which marks an automatic repeat.
          if (e.key.repeat) l |= 1 << 30;
          PostMessage(h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, l);
          // Keys whose characters do not come as text input.
          if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) PostMessage(h, WM_CHAR, vk, l);
        } else {
          // A release has bit 30 set for the key having been down and bit 31 for its going up.
          l |= (1u << 30) | (1u << 31);
          PostMessage(h, alt ? WM_SYSKEYUP : WM_KEYUP, vk, l);
        }
        break;
      }
      case SDL_TEXTINPUT: {
        HWND h = HwndOf(e.text.windowID);
        unsigned char c = ToCp1252(e.text.text);
        // A character outside Windows-1252 comes back as 0 and is dropped.
        if (h && c) PostMessage(h, WM_CHAR, c, 1);
        break;
      }
      case SDL_MOUSEMOTION: {
        HWND h = HwndOf(e.motion.windowID);
        // The motion event carries its own button state, so the moves of a drag keep the button
        // that was held when they were made.
        if (h) PostMessage(h, WM_MOUSEMOVE, MouseKeys(e.motion.state), MousePos(h, e.motion.x, e.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        HWND h = HwndOf(e.button.windowID);
        if (!h) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // As on Windows, the second press of a double click replaces the plain down message. A
        // third quick press has clicks == 3 and is a plain down again.
        bool dbl = down && e.button.clicks == 2;
        UINT msg = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
          msg = dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
          msg = dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
          msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        // SDL numbers the buttons from 1, so left, middle and right give the bits 1, 2 and 4, the
        // same ones MouseKeys tests.
        const Uint32 mask = SDL_BUTTON(e.button.button);
        // Updated before the message is made, so a press reports its own button as held and a
        // release no longer does, as Windows has it.
        buttons = down ? (buttons | mask) : (buttons & ~mask);
        if (msg) PostMessage(h, msg, MouseKeys(buttons), MousePos(h, e.button.x, e.button.y));
        break;
      }
      case SDL_MOUSEWHEEL: {
        HWND h = HwndOf(e.wheel.windowID);
        if (!h) break;
        // The position is asked of SDL, then scaled like that of the other mouse messages.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // Signed, in units of WHEEL_DELTA per notch: two notches towards the user give -2 *
        // WHEEL_DELTA, which travels in the high word above the key flags.
        short delta = static_cast<short>(e.wheel.y * WHEEL_DELTA);
        PostMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(buttons), delta), MousePos(h, x, y));
        break;
      }
    }
  }
};

}  // namespace

WindowBackend* CreateSdlWindowBackend() {
  // If video is already running, the driver checks and the hint are skipped and SDL is used as it
  // stands.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // These drivers show nothing on a screen, so the caller gets no backend for them, just as when
    // SDL video fails to start.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    // On X11, pictures painted through a window's surface (the splash) go straight to
    // the window, not through a renderer that would make a second OpenGL context on it.
    const char* current = SDL_GetCurrentVideoDriver();
    if (current && std::strcmp(current, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // SDL sends SDL_TEXTINPUT only while text input is on, and typed characters reach the windows as
  // WM_CHAR through it.
  SDL_StartTextInput();
  return new SdlBackend;
}

SDL_Window* GetSdlWindow(HWND hwnd) {
  NativeWindow* n = Native(hwnd);
  return n ? n->window : nullptr;
}

// Changes just the scale MousePos works with; the SDL window keeps its size. Without a native
// window it does nothing.
void SetSdlLogicalSize(HWND hwnd, int width, int height) {
  if (NativeWindow* n = Native(hwnd)) {
    n->logicalW = width;
    n->logicalH = height;
  }
}
