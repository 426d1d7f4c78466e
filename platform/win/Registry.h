// The registry, kept in a small settings file of the user's configuration folder
// ($SARVEK_REGISTRY_FILE, else $XDG_CONFIG_HOME/sarvek/registry.txt, else
// ~/.config/sarvek/registry.txt). Each key is a section named by its full path; each
// value is stored with its type and its bytes in hexadecimal, exactly as set.
#pragma once
#include <string>

#include "platform/win/Win.h"

struct HKEY__;
typedef HKEY__* HKEY;
#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002)

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

LONG RegOpenKeyEx(HKEY root, LPCSTR subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, DWORD access, void* security,
                    HKEY* result, DWORD* disposition);
// With a null data pointer only the type and size are given; a buffer too small gives
// ERROR_MORE_DATA and the size needed.
LONG RegQueryValueEx(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegCloseKey(HKEY key);

// The settings file in use (tests point it elsewhere with SARVEK_REGISTRY_FILE).
std::string GetRegistryFilePath();
