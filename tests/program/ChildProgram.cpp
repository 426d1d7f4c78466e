/*
 * Runs the program as a child process, collects what it prints, and prepares throwaway data
 * folders for it. The constructor forks and keeps the reading end of a pipe; ReadSome moves bytes
 * from it into output, and WaitForOutput and Finish call that in loops with a deadline. Finish
 * reaps the child and sets ended, after which Signal and the destructor leave the pid alone.
 * DataCopy mirrors the built data, and the remaining functions run cases in parallel and examine
 * files or output.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

ChildProgram::ChildProgram(const std::string& folder, const std::vector<std::string>& environment,
                           const std::vector<std::string>& arguments) {
  // Everything the child needs is made before the fork: between fork and exec a
  // child of a threaded process may only make the simplest system calls.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("SARVEK_HEADLESS=1");
  for (const auto& e : environment) env.push_back(e);
  std::vector<char*> envp;
  // These point into env's own strings, so env must be complete by now: growing it could move
  // them.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = SARVEK_PROGRAM;
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps a child started from another thread from inheriting the writing end, which
  // would hold this pipe open after our child has gone.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    // The duplicates lack the close-on-exec flag, so they outlive execve; both streams land in one
    // output.
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held a writing end, read would never report the end of the output.
  close(pipeFds[1]);
  fd = pipeFds[0];
}

ChildProgram::~ChildProgram() {
  if (!ended && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (fd >= 0) close(fd);
}

// True means the pipe is still open, not that anything arrived: a wait that runs out also returns
// true. False means the output has ended.
bool ChildProgram::ReadSome(int ms) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  int ready = poll(&p, 1, ms);
  if (ready <= 0) return true;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) {
    close(fd);
    fd = -1;
    return false;
  }
  output.append(buf, static_cast<size_t>(n));
  return true;
}

bool ChildProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!ReadSome(50)) return output.find(text) != std::string::npos;
  }
  return true;
}

void ChildProgram::Signal(int signal) {
  // A reaped pid may already belong to another process.
  if (!ended && pid > 0) kill(pid, signal);
}

int ChildProgram::Finish(std::chrono::milliseconds limit) {
  if (ended) return status;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Reading comes before waitpid because a child facing a full pipe blocks in its write and would
  // never exit.
  while (fd >= 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    ReadSome(100);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  // After a timeout the pipe is still open, and this collects what the killed child left in it;
  // otherwise it ends at once.
  while (ReadSome(0)) {
  }
  ended = true;
  // An exit code of 3 gives 3; death by a signal or a timeout gives -1.
  status = WIFEXITED(raw) && !timedOut ? WEXITSTATUS(raw) : -1;
  return status;
}

bool TheProgramMayWrite(const std::string& relative) {
  std::string lower = relative;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the start of the path counts: "INI/a.txt" matches, "data/ini/a.txt" does not.
  for (const char* folder : {"ini/", "savegame/", "txt/"})
    if (lower.rfind(folder, 0) == 0) return true;
  return fs::path(lower).filename() == "mapmodifs.mmc";
}

DataCopy::DataCopy() {
  std::string tmpl = (fs::temp_directory_path() / "sarvek-run-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path = tmpl;
  // Links need absolute targets, since a relative one would be resolved from the link's own
  // folder.
  const fs::path built = fs::absolute(BuiltDataFolder());
  for (const auto& entry : fs::recursive_directory_iterator(built)) {
    const fs::path target = fs::path(path) / fs::relative(entry.path(), built);
    if (entry.is_directory())
      fs::create_directory(target);
    else if (TheProgramMayWrite(fs::relative(entry.path(), built).generic_string()))
      fs::copy_file(entry.path(), target);
    else
      fs::create_symlink(entry.path(), target);
  }
}

DataCopy::~DataCopy() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// Turns a link into a private copy, so that edits stay out of the built data; a file already
// copied is left as it is.
std::string DataCopy::Own(const std::string& relative) const {
  const fs::path file = fs::path(path) / relative;
  if (fs::is_symlink(file)) {
    const fs::path target = fs::read_symlink(file);
    fs::remove(file);
    fs::copy_file(target, file);
  }
  return file.string();
}

void DataCopy::Write(const std::string& relative, const std::string& contents) const {
  const fs::path file = fs::path(path) / relative;
  fs::create_directories(file.parent_path());
  // Opening the link for writing would truncate the built file behind it.
  if (fs::is_symlink(file)) fs::remove(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}

std::string BuiltDataSnapshot() {
  std::vector<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(BuiltDataFolder())) {
    if (!entry.is_regular_file()) continue;
    lines.push_back(entry.path().string() + " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count()));
  }
  // Directory iteration has no fixed order; sorting makes two snapshots of unchanged data equal.
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

void ForEachInParallel(size_t count, const std::function<void(size_t)>& f) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The shared counter hands each index to one thread. An exception leaving f would end the
    // whole process.
    for (size_t i = next++; i < count; i = next++) f(i);
  };
  // The cores this process may run on, not all the machine's: a run confined to two
  // cores starts two programs at a time, whose waits then keep their pace.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const unsigned usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? static_cast<unsigned>(CPU_COUNT(&cores))
                                                                          : std::thread::hardware_concurrency();
  // One usable core still gives 2 threads, and sixteen give 4.
  const unsigned threads = std::max(2u, std::min(4u, usable));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
}

bool HasSanitizerReport(const std::string& output) {
  return output.find("ERROR: AddressSanitizer") != std::string::npos ||
         output.find("ERROR: LeakSanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

// "Network state 12 : 0A1B2C3D" becomes entry 12; a later line for the same step replaces the
// earlier one.
std::map<int, std::string> StepHashes(const std::string& output) {
  std::map<int, std::string> hashes;
  static const std::regex line("Network state (\\d+) : ([0-9A-F]{8})");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    hashes[std::stoi((*it)[1])] = (*it)[2];
  return hashes;
}
