// Shared by the network tests: short transport times, a port of each test's own, and
// waiting for a condition with a limit.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/netplay/DirectPlay.h"

namespace nettest {

// Ports from the process id, so that parallel test programs do not meet.
inline WORD TestPort(int offset) { return static_cast<WORD>(30000 + (getpid() % 2000) * 8 + offset); }

// Times a loopback test can wait for: a member silent 1 s has left.
struct ShortTimes {
  NetplaySettings saved = Netplay_Settings();
  explicit ShortTimes(WORD port) {
    NetplaySettings& settings = Netplay_Settings();
    settings.port = port;
    settings.silenceMs = 1000;
    settings.enumPassMs = 20;
    // A host's own listing ends a second after its broadcast went unanswered; the
    // listing as a whole may take far longer on a loaded machine, whose passes stall.
    settings.enumLimitMs = 10000;
    settings.joinWaitMs = 2000;
    settings.faults = NetplayFaults{};
  }
  ~ShortTimes() { Netplay_Settings() = saved; }
};

// What a test that waits on other processes or the network allows for an event that
// takes a second on a quiet machine: a loaded 2-core machine, with the sanitizers, may
// stretch it tenfold and more. A limit, never a time to wait.
constexpr int kLoadedMachineMs = 60000;

inline bool WaitUntil(const std::function<bool()>& done, int ms = kLoadedMachineMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Runs this test program again as another machine: only the test `test`, with
// `variable` ("NAME=value") added to the environment, its output going to the file at
// `log` rather than into this program's own. The pid, or -1.
inline pid_t SpawnSelf(const std::string& test, const std::string& variable, const std::string& log) {
  const std::string name = variable.substr(0, variable.find('=') + 1);
  std::vector<std::string> environment = {variable};
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, name.c_str(), name.size()) != 0 && std::strncmp(*entry, "GTEST_", 6) != 0)
      environment.push_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=" + test;
  char program[] = "/proc/self/exe";
  char* argv[] = {program, filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failed, 0) << "cannot start " << test;
  return failed ? -1 : pid;
}

// The whole text of a file, empty when there is none.
inline std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A TCP/IP compound address for "host[:port]".
inline std::vector<uint8_t> TcpAddress(const std::string& inet) {
  const uint8_t provider[16] = {0xE0, 0x5E, 0xE9, 0x36, 0x77, 0x85, 0xCF, 0x11,
                                0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82};
  DPCOMPOUNDADDRESSELEMENT elements[2] = {{DPAID_ServiceProvider, 16, provider},
                                          {DPAID_INet, static_cast<DWORD>(inet.size() + 1), inet.c_str()}};
  DWORD size = 0;
  EXPECT_EQ(CreateCompoundAddress(elements, 2, nullptr, &size), DPERR_BUFFERTOOSMALL);
  std::vector<uint8_t> bytes(size);
  EXPECT_EQ(CreateCompoundAddress(elements, 2, bytes.data(), &size), DP_OK);
  return bytes;
}

}  // namespace nettest
