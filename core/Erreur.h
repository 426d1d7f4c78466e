// Errors and traces.
#pragma once

// The trace sink: every start and close step writes its progress line through it.
void WriteLog(const char* text);
// The log of low-level catch blocks, which then throw the same text on.
void LogException(const char* text);
// The log entry of the top-level catch blocks, just before FatalError.
void LogFatal();
// Ends the program with exit status 1 through the normal exit.
[[noreturn]] void FatalError();
// The text to throw for an error: `throw ThrowText("...")`.
const char* ThrowText(const char* message);

void InitErreur();
void CloseErreur();
