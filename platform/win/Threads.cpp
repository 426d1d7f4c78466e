#include "platform/win/Threads.h"

#include <chrono>
#include <condition_variable>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/win/Time.h"

namespace {

// One lock and one condition for every event and thread.
// Never destroyed: a thread may still wait on them while the program exits (a fatal
// error ends the program with its threads running), and destroying a condition a
// thread waits on blocks the exit for ever.
std::mutex& StateLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::condition_variable& StateChanged() {
  static auto* changed = new std::condition_variable;
  return *changed;
}

// The events and threads not yet closed: a handle closed while another thread still
// holds it (the transport setting a receive event) is then refused, not used.
std::unordered_set<const KernelObject*>& LiveObjects() {
  static std::unordered_set<const KernelObject*> live;
  return live;
}

struct SyncObject : KernelObject {
  SyncObject() {
    std::lock_guard<std::mutex> hold(StateLock());
    LiveObjects().insert(this);
  }
  ~SyncObject() override {
    std::lock_guard<std::mutex> hold(StateLock());
    LiveObjects().erase(this);
  }
  // Both under the state lock.
  virtual bool Signalled() const = 0;
  virtual void Take() {}

  DWORD Wait(DWORD milliseconds) override {
    HANDLE self = this;
    return WaitForMultipleObjects(1, &self, FALSE, milliseconds);
  }
};

struct EventObject : SyncObject {
  bool manualReset = false;
  bool set = false;
  bool Signalled() const override { return set; }
  void Take() override {
    if (!manualReset) set = false;
  }
};

// What the thread and its handle share: the handle may be closed before the thread
// ends, and the thread may end before the handle is closed.
struct ThreadState {
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

struct ThreadObject : SyncObject {
  std::shared_ptr<ThreadState> state = std::make_shared<ThreadState>();
  std::thread thread;
  int priority = THREAD_PRIORITY_NORMAL;

  bool Signalled() const override { return state->finished; }
  ~ThreadObject() override {
    if (!thread.joinable()) return;
    bool finished;
    {
      std::lock_guard<std::mutex> hold(StateLock());
      finished = state->finished;
    }
    if (finished)
      thread.join();
    else
      thread.detach();
  }
};

// Under the state lock.
SyncObject* AsSync(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
  auto* object = static_cast<KernelObject*>(handle);
  if (!LiveObjects().count(object)) return nullptr;
  return dynamic_cast<SyncObject*>(object);
}

}  // namespace

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD, DWORD* threadId) {
  if (!start) return nullptr;
  auto object = std::make_unique<ThreadObject>();
  std::shared_ptr<ThreadState> state = object->state;
  try {
    object->thread = std::thread([state, start, parameter] {
      const DWORD code = start(parameter);
      std::lock_guard<std::mutex> hold(StateLock());
      state->exitCode = code;
      state->finished = true;
      StateChanged().notify_all();
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (threadId) *threadId = static_cast<DWORD>(std::hash<std::thread::id>{}(object->thread.get_id()));
  return static_cast<KernelObject*>(object.release());
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  std::lock_guard<std::mutex> hold(StateLock());
  auto* object = dynamic_cast<ThreadObject*>(AsSync(thread));
  if (!object) return FALSE;
  object->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  std::lock_guard<std::mutex> hold(StateLock());
  auto* object = dynamic_cast<ThreadObject*>(AsSync(thread));
  return object ? object->priority : THREAD_PRIORITY_NORMAL;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  std::lock_guard<std::mutex> hold(StateLock());
  auto* object = dynamic_cast<ThreadObject*>(AsSync(thread));
  if (!object || !exitCode) return FALSE;
  *exitCode = object->state->exitCode;
  return TRUE;
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
  auto* event = new EventObject;
  event->manualReset = manualReset != FALSE;
  event->set = initialState != FALSE;
  return static_cast<KernelObject*>(event);
}

BOOL SetEvent(HANDLE event) {
  std::lock_guard<std::mutex> hold(StateLock());
  auto* object = dynamic_cast<EventObject*>(AsSync(event));
  if (!object) return FALSE;
  object->set = true;
  StateChanged().notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::lock_guard<std::mutex> hold(StateLock());
  auto* object = dynamic_cast<EventObject*>(AsSync(event));
  if (!object) return FALSE;
  object->set = false;
  return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return WAIT_FAILED;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> hold(StateLock());
  std::vector<SyncObject*> objects(count);
  for (DWORD i = 0; i < count; ++i)
    if (!(objects[i] = AsSync(handles[i]))) return WAIT_FAILED;
  bool timedOut = false;
  for (;;) {
    if (waitAll) {
      bool all = true;
      for (SyncObject* object : objects) all = all && object->Signalled();
      if (all) {
        for (SyncObject* object : objects) object->Take();
        return WAIT_OBJECT_0;
      }
    } else {
      for (DWORD i = 0; i < count; ++i)
        if (objects[i]->Signalled()) {
          objects[i]->Take();
          return WAIT_OBJECT_0 + i;
        }
    }
    // A wait that ran out has had its last look.
    if (timedOut) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE)
      StateChanged().wait(hold);
    else
      timedOut = StateChanged().wait_until(hold, deadline) == std::cv_status::timeout;
  }
}

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  // On a hand-stepped clock the time slept passes too: a wait that sleeps until a
  // peer answers or a time limit passes would otherwise never see either.
  AdvanceManualClock(milliseconds);
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  if (section) section->lock = std::make_unique<std::recursive_mutex>();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  if (section) section->lock.reset();
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->lock) section->lock->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->lock) section->lock->unlock();
}
