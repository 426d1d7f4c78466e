#include "platform/win/Path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Every entry of `dir` that is `name` whatever its case, in byte order, so that the
// choice never depends on the order in which the file system lists them.
std::vector<std::string> FindInFolder(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d))
    if (::strcasecmp(e->d_name, name.c_str()) == 0) found.push_back(e->d_name);
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

// Appends parts[k..] to `out` (which ends with a separator or is empty), each
// component spelt as it is on disk; true when the whole path exists. Of two entries
// that differ only in case ("FNT" and "fnt"), the first one that holds the rest of
// the path is taken, else the first in byte order.
bool AppendResolved(std::string& out, const std::vector<std::string>& parts, size_t k) {
  for (; k < parts.size(); ++k) {
    const std::string& comp = parts[k];
    const std::string separator = k + 1 < parts.size() ? "/" : "";
    if (comp == ".." || Exists(out + comp)) {
      out += comp + separator;
      continue;
    }
    const std::vector<std::string> candidates = FindInFolder(out.empty() ? "." : out, comp);
    if (candidates.empty()) {
      // Missing from here on: the rest keeps the spelling it was given.
      for (; k < parts.size(); ++k) out += parts[k] + (k + 1 < parts.size() ? "/" : "");
      return false;
    }
    if (candidates.size() > 1 && k + 1 < parts.size()) {
      for (const std::string& real : candidates) {
        std::string attempt = out + real + separator;
        if (AppendResolved(attempt, parts, k + 1)) {
          out = std::move(attempt);
          return true;
        }
      }
    }
    out += candidates.front() + separator;
  }
  return true;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  bool absolute = !p.empty() && p[0] == '/';
  // A drive prefix ("C:") means nothing here; such paths are taken from the root.
  if (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z')) {
    p = p.substr(2);
    absolute = true;
  }

  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    if (comp.empty() || comp == ".") {
    } else if (comp == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back("..");
    } else {
      parts.push_back(comp);
    }
    i = j + 1;
  }

  std::string out = absolute ? "/" : "";
  AppendResolved(out, parts, 0);
  if (out.empty()) out.assign(1, '.');
  return out;
}

std::string ResolvePath(const char* path) { return ResolvePath(std::string(path ? path : "")); }

std::string SafePathComponent(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|' || c == 127)
      out += '_';
    else
      out += static_cast<char>(c);
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  size_t lead = 0;
  while (lead < out.size() && (out[lead] == '.' || out[lead] == ' ')) ++lead;
  out = out.substr(lead);
  if (out.empty()) out.assign(1, '_');
  return out;
}

std::string GetProgramFolder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string s(buf);
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}
