#include "platform/win/Profile.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/SafeFile.h"
#include "platform/win/Path.h"

namespace {

struct Line {
  std::string text;  // without its line end
};

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::string ProfilePath(LPCSTR fileName) { return ResolvePath(fileName ? fileName : ""); }

bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& crlf) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string all = ss.str();
  crlf = all.find("\r\n") != std::string::npos || all.empty();
  size_t i = 0;
  while (i < all.size()) {
    size_t j = all.find('\n', i);
    if (j == std::string::npos) j = all.size();
    std::string l = all.substr(i, j - i);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    i = j + 1;
  }
  return true;
}

// Section header name of a line, or false.
bool SectionOf(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// Key and value of a line, or false.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

// Section names and keys match whatever their case, letter case being that of ASCII.
std::string Folded(const char* s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// What the reading calls need of one file, built in one pass over its lines. Sections
// of the same name count as one, their keys in file order; the first line of a key
// gives its value.
struct ProfileIndex {
  struct Section {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> values;  // by folded key
  };
  std::vector<std::string> sectionNames;              // every header, in file order
  std::unordered_map<std::string, Section> sections;  // by folded name
};

std::shared_ptr<const ProfileIndex> BuildIndex(const std::vector<std::string>& lines) {
  auto index = std::make_shared<ProfileIndex>();
  ProfileIndex::Section* current = nullptr;
  std::string name, k, v;
  for (const auto& l : lines) {
    if (SectionOf(l, name)) {
      index->sectionNames.push_back(name);
      current = &index->sections[Folded(name.c_str())];
      continue;
    }
    if (!current || !KeyOf(l, k, v)) continue;
    current->keys.push_back(k);
    current->values.emplace(Folded(k.c_str()), v);
  }
  return index;
}

// The files the reading calls have indexed, by path. An entry serves while the file
// keeps the identity, size and times it had when it was read; a file changed within
// the second it was read in is read again, since its time may not show a second
// change in the same second. Writing a file through the profile calls drops its entry.
struct CachedIndex {
  struct stat status;
  bool trusted;
  std::shared_ptr<const ProfileIndex> index;
};
std::mutex CacheMutex;
std::unordered_map<std::string, CachedIndex> Cache;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::shared_ptr<const ProfileIndex> IndexOf(const std::string& path) {
  std::lock_guard<std::mutex> lock(CacheMutex);
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    Cache.erase(path);
    static const std::shared_ptr<const ProfileIndex> none = std::make_shared<ProfileIndex>();
    return none;
  }
  auto found = Cache.find(path);
  if (found != Cache.end() && found->second.trusted && SameFile(found->second.status, status))
    return found->second.index;
  std::vector<std::string> lines;
  bool crlf = false;
  ReadLines(path, lines, crlf);
  CachedIndex entry{status, status.st_mtim.tv_sec < std::time(nullptr), BuildIndex(lines)};
  Cache[path] = entry;
  return entry.index;
}

void ForgetIndex(const std::string& path) {
  std::lock_guard<std::mutex> lock(CacheMutex);
  Cache.erase(path);
}

DWORD CopyOut(const std::string& s, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  DWORD n = static_cast<DWORD>(s.size());
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return n;
}

// Copies a list of names, each NUL-terminated, ended by a second NUL; a list that
// does not fit is cut and the result is size - 2, as Windows does.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  DWORD pos = 0;
  for (const auto& n : names) {
    for (char c : n) {
      if (pos + 2 >= size) {
        buffer[size - 2] = 0;
        buffer[size - 1] = 0;
        return size - 2;
      }
      buffer[pos++] = c;
    }
    if (pos + 2 > size) {
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    buffer[pos++] = 0;
  }
  buffer[pos] = 0;
  if (pos == 0 && size > 1) buffer[1] = 0;
  return pos;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
  const std::shared_ptr<const ProfileIndex> index = IndexOf(ProfilePath(fileName));
  if (!section) return CopyList(index->sectionNames, buffer, size);

  const auto found = index->sections.find(Folded(section));
  const ProfileIndex::Section* named = found == index->sections.end() ? nullptr : &found->second;
  if (!key) return CopyList(named ? named->keys : std::vector<std::string>(), buffer, size);
  if (named) {
    const auto value = named->values.find(Folded(key));
    if (value != named->values.end()) {
      std::string v = value->second;
      if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
      return CopyOut(v, buffer, size);
    }
  }

  std::string def = defaultValue ? defaultValue : "";
  while (!def.empty() && def.back() == ' ') def.pop_back();
  return CopyOut(def, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  char buf[256];
  const char marker[] = "\x01\x02";
  GetPrivateProfileString(section, key, marker, buf, sizeof(buf), fileName);
  if (std::strcmp(buf, marker) == 0) return static_cast<UINT>(defaultValue);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  long long v = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    v = std::strtoll(p + 2, nullptr, 16);
  else
    v = std::strtoll(p, nullptr, 10);
  return static_cast<UINT>(static_cast<int32_t>(v));
}

namespace {

// The lines [first, end) of a section's body, or first = -1 when the file lacks it.
void FindSection(const std::vector<std::string>& lines, LPCSTR section, int& first, int& end) {
  first = -1;
  end = static_cast<int>(lines.size());
  std::string name;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (!SectionOf(lines[i], name)) continue;
    if (first >= 0) {
      end = i;
      return;
    }
    if (::strcasecmp(name.c_str(), section) == 0) first = i;
  }
}

// One key of a section set, added or (null value) removed, as
// WritePrivateProfileString does it.
void EditKey(std::vector<std::string>& lines, LPCSTR section, LPCSTR key, LPCSTR value) {
  int secStart = -1, secEnd = 0;
  FindSection(lines, section, secStart, secEnd);
  std::string k, v;
  if (!key) {
    if (secStart >= 0) lines.erase(lines.begin() + secStart, lines.begin() + secEnd);
  } else if (secStart < 0) {
    if (value) {
      lines.push_back(std::string("[") + section + "]");
      lines.push_back(std::string(key) + "=" + value);
    }
  } else {
    int found = -1;
    for (int i = secStart + 1; i < secEnd; ++i)
      if (KeyOf(lines[i], k, v) && ::strcasecmp(k.c_str(), key) == 0) {
        found = i;
        break;
      }
    if (found >= 0) {
      if (value)
        lines[found] = std::string(key) + "=" + value;
      else
        lines.erase(lines.begin() + found);
    } else if (value) {
      // After the section's last non-blank line.
      int at = secEnd;
      while (at > secStart + 1 && Trim(lines[at - 1]).empty()) --at;
      lines.insert(lines.begin() + at, std::string(key) + "=" + value);
    }
  }
}

std::string& LastWriteError() {
  static std::string error;
  return error;
}

// The lines written in the file's place whole: a failed write keeps the file.
BOOL WriteLines(const char* caller, LPCSTR fileName, const std::string& path, const std::vector<std::string>& lines,
                bool crlf) {
  ForgetIndex(path);
  const char* eol = crlf ? "\r\n" : "\n";
  std::string out;
  for (const auto& l : lines) out += l + eol;
  std::string& error = LastWriteError();
  error.clear();
  const bool written = WriteFileSafely(fileName ? fileName : "", out.data(), out.size(), &error);
  if (!written) std::fprintf(stderr, "%s : %s\n", caller, error.c_str());
  if (written) error.clear();
  // Whatever was read of the file before, or while it was being written, is stale.
  ForgetIndex(path);
  return written ? TRUE : FALSE;
}

}  // namespace

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section) return FALSE;
  std::string path = ProfilePath(fileName);
  std::vector<std::string> lines;
  bool crlf = true;
  ReadLines(path, lines, crlf);
  EditKey(lines, section, key, value);
  return WriteLines("WritePrivateProfileString", fileName, path, lines, crlf);
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR pairs, LPCSTR fileName) {
  if (!section || !pairs) return FALSE;
  std::string path = ProfilePath(fileName);
  std::vector<std::string> lines;
  bool crlf = true;
  ReadLines(path, lines, crlf);
  // Each key given is set where it stands, as one WritePrivateProfileString would set
  // it, so that the keys keep their lines among whatever else the file holds; then
  // the section's other keys go. Its other lines (comments, blanks) stay.
  std::vector<std::string> given;
  for (const char* p = pairs; *p; p += std::strlen(p) + 1) {
    const std::string pair = p;
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    given.push_back(pair.substr(0, eq));
    EditKey(lines, section, given.back().c_str(), pair.c_str() + eq + 1);
  }
  int secStart = -1, secEnd = 0;
  FindSection(lines, section, secStart, secEnd);
  std::string k, v;
  if (secStart >= 0)
    for (int i = secEnd - 1; i > secStart; --i)
      if (KeyOf(lines[i], k, v) && std::none_of(given.begin(), given.end(), [&k](const std::string& g) {
            return ::strcasecmp(g.c_str(), k.c_str()) == 0;
          }))
        lines.erase(lines.begin() + i);
  return WriteLines("WritePrivateProfileSection", fileName, path, lines, crlf);
}

const std::string& LastProfileWriteError() { return LastWriteError(); }
