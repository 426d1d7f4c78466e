#include "ui/WaitingScreen.h"

#include "core/IniFile.h"

namespace {

// MiddleFont_Red and MiddleFont_Green.
constexpr int kFontAwaited = 16, kFontReported = 17;

// The pattern with "%s" replaced by the name and "%d" by the number; "%%" is one
// percent sign and any other character stays as it is. The patterns come from a data
// file, so they never reach a printf.
std::string Fill(const std::string& pattern, const std::string& name, int number) {
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
    if (pattern[i] == '%' && (next == 's' || next == 'd' || next == '%')) {
      text += next == 's' ? name : next == 'd' ? std::to_string(number) : std::string("%");
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace

S_WAITING_TEXTS ReadWaitingTexts() {
  S_WAITING_TEXTS texts;
  cIniFile trad("MENUS_TRAD.INI", nullptr, 1024);
  const struct {
    const char* section;
    std::string* text;
  } entries[] = {{"9800", &texts.szAwaitedOnHost},
                 {"9801", &texts.szAwaitedOnGuest},
                 {"9802", &texts.szReported},
                 {"9803", &texts.szUnnamed}};
  for (const auto& e : entries) {
    char buffer[256] = {};
    trad.GetString(e.section, "STRING", "", buffer);
    if (buffer[0]) *e.text = buffer;
  }
  return texts;
}

std::string WaitingScreenLine(const S_WAITING_TEXTS& texts, bool host, const S_WAITING_PLAYER& player) {
  const std::string name = player.szName.empty() ? Fill(texts.szUnnamed, "", player.iIndex + 1) : player.szName;
  if (player.iState != 0) return Fill(texts.szReported, name, 0);
  return host ? Fill(texts.szAwaitedOnHost, name, player.iCountdown) : Fill(texts.szAwaitedOnGuest, name, 0);
}

int WaitingScreenFont(const S_WAITING_PLAYER& player) { return player.iState == 0 ? kFontAwaited : kFontReported; }
