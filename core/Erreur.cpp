#include "core/Erreur.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/FatalExit.h"
#include "platform/win/Afx.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

namespace {
FILE* lpOutputFile = nullptr;
TRACE_HOOK lpTraceHook = nullptr;
void (*FatalErrorLastStep)() = nullptr;

HWND MainWindowHandle() {
  CWnd* wnd = AfxGetMainWnd();
  return wnd ? wnd->m_hWnd : nullptr;
}
}  // namespace

// A run with a window keeps its trace in its log file; a headless run prints it too, as
// does a run asked for it with SARVEK_TRACE=1. Without a log file the trace goes to the
// terminal whatever the run.
bool TraceOnTerminal() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value && *value != '0';
  };
  if (set("SARVEK_TRACE") || set("SARVEK_HEADLESS")) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(display && *display) && !(wayland && *wayland);
}

void WriteLog(const char* text) {
  if (!text) return;
  if (!lpOutputFile || TraceOnTerminal()) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
  if (lpOutputFile) {
    std::fputs(text, lpOutputFile);
    std::fflush(lpOutputFile);
  }
  if (lpTraceHook) lpTraceHook(text);
}

void LogException(const char* text) {
  std::string line = "Exception : ";
  line += text ? text : "(null)";
  line += "\n";
  WriteLog(line.c_str());
}

void LogFatal() { WriteLog("Fatal error : exit\n"); }

void SetFatalErrorLastStep(void (*step)()) { FatalErrorLastStep = step; }

void FatalError() {
  if (void (*step)() = std::exchange(FatalErrorLastStep, nullptr)) step();
  std::exit(1);
}

const char* ThrowText(const char* message) { return message; }

const char* NamedText(const char* message, const std::string& where) {
  // A ring of texts: the message may itself be an earlier named text.
  static thread_local std::string texts[8];
  static thread_local size_t next = 0;
  std::string text = std::string(message ? message : "") + " : " + where;
  std::string& kept = texts[next];
  next = (next + 1) % 8;
  kept = std::move(text);
  return kept.c_str();
}

void InitErreur() {}
void CloseErreur() {}

void OpenOutputFile(const char* path) {
  if (lpOutputFile || !path) return;
  // A data folder fresh from the build has no TXT folder yet: the log's folder is made
  // first, as the processor description's is, or the first run's trace would go to the
  // terminal.
  const std::string file = path;
  const size_t slash = file.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0) CreateDirectory(file.substr(0, slash).c_str(), nullptr);
  lpOutputFile = std::fopen(ResolvePath(path).c_str(), "w");
}

void CloseOutputFile() {
  WriteLog("Fin du progromme : CloseOutputFile()\n");
  if (!lpOutputFile) return;
  std::fclose(lpOutputFile);
  lpOutputFile = nullptr;
}

TRACE_HOOK SetTraceHook(TRACE_HOOK hook) {
  TRACE_HOOK former = lpTraceHook;
  lpTraceHook = hook;
  return former;
}

void ShowDirectDrawError(int operation, HRESULT error) {
  static const char* const OperationNames[] = {"LOCK", "UNLOCK", "ISLOST", "RESTORE", "GETAVAILABLEVIDMEM"};
  struct ErrorName {
    DWORD code;
    const char* text;
  };
  static const ErrorName ErrorNames[] = {
      {0x80004001u, "UNSUPPORTED\n"},         {0x80004005u, "GENERIC\n"},
      {0x8007000Eu, "OUT OF MEMORY\n"},       {0x80070057u, "INVALID PARAMS\n"},
      {0x8876005Fu, "INCOMPATIBLEPRIMARY\n"}, {0x88760082u, "INVALID OBJECT\n"},
      {0x88760096u, "INVALID RECT\n"},        {0x887600E1u, "NOEXCLUSIVEMODE\n"},
      {0x887601AEu, "SURFACE BUSY\n"},        {0x887601C2u, "SURFACE LOST\n"},
      {0x8876021Cu, "WAS STILL DRAWING\n"},   {0x88760248u, "NOT LOCKED\n"},
      {0x8876024Bu, "WRONGMODE\n"},           {0x8876024Cu, "IMPLICITLYCREATED\n"},
  };

  std::string first;
  if (operation >= 0 && operation < 5) {
    first = std::string("DX ERROR ON") + " " + OperationNames[operation];
  } else {
    char text[64];
    std::snprintf(text, sizeof(text), "%s: ", "DX ERROR ON");
    first = text;
  }
  HWND owner = MainWindowHandle();
  MessageBox(owner, first.c_str(), "DX ERROR", MB_OK | MB_ICONERROR);

  const char* second = first.c_str();
  for (const ErrorName& e : ErrorNames) {
    if (e.code == static_cast<DWORD>(error)) {
      second = e.text;
      break;
    }
  }
  MessageBox(owner, second, "DX ERROR", MB_OK | MB_ICONERROR);
}

void ThrowLogged(const char* message) {
  const char* text = ThrowText(message);
  LogException(text);
  throw text;
}
