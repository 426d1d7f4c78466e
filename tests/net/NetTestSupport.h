// Shared by the network tests: short transport times, a port of each test's own, and
// waiting for a condition with a limit.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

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
    settings.enumLimitMs = 400;
    settings.joinWaitMs = 2000;
    settings.faults = NetplayFaults{};
  }
  ~ShortTimes() { Netplay_Settings() = saved; }
};

inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace nettest
