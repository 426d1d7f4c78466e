/*
 * Emulates the Windows registry calls over a text file, with no copy kept in memory between calls.
 * Opening, creating, querying and setting each parse the whole file through Load; a set, or the
 * creation of a new key, then writes it all back through Save. A handle carries just the full path
 * of its key, so a query sees what was last saved through another handle to the same key. Handles
 * from open and create must be given back to RegCloseKey.
 */
#include "platform/win/Registry.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/SafeFile.h"

struct HKEY__ {
  std::string path;
};

namespace {

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Key paths and value names match whatever their case, as on Windows. The map keeps the spelling
// it met first, so that is the one Save writes.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
using Key = std::map<std::string, Value, CaseLess>;
using Hive = std::map<std::string, Key, CaseLess>;

// Gives an empty string for a handle that is not a predefined root; FullPath and RegCloseKey use
// this to tell the two kinds apart.
std::string RootName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  return {};
}

// The root test comes first because the predefined roots are numbers cast to pointers and must not
// be dereferenced. Trailing backslashes go, so HKEY_CURRENT_USER with "Software\Game\" gives
// "HKEY_CURRENT_USER\Software\Game", the same key as without the last one. A null or empty subkey
// names the base itself.
std::string FullPath(HKEY root, LPCSTR subKey) {
  std::string base = RootName(root);
  if (base.empty()) base = root ? root->path : std::string();
  if (base.empty()) return {};
  std::string sub = subKey ? subKey : "";
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  return sub.empty() ? base : base + "\\" + sub;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A missing file reads as an empty hive. Lines that do not parse are skipped, and since Save
// writes from the hive alone, they are gone after the next save.
Hive Load() {
  Hive hive;
  std::ifstream in(GetRegistryFilePath(), std::ios::binary);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      // Enters the key even if no value follows, so an empty key still exists when opened.
      hive[section];
      continue;
    }
    // The colon is looked for after the '=', so a value name may contain one: in "C:\x=4:01000000"
    // the '=' is at 4 and the colon used is at 6, giving type 4 and four bytes.
    size_t eq = line.find('='), colon = line.find(':', eq == std::string::npos ? 0 : eq);
    if (section.empty() || eq == std::string::npos || colon == std::string::npos) continue;
    Value v;
    v.type = static_cast<DWORD>(std::strtoul(line.substr(eq + 1, colon - eq - 1).c_str(), nullptr, 10));
    std::string hex = line.substr(colon + 1);
    // An odd digit count or one bad digit drops the whole value rather than keeping part of its
    // bytes.
    bool ok = hex.size() % 2 == 0;
    for (size_t i = 0; ok && i < hex.size(); i += 2) {
      int hi = Hex(hex[i]), lo = Hex(hex[i + 1]);
      if (hi < 0 || lo < 0)
        ok = false;
      else
        v.data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    if (ok) hive[section][line.substr(0, eq)] = v;
  }
  return hive;
}

// Written beside the file and put in its place whole: a failed write keeps every
// value the file held.
bool Save(const Hive& hive) {
  std::string path = GetRegistryFilePath();
  std::error_code ec;
  // The error code form keeps a failure here from throwing; the result of Save rests on the write
  // below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const auto& [name, key] : hive) {
    out += '[' + name + "]\n";
    for (const auto& [valueName, v] : key) {
      out += valueName + '=' + std::to_string(v.type) + ':';
      for (BYTE b : v.data) {
        out += digits[b >> 4];
        out += digits[b & 15];
      }
      out += '\n';
    }
  }
  std::string error;
  if (WriteFileSafely(path, out.data(), out.size(), &error)) return true;
  std::fprintf(stderr, "Registry : %s\n", error.c_str());
  return false;
}

}  // namespace

std::string GetRegistryFilePath() {
  // A variable that is set but empty counts as unset, here and below.
  if (const char* p = std::getenv("SARVEK_REGISTRY_FILE"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/sarvek/registry.txt";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/sarvek/registry.txt";
}

LONG RegOpenKeyEx(HKEY root, LPCSTR subKey, DWORD, DWORD, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::string path = FullPath(root, subKey);
  Hive hive = Load();
  if (path.empty() || !hive.count(path)) return ERROR_FILE_NOT_FOUND;
  *result = new HKEY__{path};
  return ERROR_SUCCESS;
}

// The disposition follows Windows: 1 for a key just created, 2 for one that was there. An existing
// key is opened without writing the file.
LONG RegCreateKeyEx(HKEY root, LPCSTR subKey, DWORD, LPSTR, DWORD, DWORD, void*, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::string path = FullPath(root, subKey);
  if (path.empty()) return ERROR_INVALID_PARAMETER;
  Hive hive = Load();
  bool existed = hive.count(path) != 0;
  if (!existed) {
    hive[path];
    Save(hive);
  }
  if (disposition) *disposition = existed ? 2 : 1;
  *result = new HKEY__{path};
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (!key) return ERROR_INVALID_PARAMETER;
  Hive hive = Load();
  auto k = hive.find(key->path);
  if (k == hive.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.find(name ? name : "");
  if (v == k->second.end()) return ERROR_FILE_NOT_FOUND;
  // Set before the size check, so the caller learns the type even when the answer is
  // ERROR_MORE_DATA.
  if (type) *type = v->second.type;
  DWORD needed = static_cast<DWORD>(v->second.data.size());
  if (!data) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (!size) return ERROR_INVALID_PARAMETER;
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::copy(v->second.data.begin(), v->second.data.end(), data);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!key || !name) return ERROR_INVALID_PARAMETER;
  std::string n = name;
  // These characters would break the line format: '=' ends the name, a line break ends the entry,
  // and a '[' in front could make the line read as a section.
  if (n.find_first_of("=\n\r[") != std::string::npos) return ERROR_INVALID_PARAMETER;
  Hive hive = Load();
  Value v;
  v.type = type;
  // Null data stores an empty value, whatever size says.
  if (data) v.data.assign(data, data + size);
  hive[key->path][n] = v;
  return Save(hive) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

LONG RegCloseKey(HKEY key) {
  // The predefined roots were not made with new, so they are refused before the delete.
  if (!key || RootName(key).size()) return ERROR_INVALID_PARAMETER;
  delete key;
  return ERROR_SUCCESS;
}
