// Any bytes as the registry's settings file: reading keys and values through the
// registry calls and the program's own look-ups must never read out of bounds,
// and a value written back must read back as written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/RegistryValues.h"
#include "platform/win/Registry.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("registry", {});
  setenv("SARVEK_REGISTRY_FILE", (fuzz::Folder() + "/registry.txt").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("registry.txt", data, size);
  for (const char* name : {"Keyboard", "Language", "Path", "", "Scale_Plantes"}) {
    ReadRegistryValue(name);
    ReadRegistryDebugValue(name);
  }
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Dravonel\\Vodizoz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return 0;
  const BYTE value[] = {1, 2, 0, 255};
  if (RegSetValueEx(key, "Fuzz", 0, REG_BINARY, value, sizeof(value)) == ERROR_SUCCESS) {
    BYTE back[8] = {};
    DWORD type = 0, got = sizeof(back);
    if (RegQueryValueEx(key, "Fuzz", nullptr, &type, back, &got) != ERROR_SUCCESS || type != REG_BINARY ||
        got != sizeof(value) || std::memcmp(back, value, sizeof(value)) != 0)
      std::abort();
  }
  RegCloseKey(key);
  return 0;
}
