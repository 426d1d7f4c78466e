// Helpers shared by the tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh folder that becomes the current folder for the life of the object (the
// program always runs in its data folder), removed afterwards.
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& Path() const { return path; }
  // Writes a file (relative path with '/' separators), creating its folders.
  void Write(const std::string& relative, const std::string& contents) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path;
  std::string previous;
};

// Appends a 32-bit value, little-endian, as the game's files hold them.
inline void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// While it lives, every temporary file the safe writer makes has the letters "XXXXXX"
// in its name, so that a test can put something in its way.
class FixedTemporaryName {
 public:
  FixedTemporaryName();
  ~FixedTemporaryName();
  FixedTemporaryName(const FixedTemporaryName&) = delete;
  FixedTemporaryName& operator=(const FixedTemporaryName&) = delete;
  // The temporary file of a path: "<path>.<this process>.XXXXXX.tmp".
  static std::string Of(const std::string& path);

 private:
  std::string (*previous)();
};

// The names of a folder's entries that end in ".tmp": what a write left behind.
std::vector<std::string> TemporaryFilesIn(const std::string& folder);

// While it lives, files may grow to `bytes` only: a write past it fails (EFBIG, the
// signal it would raise ignored), the way a full disk cuts a write part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t previousSoft = 0, previousHard = 0;
  void (*previousHandler)(int) = nullptr;
};

// A 2 x 2 PNG: red, green / blue, white.
std::vector<uint8_t> SmallPng();

// Text with its line feeds turned into CRLF, as the game's INI files are written.
std::string Crlf(const std::string& text);

// The text `f` throws, as the game's errors are thrown; empty when it throws none.
std::string ThrownText(const std::function<void()>& f);

// The data folder the build made (the copy of data/ with its generated files).
std::string BuiltDataFolder();

// Runs the program in `folder` with extra environment settings ("NAME=value" words)
// and the given command line; returns its exit status and what it printed.
struct ProgramRun {
  int exitStatus = -1;
  std::string output;
};
ProgramRun RunProgram(const std::string& folder, const std::string& environment, const std::string& arguments);
// Set for a child program that loads the software GL rasteriser: no leak check at its exit, where the checker's own
// thread stopper may crash on the rasteriser's threads (the test program keeps its check).
inline constexpr const char* kGlChildNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";
// Copies the built data folder into `destination`.
void CopyBuiltData(const std::string& destination);

// Whether the calls of `expected` appear in `log` in that order, other calls allowed
// between them: the order that matters, which holds while least bodies become real
// code that traces the same lines and calls more. A failure names the first expected
// call not found in order.
::testing::AssertionResult CallsInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected);
