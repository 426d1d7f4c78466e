// Kernel object handles (processes now; threads and events share the same calls):
// a HANDLE points to a KernelObject, which knows how to be waited for.
#pragma once
#include "platform/win/Win.h"

#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

struct KernelObject {
  virtual ~KernelObject() = default;
  // WAIT_OBJECT_0 when signalled within `milliseconds` (INFINITE: no limit).
  virtual DWORD Wait(DWORD milliseconds) = 0;
};

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
