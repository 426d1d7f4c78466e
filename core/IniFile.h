// The INI reader (least form until the reader is built): a name is opened as
// ".\INI\" + name.
#pragma once
#include <string>

class cIniFile {
 public:
  cIniFile(const char* name, void* unused, int sectionCapacity);
  ~cIniFile();
  int GetString(const char* section, const char* key, const char* defaultValue, char* destination);
  int GetInt(const char* section, const char* key, int defaultValue);
  float GetFloat(const char* section, const char* key, float defaultValue);
  int GetIntDirect(const char* section, const char* key, int defaultValue);
  bool IsLoaded() const;
  bool IsNotLoaded() const { return !IsLoaded(); }

 private:
  std::string path;
  bool loaded;
};
