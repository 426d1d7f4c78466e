// What the data tools share: reading a text description (one statement a line, "#"
// starts a comment) and writing little-endian words.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

inline bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The folder part of a path, with its final slash (files a description names are
// relative to it).
inline std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Calls `statement` with the first word of each non-empty line and the rest of the
// line; a false answer stops with "<tool>: <path>:<line>: bad line" on stderr.
inline bool ForEachStatement(const char* tool, const std::string& path, const std::string& text,
                             const std::function<bool(const std::string& word, std::istringstream& rest)>& statement) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (!statement(word, words)) {
      std::fprintf(stderr, "%s: %s:%d: bad line\n", tool, path.c_str(), number);
      return false;
    }
  }
  return true;
}
