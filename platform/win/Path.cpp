#include "platform/win/Path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Finds `name` inside `dir` whatever its case; empty when absent.
std::string FindInFolder(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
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
  bool missing = false;
  for (size_t k = 0; k < parts.size(); ++k) {
    std::string comp = parts[k];
    if (!missing && comp != "..") {
      std::string candidate = out + comp;
      if (!Exists(candidate)) {
        std::string real = FindInFolder(out.empty() ? "." : out, comp);
        if (real.empty())
          missing = true;
        else
          comp = real;
      }
    }
    out += comp;
    if (k + 1 < parts.size()) out += '/';
  }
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
