/*
 * Waits on and closes handles through KernelObject's virtual members; null and
 * INVALID_HANDLE_VALUE are turned away before the cast.
 */
#include "platform/win/Handle.h"

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return WAIT_FAILED;
  return static_cast<KernelObject*>(handle)->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<KernelObject*>(handle);
  return TRUE;
}
