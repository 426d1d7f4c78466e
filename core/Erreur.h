// Errors and traces.
//
// An error travels as a text thrown as an exception and is caught at a few places:
// low-level catch blocks log it (LogException) and throw it on; the top of a start-up
// or loading path logs it (LogFatal) and ends the program (FatalError).
#pragma once
#include <string>

#include "platform/win/Win.h"

// The trace sink: every start and close step writes its progress line through it.
// The line goes to stdout (a headless run prints its trace lines) and, once
// OpenOutputFile has opened one, to the log file.
void WriteLog(const char* text);
// Whether the trace is printed on the terminal besides the log file: in a headless run,
// or when SARVEK_TRACE=1 asks for it.
bool TraceOnTerminal();
// The log of low-level catch blocks, which then throw the same text on.
void LogException(const char* text);
// The log entry of the top-level catch blocks, just before FatalError.
void LogFatal();
// Ends the program with exit status 1 through the normal exit (static destructors
// and exit handlers run).
[[noreturn]] void FatalError();
// The text to throw for an error: `throw ThrowText("...")`, caught as `const char*`.
// The message is handed back untouched, so the catch block sees the text of the
// throw site.
const char* ThrowText(const char* message);
// Logs the error's text, then throws it.
[[noreturn]] void ThrowLogged(const char* message);
// The text to throw for an error about a file: the thrown text followed by the file
// (and the section or entry) that is wrong, "<message> : <where>". The text stays
// valid while a few more are made after it, so a catch block may name its own file
// after the one it caught.
const char* NamedText(const char* message, const std::string& where);

// The error layer's start and close steps; there is nothing to set up.
void InitErreur();
void CloseErreur();

// The log file of the session (".\TXT\INIT.TXT"); its folder is made when missing. A
// file that still cannot be created (read-only medium) leaves the traces on stdout only.
void OpenOutputFile(const char* path);
void CloseOutputFile();

// Two message boxes naming a failed display operation (0 LOCK, 1 UNLOCK, 2 ISLOST,
// 3 RESTORE, 4 GETAVAILABLEVIDMEM) and its error code.
void ShowDirectDrawError(int operation, HRESULT error);

// Every trace text (WriteLog, LogException, LogFatal) is also handed to this hook
// when one is set, so that tests can read what was traced. Returns the former hook.
typedef void (*TRACE_HOOK)(const char* text);
TRACE_HOOK SetTraceHook(TRACE_HOOK hook);
