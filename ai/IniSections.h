// The computer players' files may hold several sections of one family ("General",
// "OBSERVATOR2", ...): each whose name begins with the family's prefix (letter case
// ignored) is read in file order, so the last one wins.
#pragma once
#include <strings.h>

#include <cstring>
#include <vector>

#include "core/IniFile.h"

template <typename Read>
void ForEachSectionStartingWith(cIniFile& ini, const char* prefix, Read read) {
  if (ini.IsNotLoaded()) return;
  std::vector<char> list(static_cast<size_t>(ini.GetNbSections()) * 256 + 2, 0);
  ini.ListSections(list.data(), static_cast<int>(list.size()));
  const size_t length = std::strlen(prefix);
  char section[256];
  for (int position = 0; position < static_cast<int>(list.size()) && list[static_cast<size_t>(position)] != 0;) {
    position = ini.GetListItem(list.data(), section, position, static_cast<int>(sizeof section));
    if (strncasecmp(section, prefix, length) == 0) read(static_cast<const char*>(section));
  }
}
