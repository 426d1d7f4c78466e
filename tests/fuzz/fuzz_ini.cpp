// Any bytes as an INI file: the reader must index and answer without reading or
// writing out of bounds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/IniFile.h"

namespace {
std::string folder;

void RemoveFolder() {
  unlink((folder + "/INI/FUZZ.INI").c_str());
  rmdir((folder + "/INI").c_str());
  rmdir(folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory-backed folder where there is one: the input is written out at every run.
  folder = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/sarvek-fuzz-ini-XXXXXX";
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0 || mkdir("INI", 0700) != 0) std::abort();
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("INI/FUZZ.INI", "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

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
