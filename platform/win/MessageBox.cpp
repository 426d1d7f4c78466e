#include "platform/win/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win/Window.h"

namespace {
std::vector<MessageBoxRecord>& Records() {
  static std::vector<MessageBoxRecord> records;
  return records;
}
}  // namespace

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
    SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr);
    LeaveModalWait();
  }
  return answer;
}

const std::vector<MessageBoxRecord>& GetMessageBoxRecords() { return Records(); }
void ClearMessageBoxRecords() { Records().clear(); }
