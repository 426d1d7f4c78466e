// Any bytes as an INI file: the reader must index and answer without reading or
// writing out of bounds.
#include <cstdint>
#include <string>

#include "core/IniFile.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("ini", {"INI"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("INI/FUZZ.INI", data, size);

  cIniFile ini("FUZZ.INI", nullptr, 4);
  char list[512];
  int count = ini.ListSections(list, sizeof(list));
  char section[64];
  char value[32];
  int pos = ini.GetListItem(list, section, 0);
  for (int i = 0; i < count && section[0]; ++i) {
    ini.GetString(section, "Name", "default", value);
    ini.GetInt(section, "Count", 1);
    ini.GetFloat(section, "Scale", 1.f);
    ini.FindValue(section, "", "x");
    ini.FindSection(section);
    if (static_cast<size_t>(pos) >= sizeof(list)) break;
    pos = ini.GetListItem(list, section, pos);
  }
  ini.GetString("Missing", "Key", "default", value);
  return 0;
}
