/*
 * Starts a program from the running one's folder with fork and execv, and returns its process id
 * wrapped in a KernelObject. WaitForSingleObject then reaches ProcessHandle::Wait, which collects
 * the child with waitpid. The COM calls do nothing.
 */
#include "platform/win/Process.h"

#include <dirent.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/Path.h"

namespace {
struct ProcessHandle : KernelObject {
  explicit ProcessHandle(pid_t p) : pid(p) {}
  pid_t pid;
  // waitpid can collect a child only once, so later waits answer from this flag.
  bool reaped = false;
  DWORD Wait(DWORD milliseconds) override;
};
}  // namespace

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCSTR, STARTUPINFO*,
                   PROCESS_INFORMATION* info) {
  std::vector<std::string> words;
  std::string cmd = commandLine ? commandLine : "";
  size_t i = 0;
  while (i < cmd.size()) {
    while (i < cmd.size() && cmd[i] == ' ') ++i;
    size_t j = i;
    while (j < cmd.size() && cmd[j] != ' ') ++j;
    if (j > i) words.push_back(cmd.substr(i, j - i));
    i = j;
  }
  std::string program = applicationName ? applicationName : (words.empty() ? "" : words[0]);
  if (program.empty() || program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
    return FALSE;

  std::string folder = GetProgramFolder();
  std::string found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (strcasecmp(e->d_name, program.c_str()) == 0) found = folder + "/" + e->d_name;
    closedir(d);
  }
  if (found.empty() || access(found.c_str(), X_OK) != 0) return FALSE;

  // These pointers borrow from found and words, which must stay unchanged until execv.
  std::vector<char*> argv;
  argv.push_back(found.data());
  // Without applicationName, word 0 is the program and is skipped; with it, every word is an
  // argument.
  for (size_t k = applicationName ? 0 : 1; k < words.size(); ++k) argv.push_back(words[k].data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return FALSE;
  if (pid == 0) {
    execv(found.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  if (info) {
    // Stored as the base type because the handle calls cast it back to KernelObject.
    info->hProcess = static_cast<KernelObject*>(new ProcessHandle(pid));
    info->hThread = nullptr;
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = 0;
  }
  return TRUE;
}

DWORD ProcessHandle::Wait(DWORD milliseconds) {
  auto* p = this;
  if (p->reaped) return WAIT_OBJECT_0;
  int status = 0;
  if (milliseconds == INFINITE) {
    if (waitpid(p->pid, &status, 0) < 0) return WAIT_FAILED;
    p->reaped = true;
    return WAIT_OBJECT_0;
  }
  // Counts sleeps, not clock time: 25 ms checks at 0, 10, 20 and 30, then times out; 0 checks
  // once.
  for (DWORD waited = 0;; waited += 10) {
    pid_t r = waitpid(p->pid, &status, WNOHANG);
    if (r == p->pid) {
      p->reaped = true;
      return WAIT_OBJECT_0;
    }
    if (r < 0) return WAIT_FAILED;
    if (waited >= milliseconds) return WAIT_TIMEOUT;
    usleep(10000);
  }
}

HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}
