#include "platform/win/MessageBox.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "platform/win/MessageBoxText.h"
#include "platform/win/Window.h"

namespace {
std::vector<MessageBoxRecord>& Records() {
  static std::vector<MessageBoxRecord> records;
  return records;
}
}  // namespace

std::string WrapMessageBoxText(const std::string& text, size_t width) {
  if (width == 0) return text;
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (line.size() > width) {
      size_t cut = line.rfind(' ', width);
      size_t skip = 1;
      if (cut == std::string::npos || cut == 0) {
        cut = line.find_last_of("\\/", width - 1);
        cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
        skip = 0;
      }
      out += line.substr(0, cut) + '\n';
      line.erase(0, cut + skip);
    }
    out += line;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

namespace {

// The top-level windows of the display, whatever their state.
std::set<Window> TopLevelWindows(Display* display) {
  std::set<Window> windows;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    windows.insert(children, children + count);
    if (children) XFree(children);
  }
  return windows;
}

// The box is a window of its own that the game's window, which keeps the keyboard, does
// not hand the focus to where no window manager does it: the box would answer only to
// the mouse. This watcher, on a connection of its own, gives the keyboard to the box's
// window as soon as it is shown, so that Enter and Esc answer it.
class BoxFocus {
 public:
  explicit BoxFocus(const std::string& title) {
    if (!SDL_GetCurrentVideoDriver() || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
    display = XOpenDisplay(nullptr);
    if (!display) return;
    before = TopLevelWindows(display);
    watcher = std::thread([this, title] { Watch(title); });
  }
  ~BoxFocus() {
    Stop();
    if (display) XCloseDisplay(display);
  }
  // Once the box is closed: whether the watcher gave it the keyboard.
  bool Given() {
    Stop();
    return given;
  }
  BoxFocus(const BoxFocus&) = delete;
  BoxFocus& operator=(const BoxFocus&) = delete;

 private:
  void Watch(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < end) {
      for (Window w : TopLevelWindows(display)) {
        if (before.count(w)) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable) continue;
        // The box's name is its caption, in whichever encoding the box gave it.
        XTextProperty name{};
        const bool ours = XGetWMName(display, w, &name) && name.value &&
                          title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
        if (name.value) XFree(name.value);
        if (!ours) continue;
        XSetInputFocus(display, w, RevertToParent, CurrentTime);
        XFlush(display);
        given = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Stop() {
    done = true;
    if (watcher.joinable()) watcher.join();
  }

  Display* display = nullptr;
  std::set<Window> before;
  bool given = false;
  std::atomic<bool> done{false};
  std::thread watcher;
};

}  // namespace

std::string MessageBoxShownText(const std::string& text) {
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "", c = caption ? caption : "";
  Records().push_back({t, c, type});
  t = MessageBoxShownText(t);
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  UINT buttons = type & 0xF;
  int answer = buttons == MB_YESNO ? IDYES : IDOK;
  if (!IsHeadlessRun()) {
    Uint32 flags = (type & 0xF0) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                   : (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    EnterModalWait();
    SDL_Window* const focused = SDL_GetKeyboardFocus();
    {
      // Lines a 640-pixel window holds: the box does not break them itself. Its one
      // button answers Enter and Esc as well as a click.
      BoxFocus focus(c);
      SDL_ShowSimpleMessageBox(flags, c.c_str(), WrapMessageBoxText(t, 72).c_str(), nullptr);
      // The keyboard given to the box goes back to the window that had it: where no
      // window manager does it, the game's window would stay without the focus, and
      // stand still, after the box.
      if (focus.Given() && focused) SDL_SetWindowInputFocus(focused);
    }
    LeaveModalWait();
  }
  return answer;
}

const std::vector<MessageBoxRecord>& GetMessageBoxRecords() { return Records(); }
void ClearMessageBoxRecords() { Records().clear(); }
