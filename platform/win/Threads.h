// Threads, events, critical sections and waits.
//
// Events and threads are kernel objects (platform/win/Handle.h): a thread handle is
// signalled once its function has returned, an event while it is set. A wait for
// several of them is one wait: every change of state is made under one lock and wakes
// every waiter, who looks again.
#pragma once
#include <memory>
#include <mutex>

#include "platform/win/Handle.h"
#include "platform/win/Win.h"

#define STILL_ACTIVE 259u
#define MAXIMUM_WAIT_OBJECTS 64u
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_NORMAL 0

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Starts `start(parameter)` on a new thread; null when it cannot be started. The
// stack size, attributes and flags are not used.
HANDLE CreateThread(void* attributes, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId);
// The priority is kept and read back; the host's scheduler is left alone.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// STILL_ACTIVE while the thread runs, then the value its function returned.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// An event; `manualReset` FALSE makes it clear itself when a wait takes it.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0 + the index of the first signalled handle (every handle when `waitAll`),
// WAIT_TIMEOUT, or WAIT_FAILED for a handle that is not an event or a thread.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Also moves a hand-stepped clock (platform/win/Time.h) on by the time slept.
void Sleep(DWORD milliseconds);

// A lock the same thread may take again; it must be initialised before use.
struct CRITICAL_SECTION {
  std::unique_ptr<std::recursive_mutex> lock;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
