#include "ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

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
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = SARVEK_PROGRAM;
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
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
  if (!ended && pid > 0) kill(pid, signal);
}

int ChildProgram::Finish(std::chrono::milliseconds limit) {
  if (ended) return status;
  const auto deadline = std::chrono::steady_clock::now() + limit;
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
  while (ReadSome(0)) {
  }
  ended = true;
  status = WIFEXITED(raw) && !timedOut ? WEXITSTATUS(raw) : -1;
  return status;
}

DataCopy::DataCopy() {
  std::string tmpl = (fs::temp_directory_path() / "sarvek-run-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path = tmpl;
  fs::copy(BuiltDataFolder(), path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

DataCopy::~DataCopy() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

bool HasSanitizerReport(const std::string& output) {
  return output.find("ERROR: AddressSanitizer") != std::string::npos ||
         output.find("ERROR: LeakSanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}
