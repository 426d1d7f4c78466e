// Threads, events and waits of the platform layer.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/win/Threads.h"

namespace {

TEST(Threads, EventsWaitsAndThreadsReportAsTheGameExpects) {
  HANDLE automatic = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[2] = {automatic, manual};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_TIMEOUT);
  SetEvent(manual);
  SetEvent(automatic);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0) << "the first signalled one";
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1) << "the automatic one was taken";
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0) << "a manual event stays set";
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  // A thread is STILL_ACTIVE until its function returns, then signalled with its value.
  static std::atomic<bool> release{false};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID event) -> DWORD {
        WaitForSingleObject(event, INFINITE);
        return release ? 7 : 8;
      },
      automatic, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  release = true;
  SetEvent(automatic);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
  CloseHandle(thread);

  // A handle closed while another part of the program still holds it is refused.
  CloseHandle(automatic);
  EXPECT_FALSE(SetEvent(automatic));
  CloseHandle(manual);
}

}  // namespace
