// Starting an outside program and waiting for it; COM start and stop.
#pragma once
#include "platform/win/Handle.h"
#include "platform/win/Win.h"

struct STARTUPINFO {
  DWORD cb;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// The first word of the command line names the program; it is looked up beside
// this program only (whatever its letter case), never on the search path, so the
// current folder or the environment cannot change what runs. The other words are
// its arguments. FALSE when it cannot be started.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, void* processAttributes, void* threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, void* environment, LPCSTR currentDirectory,
                   STARTUPINFO* startupInfo, PROCESS_INFORMATION* processInformation);

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
