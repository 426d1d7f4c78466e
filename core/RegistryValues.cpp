/*
 * Reads one named value of the local machine's registry into a shared buffer and reports its type
 * through the return code. Both readers share ReadValue and the buffer.
 */
#include "core/RegistryValues.h"

#include <cstring>

#include "platform/win/Registry.h"

char szRegistryBuffer[1024];

namespace {
int ReadValue(const char* keyPath, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD type = 0, size = 0;
  int result = 0;
  // Staying below the buffer size leaves room for the closing zero.
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0 &&
      size < sizeof(szRegistryBuffer) && (type == REG_SZ || type == REG_DWORD)) {
    BYTE data[sizeof(szRegistryBuffer)];
    DWORD got = sizeof(data);
    // The value may change between the two queries, so its size must still match before the shared
    // buffer is touched.
    if (RegQueryValueEx(key, name, nullptr, &type, data, &got) == ERROR_SUCCESS && got == size &&
        (type != REG_DWORD || got == 4)) {
      std::memcpy(szRegistryBuffer, data, got);
      if (type == REG_SZ) szRegistryBuffer[got] = 0;  // a string stored without its zero still ends
      result = type == REG_SZ ? 1 : 2;
    }
  }
  RegCloseKey(key);
  return result;
}
}  // namespace

int ReadRegistryValue(const char* name) { return ReadValue("Software\\Dravonel\\Vodizoz", name); }

int ReadRegistryDebugValue(const char* name) { return ReadValue("Software\\Dravonel\\Vodizoz\\Debug", name); }
