/*
 * Gives tests control over the process they run in and over the program they launch. The objects
 * that change process-wide state, namely the temporary-name hook, the file-size limit with its
 * signal handler, and the current folder, save the old value when built and put it back when
 * destroyed, so nested ones must end in reverse order. The free functions read folders, run the
 * built program through a shell, or make and compare test data.
 */
#include "TestSupport.h"

#include <signal.h>
#include <stb/stb_image_write.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/SafeFile.h"

namespace fs = std::filesystem;

FixedTemporaryName::FixedTemporaryName() : previous(SafeFileTemporaryLetters) {
  SafeFileTemporaryLetters = [] { return std::string("XXXXXX"); };
}

FixedTemporaryName::~FixedTemporaryName() { SafeFileTemporaryLetters = previous; }

std::string FixedTemporaryName::Of(const std::string& path) {
  return path + "." + std::to_string(::getpid()) + ".XXXXXX.tmp";
}

std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The size test keeps the subtraction from wrapping on names shorter than four letters, and
    // leaves out a file called just ".tmp".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
  }
  return names;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  previousSoft = previous.rlim_cur;
  previousHard = previous.rlim_max;
  // Past the limit the kernel raises SIGXFSZ, which by default ends the process; ignored, it lets
  // the write fail with an error that the code under test can handle.
  previousHandler = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops: an unprivileged process could not raise a lowered hard limit again.
  const rlimit limited{static_cast<rlim_t>(bytes), previous.rlim_max};
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "no file-size limit";
}

FileSizeLimit::~FileSizeLimit() {
  const rlimit previous{static_cast<rlim_t>(previousSoft), static_cast<rlim_t>(previousHard)};
  // The limit goes back before the handler, so no write meets the low limit with the signal
  // active.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
}

TempDataFolder::TempDataFolder() {
  std::string tmpl = (fs::temp_directory_path() / "sarvek-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl then holds the real folder name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path = tmpl;
  previous = fs::current_path().string();
  fs::current_path(path);
}

TempDataFolder::~TempDataFolder() {
  std::error_code ec;
  // Leaves the folder before deleting it; the error codes keep the destructor from throwing.
  fs::current_path(previous, ec);
  fs::remove_all(path, ec);
}

void TempDataFolder::Write(const std::string& relative, const std::string& contents) const {
  fs::path p = fs::path(path) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << contents;
}

std::string TempDataFolder::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string BuiltDataFolder() { return SARVEK_DATA_DIR; }

ProgramRun RunProgram(const std::string& folder, const std::string& environment, const std::string& arguments) {
  // The environment and arguments stay unquoted so that the shell splits them into several words.
  std::string cmd = "cd '" + folder + "' && env SARVEK_HEADLESS=1 " + environment + " '" + SARVEK_PROGRAM + "' " +
                    arguments + " 2>&1";
  ProgramRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) run.output.append(buf, n);
  int status = pclose(p);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void CopyBuiltData(const std::string& destination) {
  fs::copy(BuiltDataFolder(), destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Catches only a thrown C string; other exceptions pass through to the caller.
std::string ThrownText(const std::function<void()>& f) {
  try {
    f();
  } catch (const char* text) {
    return text;
  }
  return "";
}

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

::testing::AssertionResult CallsInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  // Other calls may lie between the expected ones: the log a, b, a satisfies a, a but fails b, b
  // at call 1.
  size_t at = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    while (at < log.size() && log[at] != expected[i]) ++at;
    if (at == log.size()) {
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "call " << i << " \"" << expected[i] << "\" not found in order; the calls were:";
      for (const std::string& call : log) failure << "\n  " << call;
      return failure;
    }
    // Steps past the match, so one logged call cannot serve two expected ones.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

std::vector<uint8_t> SmallPng() {
  const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &bytes, 2, 2, 4, rgba, 8);
  return bytes;
}
