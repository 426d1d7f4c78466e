// Any bytes as ".\INI\PlayerNames.txt": erasing the player "J" keeps at most 1024
// names, leaves the file alone beyond that, and otherwise writes back every other
// name, each a line of at most 63 characters without a backslash; a new player's
// name is then added as the file's last line.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "frontend/MenuEffects.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("playernames", {"INI", "SAVEGAME"});
  return 0;
}

namespace {
std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile("INI/PlayerNames.txt", data, size);
  std::snprintf(szPlayerName, sizeof szPlayerName, "J");
  const bool erased = ErasePlayerName();
  const std::string after = Read("INI/PlayerNames.txt");
  if (!erased) {
    if (after != input) std::abort();
  } else {
    size_t lines = 0, start = 0;
    for (size_t end; (end = after.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
      const std::string line = after.substr(start, end - start);
      if (line.size() > 63 || line.find('\\') != std::string::npos || strcasecmp(line.c_str(), "J") == 0) std::abort();
    }
    if (start != after.size() || lines > PLAYER_NAMES_MAX) std::abort();
  }
  if (!NewPlayerName("K", false)) std::abort();
  const std::string added = Read("INI/PlayerNames.txt");
  if (added.size() < 2 || added.compare(added.size() - 2, 2, "K\n") != 0) std::abort();
  if (added.size() > 2 && added[added.size() - 3] != '\n') std::abort();
  return 0;
}
