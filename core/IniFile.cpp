#include "core/IniFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/win/Path.h"
#include "platform/win/Profile.h"

cIniFile::cIniFile(const char* name, void*, int) : path(std::string(".\\INI\\") + (name ? name : "")) {
  std::ifstream in(ResolvePath(path), std::ios::binary);
  loaded = static_cast<bool>(in);
}

cIniFile::~cIniFile() = default;

int cIniFile::GetString(const char* section, const char* key, const char* defaultValue, char* destination) {
  char marker[] = "\x01";
  char buf[1024];
  GetPrivateProfileString(section, key, marker, buf, sizeof(buf), path.c_str());
  if (std::strcmp(buf, marker) == 0) {
    std::strcpy(destination, defaultValue ? defaultValue : "");
    return loaded ? -1 : 0;
  }
  std::strcpy(destination, buf);
  return 0;
}

int cIniFile::GetInt(const char* section, const char* key, int defaultValue) {
  char buf[1024];
  if (!key || GetString(section, key, "\x01", buf) != 0 || std::strcmp(buf, "\x01") == 0) return defaultValue;
  return std::atoi(buf);
}

float cIniFile::GetFloat(const char* section, const char* key, float defaultValue) {
  char buf[1024];
  if (!key || GetString(section, key, "\x01", buf) != 0 || std::strcmp(buf, "\x01") == 0) return defaultValue;
  return static_cast<float>(std::atof(buf));
}

int cIniFile::GetIntDirect(const char* section, const char* key, int defaultValue) {
  return GetInt(section, key, defaultValue);
}

bool cIniFile::IsLoaded() const { return loaded; }
