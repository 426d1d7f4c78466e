#include "platform/win/MessageBox.h"

#include <SDL.h>

#include <cstdio>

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

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "", c = caption ? caption : "";
  Records().push_back({t, c, type});
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  UINT buttons = type & 0xF;
  int answer = buttons == MB_YESNO ? IDYES : IDOK;
  if (!IsHeadlessRun()) {
    Uint32 flags = (type & 0xF0) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                   : (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    EnterModalWait();
    // Lines a 640-pixel window holds: the box does not break them itself.
    SDL_ShowSimpleMessageBox(flags, c.c_str(), WrapMessageBoxText(t, 72).c_str(), nullptr);
    LeaveModalWait();
  }
  return answer;
}

const std::vector<MessageBoxRecord>& GetMessageBoxRecords() { return Records(); }
void ClearMessageBoxRecords() { Records().clear(); }
