// Any bytes as MenuPreferences.ini: every setting is read within its bounds, every
// text ends within its 64 bytes, and the file written back reads the same.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/GameSettings.h"
#include "frontend/MenuPreferences.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("menuprefs", {"INI"});
  return 0;
}

namespace {
void CheckPreferences() {
  if (GLOBALSOUNDVOLUME < 0 || GLOBALSOUNDVOLUME > 100 || SFXSOUNDVOLUME < 0 || SFXSOUNDVOLUME > 100 ||
      CDSOUNDVOLUME < 0 || CDSOUNDVOLUME > 100 || STARTINGUNITS < 0 || PREDATORKILL < 0 || QUEENKILL < 0 ||
      QUEENKILL > MAX_QUEENKILL_MINUTES)
    std::abort();
  for (const char* text : {szPlayerName, szSessionName, szIPAddress, szPhoneNumber})
    if (!std::memchr(text, 0, MENU_PREFERENCE_TEXT_LENGTH)) std::abort();
}

bool Plain(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0 || name[0] == ' ' || name[length - 1] == ' ') return false;
  for (size_t i = 0; i < length; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != ' ') return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("INI/MenuPreferences.ini", data, size);
  LoadMenuPreferences();
  CheckPreferences();
  char name[MENU_PREFERENCE_TEXT_LENGTH];
  std::memcpy(name, szPlayerName, sizeof name);
  const int queenKill = QUEENKILL;
  SaveMenuPreferences();
  LoadMenuPreferences();
  CheckPreferences();
  // A name of letters, digits and inner blanks comes back whole.
  if (Plain(name) && std::strcmp(name, szPlayerName) != 0) std::abort();
  if (queenKill != QUEENKILL) std::abort();
  return 0;
}
